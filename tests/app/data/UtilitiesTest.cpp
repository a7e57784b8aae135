// Character search, list and array routines, the busy pointer and help.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppError.h"
#include "KeyedCollection.h"
#include "MUtility.h"
#include "ScriptedServices.h"
#include "modMIVOGlobals.h"
#include "modUsefulFunctions.h"

namespace {

// Runs f and turns the outcome into a number that can be compared: the Number() of a thrown
// AppError, or 0 when f returns normally. An exception of another type is not caught here, so it
// leaves the helper and fails the test.
template <typename F>
int32_t RaisedNumber(F f) {
    try {
        f();
    } catch (const mivo::AppError& e) {
        return e.Number();
    }
    return 0;
}

TEST(CharPos, FirstPositionOfTheCharacterComparedAsText) {
    struct Case {
        int32_t code;
        std::string s;
        int16_t expected;
    };
    // Positions count from 1 and 0 means not found, which is also the answer for an empty string.
    // In "xyaA" code 65 stops at the small a in position 3, before the capital in position 4. The
    // row with é, € and a comma has the comma at byte 6 (two bytes, then three) but expects 3.
    const Case cases[] = {
        {9, "a b c", 0},
        {9, "a\tb\tc", 2},
        {32, "ab c d", 3},
        {44, "1,2,3", 2},
        {44, "", 0},
        {65, "xyaA", 3},                   // letter case is ignored
        {0xC9, "x\xC3\xA9", 2},            // É finds é; é is one character
        {44, "\xC3\xA9\xE2\x82\xAC,", 3},  // positions count characters, not bytes
        {0x80, "a\xE2\x82\xAC", 2},        // Windows-1252 0x80 is the euro sign
    };
    for (const Case& c : cases) EXPECT_EQ(CharPos(c.code, c.s), c.expected) << c.code << " " << c.s;
    // Codes are single-byte values, so 256 is just past the top and -1 just below the bottom; both
    // must raise instead of returning 0, which would read as not found.
    EXPECT_EQ(RaisedNumber([] { CharPos(256, "a"); }), mivo::rt::InvalidCall);
    EXPECT_EQ(RaisedNumber([] { CharPos(-1, "a"); }), mivo::rt::InvalidCall);
}

struct Titled {
    std::string title;
    int id;
    const std::string& Title() const { return title; }
};

TEST(FindTitleIndex, FirstItemWithExactlyThatTitle) {
    mivo::KeyedCollection<Titled> col;
    EXPECT_EQ(FindTitleIndex(col, "a"), 0);
    col.Add({"Catch", 1}, "k1");
    col.Add({"Biomass", 2}, "k2");
    // The same title under a different key: keys must differ, titles need not. The search below
    // must return 2, the earlier of the two positions.
    col.Add({"Biomass", 3}, "k3");
    EXPECT_EQ(FindTitleIndex(col, "Biomass"), 2);
    EXPECT_EQ(FindTitleIndex(col, "Catch"), 1);
    EXPECT_EQ(FindTitleIndex(col, "catch"), 0);  // case counts
    EXPECT_EQ(FindTitleIndex(col, "Catch "), 0);

    // Windows are held through pointers.
    std::vector<std::unique_ptr<Titled>> windows;
    windows.push_back(std::make_unique<Titled>(Titled{"A", 1}));
    windows.push_back(std::make_unique<Titled>(Titled{"B", 2}));
    EXPECT_EQ(FindTitleIndex(windows, "B"), 2);
    EXPECT_EQ(FindTitleIndex(windows, "C"), 0);
}

TEST(ClearCollection, EmptiesIt) {
    mivo::KeyedCollection<Titled> col;
    col.Add({"a", 1}, "a");
    col.Add({"b", 2}, "b");
    ClearCollection(col);
    EXPECT_EQ(col.Count(), 0);
    col.Add({"a", 3}, "a");  // the key is free again
    EXPECT_EQ(col.Count(), 1);

    // The same call must also work on a plain vector of owning pointers, where removing the
    // elements destroys the objects.
    std::vector<std::unique_ptr<Titled>> windows;
    windows.push_back(std::make_unique<Titled>(Titled{"A", 1}));
    ClearCollection(windows);
    EXPECT_TRUE(windows.empty());
}

TEST(CompactArray, KeepsThePresentValuesInOrder) {
    // Two of the four slots hold values, so the result runs from 1 to 2, although the vector
    // passed in counts from 0.
    const auto r = CompactArray(std::vector<std::optional<int>>{std::nullopt, 7, std::nullopt, 9});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->LBound(), 1);
    EXPECT_EQ(r->UBound(), 2);
    EXPECT_EQ((*r)(1), 7);
    EXPECT_EQ((*r)(2), 9);

