// The printed parameter report: whole line lists for a Pella-Tomlinson fit
// with bootstraps and a no-recruitment fit without, written out by hand from
// the report's layout, and the printing of the lines with bold and a tab.
#include <gtest/gtest.h>

#include "AppError.h"
#include "ParameterPrintout.h"
#include "ScriptedServices.h"
#include "modMIVOGlobals.h"

// Checks the parameter report in two stages: the list of lines BuildParameterPrintout makes from a
// filled PrintoutSource, and the calls PrintLines sends to a printer for such a list. The building
// tests call InitGlobals first, fill a source by hand and compare whole lines, text and bold flag
// together. The printing tests read a log instead, one from the scripted services and one from a
// printer that fails and is swapped into the service table for that test. PrintTo lets a failed
// comparison show a line as quoted text, with ** before a bold one.
void PrintTo(const PrintedLine& l, std::ostream* os) {
    *os << (l.bold ? "**" : "") << '"' << l.text << '"';
}

namespace {

// Position carries the meaning here: the report labels the estimates by their index, so the values
// must come in the model's own order, parameters before derived quantities.
mivo::Array1<double> Ests(std::initializer_list<double> v) {
    mivo::Array1<double> a(static_cast<int32_t>(v.size()));
    // The array is filled from index 1 up to its size, not from 0.
    int32_t i = 1;
    for (double x : v) a(i++) = x;
    return a;
}

std::vector<PrintedLine> Lines(std::initializer_list<std::pair<const char*, bool>> l) {
    std::vector<PrintedLine> out;
    for (const auto& [text, bold] : l) out.push_back({text, bold});
    return out;
}

TEST(ParameterPrintout, PellaTomlinsonWithBootstrapsHasTwentyEightLines) {
    InitGlobals();
    PrintoutSource s;
    s.fileName = "/data/albacore.mv3";
    s.description = "South Atlantic albacore";
    s.modelType = 6;
    s.errorModel = 2;
    // Singles are printed to Single precision: widened to a double and written with 15 digits,
    // this would read 0.850000023841858 instead of 0.85.
    s.rSqr = 0.85f;
    s.initDep = 1.0f;
    s.lag = 1;
    s.z = 1.5f;
    // K, q, r in double precision; MSY, replacement yield and final biomass
    // are Singles (75.0375 and 12345678 as Singles are 75.0375 and 12345678).
    s.finalEsts =
        Ests({239.6123456789012, 0.000123456789012345, 0.3, 75.0375f, 18.5f, 12345678.0f});
    // Switches on the interval section, headed by the two levels below.
    s.bsDone = true;
    s.ciLow = 0.025f;
    s.ciHigh = 0.975f;
    std::vector<int32_t> asked;
    // Each answer encodes the index asked for, p to p + 0.5, so an interval line shows which index
    // it came from: "8 - 8.5" under R. Yield means index 8. These indices are not positions in
    // finalEsts, where the yield is fifth.
    s.limits = [&](int32_t p) {
        asked.push_back(p);
        return std::pair<float, float>{static_cast<float>(p), static_cast<float>(p) + 0.5f};
    };

    const auto lines = BuildParameterPrintout(s);

    EXPECT_EQ(lines, Lines({
                         {"/data/albacore.mv3", true},
                         {"South Atlantic albacore", true},
                         {"", false},
                         {"", false},
                         {"Model\tPROD. MODEL(PELLA TOM)", false},
                         {"Fit\tLog Fit   ", false},  // the names keep their padding
                         {"R Sqr\t0.85", false},
                         {"", false},
                         {"", false},
                         {"Input Parameters", true},
                         {"Init. Proportion\t1", false},
                         {"Time Lag\t1", false},
                         {"Z Shape\t1.5", false},
                         {"", false},
                         {"Model Parameters", true},
                         {"K\t239.612345678901", false},
                         {"q\t0.000123456789012345", false},
                         {"r\t0.3", false},
                         {"M.S.Y.\t75.0375", false},
                         {"R. Yield\t18.5", false},
                         {"Final Biomass\t1.234568E+07", false},
                         {"", false},
                         {"Confidence Intervals\t0.025 - 0.975", true},
                         {"K\t1 - 1.5", false},
                         {"q\t2 - 2.5", false},
                         {"R. Yield\t8 - 8.5", false},
                         {"r\t3 - 3.5", false},
                         {"M.S.Y.\t7 - 7.5", false},
                     }));
    EXPECT_EQ(lines.size(), 28u);
    // One call per interval line, in printed order. R. Yield (8) comes before r (3) here, unlike
    // the order of the model parameters above.
    EXPECT_EQ(asked, (std::vector<int32_t>{1, 2, 8, 3, 7}));
}

TEST(ParameterPrintout, NoRecruitmentWithoutBootstrapsEndsAfterTheModelLines) {
    InitGlobals();
    PrintoutSource s;
    s.fileName = "/data/lobster.mv3";
    s.modelType = 1;
    s.errorModel = 1;
    // A negative value adds the remark under the R Sqr line; the other tests, with none below 0,
    // do not expect it.
    s.rSqr = -0.1f;
    s.initDep = 0.75f;
    // This model's inputs show the mortality where the Pella-Tomlinson fit shows time lag and
    // shape.
    s.mort = 0.2f;
    // N1 needs more than a Single's seven digits to keep its .25, so the expected 125000.25 also
    // checks that it is printed as a double.
    s.finalEsts = Ests({125000.25, 0.0025, 4321.5f});
    // Throwing makes a request for limits fail the test, since bsDone is left unset.
    s.limits = [](int32_t) -> std::pair<float, float> {
        throw std::logic_error("no intervals without bootstraps");
    };

    EXPECT_EQ(
        BuildParameterPrintout(s),
        Lines({
            {"/data/lobster.mv3", true},
            {"", true},  // no description
            {"", false},
            {"", false},
            {"Model\tNO RECRUITMENT        ", false},
            {"Fit\tLSQ Fit   ", false},
            {"R Sqr\t-0.1", false},
            {"R squared is below 0: the model describes the catches worse than their mean does.",
             false},
            {"", false},
            {"", false},
            {"Input Parameters", true},
            {"Init. Proportion\t0.75", false},
            {"Nat. Mortality\t0.2", false},
            {"", false},
            {"Model Parameters", true},
            {"N1\t125000.25", false},
            {"q\t0.0025", false},
            {"Final Population\t4321.5", false},
            {"", false},
        }));
}

// Estimates on a boundary: the remarks follow the model parameters, one a
// line, before the blank line.
TEST(ParameterPrintout, TheRemarksOnABoundaryFollowTheModelParameters) {
    InitGlobals();
    PrintoutSource s;
    s.fileName = "/data/fast.mv3";
    s.modelType = 4;
    s.errorModel = 3;
    s.rSqr = 0.5f;
    s.initDep = 1.0f;
    s.finalEsts = Ests({4420.5576171875, 0.0009, 0.45198476314544678, 733.0f, 300.0f, 1200.0f});
    // Both flags are set, so both remarks appear, in this order.
    s.boundary = {true, true};
    const auto lines = BuildParameterPrintout(s);
    // Fatal on purpose: the iterator arithmetic below needs at least four lines. The 23 are the 21
    // of the plain report plus two remarks.
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(std::vector<PrintedLine>(lines.end() - 4, lines.end()),
              Lines({
                  {"Final Biomass\t1200", false},
                  {"The data do not tell this stock from one without surplus production: with r "
                   "at 0 the fit is as good, so r, MSY and the yields are not determined by the "
                   "data.",
                   false},
                  {"At these estimates the stock only just survives the catches: a smaller K or a "
                   "larger r crashes it.",
                   false},
                  {"", false},
              }));
    s.boundary = {};
    EXPECT_EQ(BuildParameterPrintout(s).size(), 21u);
}

TEST(ParameterPrintout, ALimitOnARejectedRefitIsPrintedAsNotDeterminedWithTheCount) {
    InitGlobals();
    PrintoutSource s;
    s.modelType = 3;
    s.errorModel = 1;
    s.finalEsts = Ests({5000.0, 0.001, 40.0f, 2500.0f});
    s.bsDone = true;
    s.ciLow = 0.025f;
    s.ciHigh = 0.975f;
    // K (1) lacks its upper limit and the others their lower one, so the missing text is checked
    // on both sides of the dash.
    s.limits = [](int32_t p) {
        return p == 1 ? CILimits{4000.0f, std::nullopt} : CILimits{std::nullopt, 2.0f};
    };
    s.replicates = 200;
    // A count above zero brings the closing note, which takes both numbers; the first test leaves
    // it alone and ends with its intervals.
    s.rejected = 9;
    const auto lines = BuildParameterPrintout(s);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<PrintedLine>(lines.end() - 4, lines.end()),
              Lines({
                  {"K\t4000 - not determined", false},
                  {"q\tnot determined - 2", false},
                  {"R. Yield\tnot determined - 2", false},
                  {"9 of the 200 bootstrap refits were rejected; a limit that falls on one is not "
                   "determined.",
                   false},
              }));
}

