// The printed table: the present columns side by side, as many to a page as
// fit across it, every cell 16 characters wide.
#include <filesystem>
#include <string>
#include <vector>

#include "Convert.h"
#include "ErrorNumbers.h"
#include "SystemServices.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"
#include "modPELK.h"

namespace {

const char* kClass = "clsMIVODATA";
const char* kBoxTitle = mivo::kProgramTitle;
constexpr int16_t kCellWidth = 16;

std::string Padded(const std::string& text) {
    return PadString(text, kCellWidth);
}

// One printed page: the heading row built so far and the 1-based numbers of its columns, in the
// same order, so that cells printed in the order of columns line up under their headings.
struct Page {
    std::string heading;
    std::vector<int32_t> columns;
};

}  // namespace

void clsMIVOData::PrintData() {
    InitErrorMessages();
    mivo::ITextPrinter& printer = mivo::Services::Printer();
    try {
        printer.StartDoc(std::filesystem::path(d_.dsFName).stem().string(), "the table");
        const double width = printer.PrintableWidth();

        // Columns go on a page while its heading row fits across it.
        std::vector<Page> pages;
        // The index next carries over from page to page: a column that overflows one page is the
        // first tried on the following one. If four columns fit beside the periods and six are
        // present, the pages get four and two. With no column present, one page of periods alone
        // is still made.
        for (int32_t next = 1; next <= NumDataColumns;) {
            Page page{Padded(gTimeText), {}};
            for (; next <= NumDataColumns; ++next) {
                if (!d_.colPresent(next)) continue;
                const std::string heading = page.heading + Padded(gColLongNames(next));
                if (printer.TextWidth(heading) > width) {
                    // A column too wide even beside the periods alone fits on no page; without
                    // this error next would stay put and the loop would never end.
                    if (page.columns.empty())
                        mivo::Raise(ERR_GENERAL, std::string(kClass) + "_PrintData",
                                    "Data too large for page.");
                    break;
                }
                page.heading = heading;
                page.columns.push_back(next);
            }
            pages.push_back(std::move(page));
        }

        // The total is known here because the whole layout is settled before the first line is
        // printed.
        const std::string ofPages = " " + gOfText + " " + std::to_string(pages.size());
        for (size_t p = 0; p < pages.size(); ++p) {
            if (p > 0) printer.NewPage();
            printer.CurrentX(width / 2.0);
            printer.PrintLine(gPageText + " " + std::to_string(p + 1) + ofPages);
            printer.PrintLine("");
            printer.PrintLine("");
            printer.PrintLine(d_.dsFName);
            printer.PrintLine("");
            printer.PrintLine(d_.dsDesc);
            printer.PrintLine("");
            printer.PrintLine(pages[p].heading);
            for (int32_t t = 1; t <= d_.timeInts; ++t) {
                // Periods count from minTimeP: with 1980, row 1 is labelled 1980 and row 3 is
                // 1982.
                std::string row = Padded(std::to_string(d_.minTimeP + t - 1));
                for (int32_t c : pages[p].columns) row += Padded(mivo::SingleText(d_.cells(c, t)));
                printer.PrintLine(row);
            }
        }
        printer.EndDoc();
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        try {
            // A second failure here must not escape, or the user would not be told of the first.
            printer.KillDoc();
        } catch (...) {  // the print has failed already
        }
        // The width check above raises ERR_GENERAL, so that number selects the column message.
        err_.ShowMessage(e.Number() == ERR_GENERAL ? gColumnTooLargeText : gPrinterErrorText,
                         mivo::vbExclamation, std::string(kBoxTitle));
        err_.HandleError(e, std::string(kClass) + "_PrintData", false, true);
    }
}
