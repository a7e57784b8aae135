/*
 * Prints text lines or one painted picture through a QPrinter, to a printer or into a new PDF
 * file. StartDoc only notes the names; the document is built by the first call that needs it, and
 * its painter begins with the first output, so measuring alone prints nothing. EndDoc finishes the
 * document and tells the user about a PDF, while KillDoc aborts it and removes the file. Both
 * empty doc_ first, which makes the next call build a fresh document with default font, tabs and
 * position.
 */
#include "QtTextPrinter.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRect>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <system_error>

#include "AppError.h"
#include "LineWrap.h"
#include "SystemServices.h"
#include "UserBoxes.h"

namespace mivo {

namespace {

namespace fs = std::filesystem;

const char* kSource = "Printer";
constexpr int kFontPoints = 10;
// "table.pdf", "table (2).pdf", ... never over a file the user already has.
constexpr int kMaxPdfNames = 100;
constexpr const char* kUnnamed = "MIVO3 data";

fs::path PdfFolder(const fs::path& chosen) {
    if (!chosen.empty()) return chosen;
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) docs = QDir::homePath();
    return fs::path(docs.toStdString());
}

// A document's name as a file name: no folder separators or control
// characters (a graph's title is the user's to edit).
std::string FileBase(const std::string& docName) {
    std::string base;
    // The cast keeps the bytes of UTF-8 letters: where char is signed they are negative and would
    // count as below 0x20.
    for (const char c : docName)
        base += c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 ? '-' : c;
    // Leading dots go too, so "../a " becomes "-a": the slash turns into a dash, then the dots and
    // the end space are cut.
    const size_t first = base.find_first_not_of(" .");
    if (first == std::string::npos) return kUnnamed;
    return base.substr(first, base.find_last_not_of(' ') - first + 1);
}

fs::path NewPdfPath(const fs::path& folder, const std::string& docName) {
    const std::string base = FileBase(docName);
    std::error_code ec;
    // The error_code form does not throw for a folder that cannot be made.
    fs::create_directories(folder, ec);
    for (int i = 1; i <= kMaxPdfNames; ++i) {
        const std::string suffix = i == 1 ? "" : " (" + std::to_string(i) + ")";
        fs::path p = folder / (base + suffix + ".pdf");
        if (!fs::exists(p, ec)) return p;
    }
    Raise(rt::FileAlreadyExists, kSource);
}

}  // namespace

// The painter is declared after the printer so that it is destroyed first, while the device it
// paints on still exists. Positions are in printer pixels, and y is the top of the next line.
struct QtTextPrinter::Doc {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fs::path pdf;  // empty for a printer
    double x = 0.0, y = 0.0;
    std::vector<double> tabs;

    // Only the size of this rectangle is used, as the painter's origin is already the corner of
    // the printable area.
    QRect Page() const { return printer.pageLayout().paintRectPixels(printer.resolution()); }
    double PageWidth() const { return Page().width(); }
    double PageHeight() const { return Page().height(); }
    // Measured for the printer, not the screen, so widths are in the same pixels as x and the page
    // width.
    QFontMetricsF Metrics() const { return QFontMetricsF(font, &printer); }
};

QtTextPrinter::QtTextPrinter() : QtTextPrinter(Options{}) {}
QtTextPrinter::QtTextPrinter(Options options) : options_(std::move(options)) {}

QtTextPrinter::~QtTextPrinter() {
    try {
        KillDoc();
    } catch (...) {  // nothing to tell anyone at this point
    }
}

// An unfinished document is cancelled here, not printed. The new names must be in place before
// Document() reads them.
void QtTextPrinter::StartDoc(const std::string& docName, const std::string& what) {
    KillDoc();
    docName_ = docName;
    what_ = what;
}

