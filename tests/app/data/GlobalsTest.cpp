// Program-wide settings and texts, and the small shared helpers.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "modMIVOGlobals.h"

namespace {

// Calls InitGlobals before each test. The globals live as long as the process and a later
// InitGlobals keeps changed values, so a test that changes one has to restore it for the tests
// that follow.
class GlobalsTest : public ::testing::Test {
  protected:
    void SetUp() override { InitGlobals(); }
};

// Checks both the number and the source of the AppError that f raises. Returning without an error
// is a failure, and exceptions of other types pass on to GoogleTest.
template <typename F>
void ExpectAppError(F&& f, int32_t number, const std::string& source) {
    try {
        f();
        ADD_FAILURE() << "no error raised";
    } catch (const mivo::AppError& e) {
        EXPECT_EQ(e.Number(), number);
        EXPECT_EQ(e.Source(), source);
    }
}

// Copies the elements in order from the array's own lower bound up to and including its upper
// bound, so the result no longer shows at which index the array began.
std::vector<std::string> Elements(const mivo::Array1<std::string>& a) {
    std::vector<std::string> v;
    for (int32_t i = a.LBound(); i <= a.UBound(); ++i) v.push_back(a(i));
    return v;
}

// A grid with the two size properties, recording the order of the writes.
struct FakeGrid {
    // The setters record their calls, but assigning to cols or rows directly leaves no entry in
    // writes. Tests use that to prepare a size.
    int32_t cols = 0, rows = 0;
    std::vector<std::string> writes;
    int32_t Cols() const { return cols; }
    void Cols(int32_t v) {
        cols = v;
        writes.push_back("Cols=" + std::to_string(v));
    }
    int32_t Rows() const { return rows; }
    void Rows(int32_t v) {
        rows = v;
        writes.push_back("Rows=" + std::to_string(v));
    }
};

}  // namespace

TEST_F(GlobalsTest, SettingsStartAtTheirDefaults) {
    EXPECT_EQ(gMaxIts, 500);
    EXPECT_EQ(gNumBootStraps, 500);
    // Bit patterns of the single-precision values nearest 1E-04 and 1E-07.
    EXPECT_EQ(std::bit_cast<uint32_t>(gXTOL), 0x38D1B717u);
    EXPECT_EQ(std::bit_cast<uint32_t>(gFTOL), 0x33D6BF95u);
    EXPECT_EQ(gConvergeOn, 3);    // both tests
    EXPECT_EQ(gBSConvergeOn, 0);  // either test
}

TEST_F(GlobalsTest, ALaterInitGlobalsKeepsChangedSettings) {
    // The values differ from the defaults, so a second InitGlobals that wrote the defaults again
    // would be seen.
    gMaxIts = 1000;
    gNumBootStraps = 250;
    gXTOL = 0.5f;
    gConvergeOn = 0;
    gModelNames(1) = "changed";

    InitGlobals();

    EXPECT_EQ(gMaxIts, 1000);
    EXPECT_EQ(gNumBootStraps, 250);
    EXPECT_EQ(gXTOL, 0.5f);
    EXPECT_EQ(gConvergeOn, 0);
    EXPECT_EQ(gModelNames(1), "changed");

    // Puts the settings back for the tests that run later in the same process.
    ResetSettings();
    EXPECT_EQ(gSettings, MinimiserSettings{});
    EXPECT_EQ(gMaxIts, 500);
    // The model name is put back by hand from its resource text. Left as "changed" it would
    // survive the next InitGlobals and fail the tests that compare the names.
    gModelNames(1) = ResText(1812);
}

TEST_F(GlobalsTest, HelpFileIsTheHtmlHelpInTheProgramFolder) {
    // On Linux this link leads to the running executable, so the expected folder does not depend
    // on the current folder.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(std::filesystem::path(gHelpFile), exe.parent_path() / "MIVO3.html");
    EXPECT_TRUE(std::filesystem::path(gHelpFile).is_absolute());
}

