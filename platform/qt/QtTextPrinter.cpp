#include "QtTextPrinter.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <system_error>

#include "AppError.h"

namespace mivo {

namespace {

namespace fs = std::filesystem;

const char* kSource = "Printer";
constexpr int kFontPoints = 10;
// "table.pdf", "table (2).pdf", ... never over a file the user already has.
constexpr int kMaxPdfNames = 100;

fs::path PdfFolder(const fs::path& chosen) {
    if (!chosen.empty()) return chosen;
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) docs = QDir::homePath();
    return fs::path(docs.toStdString());
}

fs::path NewPdfPath(const fs::path& folder, const std::string& docName) {
    std::string base = fs::path(docName).stem().string();
    if (base.empty()) base = "MIVO3 data";
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (int i = 1; i <= kMaxPdfNames; ++i) {
        const std::string suffix = i == 1 ? "" : " (" + std::to_string(i) + ")";
        fs::path p = folder / (base + suffix + ".pdf");
        if (!fs::exists(p, ec)) return p;
    }
    Raise(rt::FileAlreadyExists, kSource);
}

}  // namespace

struct QtTextPrinter::Doc {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fs::path pdf;  // empty for a printer
    double x = 0.0, y = 0.0;
    std::vector<double> tabs;

    double PageHeight() const {
        return printer.pageLayout().paintRectPixels(printer.resolution()).height();
    }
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

void QtTextPrinter::StartDoc(const std::string& docName) {
    KillDoc();
    docName_ = docName;
}

QtTextPrinter::Doc& QtTextPrinter::Document() {
    if (doc_) return *doc_;
    auto doc = std::make_unique<Doc>();
    doc->font.setPointSize(kFontPoints);
    const std::string title = docName_.empty() ? std::string(mivo::kProgramTitle) : docName_;
    doc->printer.setDocName(QString::fromStdString(title));
    if (options_.alwaysPdf || QPrinterInfo::defaultPrinter().isNull()) {
        doc->pdf = NewPdfPath(PdfFolder(options_.pdfFolder), docName_);
        doc->printer.setOutputFormat(QPrinter::PdfFormat);
        doc->printer.setOutputFileName(QString::fromStdString(doc->pdf.string()));
    }
    doc_ = std::move(doc);
    return *doc_;
}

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
    Doc& d = Document();
    return d.printer.pageLayout().paintRectPixels(d.printer.resolution()).width();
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
    if (d.y > 0.0 && d.y + m.height() > d.PageHeight()) {
        if (!d.printer.newPage()) Raise(rt::DeviceIOError, kSource);
        d.y = 0.0;
    }
    // Each tab moves on to the next stop past the text before it.
    double x = d.x;
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            const auto stop = std::upper_bound(d.tabs.begin(), d.tabs.end(), x);
            x = stop != d.tabs.end() ? *stop : x + m.horizontalAdvance(QLatin1Char(' '));
        }
        d.painter.drawText(QPointF(x, d.y + m.ascent()), parts[i]);
        x += m.horizontalAdvance(parts[i]);
    }
    d.y += m.lineSpacing();
    d.x = 0.0;
}

void QtTextPrinter::FontBold(bool on) {
    Doc& d = Document();
    d.font.setBold(on);
    if (d.painter.isActive()) d.painter.setFont(d.font);
}

void QtTextPrinter::TabStops(const std::vector<double>& positions) {
    Document().tabs = positions;
}

void QtTextPrinter::NewPage() {
    Doc& d = Painting();
    if (!d.printer.newPage()) Raise(rt::DeviceIOError, kSource);
    d.x = d.y = 0.0;
}

void QtTextPrinter::EndDoc() {
    if (!doc_) return;
    std::unique_ptr<Doc> d = std::move(doc_);
    if (!d->painter.isActive()) return;  // nothing was printed
    if (!d->painter.end()) Raise(rt::DeviceIOError, kSource);
    lastPdf_ = d->pdf;
    if (!d->pdf.empty())
        Services::MessageBox().Show(
            "No printer is installed, so the table was saved as a PDF file:\r" + d->pdf.string(),
            vbInformation, mivo::kProgramTitle, "", 0);
}

void QtTextPrinter::KillDoc() {
    if (!doc_) return;
    std::unique_ptr<Doc> d = std::move(doc_);
    if (!d->painter.isActive()) return;
    d->printer.abort();
    d->painter.end();
    // A PDF cut short is of no use to anyone.
    if (!d->pdf.empty()) {
        std::error_code ec;
        fs::remove(d->pdf, ec);
    }
}

}  // namespace mivo
