#pragma once
// Printing lines of text on Qt: to the default printer, or, when no printer
// is installed, into a PDF file whose place the user is told.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Seams.h"

namespace mivo {

class QtTextPrinter final : public ITextPrinter {
  public:
    struct Options {
        // Where a document goes as a PDF file; the user's documents folder
        // when empty.
        std::filesystem::path pdfFolder;
        // A PDF file even when a printer is installed.
        bool alwaysPdf = false;
    };

    QtTextPrinter();
    explicit QtTextPrinter(Options options);
    ~QtTextPrinter() override;
    QtTextPrinter(const QtTextPrinter&) = delete;
    QtTextPrinter& operator=(const QtTextPrinter&) = delete;

    void StartDoc(const std::string& docName) override;
    double PrintableWidth() override;
    double TextWidth(const std::string& text) override;
    void CurrentX(double x) override;
    void PrintLine(const std::string& text) override;
    void NewPage() override;
    void EndDoc() override;
    void KillDoc() override;
    void FontBold(bool on) override;
    void TabStops(const std::vector<double>& positions) override;

    // The PDF file of the last finished document; empty when it went to a
    // printer.
    const std::filesystem::path& LastPdf() const noexcept { return lastPdf_; }

  private:
    struct Doc;
    Doc& Document();
    Doc& Painting();

    Options options_;
    std::string docName_;
    std::unique_ptr<Doc> doc_;
    std::filesystem::path lastPdf_;
};

}  // namespace mivo
