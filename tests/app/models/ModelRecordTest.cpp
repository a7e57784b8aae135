// The model record of each class byte by byte against hand-made fixtures,
// read back into a new object of the class, and records that cannot be
// written or read.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>

#include "../data/DataTestSupport.h"
#include "ErrorNumbers.h"
#include "clsConstRecruit.h"
#include "clsMIVOData.h"
#include "clsProduction.h"
#include "clsRecruitINdex.h"
#include "clsSingleCohort.h"
#include "modMIVOGlobals.h"
#include "modObjIO.h"

namespace {

using datatest::Bytes;

// Opens the model's state to the test.
template <class Model>
class Probe : public Model {
  public:
    using Model::FinalEstRec;
    using Model::Fixed1_;
    using Model::Fixed2_;
    using Model::Fixed3;
    using Model::Gam;
    using Model::IsBSDone_;
    using Model::Per;
    using Model::Q_;
    using Model::Reg;
    using Model::RSqr_;
    using Model::Spare1;
    using Model::Spare2;
    using Model::StartStatus_;
};

// The fields every class keeps alike, set the same way in every class.
// InitDep, LAG and Z go through the interface, so a class that ignores
// them stores what it has.
template <class Model>
void SetCommonFields(Probe<Model>& m) {
    m.InitDep(0.75f);
    m.Mort(0.2f);
    m.LAG(3);
    m.Z(2.5f);
    m.RSqr_ = 0.875f;
    m.IsBSDone_ = true;
    m.FitOp(2);
    m.Gam().SetPair(3.25, 1.5);
    m.Q_ = 0.0125;
    m.Spare1 = 7;
    m.Fixed1_ = true;
    m.Fixed2_ = false;
    m.Fixed3 = 4;
    m.PlotEvaluations(true);
    m.SetStartingEsts(true);
    m.StartStatus_ = 3;
    m.NumBootStraps(mivo::Variant(int32_t{250}));
    m.Per().ResidVec(1) = 0.5f;
    m.Per().ResidVec(200) = -1.25f;
    m.Per().FittedVec(2) = 10.0f;
    m.Spare2 = -9;
}

// The class's own values: its estimate set and regression vectors.
void SetClassFields(Probe<clsSingleCohort>& m) {
    m.FinalEstRec = {5000.0, 0.001, 0.04};
    m.Reg().Wt.Resize(3, std::nullopt);
    m.Reg().Wt(1) = 1.0;
    m.Reg().Wt(2) = 1.0;
    m.Reg().WtIsInteger = true;
    m.Reg().X2.Resize(3, std::nullopt);
    m.Reg().X2(1) = 2.5;
    m.Reg().X2(3) = 4.0;
}
void SetClassFields(Probe<clsConstRecruit>& m) {
    m.FinalEstRec = {8000.0, 0.002, 0.05};
    m.Reg().Wt.Resize(3, std::nullopt);
    m.Reg().Wt(1) = 0.5;
    m.Reg().Wt(3) = 0.25;
    m.Reg().WtIsInteger = false;
    m.Reg().X2.Resize(2, std::nullopt);
    m.Reg().X2(2) = -1.5;
}
void SetClassFields(Probe<clsRecruitINdex>& m) {
    m.FinalEstRec = {3000.0, 0.003, 1.75, std::nullopt};
    m.Reg().Wt.Resize(1, std::nullopt);
    m.Reg().Wt(1) = 1.0;
    m.Reg().WtIsInteger = true;
}
void SetClassFields(Probe<clsProduction>& m) {
    m.FinalEstRec = {20000.0, 0.0004, 0.35, 12.5};
    m.Reg().Wt.Resize(3, 0.0);
    m.Reg().Wt(1) = 1.0;
    m.Reg().Wt(2) = 0.5;
    m.Reg().WtIsInteger = false;
    m.Reg().X1.Resize(3, 0.0);
    for (int32_t t = 1; t <= 3; ++t) m.Reg().X1(t) = 1989 + t;
}

// Equal bytes, or the first offset at which they differ (a whole record
// printed would bury the difference).
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
    return ::testing::AssertionFailure() << "lengths " << actual.size() << " and "
                                         << expected.size() << ", first difference at offset " << i;
}