// The tab stop is one for the whole document, set before the first line from the widest label. The
// tab stays in the text handed to the printer.
TEST(ParameterPrintout, PrintingSwitchesBoldAroundTheHeadingsAndSetsOneTabStop) {
    mivo::ScriptedServices s;
    PrintLines(Lines({{"Title", true}, {"", false}, {"Fit\tLSQ", false}, {"R. Yield\t2", false}}),
               "doc", "the report");
    // Scripted widths count characters: "R. Yield" is 8, the gap 4.
    EXPECT_EQ(s.printed, (std::vector<std::string>{"<tabs=12>", "<bold>", "Title", "</bold>", "",
                                                   "Fit\tLSQ", "R. Yield\t2", "<enddoc>"}));
}

// A printer that fails on its second line.
class FailingPrinter final : public mivo::ITextPrinter {
  public:
    std::vector<std::string> log;
    double PrintableWidth() override { return 80; }
    double TextWidth(const std::string& t) override { return static_cast<double>(t.size()); }
    void CurrentX(double) override {}
    void PrintLine(const std::string& text) override {
        // Counts before logging, so the line that fails leaves no trace in the log.
        if (++lines_ == 2) mivo::Raise(mivo::rt::DeviceIOError, "Printer");
        log.push_back(text);
    }
    void NewPage() override {}
    void EndDoc() override { log.push_back("<enddoc>"); }
    void KillDoc() override { log.push_back("<killdoc>"); }
    void FontBold(bool on) override { log.push_back(on ? "<bold>" : "</bold>"); }

  private:
    int lines_ = 0;
};

TEST(ParameterPrintout, APrinterFailureCancelsTheDocumentWithBoldOff) {
    mivo::ScriptedServices s;
    FailingPrinter printer;
    // Starts from a copy of the current table, so the services other than the printer stay
    // scripted.
    mivo::ServiceTable t = mivo::Services::Current();
    t.printer = &printer;
    const mivo::ServiceTable before = mivo::Services::Install(t);
    EXPECT_THROW(PrintLines(Lines({{"Title", true}, {"Description", true}, {"after", false}}),
                            "doc", "the report"),
                 mivo::AppError);
    // The installed table points at a local printer, so the former one must return before the test
    // ends. EXPECT_THROW does not leave the test on failure, so this line is still reached.
    mivo::Services::Install(before);
    // Title and Description share one bold switch, so the failure comes with bold on. It must be
    // turned off before the document is cancelled, and neither "after" nor the normal end may
    // follow.
    EXPECT_EQ(printer.log, (std::vector<std::string>{"<bold>", "Title", "</bold>", "<killdoc>"}));
}

}  // namespace