    // With no value present the result is an empty optional, not an array of length zero, so
    // callers must test it before reading bounds.
    EXPECT_FALSE(CompactArray(std::vector<std::optional<int>>{std::nullopt, std::nullopt}));
    EXPECT_FALSE(CompactArray(std::vector<std::optional<int>>{}));

    // Elements 1 and 3 stay unset; the only value moves from index 2 to index 1.
    mivo::Array1<std::optional<std::string>> titles(3);
    titles(2) = "Scenario B";
    const auto t = CompactArray(titles);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->Count(), 1);
    EXPECT_EQ((*t)(1), "Scenario B");
}

TEST(IsInArray, PlainCodes) {
    EXPECT_TRUE(IsInArray(4, {1, 4}));
    EXPECT_FALSE(IsInArray(2, {1, 4}));
    EXPECT_FALSE(IsInArray(2, std::vector<int>{}));
    EXPECT_TRUE(IsInArray(int16_t{3}, std::vector<int16_t>{1, 2, 3}));
}

TEST(IsInArray, VariantComparison) {
    using mivo::Variant;
    const std::vector<Variant> arr{Variant(int32_t{1}), Variant(4.0), Variant(std::string("abc"))};
    EXPECT_TRUE(IsInArray(Variant(int16_t{4}), arr));  // numbers by value
    EXPECT_TRUE(IsInArray(Variant(std::string("abc")), arr));
    EXPECT_FALSE(IsInArray(Variant(std::string("ABC")), arr));  // texts exactly
    EXPECT_FALSE(IsInArray(Variant(std::string("4")), arr));    // a text is no number
    // 2.5 equals neither 1 nor 4, and meeting the text "abc" on the way counts as no match, not as
    // an error.
    EXPECT_FALSE(IsInArray(Variant(2.5f), arr));
    EXPECT_TRUE(IsInArray(Variant(), std::vector<Variant>{Variant(0.0)}));  // Empty is 0
    EXPECT_TRUE(IsInArray(Variant(), std::vector<Variant>{Variant(std::string())}));
    // An element that is itself an array cannot be compared with a number, so the search raises
    // instead of answering false.
    const std::vector<Variant> nested{Variant(mivo::VariantArrayOf<double>{1, {1.0}})};
    EXPECT_EQ(RaisedNumber([&] { IsInArray(Variant(1.0), nested); }), mivo::rt::TypeMismatch);
}

TEST(SetBusyPointer, NestedBusyCallsShowThePointerOnceAndOneEndsIt) {
    mivo::ScriptedServices s;
    // The busy state outlives a single test, so it is brought to not busy first; the clear then
    // drops any call this made, leaving the record empty.
    SetBusyPointer(false);  // whatever an earlier test left
    s.busyCalls.clear();

    SetBusyPointer(true);
    SetBusyPointer(true);
    SetBusyPointer(false);
    // The second true adds no entry, and a single false ends both: calls are not counted as nested
    // levels.
    EXPECT_EQ(s.busyCalls, (std::vector<bool>{true, false}));

    SetBusyPointer(true);  // busy again after the end
    SetBusyPointer(false);
    EXPECT_EQ(s.busyCalls, (std::vector<bool>{true, false, true, false}));
}

class FailingServices final : public mivo::IHelp, public mivo::IBusyPointer {
  public:
    void ShowHelp(const std::string&, int32_t) override {
        mivo::Raise(mivo::rt::FileNotFound, "help");
    }
    void BusyPointer(bool) override { mivo::Raise(mivo::rt::InvalidCall, "pointer"); }
};

TEST(SetBusyPointer, FailuresOfThePointerAreIgnored) {
    mivo::ScriptedServices s;
    FailingServices failing;
    // Starts from a copy of the current table, so that services other than these two stay as they
    // were.
    mivo::ServiceTable t = mivo::Services::Current();
    t.busy = &failing;
    t.help = &failing;
    const mivo::ServiceTable previous = mivo::Services::Install(t);
    EXPECT_NO_THROW(SetBusyPointer(true));
    EXPECT_NO_THROW(SetBusyPointer(false));
    EXPECT_NO_THROW(ShowHelp(68));
    // Puts the earlier table back while failing still exists; otherwise the installed table would
    // point at a destroyed object.
    mivo::Services::Install(previous);
}

TEST(ShowHelp, OpensTheProgramHelpFileAtTheContext) {
    InitGlobals();
    mivo::ScriptedServices s;
    ShowHelp(102);
    // Stops the test here if nothing was recorded, since the next lines index the first entry.
    ASSERT_EQ(s.helpShown.size(), 1u);
    EXPECT_EQ(s.helpShown[0].first, gHelpFile);
    EXPECT_EQ(s.helpShown[0].second, 102);
    // Without this, the file name comparison above would also pass with both names empty.
    EXPECT_FALSE(gHelpFile.empty());
}

}  // namespace