QtTextPrinter::Doc& QtTextPrinter::Document() {
    if (doc_) return *doc_;
    // Built in a local and stored only when complete: if no free PDF name is found, doc_ stays
    // empty.
    auto doc = std::make_unique<Doc>();
    doc->font.setPointSize(kFontPoints);
    const std::string title = docName_.empty() ? std::string(mivo::kProgramTitle) : docName_;
    doc->printer.setDocName(QString::fromStdString(title));
    const bool pdf =
        options_.output == Options::Output::Pdf ||
        (options_.output == Options::Output::Auto && QPrinterInfo::defaultPrinter().isNull());
    if (pdf) {
        doc->pdf = NewPdfPath(PdfFolder(options_.pdfFolder), docName_);
        doc->printer.setOutputFormat(QPrinter::PdfFormat);
        doc->printer.setOutputFileName(QString::fromStdString(doc->pdf.string()));
    }
    doc_ = std::move(doc);
    return *doc_;
}

// Calls that produce output come through here; those that only measure or set something use
// Document() and open no page. The font is set after begin, so a FontBold made before the first
// line still counts.
QtTextPrinter::Doc& QtTextPrinter::Painting() {
    Doc& d = Document();
    if (!d.painter.isActive()) {
        if (!d.painter.begin(&d.printer)) Raise(rt::DeviceUnavailable, kSource);
        d.painter.setFont(d.font);
        d.x = d.y = 0.0;
    }
    return d;
}

double QtTextPrinter::PrintableWidth() {
    return Document().PageWidth();
}

double QtTextPrinter::TextWidth(const std::string& text) {
    return Document().Metrics().horizontalAdvance(QString::fromStdString(text));
}

void QtTextPrinter::CurrentX(double x) {
    Document().x = x;
}

void QtTextPrinter::PrintLine(const std::string& text) {
    Doc& d = Painting();
    const QFontMetricsF m = d.Metrics();
    const double startX = d.x;
    // Each tab moves on to the next stop past the text before it; draw
    // receives each part and where it starts. The right end comes back.
    const auto layOut = [&](const std::string& line, const auto& draw) {
        double x = startX;
        const QStringList parts = QString::fromStdString(line).split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                // Picks the first stop strictly beyond x, so the stops must be in ascending order.
                // With stops at 100 and 200, text ending at exactly 100 moves on to 200; past the
                // last stop a tab is one space wide.
                const auto stop = std::upper_bound(d.tabs.begin(), d.tabs.end(), x);
                x = stop != d.tabs.end() ? *stop : x + m.horizontalAdvance(QLatin1Char(' '));
            }
            draw(x, parts[i]);
            x += m.horizontalAdvance(parts[i]);
        }
        return x;
    };
    // Nothing runs past the right margin: a long line goes on over the next
    // lines, each starting where this one does.
    for (const std::string& piece : WrapLine(text, d.PageWidth(), [&](const std::string& s) {
             return layOut(s, [](double, const QString&) {});
         })) {
        // With a page height of 1000 and a line height of 40, y at 970 would reach 1010, so a new
        // page starts. At y 0 the line is drawn however tall it is, since another page would give
        // no more room.
        if (d.y > 0.0 && d.y + m.height() > d.PageHeight()) {
            if (!d.printer.newPage()) Raise(rt::DeviceIOError, kSource);
            d.y = 0.0;
        }
        // The same layout that measured the piece now draws it, so tabs fall where the wrapping
        // assumed. drawText wants the baseline, hence the ascent added to the line's top.
        layOut(piece, [&](double x, const QString& part) {
            d.painter.drawText(QPointF(x, d.y + m.ascent()), part);
        });
        d.y += m.lineSpacing();
    }
    d.x = 0.0;
}

void QtTextPrinter::FontBold(bool on) {
    Doc& d = Document();
    d.font.setBold(on);
    // The painter holds its own copy of the font, so a change in the middle of a document must be
    // handed to it again.
    if (d.painter.isActive()) d.painter.setFont(d.font);
}

void QtTextPrinter::TabStops(const std::vector<double>& positions) {
    Document().tabs = positions;
}

void QtTextPrinter::NewPage() {
    // Begins the document if nothing was printed yet, in which case the first page stays blank.
    Doc& d = Painting();
    if (!d.printer.newPage()) Raise(rt::DeviceIOError, kSource);
    d.x = d.y = 0.0;
}