TEST_F(GlobalsTest, TextArraysHoldTheirTextsFromIndexOne) {
    struct Case {
        const char* name;
        const mivo::Array1<std::string>* array;
        std::vector<std::string> texts;
    };
    // The table holds pointers and is built inside the test, after SetUp has run, so the arrays
    // are read as InitGlobals left them.
    const Case cases[] = {
        {"gGraphTitles",
         &gGraphTitles,
         {"Expected and Observed CPUE", "Expected and Observed Catch", " vs Time",
          " vs Expected Catches", "Population Numbers", "Biomass", "Negative Likelihood Function"}},
        {"gResidTitles",
         &gResidTitles,
         {"Residual Catches", "Residual Catches", "Percentiles", "ln Residual Catches"}},
        {"gModelNames",
         &gModelNames,
         {"NO RECRUITMENT        ", "RECRUITMENT INDEX     ", "CONSTANT RECRUITMENT  ",
          "PROD. MODEL(FOX)      ", "PROD. MODEL(SCHAEFER)", "PROD. MODEL(PELLA TOM)"}},
        {"gErrorModelNames",
         &gErrorModelNames,
         {"LSQ Fit   ", "Log Fit   ", "Gamma Fit ", "LSQ Wt Fit"}},
        {"gParamNames", &gParamNames, {"K", "q", "r", "N", "Lambda", "Var", "MSY", "Rep Yield"}},
        {"gColShortNames",
         &gColShortNames,
         {"Tot_Catch_wt", "Tot_Catch_Nums", "Mean_Wt", "Effort_", "Catch_Wt", "Catch_Nums",
          "Abund_Index", "Var_Abund_Index", "Recruit_Index", "Exp_CPUE", "Obs_CPUE", "Exp_Catch_Wt",
          "Exp_Catch_Nums", "Pop_Wt", "Pop_Nums"}},
        {"gColLongNames",
         &gColLongNames,
         {"Tot. Catch Wt", "Tot. Catch Nums", "Mean Wt", "Effort", "Catch Wt", "Catch Nums",
          "Abundance Index", "Var. Abund. Index", "Recruit. Index", "Exp CPUE", "Obs CPUE",
          "Exp Catch Wt", "Exp Catch Nums", "Pop Wt", "Pop Nums"}},
        {"gFitOutcomes",
         &gFitOutcomes,
         {"Success!", "Estimated Parameters Caused Population Underflow",
          "Minimisation Failed To Converge", "Unable to get starting estimates", "Out of Memory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked on its own because Elements starts at whatever lower bound the array has: the
        // same texts stored from index 0 would pass the comparison below.
        EXPECT_EQ(c.array->LBound(), 1);
        EXPECT_EQ(Elements(*c.array), c.texts);
    }
}

// "PROD. MODEL(SCHAEFER)" has 21 characters and no space at its end, the other five model names
// have 22, and the error model names have 10. Trimming a name or evening out the lengths would
// break this.
TEST_F(GlobalsTest, ModelAndErrorModelNamesKeepTheirPadding) {
    // The names are shown in fixed-width reports and compared as stored.
    for (int32_t m = 1; m <= 6; ++m) EXPECT_EQ(gModelNames(m).size(), m == 5 ? 21u : 22u) << m;
    for (int32_t e = 1; e <= 4; ++e) EXPECT_EQ(gErrorModelNames(e).size(), 10u) << e;
}

TEST_F(GlobalsTest, SingleTextsHoldTheirTexts) {
    const std::pair<const std::string*, const char*> cases[] = {
        {&gRSqrText, "R Sqr"},
        {&gCPUEText, "CPUE"},
        {&gReadyText, "Ready..."},
        {&gFitText, "Fit"},
        {&gModelText, "Model"},
        {&gDateText, "Date"},
        {&gFitNameText, "Fit Name"},
        {&gPopulationText, "Population"},
        {&gCalcBootstrapsText, "Calculating Bootstraps..."},
        {&gSortBootstrapsText, "Sorting Bootstraps..."},
        {&gNumbersText, "Numbers"},
        {&gGenConfIntsText, "Generating Conf. Ints..."},
        {&gTimeText, "Time"},
        {&gIncludeText, "Include"},
        {&gGammaMatrixText, "Computing Gamma Catch Matrix..."},
        {&gSavingFileText, "Saving File..."},
        {&gTextExportText, "Text Export"},
        {&gDrawingContoursText, "Drawing Contours..."},
        {&gMinimisationText, "Minimisation"},
        {&gSelectedText, "Selected"},
        {&gUnSelectedText, "UnSelected"},
        {&gZShapeText, "Z Shape"},
        {&gNatMortalityText, "Nat. Mortality"},
        {&gInitProportionText, "Init. Proportion"},
        {&gTimeLagText, "Time Lag"},
        {&gN1Text, "N1"},
        {&gqText, "q"},
        {&gFinalPopulationText, "Final Population"},
        {&gLambdaText, "Lambda"},
        {&gRYieldText, "R. Yield"},
        {&gFinalBiomassText, "Final Biomass"},
        {&gKText, "K"},
        {&grText, "r"},
        {&gMSYText, "M.S.Y."},
        {&gPageText, "Page"},
        {&gOfText, "Of"},
        {&gHelpCaptionText, "&Help"},
    };
    // Dereferencing text compares the characters with the literal, not the two pointers.
    for (const auto& [text, want] : cases) EXPECT_EQ(*text, want);
}

// The target's upper bound decides how much is copied. With a source of 1 to 5 and a target of 0
// to 3, elements 1 to 3 are written, and the source's 40 and 50 are left out.
TEST(CopyArray, CopiesIndexOneToTheUpperBoundOfTheTarget) {
    mivo::Array1<double> src(5);
    for (int32_t i = 1; i <= 5; ++i) src(i) = 10.0 * i;

    mivo::Array1<double> dst(3, -1.0, 0);  // elements 0..3
    CopyArray(src, dst);
    EXPECT_EQ(dst(0), -1.0);  // below index 1: left alone
    EXPECT_EQ(dst(1), 10.0);
    EXPECT_EQ(dst(3), 30.0);

    mivo::Array1<double> none(0, -1.0, 0);  // upper bound 0: nothing to copy
    CopyArray(src, none);
    EXPECT_EQ(none(0), -1.0);
}

// The target asks for element 3 of a source that ends at 2. The error carries an empty source
// here, unlike those of ValDec and GridCellIndex, which carry the name of the routine.
TEST(CopyArray, ATargetLongerThanTheSourceIsSubscriptOutOfRange) {
    const mivo::Array1<float> src(2, 1.0f);
    mivo::Array1<float> dst(3);
    ExpectAppError([&] { CopyArray(src, dst); }, mivo::rt::SubscriptOutOfRange, "");
}

// The whole text must be a number: "12abc" gives 0 and not 12. Spaces around a number are
// accepted, while hexadecimal, infinity and NaN spellings count as no number.
TEST(ValDec, ReadsNumbersAndTakesAnythingElseAsZero) {
    const std::pair<std::optional<std::string>, double> cases[] = {
        {std::nullopt, 0.0}, {"", 0.0},       {"   ", 0.0},   {"abc", 0.0},   {"12abc", 0.0},
        {"0x10", 0.0},       {"inf", 0.0},    {"nan", 0.0},   {"12.5", 12.5}, {" 12.5 ", 12.5},
        {"-3", -3.0},        {"1E3", 1000.0}, {"7E28", 7E28},  // inside the decimal range, whose
                                                               // limit is 2^96 - 1 ~ 7.92E28
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(ValDec(text), want) << text.value_or("<none>");
}

// Text that is no number quietly gives 0, but a number too large in either direction raises an
// error. 8E28 is just above the limit of about 7.92E28.
TEST(ValDec, ANumberBeyondTheDecimalRangeIsOverflow) {
    for (const char* text : {"8E28", "-8E28", "1E300"})
        ExpectAppError([&] { ValDec(std::string(text)); }, mivo::rt::Overflow, "ValDec");
}

// The arguments are rows and then columns, the reverse of the order in which the grid is written:
// (12, 4) sets 4 columns first and then 12 rows.
TEST(GridHelpers, SetGridSizeWritesColumnsBeforeRows) {
    FakeGrid grid;
    SetGridSize(grid, 12, 4);
    EXPECT_EQ(grid.writes, (std::vector<std::string>{"Cols=4", "Rows=12"}));
}

// The index is row * columns + column, so row 2 and column 3 in a grid of 5 columns give 2 * 5 + 3
// = 13. The row count plays no part and stays 0 here.
TEST(GridHelpers, GridCellIndexNumbersCellsRowByRowFromZero) {
    FakeGrid grid;
    grid.cols = 5;
    EXPECT_EQ(GridCellIndex(grid, 2, 3), 13);
    EXPECT_EQ(GridCellIndex(grid, 0, 0), 0);
    EXPECT_EQ(GridCellIndex(grid, 0, 4), 4);
    EXPECT_EQ(GridCellIndex(grid, 1, 0), 5);
}

// 2 * 2147483647 = 4294967294 does not fit in an int32_t, so an error is raised instead of a
// wrapped index being returned.
TEST(GridHelpers, GridCellIndexBeyondThirtyTwoBitsIsOverflow) {
    FakeGrid grid;
    grid.cols = INT32_MAX;
    ExpectAppError([&] { GridCellIndex(grid, 2, 0); }, mivo::rt::Overflow, "GridCellIndex");
}
