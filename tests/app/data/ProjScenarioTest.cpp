// Projection scenarios: cells, the trajectory from the model, and the
// ScenarioRecord.
#include <gtest/gtest.h>

#include <functional>

#include "DataTestSupport.h"
#include "ErrorNumbers.h"
#include "FakeMethod.h"
#include "clsMIVOData.h"
#include "clsProjScenario.h"
#include "modObjIO.h"

namespace {

using datatest::Bytes;

class ProjScenarioTest : public datatest::DataLayerTest {
  protected:
    std::string file = File("scen.bin");
    void SetUp() override {
        DataLayerTest::SetUp();
        gTarget = file;
        gSource = file;
    }
};

// Nt(t) = 10 t, and error 9 outside 1..200 like a model's stock vector.
class LineModel : public datatest::FakeMethod {
  public:
    float Nt(int16_t t) override {
        if (t < 1 || t > 200) mivo::Raise(mivo::rt::SubscriptOutOfRange, "LineModel");
        return 10.0f * t;
    }
};

TEST_F(ProjScenarioTest, VectorCellsHoldWholeNumbersRoundedHalfToEven) {
    clsProjScenario s;
    EXPECT_EQ(s.Vector(5), mivo::Variant(int16_t{0}));  // never written: Integer 0
    EXPECT_EQ(s.PopTraj(5), 0.0f);
    const std::pair<double, int32_t> cases[] = {
        {12.5, 12}, {13.5, 14}, {-2.5, -2}, {7.4, 7}, {1e9, 1000000000}};
    for (auto [in, out] : cases) {
        s.Vector(3, in);
        EXPECT_EQ(s.Vector(3), mivo::Variant(out)) << in;  // a written cell is a Long
    }
    EXPECT_EQ(ErrorOf([&] { s.Vector(3, 2147483648.0); }), mivo::rt::Overflow);
    EXPECT_EQ(s.Vector(3), mivo::Variant(int32_t{1000000000}));
    s.PopTraj(3, 12.5);
    EXPECT_EQ(s.PopTraj(3), 12.5f);
    for (int32_t i : {0, 202}) {
        EXPECT_EQ(ErrorOf([&] { (void)s.Vector(i); }), mivo::rt::SubscriptOutOfRange);
        EXPECT_EQ(ErrorOf([&] { s.PopTraj(i, 1.0); }), mivo::rt::SubscriptOutOfRange);
    }
}

TEST_F(ProjScenarioTest, CalcPopTrajCopiesTheModelsStockUpToNDPoints) {
    LineModel model;
    clsMIVOData data;
    clsProjScenario s;
    s.PopTraj(2, 5.0);
    s.CalcPopTraj(model, data);  // NDPoints 0: nothing changes
    EXPECT_EQ(s.PopTraj(1), 0.0f);
    EXPECT_EQ(s.PopTraj(2), 5.0f);

    s.PopTraj(4, 99.0);
    data.NDPoints(3);
    s.CalcPopTraj(model, data);
    EXPECT_EQ(s.PopTraj(1), 10.0f);
    EXPECT_EQ(s.PopTraj(3), 30.0f);
    EXPECT_EQ(s.PopTraj(4), 99.0f);

    // One more point than the model has: the model's error, the cells before
    // it filled.
    data.NDPoints(201);
    EXPECT_EQ(ErrorOf([&] { s.CalcPopTraj(model, data); }), mivo::rt::SubscriptOutOfRange);
    EXPECT_EQ(s.PopTraj(200), 2000.0f);
}

TEST_F(ProjScenarioTest, ANewScenarioWritesAnEightHundredThirtyEightByteRecord) {
    clsProjScenario s;
    s.Title("  Base  ");
    s.VecType(2);
    // Title 30 bytes, 201 x (tag 2, Integer 0), VecType Long.
    Bytes expected;
    expected.Text("  Base", 30);
    for (int i = 0; i < 201; ++i) expected.I16(2).I16(0);
    expected.I32(2);
    ASSERT_EQ(expected.size(), 838u);
    int32_t pos = 1;
    s.Save(pos);
    EXPECT_EQ(pos, 839);
    EXPECT_EQ(datatest::ReadBytes(file), expected.str());

    clsProjScenario back;
    pos = 1;
    back.Read(pos);
    EXPECT_EQ(pos, 839);
    EXPECT_EQ(back.Title(), "Base");  // surrounding spaces go on reading
    EXPECT_EQ(back.VecType(), 2);
    EXPECT_EQ(back.Vector(201), mivo::Variant(int16_t{0}));
}

TEST_F(ProjScenarioTest, AFullScenarioRoundTripsThroughItsRecord) {
    clsProjScenario s;
    s.Title("A title of forty characters, cut to 30");
    s.VecType(1);
    for (int32_t i = 1; i <= 201; ++i) s.Vector(i, i * 1000 - 7);
    // Title, then 201 x (tag 3, Long), then VecType: 30 + 1206 + 4 = 1240.
    Bytes expected;
    expected.Text("A title of forty characters, cut to 30", 30);
    for (int32_t i = 1; i <= 201; ++i) expected.I16(3).I32(i * 1000 - 7);
    expected.I32(1);
    ASSERT_EQ(expected.size(), 1240u);

    datatest::WriteBytes(file, std::string(5, 'z'));
    int32_t pos = 6;  // behind other bytes, as after a data-set record
    s.Save(pos);
    EXPECT_EQ(pos, 1246);
    EXPECT_EQ(datatest::ReadBytes(file), std::string(5, 'z') + expected.str());

    clsProjScenario back;
    pos = 6;
    back.Read(pos);
    EXPECT_EQ(back.Title(), "A title of forty characters, c");
    for (int32_t i : {1, 100, 201}) EXPECT_EQ(back.Vector(i), s.Vector(i));
    EXPECT_EQ(back.VecType(), 1);
}

TEST_F(ProjScenarioTest, AFailedRecordIsAFailedOperation) {
    clsProjScenario s;
    s.Title("Kept");
    // Position 0 fails at the seek: nothing is written, and the save says so.
    int32_t pos = 0;
    EXPECT_EQ(ErrorOf([&] { s.Save(pos); }), ERR_WRITE_FAILURE);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(datatest::ReadBytes(file), "");

    // A cell tagged as a Double is not a scenario cell.
    Bytes bad;
    bad.Text("Bad", 30).I16(5).F64(1.0);
    for (int i = 0; i < 200; ++i) bad.I16(2).I16(0);
    bad.I32(0);
    datatest::WriteBytes(file, bad.str());
    pos = 1;
    EXPECT_EQ(ErrorOf([&] { s.Read(pos); }), ERR_READ_FAILURE);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(s.Title(), "Kept");
}

}  // namespace