// A Variant holding a one-dimensional array from 1: element tag, the
// dimension count 1, the element count and the lower bound.
Bytes ArrayHeader(int16_t elementTag, int32_t count) {
    Bytes b;
    b.I16(static_cast<int16_t>(8192 + elementTag)).I16(1).I32(count).I32(1);
    return b;
}

// What differs between the classes' records of the test's values.
struct ClassPart {
    std::string estimates;  // field 1
    float initDep;          // field 2
    int16_t lag;            // field 4
    std::string z;          // field 6
    bool usingNumbers;      // field 19
    int32_t numBSParams;    // field 20
    std::string regWt;      // field 23
    std::string second;     // field 25
};

// The whole record of the test's values, field by field.
std::string ExpectedRecord(const ClassPart& c) {
    Bytes b;
    b.Append(c.estimates).F32(c.initDep).F32(0.2f).I16(c.lag).F32(0.875f).Append(c.z);
    b.Bool(true).F64(1.5).F64(3.25).I32(2);
    b.I16(5).F64(0.0125);  // Q: a Double
    b.I32(7).Bool(true).Bool(false).I16(4).Bool(true).Bool(true).I32(3);
    b.Bool(c.usingNumbers).I32(c.numBSParams).I32(250);
    b.F32(0.5f).Zeros(198 * 4).F32(-1.25f);  // ResidVec
    b.Append(c.regWt);
    b.Zeros(4).F32(10.0f).Zeros(198 * 4);  // FittedVec
    b.Append(c.second).I32(-9);
    return b.str();
}

ClassPart SingleCohortPart() {
    Bytes est, wt, x2;
    est.F64(5000.0).F64(0.001).F64(0.04);
    wt.Append(ArrayHeader(12, 3).str()).I16(2).I16(1).I16(2).I16(1).I16(0);
    x2.Append(ArrayHeader(12, 3).str()).I16(5).F64(2.5).I16(0).I16(5).F64(4.0);
    // Z: a Variant never set, its tag 0 alone.
    return {est.str(), 0.75f, 3, Bytes().I16(0).str(), true, 2, wt.str(), x2.str()};
}

ClassPart ConstRecruitPart() {
    Bytes est, wt, x2;
    est.F64(8000.0).F64(0.002).F64(0.05);
    wt.Append(ArrayHeader(12, 3).str()).I16(5).F64(0.5).I16(0).I16(5).F64(0.25);
    x2.Append(ArrayHeader(12, 2).str()).I16(0).I16(5).F64(-1.5);
    // LAG and Z are not kept: 0, Z as a Single.
    return {est.str(), 0.75f, 0, Bytes().F32(0.0f).str(), true, 3, wt.str(), x2.str()};
}

ClassPart RecruitIndexPart() {
    Bytes est, wt;
    est.I16(5).F64(3000.0).I16(5).F64(0.003).I16(5).F64(1.75).I16(0);
    wt.Append(ArrayHeader(12, 1).str()).I16(2).I16(1);
    // InitDep is not kept: 0; Z 2.5 is kept as the Integer 2.
    return {est.str(), 0.0f, 3, Bytes().I16(2).str(), true, 3, wt.str(), Bytes().I16(0).str()};
}

ClassPart ProductionPart() {
    Bytes est, wt, x1;
    est.F64(20000.0).F64(0.0004).F64(0.35).F64(12.5);
    wt.Append(ArrayHeader(4, 3).str()).F32(1.0f).F32(0.5f).F32(0.0f);
    x1.Append(ArrayHeader(4, 3).str()).F32(1990.0f).F32(1991.0f).F32(1992.0f);
    return {est.str(), 0.75f, 3, Bytes().F32(2.5f).str(), false, 5, wt.str(), x1.str()};
}

