// The parameter report's rows, texts and geometry, built from values chosen
// here; the number texts are the general Single form and "##0.000".
#include <gtest/gtest.h>

#include "AppError.h"
#include "ErrorModel.h"
#include "ModelCatalogue.h"
#include "ParamReportBuilder.h"
#include "modMIVOGlobals.h"

namespace {

// Keeps the order of the rows, so comparing the result pins their sequence as well as their names.
std::vector<std::string> Names(const std::vector<mivo::ReportRow>& rows) {
    std::vector<std::string> v;
    for (const auto& r : rows) v.push_back(r.name);
    return v;
}

// A starting point for each test, which then sets only the fields it is about. InitGlobals runs
// first, before the report is built or the name tables are read.
ParamReportValues Values(int32_t type) {
    InitGlobals();
    ParamReportValues v;
    v.modelType = type;
    v.errorModel = emLogTransform;
    return v;
}

TEST(ParamReport, ShowsTheRowsOfEachModelType) {
    struct Case {
        int32_t type;
        std::vector<std::string> inputs, model;
    };
    // The three production models share these rows; they differ only in their inputs, where
    // Pella-Tomlinson adds its shape.
    const std::vector<std::string> production = {"K",      "q",        "r",
                                                 "M.S.Y.", "R. Yield", "Final Biomass"};
    const std::vector<Case> cases = {
        {mtNoRecruitment, {"Nat. Mortality"}, {"N1", "q", "Final Population"}},
        {mtRecruitIndex, {"Nat. Mortality"}, {"N1", "q", "Lambda", "Final Population"}},
        {mtConstantRecruitment,
         {"Nat. Mortality", "Init. Proportion"},
         {"K", "q", "R. Yield", "Final Population"}},
        {mtFox, {"Init. Proportion", "Time Lag"}, production},
        {mtSchaefer, {"Init. Proportion", "Time Lag"}, production},
        {mtPellaTomlinson, {"Init. Proportion", "Time Lag", "Z Shape"}, production},
    };
    for (const Case& c : cases) {
        const mivo::ParamReport r = BuildParamReport(Values(c.type));
        EXPECT_EQ(Names(r.inputRows), c.inputs) << c.type;
        EXPECT_EQ(Names(r.modelRows), c.model) << c.type;
        EXPECT_EQ(r.methName, gModelNames(c.type));
        EXPECT_EQ(r.fitOpName, gErrorModelNames(emLogTransform));
        EXPECT_TRUE(r.ciRows.empty());
    }
}

// The rows are read by position: for Schaefer, model rows 0 and 1 are K and q, and input row 1 is
// the time lag. A change in row order breaks these checks too.
TEST(ParamReport, PinsTheNumberTexts) {
    ParamReportValues v = Values(mtSchaefer);
    // Eight digits, one more than the general Single form shows, so the text is rounded to seven
    // and takes an exponent: 1.234568E+07.
    v.k = 12345678.0f;
    v.q = 0.5f;
    v.lag = 2.0f;
    const struct {
        float rSqr;
        const char* shown;
    } rsq[] = {{0.85f, "0.850"}, {1.0f, "1.000"}, {-0.1f, "-0.100"}, {0.0004f, "0.000"}};
    // Three decimals are shown whatever the size, so 0.0004 reads 0.000, and a negative value
    // keeps its sign instead of being cut off at 0.
    for (const auto& c : rsq) {
        v.rSqr = c.rSqr;
        EXPECT_EQ(BuildParamReport(v).rSqr, c.shown);
    }
    const mivo::ParamReport r = BuildParamReport(v);
    EXPECT_EQ(r.modelRows[0].value, "1.234568E+07");
    EXPECT_EQ(r.modelRows[1].value, "0.5");
    EXPECT_EQ(r.inputRows[1].value, "2");
    EXPECT_EQ(r.ciRange, "0.025 - 0.975");
}

TEST(ParamReport, BuildsTheIntervalSectionOnlyWhenBootstrapsExist) {
    ParamReportValues v = Values(mtFox);
    v.isBSDone = false;
    // The lower limit is the parameter's own index, so the text of a row reveals which index it
    // asked for. The function is set even while isBSDone is false, which shows that the flag alone
    // decides whether the section is built.
    v.ciLimits = [](int32_t p) { return std::pair<float, float>(static_cast<float>(p), 10.0f); };
    mivo::ParamReport r = BuildParamReport(v);
    EXPECT_FALSE(r.showCIs);
    EXPECT_TRUE(r.ciRows.empty());
    EXPECT_EQ(r.height, 6000);
    EXPECT_EQ(r.buttonTop, 5040);

    v.isBSDone = true;
    v.ciLow = 0.1f;
    v.ciHigh = 0.9f;
    r = BuildParamReport(v);
    EXPECT_TRUE(r.showCIs);
    // With the section the height grows by 2025 and the button moves down by 2040; the two steps
    // differ, so both positions are pinned in each state.
    EXPECT_EQ(r.height, 8025);
    EXPECT_EQ(r.buttonTop, 7080);
    EXPECT_EQ(r.ciRange, "0.1 - 0.9");
    // The replacement yield comes before r and MSY; rows name their ParamIndex.
    EXPECT_EQ(Names(r.ciRows), (std::vector<std::string>{"K", "q", "R. Yield", "r", "M.S.Y."}));
    // Row 2, the replacement yield, asks for index 8 and row 4, MSY, for index 7: the index of a
    // row cannot be worked out from its place in the list.
    EXPECT_EQ(r.ciRows[2].value, "8 - 10");
    EXPECT_EQ(r.ciRows[4].value, "7 - 10");
}

TEST(ParamReport, ALimitOnARejectedRefitIsNotDeterminedAndTheRejectedAreCounted) {
    ParamReportValues v = Values(mtNoRecruitment);
    v.isBSDone = true;
    // The upper N1 limit falls on a rejected refit, the lower q limit too.
    v.ciLimits = [](int32_t p) {
        // Index 4 is N1 and gets a lower limit only; the other row, q, gets an upper limit only.
        // Each side is thus missing once, and the known side must still be printed.
        return p == 4 ? CILimits{1250.5f, std::nullopt} : CILimits{std::nullopt, 0.0125f};
    };
    v.replicates = 500;
    v.rejected = 17;
    mivo::ParamReport r = BuildParamReport(v);
    ASSERT_EQ(Names(r.ciRows), (std::vector<std::string>{"N1", "q"}));
    EXPECT_EQ(r.ciRows[0].value, "1250.5 - not determined");
    EXPECT_EQ(r.ciRows[1].value, "not determined - 0.0125");
    EXPECT_EQ(r.ciNote,
              "17 of the 500 bootstrap refits were rejected; a limit that falls on one is not "
              "determined.");

    // A count of one changes the wording in two places, "was" for "were" and "it" for "one".
    v.rejected = 1;
    EXPECT_EQ(BuildParamReport(v).ciNote,
              "1 of the 500 bootstrap refits was rejected; a limit that falls on it is not "
              "determined.");
    // None rejected: no note; without bootstraps no note either.
    v.rejected = 0;
    EXPECT_EQ(BuildParamReport(v).ciNote, "");
    // The count goes back to 17 so that the empty note can only come from isBSDone being false,
    // not from a count of 0.
    v.rejected = 17;
    v.isBSDone = false;
    EXPECT_EQ(BuildParamReport(v).ciNote, "");
}

// Estimates on a boundary get a remark each, below the model parameters,
// the one on production first.
TEST(ParamReport, SaysWhereTheEstimatesLieOnABoundary) {
    const std::string limit =
        "The data do not tell this stock from one without surplus production: with r at 0 the "
        "fit is as good, so r, MSY and the yields are not determined by the data.";
    const std::string edge =
        "At these estimates the stock only just survives the catches: a smaller K or a larger r "
        "crashes it.";
    // Covers the four combinations of the two flags. With both set, the remarks are joined by a
    // single line break, with none after the last.
    const struct {
        FitBoundary boundary;
        std::string note;
    } cases[] = {{{false, false}, ""},
                 {{true, false}, limit},
                 {{false, true}, edge},
                 {{true, true}, limit + "\n" + edge}};
    for (const auto& c : cases) {
        ParamReportValues v = Values(mtFox);
        v.boundary = c.boundary;
        const mivo::ParamReport r = BuildParamReport(v);
        EXPECT_EQ(r.estimatesNote, c.note);
        EXPECT_EQ(r.modelRows.size(), 6u) << "the estimates stay as they are";
        // The remarks belong to the estimates alone; the note on R squared is a separate field and
        // stays empty.
        EXPECT_EQ(r.rSqrNote, "");
    }
}

TEST(ParamReport, RefusesAnUndefinedModelOrErrorModel) {
    // The first two pairs try model types 0 and 7 with error model 1, the last two try error
    // models 0 and 5 with model type 5, so each number is tested on both sides of its range while
    // the other is held.
    for (auto [type, em] : {std::pair{0, 1}, {7, 1}, {5, 0}, {5, 5}}) {
        ParamReportValues v = Values(type);
        // Replaces the log model that Values has set, as the pair under test needs its own error
        // model.
        v.errorModel = em;
        EXPECT_THROW(BuildParamReport(v), mivo::AppError) << type << " " << em;
    }
}

}  // namespace
