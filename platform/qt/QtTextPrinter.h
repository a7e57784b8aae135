#pragma once
// Printing on Qt, lines of text or a window's picture: to the default
// printer, or, when no printer is installed, into a PDF file whose place
// the user is told.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SystemServices.h"

class QPainter;
class QPrinter;
class QRect;
class QWidget;

namespace mivo {

class QtTextPrinter final : public ITextPrinter {
  public:
    struct Options {
        // Where a document goes as a PDF file; the user's documents folder
        // when empty.
        std::filesystem::path pdfFolder;
        // Where documents go: the default printer when one is installed,
        // else a PDF file (Auto); always a PDF file; always the printer, as
        // if one were installed.
        enum class Output { Auto, Pdf, Printer };
        Output output = Output::Auto;
    };
    // Sets a printer up before a document goes to it (a print dialog);
    // false: the user cancelled.
    using PrinterSetUp = std::function<bool(QPrinter&)>;
    // Paints one page into the rectangle of the page's printable area.
    using PagePainter = std::function<void(QPainter&, const QRect&)>;

    QtTextPrinter();
    explicit QtTextPrinter(Options options);
    ~QtTextPrinter() override;
    QtTextPrinter(const QtTextPrinter&) = delete;
    QtTextPrinter& operator=(const QtTextPrinter&) = delete;

    void StartDoc(const std::string& docName, const std::string& what) override;
    double PrintableWidth() override;
    double TextWidth(const std::string& text) override;
    void CurrentX(double x) override;
    void PrintLine(const std::string& text) override;
    void NewPage() override;
    void EndDoc() override;
    void KillDoc() override;
    void FontBold(bool on) override;
    void TabStops(const std::vector<double>& positions) override;

    // One page that paint draws, as a document of its own: on the printer
    // once setUp (when given) accepts it, or into a PDF file, the user told
    // where. False when setUp was cancelled; a failure raises with nothing
    // half made left behind.
    bool PrintPicture(const std::string& docName, const std::string& what,
                      const PrinterSetUp& setUp, const PagePainter& paint);

    // The PDF file of the last finished document; empty when it went to a
    // printer.
    const std::filesystem::path& LastPdf() const noexcept { return lastPdf_; }

  private:
    struct Doc;
    Doc& Document();
    Doc& Painting();

    Options options_;
    std::string docName_, what_;
    std::unique_ptr<Doc> doc_;
    std::filesystem::path lastPdf_;
};

// The installed printer seam when it is the Qt one; nullptr otherwise.
QtTextPrinter* InstalledQtPrinter();

// Prints the window's client area, its toolbar (when given) hidden
// meanwhile, scaled to the page, through the installed printer (see
// PrintPicture). A failure is told to the user, in a box titled with the
// program's title, with the error's number and text and then what to do.
void PrintWindow(QWidget& window, QWidget* toolbar, const std::string& docName,
                 const std::string& what, const QtTextPrinter::PrinterSetUp& setUp);

}  // namespace mivo
