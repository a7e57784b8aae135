// The compiled string table: the ids it holds, their exact texts, and the
// failure of an id it lacks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "StringTable.h"
#include "modMIVOGlobals.h"

namespace {

struct IdText {
    int32_t id;
    std::string_view text;
};

// A few texts whose exact form the program relies on: spaces at either end
// (the texts are joined to others), the "&" of an access key, and names that
// are compared as they stand, blank padding included.
constexpr IdText kExactTexts[] = {
    {1, "&File"},
    {50, "File Description ; "},
    {109, "&OK"},
    {201, "Step "},
    {307, "Least Squares (Unweighted)"},
    {510, " saved fits."},
    {511, "Currently there are "},
    {1803, " vs Time"},
    {1812, "NO RECRUITMENT        "},
    {1816, "PROD. MODEL(SCHAEFER)"},
    {1818, "LSQ Fit   "},
    {1909, "No models available for this dataset"},
    {1920, " exists already, do you wish to overwrite this file?"},
    {1955, "&Help"},
};

// The program-wide text arrays, each loaded from a run of ids: the graph
// titles, residual titles, model names, error-model names, parameter names,
// short and long column names and fit outcomes.
constexpr std::pair<int32_t, int32_t> kTextArrays[] = {
    {1801, 7}, {1808, 4}, {1812, 6}, {1818, 4}, {1822, 8}, {1830, 15}, {1845, 15}, {1860, 5},
};

// The numbered blocks of the table, each a run of consecutive ids.
constexpr std::pair<int32_t, int32_t> kIdRuns[] = {
    {1, 3},       {5, 6},       {8, 9},       {12, 15},     {17, 17},     {19, 26},
    {28, 35},     {37, 38},     {40, 58},     {60, 61},     {63, 63},     {101, 112},
    {201, 213},   {301, 315},   {401, 405},   {501, 511},   {601, 609},   {701, 714},
    {801, 807},   {901, 910},   {1001, 1007}, {1101, 1105}, {1201, 1204}, {1301, 1307},
    {1309, 1312}, {1401, 1402}, {1501, 1512}, {1601, 1603}, {1801, 1959},
};

void ExpectNotFound(int32_t id) {
    try {
        ResText(id);
        ADD_FAILURE() << "ResText(" << id << ") returned a text";
    } catch (const mivo::AppError& e) {
        EXPECT_EQ(e.Number(), RESOURCE_NOT_FOUND) << id;
        EXPECT_EQ(e.Source(), "ResText") << id;
        EXPECT_EQ(e.Description(),
                  "Resource with identifier '" + std::to_string(id) + "' not found");
    }
}

}  // namespace

TEST(StringTable, HoldsTheTextsWhoseExactFormMatters) {
    for (const IdText& want : kExactTexts) {
        SCOPED_TRACE(want.id);
        EXPECT_EQ(ResText(want.id), want.text);
    }
}

TEST(StringTable, TheTextArraysFollowOneAnotherWithoutGapOrOverlap) {
    // Each array's run is in the table whole, and the next array starts
    // where it ends: a text added to one array would shift the next.
    int32_t next = kTextArrays[0].first;
    for (auto [first, count] : kTextArrays) {
        SCOPED_TRACE(first);
        EXPECT_EQ(first, next);
        for (int32_t id = first; id < first + count; ++id)
            EXPECT_NE(FindResString(id), nullptr) << id;
        next = first + count;
    }
}

TEST(StringTable, HoldsExactlyTheNumberedBlocksInAscendingOrder) {
    std::set<int32_t> expected;
    for (auto [lo, hi] : kIdRuns)
        for (int32_t id = lo; id <= hi; ++id) expected.insert(id);

    std::vector<int32_t> actual;
    for (const ResString& r : StringTable()) actual.push_back(r.id);
    EXPECT_TRUE(std::is_sorted(actual.begin(), actual.end()));

    std::vector<int32_t> missing, extra;
    const std::set<int32_t> present(actual.begin(), actual.end());
    EXPECT_EQ(present.size(), actual.size()) << "an id appears twice";
    std::set_difference(expected.begin(), expected.end(), present.begin(), present.end(),
                        std::back_inserter(missing));
    std::set_difference(present.begin(), present.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    EXPECT_THAT(missing, ::testing::IsEmpty());
    EXPECT_THAT(extra, ::testing::IsEmpty());
}

TEST(StringTable, TextsAreSingleLinesOfPrintableAscii) {
    // The texts go into captions and message boxes and are converted to the
    // Windows code page at file boundaries: no control characters, no
    // characters outside ASCII.
    for (const ResString& r : StringTable()) {
        SCOPED_TRACE(r.id);
        EXPECT_FALSE(r.text.empty());
        for (char c : r.text) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << int(c);
    }
}

TEST(StringTable, EveryEntryIsFoundByItsId) {
    for (const ResString& r : StringTable()) {
        const ResString* found = FindResString(r.id);
        ASSERT_NE(found, nullptr) << r.id;
        EXPECT_EQ(found->text, r.text);
    }
}

TEST(ResText, AnIdWithoutATextIsResourceNotFound) {
    // Gaps inside and between blocks, just past either end, and the ids a busy-pointer
    // failure looks up, which the table deliberately lacks.
    for (int32_t id : {0, -1, 4, 64, 100, 1308, 1800, 1960, 13000, 13001}) ExpectNotFound(id);
}

TEST(ResText, AnIdBeyondSixteenBitsIsOverflow) {
    for (int32_t id : {32768, 40000, -32769}) {
        try {
            ResText(id);
            ADD_FAILURE() << "ResText(" << id << ") returned a text";
        } catch (const mivo::AppError& e) {
            EXPECT_EQ(e.Number(), mivo::rt::Overflow) << id;
        }
    }
}
