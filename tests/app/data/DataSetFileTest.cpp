// The data-set file: the header and the data set's record byte by byte,
// reading hand-made files, a whole file with scenarios and logged fits'
// blocks, and every way a save or an open can fail without touching the
// user's file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "DataTestSupport.h"
#include "ErrorNumbers.h"
#include "Mv3FileHarness.h"
#include "NumberFormat.h"
#include "clsMIVOData.h"
#include "modColumnFormat.h"
#include "modDataSetFile.h"
#include "modMIVOGlobals.h"
#include "modObjIO.h"

namespace {

using datatest::Bytes;
constexpr float M = MissingValue;

int32_t LongAt(const std::string& b, size_t pos1) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b.at(pos1 - 1 + i));
    return static_cast<int32_t>(v);
}

// The 71 header bytes and the 48 reserved zero bytes after them.
Bytes Header(int32_t runs, int32_t scens, int32_t pts, const std::string& desc, int32_t minT,
             int32_t maxT) {
    Bytes b;
    b.Signature().U8(3).I32(runs).I32(scens).I32(pts).Text(desc, 40).I32(minT).I32(maxT).Zeros(48);
    return b;
}

// One flagged column: its format and 200 cells, the given ones first, then
// missing values.
Bytes& Column(Bytes& b, const std::string& format, std::vector<float> cells) {
    b.Bool(true).Text(format, 20);
    cells.resize(200, M);
    for (float v : cells) b.F32(v);
    return b;
}

class DataSetFileTest : public datatest::DataLayerTest {
  protected:
    std::string file = File("set.mv3");

    // The message boxes shown so far, without the line breaks ShowMessage
    // adds (each after a space, or at the end).
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& m : services.messages) {
            std::string text = m.text;
            std::erase(text, '\r');
            out.push_back(mivo::RTrim(text));
        }
        return out;
    }
};

TEST_F(DataSetFileTest, ANewDataSetSavesToOneHundredFiftySevenBytes) {
    // 71 header bytes, 48 reserved zeros, 15 column flags of 2 bytes, two
    // zero counts: 71 + 48 + 30 + 8.
    const std::string expected = Header(0, 0, 0, "", 0, 0).Zeros(30).I32(0).I32(0).str();
    ASSERT_EQ(expected.size(), 157u);
    clsMIVOData d;
    gTarget = file;
    int32_t pos = 0;  // 0 means 1
    d.Save(pos);
    EXPECT_EQ(pos, 158);
    EXPECT_EQ(datatest::ReadBytes(file), expected);
}

TEST_F(DataSetFileTest, TheFilesRecordHoldsDataColumnsAndAFitsBlockHoldsEveryPresentColumn) {
    clsMIVOData d;
    d.DSDesc("North Sea cod");
    d.MinTimeP(1990);
    d.MaxTimeP(1992);
    d.NumPts(5);
    d.AddColumn(Effort_);
    d.ColFormat(Effort_, "0.00");
    for (int32_t t = 1; t <= 3; ++t) d.Effort(t, 10.0 * t);
    d.AddColumn(Exp_CPUE);
    d.ExpCPUE(1, 0.5);
    d.ToggledIn(2, false);

    // The file's own record: Effort_ only, no ToggledIn flags.
    Bytes own = Header(0, 0, 5, "North Sea cod", 1990, 1992);
    own.Zeros(3 * 2);
    Column(own, "0.00", {10, 20, 30});
    own.Zeros(11 * 2).I32(0).I32(0);
    ASSERT_EQ(own.size(), 119u + 38 + 820);
    gTarget = file;
    int32_t pos = 1;
    d.Save(pos);
    EXPECT_EQ(pos, 119 + 38 + 820 + 1);
    EXPECT_EQ(datatest::ReadBytes(file), own.str());
    EXPECT_FALSE(d.IsDirty());

    // The fit-block form, at the position it is given: no header, the
    // computed column too, then the 200 ToggledIn flags.
    Bytes block;
    block.Append("prefix");
    block.Zeros(3 * 2);
    Column(block, "0.00", {10, 20, 30});
    block.Zeros(5 * 2);
    Column(block, "General Number", {0.5f});
    block.Zeros(5 * 2);
    for (int32_t t = 1; t <= 200; ++t) block.Bool(t != 2);
    block.I32(0).I32(0);
    ASSERT_EQ(block.size(), 6u + 38 + 2 * 820 + 400);
    const std::string blockFile = File("block.bin");
    datatest::WriteBytes(blockFile, "prefix");
    gTarget = blockFile;
    d.LogOrReload(true);
    pos = 7;
    d.Save(pos);
    EXPECT_EQ(pos, 7 + 38 + 2 * 820 + 400);
    EXPECT_EQ(datatest::ReadBytes(blockFile), block.str());
}

