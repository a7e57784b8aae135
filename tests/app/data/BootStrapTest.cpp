// The bootstrap store: cells, sorting for percentiles, runs that never mix,
// and the BootStrapRecord.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "DataTestSupport.h"
#include "ErrorNumbers.h"
#include "clsBootStrap.h"
#include "modObjIO.h"

namespace {

using datatest::Bytes;

class BootStrapTest : public datatest::DataLayerTest {
  protected:
    std::string file = File("bs.bin");
    void SetUp() override {
        DataLayerTest::SetUp();
        gTarget = file;
        gSource = file;
    }
};

TEST_F(BootStrapTest, CellsAreEmptyUntilWrittenAndHoldSingles) {
    clsBootStrap s;
    EXPECT_FALSE(s.BS(1, 1).has_value());
    EXPECT_FALSE(s.SortedBS(8, 1000).has_value());
    s.BS(1, 5, 2.5);
    EXPECT_EQ(s.BS(1, 5), 2.5f);
    s.BS(1, 6, 0.1);  // stored as the Single nearest 0.1
    EXPECT_EQ(s.BS(1, 6), 0.1f);
    s.BS(1, 7, std::nullopt);  // an empty value is stored as 0
    EXPECT_EQ(s.BS(1, 7), 0.0f);
    // Beyond the Single range: error 6 and the cell keeps its value.
    EXPECT_EQ(ErrorOf([&] { s.BS(1, 5, 1e39); }), mivo::rt::Overflow);
    EXPECT_EQ(s.BS(1, 5), 2.5f);
    for (auto [i, j] : {std::pair<int32_t, int16_t>{9, 1}, {0, 1}, {1, 1001}, {1, 0}}) {
        EXPECT_EQ(ErrorOf([&] { (void)s.BS(i, j); }), mivo::rt::SubscriptOutOfRange);
        EXPECT_EQ(ErrorOf([&] { s.SortedBS(i, j, 1.0); }), mivo::rt::SubscriptOutOfRange);
    }
}

TEST_F(BootStrapTest, SortBSSortsTheLeadingReplicatesOfARowIntoACopy) {
    clsBootStrap s;
    // Row 2: 3, 1, 2 then a gap, then a value the sort must not take.
    s.BS(2, 1, 3.0);
    s.BS(2, 2, 1.0);
    s.BS(2, 3, 2.0);
    s.BS(2, 5, -7.0);
    s.SortBS(2);
    EXPECT_EQ(s.SortedBS(2, 1), 1.0f);
    EXPECT_EQ(s.SortedBS(2, 2), 2.0f);
    EXPECT_EQ(s.SortedBS(2, 3), 3.0f);
    EXPECT_FALSE(s.SortedBS(2, 4).has_value());
    EXPECT_FALSE(s.SortedBS(2, 5).has_value());
    EXPECT_EQ(s.BS(2, 1), 3.0f);  // the unsorted table is untouched
    EXPECT_EQ(s.BS(2, 2), 1.0f);

    // Markers of rejected refits sort as large values, after every real one.
    clsBootStrap m;
    const double values[] = {3.4e38, 0.5, 1e20, -2.0, 0.25};
    for (int16_t j = 1; j <= 5; ++j) m.BS(7, j, values[j - 1]);
    m.SortBS(7);
    const float expected[] = {-2.0f, 0.25f, 0.5f, 1e20f, 3.4e38f};
    for (int16_t k = 1; k <= 5; ++k) EXPECT_EQ(m.SortedBS(7, k), expected[k - 1]) << k;

    // A full row of 1000 sorts all of them.
    clsBootStrap full;
    for (int16_t j = 1; j <= 1000; ++j) full.BS(3, j, 1000 - j);
    full.SortBS(3);
    EXPECT_EQ(full.SortedBS(3, 1), 0.0f);
    EXPECT_EQ(full.SortedBS(3, 1000), 999.0f);
}

TEST_F(BootStrapTest, EverySortedCellKnowsTheReplicateItCameFrom) {
    // Equal values keep the order their replicates were made in, so a
    // rejected refit's marker is told from a real value equal to it.
    clsBootStrap s;
    const double values[] = {5.0, 1.0, 5.0, 1.0, 3.0};
    for (int16_t j = 1; j <= 5; ++j) s.BS(4, j, values[j - 1]);
    EXPECT_FALSE(s.SortedFrom(4, 1).has_value());  // not sorted yet
    s.SortBS(4);
    const int16_t from[] = {2, 4, 5, 1, 3};
    for (int16_t k = 1; k <= 5; ++k) {
        EXPECT_EQ(s.SortedFrom(4, k), from[k - 1]) << k;
        EXPECT_EQ(s.SortedBS(4, k), s.BS(4, from[k - 1])) << k;
    }
    EXPECT_FALSE(s.SortedFrom(4, 6).has_value());
    // A cell written directly no longer holds a sorted replicate.
    s.SortedBS(4, 1, 9.0);
    EXPECT_FALSE(s.SortedFrom(4, 1).has_value());
    EXPECT_EQ(ErrorOf([&] { (void)s.SortedFrom(9, 1); }), mivo::rt::SubscriptOutOfRange);
    // A new run forgets the order of the old one.
    s.NewRun();
    EXPECT_FALSE(s.SortedFrom(4, 2).has_value());
}

TEST_F(BootStrapTest, SortBSOnARowWithoutReplicatesChangesNothing) {
    clsBootStrap s;
    s.BS(1, 1, 4.0);
    s.SortBS(1);
    s.BS(4, 2, 9.0);  // row 4 starts with an empty cell
    EXPECT_EQ(ErrorOf([&] { s.SortBS(4); }), mivo::rt::SubscriptOutOfRange);
    EXPECT_FALSE(s.SortedBS(4, 1).has_value());
    EXPECT_EQ(ErrorOf([&] { s.SortBS(9); }), mivo::rt::SubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { s.SortBS(0); }), mivo::rt::SubscriptOutOfRange);
    EXPECT_EQ(s.SortedBS(1, 1), 4.0f);
}