void QtTextPrinter::EndDoc() {
    if (!doc_) return;
    // Taken out of doc_ before anything can raise, so a failed end leaves no document open.
    std::unique_ptr<Doc> d = std::move(doc_);
    if (!d->painter.isActive()) return;  // nothing was printed
    if (!d->painter.end()) Raise(rt::DeviceIOError, kSource);
    // Becomes empty after a document that went to a printer.
    lastPdf_ = d->pdf;
    if (!d->pdf.empty())
        Services::MessageBox().Show("No printer is installed, so " +
                                        (what_.empty() ? std::string("the document") : what_) +
                                        " was saved as a PDF file:\r" + d->pdf.string(),
                                    vbInformation, mivo::kProgramTitle, "", 0);
}

bool QtTextPrinter::PrintPicture(const std::string& docName, const std::string& what,
                                 const PrinterSetUp& setUp, const PagePainter& paint) {
    StartDoc(docName, what);
    try {
        Doc& d = Document();
        // A PDF file needs no setting up: it goes where the user is told.
        if (d.pdf.empty() && setUp && !setUp(d.printer)) {
            // The painter has not begun yet, so there is no print run to abort and no file to
            // remove.
            doc_.reset();
            return false;
        }
        Doc& p = Painting();
        // Undoes whatever scale or pen paint leaves on the painter.
        p.painter.save();
        paint(p.painter, p.painter.viewport());
        p.painter.restore();
        EndDoc();
        return true;
    } catch (...) {
        // The error is kept before KillDoc cleans up; whatever was thrown leaves here as an
        // AppError.
        const AppError e = CurrentError();
        KillDoc();
        throw e;
    }
}

QtTextPrinter* InstalledQtPrinter() {
    return dynamic_cast<QtTextPrinter*>(&Services::Printer());
}

void PrintWindow(QWidget& window, QWidget* toolbar, const std::string& docName,
                 const std::string& what, const QtTextPrinter::PrinterSetUp& setUp) {
    // Remembered so that a toolbar the user had already hidden is not shown afterwards.
    const bool toolbarShown = toolbar && !toolbar->isHidden();
    if (toolbar) toolbar->hide();
    try {
        QtTextPrinter* printer = InstalledQtPrinter();
        if (!printer) Raise(rt::DeviceUnavailable, kSource);
        printer->PrintPicture(
            docName, what, setUp, [&window](QPainter& painter, const QRect& page) {
                // The window's client area, scaled to fill the page.
                const double scale =
                    std::min(static_cast<double>(page.width()) / std::max(1, window.width()),
                             static_cast<double>(page.height()) / std::max(1, window.height()));
                // The smaller ratio keeps the proportions: an 800 by 600 window on a 4000 by 6000
                // page has ratios 5 and 10, is scaled by 5 and fills 4000 by 3000.
                painter.scale(scale, scale);
                window.render(&painter);
            });
    } catch (...) {
        const AppError e = CurrentError();
        Services::MessageBox().Show(
            "Error " + std::to_string(e.Number()) + " " + e.Description() + "\r\r" +
                "The graph was not printed: the printer, or the PDF file in the documents "
                "folder when no printer is installed, could not be written to. Check that the "
                "printer is set up and that the documents folder may be written to, then print "
                "again.",
            vbExclamation, kProgramTitle, "", 0);
    }
    // Reached after success, cancelling and a reported failure alike, because the handler above
    // does not rethrow.
    if (toolbarShown) toolbar->show();
}

void QtTextPrinter::KillDoc() {
    if (!doc_) return;
    std::unique_ptr<Doc> d = std::move(doc_);
    if (!d->painter.isActive()) return;
    // Abort comes before end, which would otherwise complete the print run.
    d->printer.abort();
    d->painter.end();
    // A PDF cut short is of no use to anyone.
    if (!d->pdf.empty()) {
        // A failed removal must not throw, as it would replace the error PrintPicture is about to
        // pass on.
        std::error_code ec;
        fs::remove(d->pdf, ec);
    }
}

}  // namespace mivo