TEST_F(DataSetFileTest, AHandMadeFileReadsIntoTheDataSet) {
    Bytes f = Header(7, 1, 4, "  Haddock, area IV", 1990, 1994);
    f.Zeros(3 * 2);
    Column(f, "0.0", {1, 2, M, 4, 5});  // Effort_
    f.Zeros(1 * 2);
    Column(f, "0", {100, 200, 300, 400, 500});  // Catch_Nums
    f.Zeros(9 * 2).I32(0).I32(1);
    // One scenario: "  Base  ", cell 6 written (Long 40), VecType 0.
    f.Text("  Base  ", 30);
    for (int32_t i = 1; i <= 201; ++i) {
        if (i == 6)
            f.I16(3).I32(40);
        else
            f.I16(2).I16(0);
    }
    f.I32(0);
    datatest::WriteBytes(file, f.str());

    clsMIVOData d;
    d.Source(file);
    int32_t pos = 1;
    d.Read(pos);
    EXPECT_EQ(pos, static_cast<int32_t>(f.size()) + 1);
    EXPECT_EQ(d.DSDesc(), "Haddock, area IV");
    EXPECT_EQ(d.NumLoggedRuns(), 7);
    EXPECT_EQ(d.NumScens(), 1);
    EXPECT_EQ(d.NumPts(), 4);
    EXPECT_EQ(d.MinTimeP(), 1990);
    EXPECT_EQ(d.MaxTimeP(), 1994);
    EXPECT_EQ(d.TimeInts(), 5);
    EXPECT_EQ(d.NAPoints(), 5);
    EXPECT_EQ(d.OrigNAPoints(), 5);
    EXPECT_EQ(d.NDPoints(), 6);
    EXPECT_EQ(d.ColFormat(Effort_), "0.0");
    EXPECT_EQ(d.CatchNums(5), 500.0f);
    EXPECT_TRUE(d.ColPresent(Catch_Nums));
    EXPECT_FALSE(d.ColPresent(Tot_Catch_wt));
    // Period 3 has no effort: not included, so not toggled in.
    EXPECT_TRUE(d.Included(1));
    EXPECT_FALSE(d.Included(3));
    EXPECT_FALSE(d.ToggledIn(3));
    EXPECT_FALSE(d.Included(6));
    EXPECT_EQ(d.NNtPoints(), 4);
    EXPECT_EQ(d.M2KLoggedFits(), 0);
    EXPECT_EQ(d.M2kProjScens(), 1);
    ASSERT_EQ(d.NumProjScenarios(), 1);
    EXPECT_EQ(d.ProjScenario("base")->Vector(6), mivo::Variant(int32_t{40}));
    EXPECT_EQ(d.ProjScenario(1)->Vector(5), mivo::Variant(int16_t{0}));
    EXPECT_FALSE(d.IsDirty());
}

