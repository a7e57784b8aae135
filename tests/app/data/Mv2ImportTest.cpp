// Import of the previous version's data-set file (.mv2). Every file here is
// laid out byte by byte from the format's field table: the header at 12,
// the column directory at 87, the scenario directory at 662 and the blocks
// behind them, located by offsets that count from 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "DataTestSupport.h"
#include "ErrorNumbers.h"
#include "PELK_Error.h"
#include "TestSupport.h"
#include "clsMIVOData.h"

namespace {

using datatest::Bytes;
using mivo::test::ErrorOf;

// Blocks start at offset 912 at the earliest (position 913): the header and
// directories fill positions 1 to 911, and an offset of 911 does not count.
constexpr size_t kFirstBlock = 912;

// A .mv2 file put together field by field.
class Mv2File {
  public:
    Mv2File() : bytes_(kFirstBlock, '\0') { Put(1, Bytes().Signature().U8(2)); }

    // Writes b at the 1-based position pos, growing the file as needed.
    Mv2File& Put(size_t pos, const Bytes& b) {
        if (bytes_.size() < pos - 1 + b.size()) bytes_.resize(pos - 1 + b.size(), '\0');
        bytes_.replace(pos - 1, b.size(), b.str());
        return *this;
    }
    // Positions 12 to 62: counts, the description (its length byte, then 40
    // characters) and the first and last period.
    Mv2File& Header(int16_t runs, int16_t scens, int16_t steps, uint8_t descLength,
                    const std::string& desc40, int16_t minTimeP, int16_t maxTimeP) {
        return Put(12, Bytes()
                           .I16(runs)
                           .I16(scens)
                           .I16(steps)
                           .U8(descLength)
                           .Text(desc40, 40)
                           .I16(minTimeP)
                           .I16(maxTimeP));
    }
    Mv2File& ColumnEntry(int k, int32_t offset, uint8_t decPlaces) {
        return Put(87 + 5 * static_cast<size_t>(k - 1), Bytes().I32(offset).U8(decPlaces));
    }
    Mv2File& ScenarioEntry(int s, int32_t offset, uint8_t flag) {
        return Put(662 + 5 * static_cast<size_t>(s - 1), Bytes().I32(offset).U8(flag));
    }
    // Appends a block and returns its offset (its position minus 1).
    int32_t Append(const Bytes& b) {
        const auto offset = static_cast<int32_t>(bytes_.size());
        bytes_ += b.str();
        return offset;
    }
    int32_t Size() const { return static_cast<int32_t>(bytes_.size()); }
    const std::string& str() const { return bytes_; }

