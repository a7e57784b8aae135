// The logged fit's index entry and its 88-byte FitIndexRecord.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>

#include "Convert.h"
#include "DataTestSupport.h"
#include "ErrorNumbers.h"
#include "clsFit.h"
#include "modObjIO.h"

namespace {

using datatest::Bytes;

// 15 March 2024 is day 45366 after 30 December 1899 (Python:
// (date(2024, 3, 15) - date(1899, 12, 30)).days); 14:30:00 is 52200 / 86400
// of a day.
constexpr double kDate = 45366.0;
constexpr double kTime = 52200.0 / 86400.0;

// Points gTarget and gSource at one file and fixes both the clock and the time zone, so that
// dates, times and record bytes can be compared exactly.
class FitRecordTest : public datatest::DataLayerTest {
  protected:
    std::string file = File("fit.bin");
    void SetUp() override {
        // The base fixture is set up first and taken down last, so the changes made here lie
        // within its lifetime.
        DataLayerTest::SetUp();
        gTarget = file;
        gSource = file;
        // The clock is read in local time; pin the zone.
        const char* tz = std::getenv("TZ");
        // The optional tells an unset TZ from one set to an empty text, so that TearDown can bring
        // back either state.
        oldTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        // 2024-03-15 14:30:00 UTC.
        services.now = std::chrono::system_clock::time_point(std::chrono::seconds(1710513000));
    }
    void TearDown() override {
        if (oldTz_)
            ::setenv("TZ", oldTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        DataLayerTest::TearDown();
    }
    // The record of a fit named "Run 1", block 2001 to 5000, model 5,
    // error model 3, logged on kDate at kTime.
    static std::string Record(int16_t dateTag = 7) {
        // The fields take 2 + 4 + 4 + 50 + 2 + 8 + 2 + 8 + 4 + 4 = 88 bytes. The end is stored as
        // 5001, one past the last byte of the block, and an Int16 tag stands before the date and
        // before the time. Only the tag of the date can be varied.
        return Bytes()
            .I16(0)
            .I32(2001)
            .I32(5001)
            .Text("Run 1", 50)
            .I16(dateTag)
            .F64(kDate)
            .I16(7)
            .F64(kTime)
            .I32(5)
            .I32(3)
            .str();
    }

  private:
    std::optional<std::string> oldTz_;
};

// The name is held at exactly 50 characters: "Run 1" gets 45 spaces, and 60 letters are cut to 50.
TEST_F(FitRecordTest, CreateNamesTheFitAndTakesTheDateAndTimeOfNow) {
    clsFit fit;
    fit.Create("Run 1");
    EXPECT_EQ(fit.FitName(), "Run 1" + std::string(45, ' '));
    EXPECT_EQ(fit.TheDate(), kDate);
    EXPECT_EQ(fit.TheTime(), kTime);
    EXPECT_EQ(fit.Deleted(), 0);

    fit.FitName(std::string(60, 'n'));
    EXPECT_EQ(fit.FitName(), std::string(50, 'n'));
    // Characters the file cannot hold are what the file will give back.
    fit.FitName("Ω fit");
    EXPECT_EQ(fit.FitName(), "? fit" + std::string(45, ' '));

    // A second fit on the same day, some minutes later.
    services.now += std::chrono::minutes(7);
    clsFit later;
    later.Create("Run 2");
    EXPECT_EQ(later.TheDate(), fit.TheDate());
    EXPECT_EQ(later.TheTime(), (52200.0 + 420.0) / 86400.0);
}

TEST_F(FitRecordTest, TheRecordIsEightyEightBytesInItsFixedOrder) {
    clsFit fit;
    fit.Create("Run 1");
    fit.Start(2001);
    fit.TheEnd(5001);
    fit.MethType(5);
    fit.FitOp(3);
    // Positions count from 1, so a record written at 1 fills bytes 1 to 88 and leaves pos at 89.
    for (int32_t given : {0, -5, 1}) {
        SCOPED_TRACE(given);
        // Without this, the bytes of the round before would still be there, and a Save that wrote
        // nothing could pass.
        std::filesystem::remove(file);
        int32_t pos = given;  // anything below 1 means 1
        fit.Save(pos);
        EXPECT_EQ(pos, 89);
        EXPECT_EQ(datatest::ReadBytes(file), Record());
    }
}

TEST_F(FitRecordTest, ARecordReadsBackIntoEveryField) {
    // The three filler bytes put the first record at position 4. Reading it moves pos to 4 + 88 =
    // 92, and the second record moves it to 180.
    datatest::WriteBytes(file, std::string(3, 'x') + Record() + Record());
    clsFit fit;
    int32_t pos = 4;
    fit.Read(pos);
    EXPECT_EQ(pos, 92);
    EXPECT_EQ(fit.FitName(), "Run 1" + std::string(45, ' '));
    EXPECT_EQ(fit.Start(), 2001);
    EXPECT_EQ(fit.TheEnd(), 5001);
    EXPECT_EQ(fit.MethType(), 5);
    EXPECT_EQ(fit.FitOp(), 3);
    EXPECT_EQ(fit.TheDate(), kDate);
    EXPECT_EQ(fit.TheTime(), kTime);
    EXPECT_EQ(fit.Deleted(), 0);
    fit.Read(pos);  // the next one follows at once
    EXPECT_EQ(pos, 180);
}

// Read reports three different causes under the one number ERR_READ_FAILURE, while Save passes on
// the number of the file error itself. Both show one message before the error reaches the caller.
TEST_F(FitRecordTest, AFailedReadOrSaveIsShownLoggedAndRaised) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"a date tagged as a Double", Record(5)},
        {"a record cut short", Record().substr(0, 87)},
        {"a date beyond the year 9999", Bytes()
                                            .I16(0)
                                            .I32(1)
                                            .I32(2)
                                            .Text("x", 50)
                                            .I16(7)
                                            .F64(1e300)
                                            .I16(7)
                                            .F64(0)
                                            .I32(1)
                                            .I32(1)
                                            .str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied in each round, so that the count of one below belongs to this case alone.
        services.messages.clear();
        datatest::WriteBytes(file, c.bytes);
        clsFit fit;
        fit.Create("Mine");
        int32_t pos = 1;
        try {
            fit.Read(pos);
            // ADD_FAILURE records the failure and carries on, so the remaining cases still run.
            ADD_FAILURE() << "no error raised";
        } catch (const mivo::AppError& e) {
            EXPECT_EQ(e.Number(), ERR_READ_FAILURE);
        }
        // After a failed read the position has not moved and the fit keeps its earlier name, so a
        // half-read record does not show in either.
        EXPECT_EQ(pos, 1);
        EXPECT_EQ(fit.FitName(), "Mine" + std::string(46, ' '));
        // ASSERT and not EXPECT, because the next lines index the first message.
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, "Read Method in clsFit Failed\r");
        EXPECT_EQ(services.messages[0].style, mivo::vbCritical);
        EXPECT_EQ(mivo::Trim(services.messages[0].title), "MIVO 3.0");
    }
    EXPECT_NE(LogText().find("clsFit_Read"), std::string::npos);

    services.messages.clear();
    gTarget = File("missing/folder/fit.bin");
    clsFit fit;
    int32_t pos = 1;
    try {
        fit.Save(pos);
        ADD_FAILURE() << "no error raised";
    } catch (const mivo::AppError& e) {
        EXPECT_EQ(e.Number(), mivo::rt::PathNotFound);
    }
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Save Method in clsFit Failed\r");
    EXPECT_NE(LogText().find("clsFit_Save"), std::string::npos);
}

}  // namespace