TEST_F(DataSetFileTest, ASavedSetReadsBackAndTheFilesRecordForgetsExclusions) {
    clsMIVOData d;
    d.DSDesc("A description much longer than forty characters in all");
    d.MinTimeP(2001);
    d.MaxTimeP(2010);
    for (int32_t c : {Tot_Catch_wt, Mean_Wt, Effort_, Catch_Wt, Catch_Nums, Abund_Index,
                      Var_Abund_Index, Recruit_Index, Tot_Catch_Nums})
        d.AddColumn(c);
    for (int32_t t = 1; t <= 10; ++t)
        for (int32_t c = 1; c <= 9; ++c) d.DB(c, t, static_cast<float>(c * 100 + t) / 8);
    d.DoColumnConversions();
    d.ColFormat(Mean_Wt, "0.000");
    d.ColFormat(Effort_, "0");  // the user's choice, though it hides decimals
    d.Toggle(4);
    d.AddColumn(Pop_Wt);  // computed: not in the file's own record
    auto s = std::make_unique<clsProjScenario>();
    s->Title("High effort");
    s->Vector(11, 12.0);
    d.AddProjScenario(std::move(s), "High effort");
    gTarget = file;
    int32_t end = 0;
    d.Save(end);

    clsMIVOData back;
    gSource = file;
    int32_t pos = 1;
    back.Read(pos);
    EXPECT_EQ(pos, end);
    EXPECT_EQ(back.DSDesc(), "A description much longer than forty cha");
    for (int32_t c = 1; c <= 9; ++c) {
        EXPECT_TRUE(back.ColPresent(c));
        for (int32_t t = 1; t <= 200; ++t) ASSERT_EQ(back.DB(c, t), d.DB(c, t)) << c << "," << t;
    }
    EXPECT_FALSE(back.ColPresent(Pop_Wt));
    // A column's decimal places travel in its format.
    EXPECT_EQ(back.ColFormat(Mean_Wt), "0.000");
    EXPECT_EQ(back.DecPlaces(Mean_Wt), 3);
    EXPECT_EQ(back.ColFormat(Effort_), "0");
    EXPECT_EQ(back.DecPlaces(Effort_), 0);
    EXPECT_TRUE(back.ToggledIn(4));  // exclusions live only in fits' blocks
    EXPECT_EQ(back.NNtPoints(), 10);
    EXPECT_EQ(back.ProjScenario("High effort")->Vector(11), mivo::Variant(int32_t{12}));
}

// Earlier versions stored "0" for every column. On opening, and when a
// logged fit's block is reloaded, a stored format that would show a value
// as another number gives way to the fewest decimals that show them all
// (the general format beyond nine), as an import chooses; one that shows
// them all stays. The computed columns show the general format, unless the
// user chose one for them while the set is open.
TEST_F(DataSetFileTest, AStoredFormatThatHidesAValueGivesWayToOneThatShowsThemAll) {
    struct Stored {
        int32_t column;
        const char* format;
        std::vector<float> cells;
        const char* shown;       // on opening
        const char* userChoice;  // made before the fit's block is reloaded, or none
        const char* shownAfter;  // once the block is reloaded
    };
    const Stored stored[] = {
        {Tot_Catch_wt, "0", {15.9f, 25.7f, 28.5f}, "0.0", nullptr, "0.0"},
        {Effort_, "0", {15, 20, 30}, "0", nullptr, "0"},  // whole numbers: "0" shows them
        {Abund_Index, "0", {61.89f, 78.98f, 0.45f}, "0.00", "0", "0"},
        {Var_Abund_Index, "#,0.000", {1234.5f, 2.25f, M}, "#,0.000", nullptr, "#,0.000"},
        {Recruit_Index, "0", {1.5e-12f, 2, 3}, "General Number", nullptr, "General Number"},
        {Exp_CPUE, "0.000", {61.25f, 70.5f, 0.5f}, nullptr, nullptr, "General Number"},
        {Obs_CPUE, "0", {61.89f, 78.98f, 0.45f}, nullptr, "0.0", "0.0"},
        {Pop_Wt, "0", {213.44f, 190.5f, 180}, nullptr, nullptr, "General Number"},
    };
    // The record body, for the file's own record (data columns only) or a
    // fit's block (every column, then the periods' flags).
    auto body = [&stored](Bytes& b, bool block) {
        for (int32_t c = 1; c <= NumDataColumns; ++c) {
            const Stored* s = nullptr;
            for (const Stored& r : stored)
                if (r.column == c && (block || c < Exp_CPUE)) s = &r;
            if (s)
                Column(b, s->format, s->cells);
            else
                b.Bool(false);
        }
        if (block)
            for (int32_t t = 1; t <= 200; ++t) b.Bool(true);
        b.I32(0).I32(0);
    };
    Bytes f = Header(0, 0, 0, "Albacore", 1967, 1969);
    body(f, false);
    datatest::WriteBytes(file, f.str());
    Bytes block;
    body(block, true);
    const std::string blockFile = File("block.bin");
    datatest::WriteBytes(blockFile, block.str());

    clsMIVOData d;
    gSource = file;
    int32_t pos = 1;
    d.Read(pos);
    for (const Stored& r : stored) {
        if (!r.shown) continue;
        EXPECT_EQ(d.ColFormat(r.column), r.shown) << gColLongNames(r.column);
        for (int32_t t = 1; t <= 3; ++t)
            EXPECT_TRUE(ShowsAsItIs(d.DB(r.column, t), d.ColFormat(r.column)))
                << gColLongNames(r.column) << " " << t;
    }

    for (const Stored& r : stored)
        if (r.userChoice) d.ColFormat(r.column, r.userChoice);
    gSource = blockFile;
    d.LogOrReload(true);
    pos = 1;
    d.Read(pos);
    for (const Stored& r : stored)
        EXPECT_EQ(d.ColFormat(r.column), r.shownAfter) << gColLongNames(r.column);
    EXPECT_EQ(FormatNumber(d.ObsCPUE(1), d.ColFormat(Obs_CPUE)), "61.9");
    EXPECT_EQ(FormatNumber(d.PopWt(1), d.ColFormat(Pop_Wt)), "213.44");
}