class ModelRecordTest : public datatest::DataLayerTest {
  protected:
    // The model's record saved at position 1 of a new file (asked for as
    // position 0), and the file's bytes; *after gets the returned position.
    std::string Record(clsModelBase& m, const std::string& name, int32_t* after = nullptr) {
        const std::string file = File(name);
        std::filesystem::remove(file);  // writing never truncates
        gTarget = file;
        int32_t pos = 0;
        m.Save(pos);
        if (after) *after = pos;
        return datatest::ReadBytes(file);
    }

    // Saves a filled model of the class, compares with the fixture, reads
    // it into a new object of the class and saves that again.
    template <class Model>
    void CheckClass(const ClassPart& part) {
        Probe<Model> m;
        m.Create(data_);
        SetCommonFields(m);
        SetClassFields(m);
        int32_t after = 0;
        const std::string bytes = Record(m, "written.bin", &after);
        const std::string expected = ExpectedRecord(part);
        EXPECT_TRUE(SameBytes(bytes, expected));
        EXPECT_EQ(after, static_cast<int32_t>(expected.size()) + 1);

        Probe<Model> back;
        back.Create(data_);
        gSource = File("written.bin");
        int32_t pos = 0;
        back.Read(pos);
        EXPECT_EQ(pos, after);
        EXPECT_EQ(back.FinalEstRec, m.FinalEstRec);
        EXPECT_EQ(back.Q(), std::optional<double>(0.0125));
        EXPECT_EQ(back.RSqr(), 0.875f);
        EXPECT_TRUE(back.IsBSDone());
        EXPECT_EQ(back.FitOp(), 2);
        EXPECT_EQ(back.NumBSParams(), part.numBSParams);
        EXPECT_EQ(back.NumBootStraps(), 250);
        EXPECT_EQ(back.Spare1, 7);
        EXPECT_EQ(back.Spare2, -9);
        EXPECT_EQ(back.Reg().Wt, m.Reg().Wt);
        EXPECT_EQ(back.Reg().WtIsInteger, m.Reg().WtIsInteger);
        EXPECT_EQ(back.Reg().X1, m.Reg().X1);
        EXPECT_EQ(back.Reg().X2, m.Reg().X2);
        EXPECT_EQ(back.GammaShape(), 3.25);
        EXPECT_EQ(back.Z(), m.Z());
        // Every field came back: the new object writes the same record.
        EXPECT_TRUE(SameBytes(Record(back, "again.bin"), expected));
    }

    clsMIVOData data_;
};

TEST_F(ModelRecordTest, EachClassWritesItsOwnEncodingsAndReadsThemBack) {
    {
        SCOPED_TRACE("clsSingleCohort");
        CheckClass<clsSingleCohort>(SingleCohortPart());
    }
    {
        SCOPED_TRACE("clsConstRecruit");
        CheckClass<clsConstRecruit>(ConstRecruitPart());
    }
    {
        SCOPED_TRACE("clsRecruitINdex");
        CheckClass<clsRecruitINdex>(RecruitIndexPart());
    }
    {
        SCOPED_TRACE("clsProduction");
        CheckClass<clsProduction>(ProductionPart());
    }
}

TEST_F(ModelRecordTest, ANewModelWritesEmptyVariantsAndReadingThemEmptiesAFilledModel) {
    Probe<clsSingleCohort> fresh;
    fresh.Create(data_);
    Bytes expected;
    expected.Zeros(24 + 4 + 4 + 2 + 4).I16(0);             // estimates .. Z (Empty)
    expected.Bool(false).F64(0.0).F64(0.0).I32(1).I16(0);  // .. FitOp 1, Q Empty
    expected.I32(0).Bool(false).Bool(false).I16(0).Bool(false).Bool(false).I32(2);
    expected.Bool(true).I32(2).I32(gNumBootStraps);
    expected.Zeros(800).I16(0).Zeros(800).I16(0).I32(0);  // no regression has run
    const std::string bytes = Record(fresh, "fresh.bin");
    EXPECT_EQ(bytes.size(), 1700u);
    EXPECT_TRUE(SameBytes(bytes, expected.str()));

    Probe<clsSingleCohort> filled;
    filled.Create(data_);
    SetCommonFields(filled);
    SetClassFields(filled);
    gSource = File("fresh.bin");
    int32_t pos = 1;
    filled.Read(pos);
    EXPECT_FALSE(filled.Q().has_value());
    EXPECT_EQ(filled.Reg().Wt.Count(), 0);
    EXPECT_EQ(filled.Reg().X2.Count(), 0);
    EXPECT_EQ(filled.FinalEstRec, clsSingleCohort::EstimateSet{});
    EXPECT_TRUE(SameBytes(Record(filled, "refreshed.bin"), expected.str()));
}