TEST_F(BootStrapTest, ANewRunForgetsTheReplicatesOfAnEarlierLongerRun) {
    clsBootStrap s;
    for (int16_t j = 1; j <= 800; ++j) s.BS(1, j, 1000.0 + j);
    s.SortBS(1);
    s.NewRun();
    EXPECT_FALSE(s.BS(1, 600).has_value());
    EXPECT_FALSE(s.SortedBS(1, 1).has_value());
    for (int16_t j = 1; j <= 500; ++j) s.BS(1, j, j);
    s.SortBS(1);
    EXPECT_EQ(s.SortedBS(1, 500), 500.0f);  // largest of the new run only
    EXPECT_FALSE(s.SortedBS(1, 501).has_value());
}

TEST_F(BootStrapTest, ANewStoreWritesSixteenThousandZeroBytes) {
    // 8000 empty cells, each its 2-byte tag 0 alone.
    clsBootStrap s;
    int32_t pos = 0;  // below 1 means 1
    s.Save(pos);
    EXPECT_EQ(pos, 16001);
    EXPECT_EQ(datatest::ReadBytes(file), std::string(16000, '\0'));
    clsBootStrap back;
    pos = -5;
    back.Read(pos);
    EXPECT_EQ(pos, 16001);
    for (int32_t i = 1; i <= 8; ++i)
        for (int16_t j : {1, 500, 1000}) EXPECT_FALSE(back.BS(i, j).has_value());
}

TEST_F(BootStrapTest, TheRecordHoldsFilledCellsAsTaggedSinglesRowByRow) {
    clsBootStrap s;
    for (int16_t j = 1; j <= 500; ++j) s.BS(2, j, j * 0.5);
    // Row 1 empty (1000 tags 0), row 2: 500 x (tag 4, Single) then 500 tags
    // 0, rows 3 to 8 empty: 16000 + 4 x 500 = 18000 bytes.
    Bytes expected;
    expected.Zeros(2000);
    for (int j = 1; j <= 500; ++j) expected.I16(4).F32(j * 0.5f);
    expected.Zeros(1000 + 6 * 2000);
    ASSERT_EQ(expected.size(), 18000u);

    int32_t pos = 1;
    s.Save(pos);
    EXPECT_EQ(pos, 18001);
    EXPECT_EQ(datatest::ReadBytes(file), expected.str());

    clsBootStrap back;
    back.BS(8, 1000, 42.0);  // overwritten by the record's empty cell
    pos = 1;
    back.Read(pos);
    EXPECT_EQ(pos, 18001);
    EXPECT_EQ(back.BS(2, 1), 0.5f);
    EXPECT_EQ(back.BS(2, 500), 250.0f);
    EXPECT_FALSE(back.BS(2, 501).has_value());
    EXPECT_FALSE(back.BS(8, 1000).has_value());
    EXPECT_FALSE(back.SortedBS(2, 1).has_value());  // sorted only on request
}

TEST_F(BootStrapTest, ADamagedRecordFailsTheReadAndLeavesTheStoreAlone) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"a Double where Singles are stored", Bytes().I16(5).F64(1.0).Zeros(15998).str()},
        {"a text tag", Bytes().I16(8).I16(0).Zeros(15998).str()},
        {"a NaN", Bytes().I16(4).F32(std::numeric_limits<float>::quiet_NaN()).Zeros(15998).str()},
        {"a record cut short", std::string(15999, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        datatest::WriteBytes(file, c.bytes);
        clsBootStrap s;
        s.BS(3, 1, 7.0);
        s.SortBS(3);
        int32_t pos = 1;
        EXPECT_EQ(ErrorOf([&] { s.Read(pos); }), ERR_READ_FAILURE);
        EXPECT_EQ(pos, 1);
        EXPECT_EQ(s.BS(3, 1), 7.0f);
        EXPECT_EQ(s.SortedBS(3, 1), 7.0f);
    }
}

}  // namespace