TEST_F(DataSetFileTest, DataThatCannotBeConvertedStillOpensAsStoredWithAMessage) {
    // Total catch weight, total numbers and mean weight stored, a mean weight
    // of 0 in the first period: catch weight would be copied from the total
    // and catch numbers divided by the mean weight. The file opens with its
    // columns as stored, and the user is told why nothing was derived.
    Bytes f = Header(0, 0, 0, "", 1990, 1991);
    Column(f, "0", {0, 50});   // Tot_Catch_wt
    Column(f, "0", {0, 25});   // Tot_Catch_Nums
    Column(f, "0.0", {0, 2});  // Mean_Wt
    f.Zeros(12 * 2).I32(0).I32(0);
    datatest::WriteBytes(file, f.str());
    clsMIVOData d;
    gSource = file;
    int32_t pos = 1;
    d.Read(pos);
    EXPECT_EQ(pos, static_cast<int32_t>(f.size()) + 1);
    EXPECT_FALSE(d.ColPresent(Catch_Wt));
    EXPECT_FALSE(d.ColPresent(Catch_Nums));
    EXPECT_EQ(d.TotCatchWt(2), 50.0f);
    EXPECT_EQ(d.NNtPoints(), 0);  // no effort: no period takes part
    EXPECT_FALSE(d.Included(1));
    EXPECT_EQ(Shown(),
              std::vector<std::string>{
                  "Mean weight is 0 at time 1990: numbers cannot be worked out from weights."});
}