  private:
    std::string bytes_;
};

// 200 Singles: value(t) for every period.
template <typename F>
Bytes ColumnBlock(F value) {
    Bytes b;
    for (int t = 1; t <= 200; ++t) b.F32(value(t));
    return b;
}

// "SH", 201 Singles, the title (length byte and 15 characters), the type.
Bytes ScenarioBlock(const char tag[2], float first, uint8_t titleLength, const std::string& title15,
                    uint8_t vecType) {
    Bytes b;
    b.U8(static_cast<uint8_t>(tag[0])).U8(static_cast<uint8_t>(tag[1])).F32(first);
    for (int v = 2; v <= 201; ++v) b.F32(static_cast<float>(v));
    return b.U8(titleLength).Text(title15, 15).U8(vecType);
}

// A plain good file: periods 2001 to 2003, Effort_ present, no scenarios.
Mv2File SmallFile() {
    Mv2File f;
    f.Header(0, 0, 0, 4, "Tiny", 2001, 2003);
    f.ColumnEntry(4, f.Append(ColumnBlock([](int t) { return 0.5f * t; })), 0);
    return f;
}

class Mv2ImportTest : public datatest::ImportTest {
  protected:
    void ExpectGeneralError(clsMIVOData& data, const std::string& path) {
        ImportTest::ExpectGeneralError([&] { data.ImportMIVO2File(path); }, path);
    }
    static std::string BoxTitle() { return PELK_Error::FormatTitle("MIVO 3.0"); }
};

TEST_F(Mv2ImportTest, ReadsHeaderColumnsAndOnlyTheValidScenario) {
    Mv2File f;
    // Only the first 17 of the 40 description characters count.
    f.Header(3, 5, 7, 17, "North shelf trawlXXXXXXXXXX", 1990, 1999);
    // Effort_ at offset 912, the first offset that counts; cells past period
    // 10 hold junk that the import must replace by -1.
    const int32_t effort =
        f.Append(ColumnBlock([](int t) { return t <= 10 ? 100.0f + t : 99.0f; }));
    ASSERT_EQ(effort, 912);
    f.ColumnEntry(4, effort, 2);
    f.ColumnEntry(5, f.Append(ColumnBlock([](int t) { return 0.25f * t; })), 1);
    // Offset 911 is one short of the data area: the column stays absent.
    f.ColumnEntry(1, 911, 3);

    const int32_t valid = f.Append(ScenarioBlock("SH", 2.5f, 11, "  Low catch!!!!", 1));
    const int32_t unused = f.Append(ScenarioBlock("SH", 1.0f, 6, "Unused", 0));
    const int32_t wrongTag = f.Append(ScenarioBlock("SX", 1.0f, 8, "WrongTag", 0));
    f.ScenarioEntry(1, unused, 1);  // flagged unused
    f.ScenarioEntry(2, 500, 0);     // below the data area
    f.ScenarioEntry(3, valid, 0);
    f.ScenarioEntry(4, wrongTag, 0);  // not "SH"
    const int32_t length = f.Size();
    f.ScenarioEntry(5, length - 1, 0);    // its position is the file's last byte
    f.ScenarioEntry(6, length + 100, 0);  // past the end
    ASSERT_EQ(f.Size(), length);

    clsMIVOData data;
    const std::string path = Write("old.mv2", f.str());
    data.ImportMIVO2File(path);

    // The scenarios the file does not reach are named; the rest is imported,
    // and the one value the scenario could not keep as it was is named too.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              PELK_Error::WrapPrompt("Projection scenarios 5 and 6 lie past the end of the file "
                                     "and could not be imported (their blocks are missing). "
                                     "Everything else in the file was imported.\r\r"
                                     "Projection scenario values are whole numbers, so one value "
                                     "of the file was rounded to the nearest whole number (a half "
                                     "to the even one):\r\"Low catch\", 1990: 2.5 became 2"));
    EXPECT_EQ(services.messages[0].style, mivo::vbExclamation);
    EXPECT_EQ(services.messages[0].title, BoxTitle());
    EXPECT_EQ(data.DSFName(), path);
    EXPECT_EQ(data.DSDesc(), "North shelf trawl");
    EXPECT_EQ(data.NumLoggedRuns(), 3);
    EXPECT_EQ(data.NumScens(), 5);
    EXPECT_EQ(data.NumPts(), 7);
    EXPECT_EQ(data.MinTimeP(), 1990);
    EXPECT_EQ(data.MaxTimeP(), 1999);
    for (int32_t n : {data.TimeInts(), data.NAPoints(), data.NNtPoints(), data.OrigNAPoints()})
        EXPECT_EQ(n, 10);
    EXPECT_EQ(data.NDPoints(), 11);

    for (int32_t c = 1; c <= 15; ++c) EXPECT_EQ(data.ColPresent(c), c == 4 || c == 5) << c;
    EXPECT_EQ(data.DecPlaces(4), 2);
    EXPECT_EQ(data.DecPlaces(5), 1);
    EXPECT_EQ(data.DecPlaces(1), 0);
    // The grid shows each column with the decimal places the file gives it,
    // or more where a value has more: 0.25 is no 0.3.
    EXPECT_EQ(data.ColFormat(4), "0.00");
    EXPECT_EQ(data.ColFormat(5), "0.00");
    EXPECT_EQ(data.DB(4, 1), 101.0f);
    EXPECT_EQ(data.DB(4, 10), 110.0f);
    EXPECT_EQ(data.DB(5, 3), 0.75f);
    for (int32_t t : {11, 150, 200}) {
        EXPECT_EQ(data.DB(4, t), -1.0f) << t;
        EXPECT_EQ(data.DB(5, t), -1.0f) << t;
    }
    EXPECT_EQ(data.DB(1, 1), -1.0f);
    EXPECT_TRUE(data.Included(10));
    EXPECT_TRUE(data.ToggledIn(10));
    EXPECT_FALSE(data.Included(11));

    ASSERT_EQ(data.NumProjScenarios(), 1);
    clsProjScenario* s = data.ProjScenario(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Title(), "Low catch");
    EXPECT_EQ(s->VecType(), 1);
    EXPECT_EQ(s->Vector(1), mivo::Variant(int32_t{2}));  // 2.5 to the even 2
    EXPECT_EQ(s->Vector(201), mivo::Variant(int32_t{201}));
    EXPECT_TRUE(data.IsDirty());
}

TEST_F(Mv2ImportTest, OneScenarioPastTheEndIsNamedAlone) {
    Mv2File f = SmallFile();
    f.ScenarioEntry(2, f.Append(ScenarioBlock("SH", 1.0f, 4, "Kept", 0)), 0);
    f.ScenarioEntry(9, f.Size() + 4000, 0);
    clsMIVOData data;
    data.ImportMIVO2File(Write("one.mv2", f.str()));
    EXPECT_EQ(data.NumProjScenarios(), 1);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              PELK_Error::WrapPrompt("Projection scenario 9 lies past the end of the file and "
                                     "could not be imported (its block is missing). Everything "
                                     "else in the file was imported."));
}

