// The printed table through a recording printer whose widths count
// characters: the lines of a page, the split of the columns over pages, and
// the failures that abandon the print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorNumbers.h"
#include "PELK_Error.h"
#include "TestSupport.h"
#include "clsMIVOData.h"

namespace {

using Lines = std::vector<std::string>;

// s padded with spaces to the 16 characters of a table cell.
std::string P(const std::string& s) {
    return s + std::string(16 - s.size(), ' ');
}

class PrintDataTest : public mivo::test::LoggedTest {
  protected:
    std::string Log() const {
        std::string all;
        for (const std::string& line : LogLines()) all += line + "\n";
        return all;
    }
    mivo::ScriptedServices& services = services_;
};

TEST_F(PrintDataTest, OnePageHasHeaderHeadingsAndOneLinePerPeriod) {
    clsMIVOData data;
    data.DSFName("/data/shelf.mv3");
    data.DSDesc("Shelf survey");
    data.MinTimeP(1990);
    data.MaxTimeP(1991);
    data.TimeInts(2);
    data.AddColumn(Effort_);
    data.AddColumn(Catch_Wt);
    data.Effort(1, 12.5);
    data.Effort(2, 1.5e7);
    data.CatchWt(2, 0.001);
    services.printableWidth = 80.0;
    data.PrintData();

    const Lines expected = {
        "<x=40>",  // half the printable width
        "Page 1 Of 1",
        "",
        "",
        "/data/shelf.mv3",
        "",
        "Shelf survey",
        "",
        P("Time") + P("Effort") + P("Catch Wt"),
        P("1990") + P("12.5") + P("-1"),
        P("1991") + P("1.5E+07") + P("0.001"),
        "<enddoc>",
    };
    EXPECT_EQ(services.printed, expected);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(PrintDataTest, ColumnsGoOnAPageWhileTheHeadingFits) {
    clsMIVOData data;
    data.MinTimeP(2001);
    data.TimeInts(1);
    for (int32_t c = 1; c <= 9; ++c) data.AddColumn(c);
    data.ColPresent(Pop_Nums, true);  // a computed column prints when present
    data.EraseColumn(Mean_Wt);        // an absent one takes no place
    // 16 characters for "Time" and 16 per column: 80 holds exactly four
    // columns, so 9 present columns make pages of 4, 4 and 1.
    services.printableWidth = 80.0;
    data.PrintData();

    std::vector<Lines> pages(1);
    for (const std::string& line : services.printed) {
        if (line == "<newpage>")
            pages.emplace_back();
        else
            pages.back().push_back(line);
    }
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0][1], "Page 1 Of 3");
    EXPECT_EQ(pages[1][1], "Page 2 Of 3");
    EXPECT_EQ(pages[2][1], "Page 3 Of 3");
    EXPECT_EQ(pages[0][8],
              P("Time") + P("Tot. Catch Wt") + P("Tot. Catch Nums") + P("Effort") + P("Catch Wt"));
    EXPECT_EQ(pages[1][8], P("Time") + P("Catch Nums") + P("Abundance Index") +
                               P("Var. Abund. Inde") + P("Recruit. Index"));
    EXPECT_EQ(pages[2][8], P("Time") + P("Pop Nums"));
    EXPECT_EQ(pages[2][9], P("2001") + P("-1"));
    EXPECT_EQ(pages[2].back(), "<enddoc>");
}

TEST_F(PrintDataTest, AColumnWiderThanThePageAbandonsThePrint) {
    clsMIVOData data;
    data.TimeInts(1);
    data.AddColumn(Effort_);
    services.printableWidth = 31.0;  // "Time" and one column need 32
    data.PrintData();
    EXPECT_EQ(services.printed, Lines{"<killdoc>"});
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, PELK_Error::WrapPrompt("A single data column is too large "
                                                                "to print. Alter column formats "
                                                                "and retry."));
    EXPECT_EQ(services.messages[0].style, mivo::vbExclamation);
    EXPECT_EQ(services.messages[0].title, PELK_Error::FormatTitle("MIVO 3.0"));
    const std::string log = Log();
    EXPECT_NE(log.find("Data too large for page."), std::string::npos) << log;
    EXPECT_NE(log.find("clsMIVODATA_PrintData"), std::string::npos) << log;
}

// A printer that fails on its third line, as a printer going offline.
class FailingPrinter final : public mivo::ITextPrinter {
  public:
    double PrintableWidth() override { return 80.0; }
    double TextWidth(const std::string& text) override { return static_cast<double>(text.size()); }
    void CurrentX(double) override {}
    void PrintLine(const std::string&) override {
        if (++lines == 3) mivo::Raise(mivo::rt::DeviceUnavailable, "Printer");
    }
    void NewPage() override {}
    void EndDoc() override { ended = true; }
    void KillDoc() override { killed = true; }
    int lines = 0;
    bool ended = false, killed = false;
};

TEST_F(PrintDataTest, APrinterFailureIsReportedAndTheDocumentKilled) {
    FailingPrinter printer;
    mivo::ServiceTable table = mivo::Services::Current();
    table.printer = &printer;
    const mivo::ServiceTable before = mivo::Services::Install(table);
    clsMIVOData data;
    data.TimeInts(1);
    data.AddColumn(Effort_);
    data.PrintData();  // returns normally
    mivo::Services::Install(before);

    EXPECT_TRUE(printer.killed);
    EXPECT_FALSE(printer.ended);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              PELK_Error::WrapPrompt("Unable to Print. Check Printer is set up correctly."));
    EXPECT_NE(Log().find("clsMIVODATA_PrintData"), std::string::npos);
}

}  // namespace