class WholeFileTest : public DataSetFileTest {
  protected:
    // A data set of ten periods with two scenarios, saved as the user's file
    // and then given two logged fits.
    void SetUp() override {
        DataSetFileTest::SetUp();
        data = std::make_unique<clsMIVOData>();
        data->DSFName(file);
        data->DSDesc("Two fits");
        data->MinTimeP(1990);
        data->MaxTimeP(1999);
        data->TimeInts(10);
        for (int32_t c : {Tot_Catch_Nums, Effort_}) data->AddColumn(c);
        for (int32_t t = 1; t <= 10; ++t) {
            data->TotCatchNums(t, 1000.0 - 50 * t);
            data->Effort(t, 2.0 + t);
        }
        data->DoColumnConversions();  // adds Catch_Nums
        auto low = std::make_unique<clsProjScenario>();
        low->Title("Low effort");
        for (int32_t t = 11; t <= 15; ++t) low->Vector(t, 1.0);
        data->AddProjScenario(std::move(low), "Low effort");
        auto quota = std::make_unique<clsProjScenario>();
        quota->Title("Quota");
        quota->VecType(2);
        data->AddProjScenario(std::move(quota), "Quota");
        SaveAsMIVO3(*data);

        // First fit: computed column filled, period 3 toggled out, 300
        // replicates in row 2.
        first.whichMeth = 3;
        first.fitOp = 2;
        first.estimate = 1.5;
        first.q = 0.25;
        for (int16_t j = 1; j <= 300; ++j) first.bootStrap.BS(2, j, j / 1000.0);
        data->AddColumn(Pop_Nums);
        for (int32_t t = 1; t <= 11; ++t) data->PopNums(t, 5000.0 - t);
        data->Toggle(3);
        ASSERT_NE(mv3harness::LogCurrentFit(*data, first, "First fit"), nullptr);

        // Second fit: another trajectory, period 3 back in, no bootstraps.
        second.whichMeth = 5;
        second.fitOp = 4;
        second.estimate = -2.0;
        for (int32_t t = 1; t <= 11; ++t) data->PopNums(t, 7000.0 + t);
        data->Toggle(3);
        ASSERT_NE(mv3harness::LogCurrentFit(*data, second, "Second fit"), nullptr);
        bytes = datatest::ReadBytes(file);
    }

    std::unique_ptr<clsMIVOData> data;
    mv3harness::StandInModel first, second;
    std::string bytes;
};

TEST_F(WholeFileTest, RecordsLieBackToBackInTheirOrder) {
    // Data-set record: Tot_Catch_Nums, Effort_, Catch_Nums flagged; then the
    // scenario records (838 + 5 x 2 written cells = 848, and 838).
    const int32_t afterRecord = 120 + 38 + 3 * 820;
    const int32_t p = afterRecord + 848 + 838;
    EXPECT_EQ(LongAt(bytes, 16), 2);               // header NumScens
    EXPECT_EQ(LongAt(bytes, afterRecord - 8), 2);  // logged fits
    EXPECT_EQ(LongAt(bytes, afterRecord - 4), 2);  // scenarios
    EXPECT_EQ(bytes.substr(afterRecord - 1, 10), "Low effort");
    EXPECT_EQ(bytes.substr(afterRecord + 848 - 1, 5), "Quota");

    // Index records at p and p + 88; Start at offset 2, TheEnd at 6, the name
    // at 10, FitOp at 84.
    EXPECT_EQ(bytes.substr(p + 10 - 1, 9), "First fit");
    EXPECT_EQ(bytes.substr(p + 88 + 10 - 1, 10), "Second fit");
    const int32_t start1 = LongAt(bytes, p + 2), end1 = LongAt(bytes, p + 6);
    const int32_t start2 = LongAt(bytes, p + 88 + 2), end2 = LongAt(bytes, p + 88 + 6);
    EXPECT_EQ(start1, p + 2 * 88);
    EXPECT_EQ(end1, start2);
    EXPECT_EQ(end2, static_cast<int32_t>(bytes.size()) + 1);
    EXPECT_EQ(LongAt(bytes, p + 84), 2);
    EXPECT_EQ(LongAt(bytes, p + 88 + 84), 4);

    // Each block: the stand-in record (two Longs, a Double, a Variant), the
    // fit-block record with four columns and the flags, the bootstrap record.
    const int32_t dataBlock = 38 + 4 * 820 + 400;
    EXPECT_EQ(end1 - start1, (16 + 10) + dataBlock + (16000 + 4 * 300));
    EXPECT_EQ(end2 - start2, (16 + 2) + dataBlock + 16000);
    EXPECT_EQ(LongAt(bytes, start1), 3);  // the first fit's WhichMeth
}