TEST_F(ModelRecordTest, ARecordInTheMiddleOfAFileKeepsItsNeighbours) {
    // The record goes where it is asked and nowhere else.
    const std::string file = File("middle.bin");
    const std::string before(50, 'a'), behind(30, 'z');
    Probe<clsProduction> m;
    m.Create(data_);
    SetCommonFields(m);
    SetClassFields(m);
    const std::string record = ExpectedRecord(ProductionPart());
    datatest::WriteBytes(file, before + std::string(record.size(), '?') + behind);
    gTarget = file;
    int32_t pos = 51;
    m.Save(pos);
    EXPECT_EQ(pos, 51 + static_cast<int32_t>(record.size()));
    EXPECT_TRUE(SameBytes(datatest::ReadBytes(file), before + record + behind));
}

TEST_F(ModelRecordTest, ADamagedRecordFailsToReadAndLeavesTheModelAsItWas) {
    Probe<clsSingleCohort> source;
    source.Create(data_);
    SetCommonFields(source);
    SetClassFields(source);
    const std::string good = Record(source, "good.bin");
    // Offsets in the single-cohort record: Q's tag at 62, ResidVec from
    // 100, Reg().Wt's lower bound at 908.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"Q tagged as a Boolean", [](std::string& b) { b[62] = 11; }},
        {"Q tagged with an unknown type", [](std::string& b) { b[62] = 99; }},
        {"a residual that is not a number",
         [&](std::string& b) { b.replace(100, 4, Bytes().F32(nan).str()); }},
        {"weights indexed from 0", [](std::string& b) { b[908] = 0; }},
        {"the record cut short", [](std::string& b) { b.resize(1200); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        datatest::WriteBytes(File("bad.bin"), bytes);

        Probe<clsSingleCohort> m;
        m.Create(data_);
        m.FinalEstRec = {1.0, 2.0, 3.0};
        const std::string beforeRead = Record(m, "before.bin");
        gSource = File("bad.bin");
        int32_t pos = 1;
        EXPECT_EQ(ErrorOf([&] { m.Read(pos); }), ERR_READ_FAILURE);
        EXPECT_EQ(pos, 1);
        EXPECT_TRUE(SameBytes(Record(m, "after.bin"), beforeRead));
    }
}

TEST_F(ModelRecordTest, ARecordThatCannotBeWrittenFailsAndWritesNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void(Probe<clsSingleCohort>&)> spoil;
    };
    const Case cases[] = {
        {"a residual that is not a number",
         [](auto& m) { m.Per().ResidVec(5) = std::numeric_limits<float>::quiet_NaN(); }},
        {"an infinite Q", [&](auto& m) { m.Q_ = inf; }},
        {"an infinite weight", [&](auto& m) { m.Reg().Wt(3) = inf; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe<clsSingleCohort> m;
        m.Create(data_);
        SetCommonFields(m);
        SetClassFields(m);
        c.spoil(m);
        const std::string file = File("target.bin");
        const std::string old(3000, 'k');
        datatest::WriteBytes(file, old);
        gTarget = file;
        int32_t pos = 5;
        EXPECT_EQ(ErrorOf([&] { m.Save(pos); }), ERR_WRITE_FAILURE);
        EXPECT_EQ(pos, 5);
        EXPECT_TRUE(SameBytes(datatest::ReadBytes(file), old));
    }
    // The driver's log line names the cause.
    EXPECT_NE(LogText().find("WriteObj"), std::string::npos);
}

}  // namespace