TEST_F(Mv2ImportTest, ScenarioValuesRoundHalfToEven) {
    Mv2File f = SmallFile();
    const std::pair<float, int32_t> cases[] = {
        {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.5f, 0}, {7.4f, 7}};
    int s = 1;
    for (auto [in, out] : cases) {
        const std::string title = "S" + std::to_string(s);
        f.ScenarioEntry(s++, f.Append(ScenarioBlock("SH", in, 2, title, 0)), 0);
    }
    clsMIVOData data;
    data.ImportMIVO2File(Write("round.mv2", f.str()));
    ASSERT_EQ(data.NumProjScenarios(), 5);
    for (int32_t i = 1; i <= 5; ++i)
        EXPECT_EQ(data.ProjScenario(i)->Vector(1), mivo::Variant(cases[i - 1].second))
            << cases[i - 1].first;
    // The user is told which values changed, by scenario and period.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              PELK_Error::WrapPrompt(
                  "Projection scenario values are whole numbers, so 5 values of the file were "
                  "rounded to the nearest whole number (a half to the even one):\r"
                  "\"S1\", 2001: 2.5 became 2\r\"S2\", 2001: 3.5 became 4\r"
                  "\"S3\", 2001: -2.5 became -2\r\"S4\", 2001: 0.5 became 0\r"
                  "\"S5\", 2001: 7.4 became 7"));
    EXPECT_EQ(services.messages[0].style, mivo::vbExclamation);
}

TEST_F(Mv2ImportTest, WholeScenarioValuesImportWithoutAWordAndManyRoundedAreCounted) {
    Mv2File whole = SmallFile();
    whole.ScenarioEntry(1, whole.Append(ScenarioBlock("SH", -3.0f, 4, "Flat", 0)), 0);
    clsMIVOData data;
    data.ImportMIVO2File(Write("whole.mv2", whole.str()));
    EXPECT_EQ(data.NumProjScenarios(), 1);
    EXPECT_TRUE(services.messages.empty());

    // A block of halves: the first ten are named, the rest counted.
    Mv2File halves = SmallFile();
    Bytes b;
    b.U8('S').U8('H');
    for (int v = 1; v <= 201; ++v) b.F32(v <= 12 ? static_cast<float>(v) + 0.5f : 1.0f);
    halves.ScenarioEntry(1, halves.Append(b.U8(6).Text("Halves", 15).U8(0)), 0);
    clsMIVOData many;
    many.ImportMIVO2File(Write("halves.mv2", halves.str()));
    ASSERT_EQ(services.messages.size(), 1u);
    const std::string& text = services.messages[0].text;
    EXPECT_NE(text.find("so 12 values"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Halves\", 2001: 1.5 became 2"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Halves\", 2010: 10.5 became 10"), std::string::npos) << text;
    EXPECT_EQ(text.find("2011:"), std::string::npos) << text;
    EXPECT_NE(text.find("and 2 more."), std::string::npos) << text;
}

TEST_F(Mv2ImportTest, EmptyDescriptionIgnoresTheStoredCharacters) {
    Mv2File f = SmallFile();
    f.Header(0, 0, 0, 0, "Forty characters that do not count", 2001, 2003);
    clsMIVOData data;
    data.ImportMIVO2File(Write("nodesc.mv2", f.str()));
    EXPECT_EQ(data.DSDesc(), "");
    EXPECT_EQ(data.DB(4, 3), 1.5f);
}