TEST_F(WholeFileTest, TheFileOpensAndEachFitReloadsAsItWasLogged) {
    clsMIVOData opened;
    OpenMivo3(opened, file);
    EXPECT_EQ(opened.DSDesc(), "Two fits");
    EXPECT_EQ(opened.NumProjScenarios(), 2);
    EXPECT_EQ(opened.ProjScenario(2)->Title(), "Quota");
    EXPECT_EQ(opened.ProjScenario(2)->VecType(), 2);
    EXPECT_EQ(opened.ProjScenario("low effort")->Vector(15), mivo::Variant(int32_t{1}));
    ASSERT_EQ(opened.NumLoggedFits(), 2);
    EXPECT_EQ(opened.LoggedFit(1).MethType(), 3);
    EXPECT_EQ(opened.LoggedFit(2).FitName().substr(0, 11), "Second fit ");
    EXPECT_FALSE(opened.ColPresent(Pop_Nums));
    EXPECT_TRUE(opened.ToggledIn(3));
    EXPECT_FALSE(opened.IsDirty());

    mv3harness::StandInModel model;
    mv3harness::ReloadFit(opened, opened.LoggedFit(1), model);
    EXPECT_EQ(model.whichMeth, 3);
    EXPECT_EQ(model.estimate, 1.5);
    EXPECT_EQ(model.q, 0.25);
    EXPECT_EQ(model.bootStrap.BS(2, 300), 0.3f);
    EXPECT_FALSE(model.bootStrap.BS(2, 301).has_value());
    EXPECT_TRUE(opened.ColPresent(Pop_Nums));
    EXPECT_EQ(opened.PopNums(11), 4989.0f);
    EXPECT_FALSE(opened.ToggledIn(3));  // the exclusion kept in the fit's block
    EXPECT_EQ(opened.TotCatchNums(10), 500.0f);

    mv3harness::StandInModel model2;
    mv3harness::ReloadFit(opened, opened.LoggedFit(2), model2);
    EXPECT_EQ(model2.estimate, -2.0);
    EXPECT_FALSE(model2.q.has_value());
    EXPECT_EQ(opened.PopNums(11), 7011.0f);
    EXPECT_TRUE(opened.ToggledIn(3));
}

TEST_F(WholeFileTest, ADeletedFitIsLeftOutOfTheNextSaveAndTheOtherMovesUp) {
    data->DeleteLoggedFit("First fit");
    SaveAsMIVO3(*data);
    const std::string after = datatest::ReadBytes(file);
    const int32_t p = 120 + 38 + 3 * 820 + 848 + 838;
    EXPECT_EQ(LongAt(after, p + 2), p + 88);
    EXPECT_EQ(
        static_cast<int32_t>(after.size()),
        static_cast<int32_t>(bytes.size()) - 88 - ((16 + 10) + 38 + 4 * 820 + 400 + 16000 + 1200));

    clsMIVOData opened;
    OpenMivo3(opened, file);
    ASSERT_EQ(opened.NumLoggedFits(), 1);
    mv3harness::StandInModel model;
    mv3harness::ReloadFit(opened, opened.LoggedFit(1), model);
    EXPECT_EQ(model.whichMeth, 5);
    EXPECT_EQ(opened.PopNums(1), 7001.0f);
}

TEST_F(WholeFileTest, ATruncatedFileFailsToOpenWithTheMessageOfTheRecordItEndsIn) {
    const int32_t afterRecord = 120 + 38 + 3 * 820;
    const int32_t p = afterRecord + 848 + 838;
    struct Case {
        const char* where;
        size_t length;
        const char* message;
    };
    const Case cases[] = {
        {"in the header", 50, "Read Method in clsMivoData failed"},
        {"in the data-set record", 1000, "Read Method in clsMivoData failed"},
        {"in the second scenario", static_cast<size_t>(afterRecord + 848 + 100),
         "Read Method in clsMivoData failed"},
        {"in the second index record", static_cast<size_t>(p + 88 + 40),
         "Read Method in clsFit Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        services.messages.clear();
        const std::string cut = File("cut.mv3");
        datatest::WriteBytes(cut, bytes.substr(0, c.length));
        clsMIVOData opened;
        EXPECT_EQ(ErrorOf([&] { OpenMivo3(opened, cut); }), ERR_READ_FAILURE);
        // The record's own text, then the file and what is wrong with it.
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].rfind(std::string(c.message) +
                                       "The file cut.mv3 could not be opened: it ends before all "
                                       "the data it announces",
                                   0),
                  0u)
            << Shown()[0];
        EXPECT_EQ(datatest::ReadBytes(cut), bytes.substr(0, c.length));  // never written to
    }
    EXPECT_NE(LogText().find("ReadObj"), std::string::npos);
}

