// The data set in memory: cells and flags, what marks it changed, the
// column conversions, moving periods, and the collections of logged fits
// and scenarios.
#include <gtest/gtest.h>

#include <functional>

#include "DataTestSupport.h"
#include "ErrorNumbers.h"
#include "FakeMethod.h"
#include "clsMIVOData.h"

namespace {

// Drives clsMIVOData through its public interface: tests build fresh sets, change them through
// accessors or column operations, then read back cells, flags, counts, the changed mark, raised
// error numbers, message boxes and log text. Cells are addressed by column 1 to 15 and period 1 to
// 200, and M is what an empty cell holds. The fixture's scripted services record the boxes shown
// and supply the answers, so a test that counts boxes in stages clears the record in between.
// Table tests make a new set for each row, so that no row sees another's changes. Logged fits and
// scenarios are handed over by unique_ptr and then found by position or by name.
constexpr float M = MissingValue;

// Adds nothing to the shared fixture but a suite name; services, LogText and the clearing of the
// shared file names come from the base.
class DataSetTest : public datatest::DataLayerTest {};

TEST_F(DataSetTest, ANewDataSetIsEmpty) {
    clsMIVOData d;
    for (int32_t c = 1; c <= 15; ++c) {
        EXPECT_FALSE(d.ColPresent(c));
        EXPECT_EQ(d.ColFormat(c), "General Number");
        EXPECT_EQ(d.DecPlaces(c), 0);
        // Columns 10 to 15 carry this flag from the start and 1 to 9 do not; the streamed number
        // tells which column failed.
        EXPECT_EQ(d.DBSysOnly(c), c >= 10) << c;
        for (int32_t t : {1, 100, 200}) EXPECT_EQ(d.DB(c, t), M);
    }
    for (int32_t t = 1; t <= 200; ++t) {
        EXPECT_FALSE(d.Included(t));
        // A new set has its periods toggled in though none is included, so ToggledIn alone does
        // not mean that a period is in use.
        EXPECT_TRUE(d.ToggledIn(t));
    }
    for (int32_t v : {d.MinTimeP(), d.MaxTimeP(), d.TimeInts(), d.NAPoints(), d.OrigNAPoints(),
                      d.NDPoints(), d.NNtPoints(), d.NumPts(), d.NumScens(), d.NumLoggedRuns(),
                      d.NumLoggedFits(), d.NumProjScenarios()})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(d.DSDesc(), "");
    EXPECT_EQ(d.DSFName(), "");
    // Checked last, so it also shows that none of the reads above marks the set.
    EXPECT_FALSE(d.IsDirty());
}

TEST_F(DataSetTest, CellAccessorsAndTheirRanges) {
    clsMIVOData d;
    // 2.25 is exact in single precision, so the value read back can be compared with equality
    // after the narrowing from double.
    d.Effort(5, 2.25);
    EXPECT_EQ(d.Effort(5), 2.25f);
    EXPECT_EQ(d.DB(Effort_, 5), 2.25f);
    EXPECT_EQ(d.Effort()(5), 2.25f);  // the whole column, periods 1..200
    EXPECT_EQ(d.Effort().UBound(), 200);
    // Writing through DB and reading through the named accessor, the reverse of the lines above,
    // shows that both reach the same cells.
    d.DB(Pop_Nums, 7, 3.5f);
    EXPECT_EQ(d.PopNums(7), 3.5f);
    // The accessors raise outside 1..200; DB logs and reads 0.
    EXPECT_EQ(ErrorOf([&] { (void)d.Effort(0); }), mivo::rt::SubscriptOutOfRange);
    // The range check holds for writing as well as for reading, at both ends: 0 above and 201
    // here.
    EXPECT_EQ(ErrorOf([&] { d.Effort(201, 1.0); }), mivo::rt::SubscriptOutOfRange);
    // 1e39 fits a double but not a Single, whose largest value is about 3.4e38. The error must
    // come before the cell is written, so the next line still finds 2.25.
    EXPECT_EQ(ErrorOf([&] { d.Effort(5, 1e39); }), mivo::rt::Overflow);
    EXPECT_EQ(d.Effort(5), 2.25f);
    EXPECT_EQ(d.DB(Effort_, 0), 0.0f);
    EXPECT_EQ(d.DB(16, 1), 0.0f);
    d.DB(Effort_, 201, 9.0f);
    // Reads and writes leave differently named entries, so the log tells which direction failed.
    // No box is shown for either.
    EXPECT_NE(LogText().find("clsMIVODATA_Get DB"), std::string::npos);
    EXPECT_NE(LogText().find("clsMIVODATA_Let DB"), std::string::npos);
    EXPECT_TRUE(services.messages.empty());
    // Formats are kept to 20 characters and read without their spaces.
    d.ColFormat(Effort_, "  0.000  ");
    EXPECT_EQ(d.ColFormat(Effort_), "0.000");
    d.ColFormat(Effort_, std::string(25, '#'));
    EXPECT_EQ(d.ColFormat(Effort_), std::string(20, '#'));
}

TEST_F(DataSetTest, WhatMarksTheSetChanged) {
    struct Case {
        const char* what;
        std::function<void(clsMIVOData&)> act;
        bool dirty;
    };
    // Declared before the table because two rows capture it by reference. It is a plain fake, so
    // those rows differ only in the name given: with an empty name and no scripted answer the
    // request for one counts as cancelled.
    datatest::FakeMethod model;
    const Case cases[] = {
        {"Effort write", [](clsMIVOData& d) { d.Effort(5, 1.0); }, true},
        {"RecruitIndex write", [](clsMIVOData& d) { d.RecruitIndex(5, 1.0); }, true},
        {"PopNums write", [](clsMIVOData& d) { d.PopNums(5, 1.0); }, false},
        {"ExpCPUE write", [](clsMIVOData& d) { d.ExpCPUE(5, 1.0); }, false},
        {"DB of a computed column", [](clsMIVOData& d) { d.DB(Pop_Nums, 5, 1.0f); }, true},
        {"DB of column 16", [](clsMIVOData& d) { d.DB(16, 1, 1.0f); }, true},
        {"DB of period 201", [](clsMIVOData& d) { d.DB(Effort_, 201, 1.0f); }, false},
        {"ColFormat", [](clsMIVOData& d) { d.ColFormat(1, "0.0"); }, true},
        {"DecPlaces", [](clsMIVOData& d) { d.DecPlaces(1, 2); }, true},
        {"ColPresent", [](clsMIVOData& d) { d.ColPresent(1, true); }, false},
        {"Included", [](clsMIVOData& d) { d.Included(1, true); }, false},
        {"ToggledIn", [](clsMIVOData& d) { d.ToggledIn(1, false); }, false},
        {"DSDesc", [](clsMIVOData& d) { d.DSDesc("x"); }, true},
        {"DSFName", [](clsMIVOData& d) { d.DSFName("x.mv3"); }, false},
        {"MinTimeP", [](clsMIVOData& d) { d.MinTimeP(1990); }, true},
        {"MaxTimeP", [](clsMIVOData& d) { d.MaxTimeP(1999); }, true},
        {"TimeInts", [](clsMIVOData& d) { d.TimeInts(10); }, true},
        {"OrigNAPoints", [](clsMIVOData& d) { d.OrigNAPoints(10); }, true},
        {"NumScens", [](clsMIVOData& d) { d.NumScens(1); }, true},
        {"NAPoints", [](clsMIVOData& d) { d.NAPoints(10); }, false},
        {"NNtPoints", [](clsMIVOData& d) { d.NNtPoints(10); }, false},
        {"NumPts", [](clsMIVOData& d) { d.NumPts(10); }, false},
        {"NDPoints", [](clsMIVOData& d) { d.NDPoints(11); }, false},
        {"AddColumn", [](clsMIVOData& d) { d.AddColumn(Effort_); }, true},
        {"EraseColumn", [](clsMIVOData& d) { d.EraseColumn(Effort_); }, true},
        {"ShiftData", [](clsMIVOData& d) { d.ShiftData(1, 1); }, true},
        {"ShiftData beyond period 200", [](clsMIVOData& d) { d.ShiftData(1, 201); }, false},
        {"EmptyData of a present column",
         [](clsMIVOData& d) {
             // ColPresent alone leaves the set unmarked, as its own row shows, so the mark
             // expected here can only come from EmptyData.
             d.ColPresent(Effort_, true);
             // The first label of a new set is 0, so the label range 0 to 0 means period 1 alone.
             d.EmptyData(0, 0);
         },
         true},
        {"EmptyData with no column present", [](clsMIVOData& d) { d.EmptyData(0, 0); }, false},
        {"Toggle", [](clsMIVOData& d) { d.Toggle(1); }, false},
        {"DoColumnConversions",
         [](clsMIVOData& d) {
             d.ColPresent(Abund_Index, true);
             // Conversions write derived cells and flags, yet must not make an otherwise unchanged
             // set look edited.
             d.DoColumnConversions();
         },
         false},
        {"Reset", [](clsMIVOData& d) { d.Reset(); }, false},
        {"AddProjScenario",
         [](clsMIVOData& d) { d.AddProjScenario(std::make_unique<clsProjScenario>(), "S"); }, true},
        {"AddLoggedFit, not logging",
         [](clsMIVOData& d) { d.AddLoggedFit(std::make_unique<clsFit>()); }, false},
        {"AddLoggedFit while logging",
         [](clsMIVOData& d) {
             // Logging has to be on before the fit is added: the row above adds the same kind of
             // fit without it and the set stays unmarked.
             d.LogOrReload(true);
             d.AddLoggedFit(std::make_unique<clsFit>());
         },
         true},
        {"GetANewLog", [&model](clsMIVOData& d) { d.GetANewLog(model, "Run"); }, true},
        {"GetANewLog cancelled", [&model](clsMIVOData& d) { d.GetANewLog(model, ""); }, false},
        {"DeleteLoggedFit",
         [](clsMIVOData& d) {
             auto f = std::make_unique<clsFit>();
             f->Create("Gone");
             // Logging is off here, so this addition does not mark the set and the deletion below
             // must do it.
             d.AddLoggedFit(std::move(f));
             d.DeleteLoggedFit("Gone");
         },
         true},
    };
    for (const Case& c : cases) {
        // The mark stays once set, so a set shared between rows would let an earlier change hide a
        // row that should give false.
        clsMIVOData d;
        c.act(d);
        EXPECT_EQ(d.IsDirty(), c.dirty) << c.what;
    }
}

TEST_F(DataSetTest, ColumnConversionsDeriveWhatIsMissingAndNeverComputeWithMissingValues) {
    // One cell by column number, period and value, used both for what is written beforehand and
    // for what is expected afterwards.
    struct Cell {
        int32_t col, t;
        float v;
    };
    struct Case {
        const char* what;
        // Columns flagged present before the conversion; the flags decide what can be derived from
        // what.
        std::vector<int32_t> present;
        std::vector<Cell> given;
        // Columns that the conversion has to flag as present because it filled them.
        std::vector<int32_t> nowPresent;
        // In the second row, period 1 gives 10 / 2 = 5 and period 4 gives 0 / 4 = 0, while period
        // 3 has no mean weight and stays missing. In the third, period 2 has no effort, so its
        // catch numbers stay missing, yet its total weight is still 200 * 2 = 400. In the fourth,
        // 30 / 1.5 = 20, and the mean weight of 0 in period 2 does no harm because the weight
        // there is missing.
        std::vector<Cell> expected;
        // Number of periods with effort after the conversion. An effort of 0 counts, so the second
        // row gives 4; the last row has no effort at all and gives 0.
        int32_t nnt;
    };
    // Expected values worked by hand; every quotient and product is exact in
    // single precision.
    const Case cases[] = {
        {"an abundance index stands for catch per unit effort",
         {Abund_Index},
         {{Abund_Index, 1, 5}, {Abund_Index, 2, M}, {Abund_Index, 3, 7}},
         {Catch_Wt, Effort_},
         {{Catch_Wt, 1, 5},
          {Catch_Wt, 2, M},
          {Catch_Wt, 3, 7},
          {Effort_, 1, 1},
          {Effort_, 2, M},
          {Effort_, 3, 1},
          {Effort_, 4, M}},
         2},
        {"catch numbers from catch weight and mean weight",
         {Catch_Wt, Mean_Wt, Effort_},
         {{Catch_Wt, 1, 10},
          {Catch_Wt, 2, M},
          {Catch_Wt, 3, 9},
          {Catch_Wt, 4, 0},
          {Mean_Wt, 1, 2},
          {Mean_Wt, 2, 3},
          {Mean_Wt, 3, M},
          {Mean_Wt, 4, 4},
          {Effort_, 1, 1},
          {Effort_, 2, 1},
          {Effort_, 3, 1},
          {Effort_, 4, 0}},
         {Catch_Nums},
         {{Catch_Nums, 1, 5},
          {Catch_Nums, 2, M},
          {Catch_Nums, 3, M},
          {Catch_Nums, 4, 0},
          {Catch_Nums, 5, M}},
         4},
        {"catch numbers from the totals where there is effort, then weights from them",
         {Tot_Catch_Nums, Mean_Wt, Effort_},
         {{Tot_Catch_Nums, 1, 100},
          {Tot_Catch_Nums, 2, 200},
          {Tot_Catch_Nums, 3, M},
          {Mean_Wt, 1, 2},
          {Mean_Wt, 2, 2},
          {Mean_Wt, 3, 2},
          {Effort_, 1, 3},
          {Effort_, 2, M},
          {Effort_, 3, 2}},
         {Catch_Nums, Catch_Wt, Tot_Catch_wt},
         {{Catch_Nums, 1, 100},
          {Catch_Nums, 2, M},
          {Catch_Nums, 3, M},
          {Catch_Wt, 1, 200},
          {Catch_Wt, 2, M},
          {Catch_Wt, 3, M},
          {Tot_Catch_wt, 1, 200},
          {Tot_Catch_wt, 2, 400},
          {Tot_Catch_wt, 3, M},
          {Tot_Catch_Nums, 2, 200}},
         2},
        {"catch weight copied from the total, total numbers through the mean weight",
         {Tot_Catch_wt, Mean_Wt},
         {{Tot_Catch_wt, 1, 30}, {Tot_Catch_wt, 2, M}, {Mean_Wt, 1, 1.5f}, {Mean_Wt, 2, 0}},
         {Catch_Wt, Catch_Nums, Tot_Catch_Nums},
         {{Catch_Wt, 1, 30},
          {Catch_Wt, 2, M},
          {Catch_Nums, 1, 20},
          {Catch_Nums, 2, M},
          {Tot_Catch_Nums, 1, 20},
          {Tot_Catch_Nums, 2, M}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsMIVOData d;
        for (int32_t col : c.present) d.ColPresent(col, true);
        // DB takes the column as a number, which lets a row fill any column without a call of its
        // own.
        for (const Cell& g : c.given) d.DB(g.col, g.t, g.v);
        // With every period toggled in beforehand, a flag found off below must have been turned
        // off by the conversion.
        for (int32_t t = 1; t <= 200; ++t) d.ToggledIn(t, true);
        d.DoColumnConversions();
        for (int32_t col : c.nowPresent) EXPECT_TRUE(d.ColPresent(col)) << col;
        for (const Cell& e : c.expected) EXPECT_EQ(d.DB(e.col, e.t), e.v) << e.col << "," << e.t;
        EXPECT_EQ(d.NNtPoints(), c.nnt);
        for (int32_t t = 1; t <= 200; ++t) {
            // The missing value is below 0, so this one comparison separates missing effort from a
            // real effort of 0, which is included.
            EXPECT_EQ(d.Included(t), d.Effort(t) >= 0) << t;
            // Only one direction is checked: a period left out must also be toggled out, and
            // nothing is claimed here about included ones.
            if (!d.Included(t)) {
                EXPECT_FALSE(d.ToggledIn(t)) << t;
            }
        }
    }
}

TEST_F(DataSetTest, AConversionThatCannotBeDoneLeavesTheSetAsItWas) {
    struct Case {
        const char* what;
        // Values for period 3, the one that fails. In the second row 3e38 / 0.5 is 6e38, above the
        // Single maximum of about 3.4e38, although both operands fit.
        float catchWt, meanWt;
        int32_t error;
    };
    const Case cases[] = {
        {"a mean weight of 0", 10, 0, mivo::rt::DivisionByZero},
        {"a quotient beyond the Single range", 3e38f, 0.5f, mivo::rt::Overflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsMIVOData d;
        // Makes 1990 the label of period 1, so period 3 is 1992, the label looked for in the error
        // text.
        d.MinTimeP(1990);
        for (int32_t col : {Catch_Wt, Mean_Wt, Effort_}) d.ColPresent(col, true);
        // Period 1 is sound and would give 4 / 2 = 2. It lies before the failing period so that a
        // result stored too early would be caught by the checks below.
        d.CatchWt(1, 4);
        d.MeanWt(1, 2);
        d.Effort(1, 1);
        d.CatchWt(3, c.catchWt);
        d.MeanWt(3, c.meanWt);
        d.Effort(3, 1);
        // Caught by hand because the description is needed too, and ErrorOf is used in these tests
        // for the number alone.
        try {
            d.DoColumnConversions();
            ADD_FAILURE() << "no error raised";
        } catch (const mivo::AppError& e) {
            EXPECT_EQ(e.Number(), c.error);
            if (c.error == mivo::rt::DivisionByZero) {
                EXPECT_NE(e.Description().find("Mean weight is 0"), std::string::npos);
                EXPECT_NE(e.Description().find("1992"), std::string::npos);  // the period's label
            }
        }
        // Neither the presence flag, nor period 1's quotient, nor the inclusion flags and count
        // may remain from a conversion that failed part way.
        EXPECT_FALSE(d.ColPresent(Catch_Nums));
        EXPECT_EQ(d.CatchNums(1), M);
        EXPECT_FALSE(d.Included(1));
        EXPECT_EQ(d.NNtPoints(), 0);
    }
    // A mean weight of 0 where the catch is missing computes nothing.
    clsMIVOData d;
    for (int32_t col : {Catch_Wt, Mean_Wt, Effort_}) d.ColPresent(col, true);
    // The catch weight of period 3 was not written and is still missing. An error from the
    // conversion would escape and fail the test, so no try block is needed.
    d.MeanWt(3, 0);
    d.DoColumnConversions();
    EXPECT_EQ(d.CatchNums(3), M);
}

TEST_F(DataSetTest, ShiftDataInsertsAndDeletesPeriodsWithTheirFlags) {
    // Each cell holds its own period number, with 1000 added in the second column, so after a
    // shift the value tells where a cell came from. Period 8 is the one toggled out, which makes
    // the flags traceable too.
    auto make = [] {
        auto d = std::make_unique<clsMIVOData>();
        for (int32_t t = 1; t <= 200; ++t) {
            d->DB(Tot_Catch_wt, t, static_cast<float>(t));
            d->DB(Pop_Nums, t, static_cast<float>(1000 + t));
            d->Included(t, true);
            d->ToggledIn(t, t != 8);  // period 8 toggled out
        }
        return d;
    };
    auto ins = make();
    // Inserts two periods at 5: old period 5 moves to 7 and 198 to 200, while old 199 and 200 drop
    // off the end.
    ins->ShiftData(2, 5);
    for (int32_t t : {1, 4}) EXPECT_EQ(ins->DB(Tot_Catch_wt, t), static_cast<float>(t));
    for (int32_t t : {5, 6}) {
        EXPECT_EQ(ins->DB(Tot_Catch_wt, t), M);
        EXPECT_EQ(ins->DB(Pop_Nums, t), M);
        EXPECT_FALSE(ins->Included(t));
        // Inserted periods are toggled out, unlike the periods of a new set, which start toggled
        // in.
        EXPECT_FALSE(ins->ToggledIn(t));
    }
    EXPECT_EQ(ins->DB(Tot_Catch_wt, 7), 5.0f);
    EXPECT_EQ(ins->DB(Pop_Nums, 200), 1198.0f);
    EXPECT_FALSE(ins->ToggledIn(10));  // period 8 moved to 10
    // Period 8 now holds what was period 6, which was toggled in, so the flag was moved and not
    // merely copied.
    EXPECT_TRUE(ins->ToggledIn(8));
    EXPECT_TRUE(ins->IsDirty());

    auto del = make();
    // A negative count deletes: periods 5 and 6 go, old 7 becomes 5 and old 200 becomes 198.
    del->ShiftData(-2, 5);
    EXPECT_EQ(del->DB(Tot_Catch_wt, 4), 4.0f);
    EXPECT_EQ(del->DB(Tot_Catch_wt, 5), 7.0f);
    EXPECT_EQ(del->DB(Pop_Nums, 198), 1200.0f);
    EXPECT_FALSE(del->ToggledIn(6));  // period 8 moved to 6
    // The two places freed at the end are emptied and lose both flags, just like inserted periods.
    for (int32_t t : {199, 200}) {
        EXPECT_EQ(del->DB(Tot_Catch_wt, t), M);
        EXPECT_FALSE(del->Included(t));
        EXPECT_FALSE(del->ToggledIn(t));
    }

    auto none = make();
    // A count of 0 and a start past period 200 are accepted and move nothing, whereas a start of 0
    // raises an error.
    none->ShiftData(0, 5);
    none->ShiftData(3, 201);
    EXPECT_EQ(none->DB(Tot_Catch_wt, 200), 200.0f);
    EXPECT_EQ(none->DB(Tot_Catch_wt, 5), 5.0f);
    EXPECT_EQ(ErrorOf([&] { none->ShiftData(1, 0); }), mivo::rt::SubscriptOutOfRange);
}

TEST_F(DataSetTest, EmptyDataEmptiesLabelledPeriodsToMissing) {
    clsMIVOData d;
    d.MinTimeP(1990);
    d.ColPresent(Effort_, true);
    for (int32_t t = 1; t <= 10; ++t) {
        d.DB(Effort_, t, 2.0f);
        d.DB(Tot_Catch_wt, t, 3.0f);  // an absent column is left alone
        d.Included(t, true);
    }
    // A label becomes a period by subtracting the first label and adding 1: 1992 - 1990 + 1 = 3.
    d.EmptyData(1992, 1993);  // periods 3 and 4
    for (int32_t t : {3, 4}) {
        EXPECT_EQ(d.Effort(t), M);
        EXPECT_EQ(d.TotCatchWt(t), 3.0f);
        // The flags of the emptied periods are cleared along with the cells, so a period without
        // data is not left in use.
        EXPECT_FALSE(d.Included(t));
        EXPECT_FALSE(d.ToggledIn(t));
    }
    EXPECT_EQ(d.Effort(5), 2.0f);
    EXPECT_TRUE(d.Included(5));
    // A label outside the 200 periods changes nothing.
    EXPECT_EQ(ErrorOf([&] { d.EmptyData(1989, 1991); }), mivo::rt::SubscriptOutOfRange);
    EXPECT_EQ(d.Effort(1), 2.0f);
    EXPECT_TRUE(d.Included(2));
}

TEST_F(DataSetTest, ToggleColumnsAndRequiredColumns) {
    clsMIVOData d;
    d.Included(3, true);
    // The count is set by hand to a number that does not match the single included period, which
    // shows that Toggle moves it by one and does not recount.
    d.NNtPoints(5);
    d.Toggle(3);
    EXPECT_FALSE(d.ToggledIn(3));
    EXPECT_EQ(d.NNtPoints(), 4);
    d.Toggle(3);
    EXPECT_EQ(d.NNtPoints(), 5);
    d.Toggle(4);  // not included: nothing
    EXPECT_TRUE(d.ToggledIn(4));
    EXPECT_EQ(d.NNtPoints(), 5);
    EXPECT_EQ(ErrorOf([&] { d.Toggle(0); }), mivo::rt::SubscriptOutOfRange);

    // AddColumn is what makes a column present for CheckRqCols further down.
    d.AddColumn(Effort_);
    d.AddColumn(Tot_Catch_Nums);
    d.AddColumn(Pop_Nums);
    mivo::Array1<int32_t> cols(3);
    cols(1) = Effort_;
    cols(2) = Catch_Nums;
    cols(3) = Tot_Catch_Nums;
    // One absent column among those required, here Catch_Nums, is enough for the answer to be
    // false.
    EXPECT_FALSE(d.CheckRqCols(cols));
    d.AddColumn(Catch_Nums);
    EXPECT_TRUE(d.CheckRqCols(cols));
    // An empty list gives false, not the true that a plain "none is absent" loop would give.
    EXPECT_FALSE(d.CheckRqCols(mivo::Array1<int32_t>()));
    cols(2) = 16;
    EXPECT_EQ(ErrorOf([&] { d.CheckRqCols(cols); }), mivo::rt::SubscriptOutOfRange);

    // A value is written first so that EraseColumn can be seen to empty the cells as well as drop
    // the presence flag.
    d.DB(Effort_, 1, 5.0f);
    d.EraseColumn(Effort_);
    EXPECT_FALSE(d.ColPresent(Effort_));
    EXPECT_EQ(d.Effort(1), M);
    d.PopNums(1, 7.0);
    d.Reset();  // computed columns become absent and keep their cells
    EXPECT_FALSE(d.ColPresent(Pop_Nums));
    // Catch_Nums was added as a column too, but it is not among the computed ones, so Reset leaves
    // it present.
    EXPECT_TRUE(d.ColPresent(Catch_Nums));
    EXPECT_EQ(d.PopNums(1), 7.0f);
}

TEST_F(DataSetTest, LoggedFitsAreKeyedByNameWithoutRegardToCase) {
    clsMIVOData d;
    // Create gives the fit its name before the set receives it, because the set files the fit
    // under that name.
    auto fit = [](const std::string& name) {
        auto f = std::make_unique<clsFit>();
        f->Create(name);
        return f;
    };
    d.AddLoggedFit(fit("Run A"));
    d.AddLoggedFit(fit("Run B"));
    EXPECT_EQ(d.NumLoggedFits(), 2);
    // Names are kept at a fixed 50 characters: 5 for "Run B" and 45 spaces. Comparisons with the
    // bare name have to cut or trim first.
    EXPECT_EQ(d.LoggedFit(2).FitName(), "Run B" + std::string(45, ' '));

    // A clash both shows a box and raises an error, and the fit is not added, so the count below
    // stays at 2.
    EXPECT_EQ(ErrorOf([&] { d.AddLoggedFit(fit("RUN a")); }), mivo::rt::KeyAlreadyAssociated);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(mivo::Trim(services.messages[0].title), "MIVO 3.0");
    EXPECT_EQ(services.messages[0].style, mivo::vbExclamation);
    EXPECT_EQ(d.NumLoggedFits(), 2);

    EXPECT_EQ(ErrorOf([&] { d.LoggedFit(3); }), mivo::rt::SubscriptOutOfRange);
    EXPECT_NE(LogText().find("clsMIVODATA_Get_LoggedFit"), std::string::npos);

    EXPECT_EQ(ErrorOf([&] { d.DeleteLoggedFit("Run C"); }), mivo::rt::InvalidCall);
    EXPECT_EQ(services.messages.back().text, "No fit exists with the name Run C\r");
    d.DeleteLoggedFit("run a");  // padded to 50, letter case ignored
    EXPECT_EQ(d.NumLoggedFits(), 1);
    // Deleting the first fit moves the second up, so positions are not stable across deletions.
    EXPECT_EQ(d.LoggedFit(1).FitName().substr(0, 5), "Run B");
}

TEST_F(DataSetTest, GetANewLogAsksForAUniqueName) {
    datatest::FakeMethod model;
    // Distinct non-zero numbers, so that finding them in the new fit proves they came from the
    // model.
    model.whichMeth = 5;
    model.fitOp = 3;
    clsMIVOData d;
    clsFit* first = d.GetANewLog(model, "Run A");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->MethType(), 5);
    EXPECT_EQ(first->FitOp(), 3);
    // A given name that is free is used without asking the user.
    EXPECT_TRUE(services.inputs.empty());
    // The returned pointer refers to the fit inside the set, which goes on owning it; the caller
    // must not delete it.
    EXPECT_EQ(&d.LoggedFit(1), first);

    // A name that differs only in case is a clash: the user is told and asked
    // again.
    services.inputAnswers = {std::string("run a"), std::string("Run B")};
    // The empty name causes the first request, answered "run a". That clashes with "Run A", so one
    // box is shown and the second request gets "Run B".
    clsFit* second = d.GetANewLog(model, "");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->FitName().substr(0, 6), "Run B ");
    ASSERT_EQ(services.inputs.size(), 2u);
    EXPECT_EQ(services.inputs[0].prompt, "Enter name for current fit");
    EXPECT_EQ(services.inputs[0].title, "MIVO 3.0");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Fit Name Exists already, please type a different name");
    EXPECT_EQ(services.messages[0].style, mivo::vbExclamation + mivo::vbMsgBoxHelpButton);
    EXPECT_EQ(services.messages[0].context, 102);

    // A given name that clashes is asked for again too; Cancel adds nothing.
    services.inputAnswers.clear();
    // With no scripted answer left, the repeated request counts as Cancel, which gives a null
    // pointer and no error.
    EXPECT_EQ(d.GetANewLog(model, "RUN B"), nullptr);
    EXPECT_EQ(d.NumLoggedFits(), 2);
}

TEST_F(DataSetTest, GetANewLogTurnsAnyFailureIntoLogFailed) {
    struct Throwing : datatest::FakeMethod {
        // Fails when the model is asked for its method, so the error starts outside the data set
        // and has to be translated by GetANewLog.
        int32_t WhichMeth() override { mivo::Raise(mivo::rt::InvalidCall, "model"); }
    } model;
    clsMIVOData d;
    try {
        d.GetANewLog(model, "Run");
        FAIL() << "no error raised";
    } catch (const mivo::AppError& e) {
        EXPECT_EQ(e.Number(), ERR_LOG_FAILED);
        // The fixed text, then why and what is left as it was.
        EXPECT_EQ(e.Description(),
                  "Log Failed.\r\rThe current fit could not be added to the saved fits: the "
                  "program met an error it did not expect (Invalid procedure call or argument), "
                  "which the error log records. The current fit is still shown and the data-set "
                  "file has not been changed; save your work, then try Add Current Fit in the Fit "
                  "Manager again.");
        EXPECT_EQ(e.Source(), "clsMIVODATA_GetANewLog");
    }
    // The failure must not leave a half-filled fit in the collection.
    EXPECT_EQ(d.NumLoggedFits(), 0);
    EXPECT_NE(LogText().find("clsMIVODATA_GetANewLog"), std::string::npos);
}

TEST_F(DataSetTest, ScenariosAreAddedUnderTheTitleTheFileWillGiveBack) {
    clsMIVOData d;
    auto scen = [](const std::string& title) {
        auto s = std::make_unique<clsProjScenario>();
        s->Title(title);
        return s;
    };
    // The outer spaces are dropped both from the scenario's own title and from the name it is
    // found by.
    d.AddProjScenario(scen("  Base  "), "  Base  ");
    EXPECT_EQ(d.ProjScenario(1)->Title(), "Base");
    EXPECT_EQ(d.ProjScenario("BASE")->Title(), "Base");

    // Longer than the 30 characters that are kept. The cut falls after "nineteen n", so the
    // shortened title has no space at its end.
    const std::string forty = "Effort doubled from nineteen ninety-five onwards";
    d.AddProjScenario(scen(forty), forty);
    EXPECT_EQ(d.ProjScenario(2)->Title(), forty.substr(0, 30));
    EXPECT_EQ(d.ProjScenario(forty.substr(0, 30)), d.ProjScenario(2));

    // Agreeing in the first 30 characters, or in all but case, is a clash.
    const std::string other = forty.substr(0, 30) + " and then some";
    EXPECT_EQ(ErrorOf([&] { d.AddProjScenario(scen(other), other); }),
              mivo::rt::KeyAlreadyAssociated);
    EXPECT_EQ(ErrorOf([&] { d.AddProjScenario(scen("base"), "base"); }),
              mivo::rt::KeyAlreadyAssociated);
    EXPECT_EQ(d.NumProjScenarios(), 2);
    EXPECT_EQ(services.messages.size(), 2u);

    services.messages.clear();
    // An unknown scenario gives null and a box, by number as well as by title, whereas LoggedFit
    // raises an error for an unknown position.
    EXPECT_EQ(d.ProjScenario(3), nullptr);
    EXPECT_EQ(d.ProjScenario("Low"), nullptr);
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[0].text, "No such Projection Scenario Exists3\r");
    EXPECT_EQ(services.messages[1].text, "No such Projection Scenario ExistsLow\r");
}

TEST_F(DataSetTest, ScenariosAreRenamedInPlaceAndRemovedAsChanges) {
    clsMIVOData d;
    for (const char* title : {"Base", "Quota", "Low"}) {
        auto s = std::make_unique<clsProjScenario>();
        s->Title(title);
        d.AddProjScenario(std::move(s), title);
    }
    // The old title is matched without regard to case, and the new one loses its outer spaces as
    // it does when a scenario is added.
    d.RenameProjScenario("quota", "  High  ");
    EXPECT_EQ(d.ProjScenario(2)->Title(), "High") << "the scenario keeps its place";
    EXPECT_EQ(d.ProjScenario("HIGH"), d.ProjScenario(2));
    // The clash check has to leave out the scenario being renamed, or a mere change of case would
    // be refused.
    d.RenameProjScenario("High", "high");  // its own title in another case
    EXPECT_EQ(d.ProjScenario(2)->Title(), "high");

    services.messages.clear();
    // "LOW" clashes with the third scenario. The title is read again below to show that a refused
    // rename changes nothing.
    EXPECT_EQ(ErrorOf([&] { d.RenameProjScenario("high", "LOW"); }),
              mivo::rt::KeyAlreadyAssociated);
    EXPECT_EQ(d.ProjScenario(2)->Title(), "high");
    EXPECT_EQ(ErrorOf([&] { d.RemoveProjScenario("Gone"); }), mivo::rt::InvalidCall);
    // One box for the refused rename and one for the unknown title.
    EXPECT_EQ(services.messages.size(), 2u);

    d.RemoveProjScenario("BASE");
    ASSERT_EQ(d.NumProjScenarios(), 2);
    // The scenarios after the removed one move up a place.
    EXPECT_EQ(d.ProjScenario(1)->Title(), "high");
}

}  // namespace