// Each broken file gives its message, ERR_GENERAL and a data set with
// nothing of the file in it.
TEST_F(Mv2ImportTest, BrokenFilesLeaveAnEmptySet) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
        int32_t style;
    };
    const std::string badFile = "Invalid or Corrupted *.mv2 File.";
    const std::string badFormat = "Unable to Import MIVO 2.0 File, Bad File Format.";
    constexpr int32_t critical = 16, exclamation = 48;
    const std::string good = SmallFile().str();

    std::string wrongSignature = good;
    wrongSignature[6] = 'Q';
    std::string wrongType = good;
    wrongType[10] = 3;

    // Effort_ block cut after 100 of its 200 values.
    std::string cutColumn = good.substr(0, kFirstBlock + 400);

    // A good column, then a scenario block that ends in its vector.
    Mv2File cutScenario = SmallFile();
    const int32_t scen = cutScenario.Append(ScenarioBlock("SH", 1.0f, 4, "Half", 0));
    cutScenario.ScenarioEntry(1, scen, 0);
    const std::string cutScenarioBytes =
        cutScenario.str().substr(0, static_cast<size_t>(scen) + 300);

    Mv2File twins = SmallFile();
    twins.ScenarioEntry(1, twins.Append(ScenarioBlock("SH", 1.0f, 4, "Same", 0)), 0);
    twins.ScenarioEntry(2, twins.Append(ScenarioBlock("SH", 2.0f, 4, "SAME", 0)), 0);

    Mv2File infinite = SmallFile();
    infinite.ColumnEntry(5, infinite.Append(ColumnBlock([](int t) {
        return t == 2 ? std::numeric_limits<float>::infinity() : 1.0f;
    })),
                         0);

    Mv2File longRange = SmallFile();
    longRange.Header(0, 0, 0, 4, "Tiny", 1900, 2100);  // 201 periods
    Mv2File backwards = SmallFile();
    backwards.Header(0, 0, 0, 4, "Tiny", 2003, 2001);

    const Case cases[] = {
        {"signature.mv2", wrongSignature, badFile, critical},
        {"type.mv2", wrongType, badFile, critical},
        {"header.mv2", good.substr(0, 40), badFormat, exclamation},
        {"column.mv2", cutColumn, badFormat, exclamation},
        {"scenario.mv2", cutScenarioBytes, badFormat, exclamation},
        {"twins.mv2", twins.str(), badFormat, exclamation},
        {"infinite.mv2", infinite.str(), badFormat, exclamation},
        {"long.mv2", longRange.str(),
         "Invalid Time Interval: 1900 to 2100 is not 1 to 200 periods.", critical},
        {"backwards.mv2", backwards.str(),
         "Invalid Time Interval: 2003 to 2001 is not 1 to 200 periods.", critical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        clsMIVOData data;
        ExpectGeneralError(data, Write(c.name, c.bytes));
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, PELK_Error::WrapPrompt(c.message));
        EXPECT_EQ(services.messages[0].style, c.style);
        EXPECT_EQ(services.messages[0].title, BoxTitle());
        ExpectEmpty(data);
    }
}

TEST_F(Mv2ImportTest, UnexpectedFailuresAreLoggedWithTheirPlace) {
    Mv2File twins = SmallFile();
    twins.ScenarioEntry(1, twins.Append(ScenarioBlock("SH", 1.0f, 4, "Same", 0)), 0);
    twins.ScenarioEntry(2, twins.Append(ScenarioBlock("SH", 2.0f, 4, "Same", 0)), 0);
    clsMIVOData data;
    ExpectGeneralError(data, Write("twins.mv2", twins.str()));
    std::string log;
    for (const std::string& line : LogLines()) log += line + "\n";
    EXPECT_NE(log.find("clsMIVODATA_ReadProjections"), std::string::npos) << log;
    EXPECT_NE(log.find("clsMIVODATA_ImportMivo2File"), std::string::npos) << log;
}

TEST_F(Mv2ImportTest, FailureGivesBackThePreviousSet) {
    clsMIVOData data;
    data.DSDesc("Kept");
    data.AddColumn(7);
    data.AbundIndex(1, 12.0);
    std::string cut = SmallFile().str();
    cut.resize(kFirstBlock + 8);
    ExpectGeneralError(data, Write("cut.mv2", cut));
    EXPECT_EQ(data.DSDesc(), "Kept");
    EXPECT_TRUE(data.ColPresent(7));
    EXPECT_FALSE(data.ColPresent(4));
    EXPECT_EQ(data.AbundIndex(1), 12.0f);
    EXPECT_TRUE(data.IsDirty());
}

TEST_F(Mv2ImportTest, RetryingAnUncurableOpenEndsAfterThreeRetries) {
    // A folder can never be opened as a file: error 75, Retry and Cancel.
    const std::filesystem::path folder = dir / "folder.mv2";
    std::filesystem::create_directory(folder);
    for (int i = 0; i < 10; ++i) services.messageAnswers.push_back(mivo::vbRetry);
    clsMIVOData data;
    ExpectGeneralError(data, folder.string());
    ASSERT_EQ(services.messages.size(), 4u);  // the first try and three retries
    for (const auto& m : services.messages) {
        EXPECT_EQ(m.text, PELK_Error::WrapPrompt("That path or filename cannot be accessed."));
        EXPECT_EQ(m.title, PELK_Error::FormatTitle(mivo::kProgramTitle));
    }
    ExpectEmpty(data);
}

TEST_F(Mv2ImportTest, MissingFileGetsTheDefaultFileMessage) {
    clsMIVOData data;
    ExpectGeneralError(data, (dir / "nowhere.mv2").string());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, PELK_Error::WrapPrompt(datatest::kDefaultText));
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere.mv2"));
    ExpectEmpty(data);
}

}  // namespace