TEST_F(WholeFileTest, ADamagedFitBlockFailsTheReloadAndLeavesTheDataSetAsItWas) {
    clsMIVOData opened;
    OpenMivo3(opened, file);
    const int32_t start2 = opened.LoggedFit(2).Start();
    // Cut the file inside the second fit's data-set record.
    datatest::WriteBytes(gSource, bytes.substr(0, static_cast<size_t>(start2 + 18 + 1000)));
    const auto cellsBefore = opened.CatchNums();
    mv3harness::StandInModel model;
    EXPECT_EQ(ErrorOf([&] { mv3harness::ReloadFit(opened, opened.LoggedFit(2), model); }),
              ERR_READ_FAILURE);
    EXPECT_FALSE(opened.ColPresent(Pop_Nums));
    EXPECT_EQ(opened.CatchNums(), cellsBefore);
    EXPECT_EQ(opened.PopNums(1), M);
}

TEST_F(WholeFileTest, AFailingRecordInTheMiddleFailsTheWholeOperation) {
    // A cell of the first scenario tagged as a Double: the read stops there
    // instead of going on from the wrong place.
    const int32_t afterRecord = 120 + 38 + 3 * 820;
    std::string damaged = bytes;
    damaged[static_cast<size_t>(afterRecord + 30 - 1)] = 5;
    const std::string bad = File("bad.mv3");
    datatest::WriteBytes(bad, damaged);
    clsMIVOData opened;
    EXPECT_EQ(ErrorOf([&] { OpenMivo3(opened, bad); }), ERR_READ_FAILURE);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].rfind("Read Method in clsMivoData failedThe file bad.mv3 could not be "
                               "opened: a cell of projection scenario \"Low effort\" is not a "
                               "number.",
                               0),
              0u)
        << Shown()[0];

    // A model record that fails to write stops the logging before the full
    // save: the user's file is as it was.
    mv3harness::StandInModel failing;
    failing.failRecord = true;
    EXPECT_EQ(ErrorOf([&] { mv3harness::LogCurrentFit(*data, failing, "Third fit"); }),
              ERR_WRITE_FAILURE);
    EXPECT_EQ(datatest::ReadBytes(file), bytes);
}

TEST_F(DataSetFileTest, ASaveThatCannotWriteIsShownRaisedAndLeavesTheSetChanged) {
    struct Case {
        const char* where;
        std::string target;
        int32_t error;
    };
    const Case cases[] = {
        {"a folder that does not exist", File("gone/set.mv3"), mivo::rt::PathNotFound},
        {"a device that is full", "/dev/full", ERR_WRITE_FAILURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        if (c.target == "/dev/full" && !std::filesystem::exists(c.target)) continue;
        services.messages.clear();
        clsMIVOData d;
        d.AddColumn(Effort_);
        gTarget = c.target;
        int32_t pos = 0;
        EXPECT_EQ(ErrorOf([&] { d.Save(pos); }), c.error);
        EXPECT_EQ(pos, 0);
        EXPECT_TRUE(d.IsDirty());
        EXPECT_EQ(Shown(), std::vector<std::string>{"Save Method in clsMivoData failed"});
        EXPECT_EQ(services.messages[0].style, mivo::vbOKOnly);
    }
    EXPECT_NE(LogText().find("clsMIVODATA_Save"), std::string::npos);
}

}  // namespace
