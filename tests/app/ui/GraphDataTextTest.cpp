// The Copy Data texts of the model graph windows, kind by kind: included,
// toggled-out and empty periods, Singles and Doubles in their general
// forms, and the graphs whose text cannot be built.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "GraphDataText.h"
#include "modMIVOGlobals.h"

namespace {

constexpr double kInvalid = mivo::ModelGraph::InvalidData;

mivo::ModelGraph Graph(int32_t kind, const std::vector<double>& x, const std::vector<double>& y,
                       const std::vector<double>& y2 = {},
                       const std::vector<double>& overlay = {}) {
    InitGlobals();
    mivo::ModelGraph g;
    g.GraphType = kind;
    g.NumPoints = static_cast<int32_t>(x.size());
    g.XTitle = "Time";
    g.YTitle = "Catch";
    auto fill = [&](mivo::Array1<double>& a, const std::vector<double>& v) {
        a.Resize(g.NumPoints, 0.0);
        for (size_t i = 0; i < v.size(); ++i) a(static_cast<int64_t>(i) + 1) = v[i];
    };
    fill(g.XData, x);
    fill(g.YData, y);
    fill(g.YData2, y2);
    fill(g.OverlayLine, overlay);
    return g;
}

TEST(GraphDataText, ObservedExpectedTakesExcludedValuesAndKeepsItsHeadings) {
    // 1971 included, 1972 toggled out (its value in the second set), 1973
    // outside the data range (no value anywhere). The headings name CPUE
    // whatever the graph shows.
    const mivo::ModelGraph g =
        Graph(mivo::mgObservedExpected, {1971, 1972, 1973}, {1.5, kInvalid, kInvalid},
              {kInvalid, 2.5, kInvalid}, {1.25, 2.0, kInvalid});
    EXPECT_EQ(GraphDataText(g),
              "Time\tObs CPUE\tExp CPUE\r\n"
              "1971\t1.5\t1.25\r\n"
              "1972\t2.5\t2\r\n"
              "1973\t-999.999\t-999.999\r\n");
}

TEST(GraphDataText, ObservedValuesAreSinglesAndTheRestDoubles) {
    // The same number written as a Single (7 digits) and as a Double (15);
    // exponent forms for magnitudes beyond either.
    struct Case {
        double value;
        const char* asSingle;
        const char* asDouble;
    };
    const Case cases[] = {
        {1.0 / 3.0, "0.3333333", "0.333333333333333"},
        {123456789.0, "1.234568E+08", "123456789"},
        {1e-5, "1E-05", "1E-05"},
        {0.0001, "0.0001", "0.0001"},
        {-2.5e20, "-2.5E+20", "-2.5E+20"},
        {0.0, "0", "0"},
    };
    for (const Case& c : cases) {
        const mivo::ModelGraph g =
            Graph(mivo::mgObservedExpected, {c.value}, {c.value}, {kInvalid}, {c.value});
        EXPECT_EQ(GraphDataText(g), std::string("Time\tObs CPUE\tExp CPUE\r\n") + c.asDouble +
                                        "\t" + c.asSingle + "\t" + c.asDouble + "\r\n")
            << c.value;
        const mivo::ModelGraph line = Graph(mivo::mgLine, {c.value}, {c.value});
        EXPECT_EQ(GraphDataText(line),
                  std::string("Time\tCatch\r\n") + c.asDouble + "\t" + c.asDouble + "\r\n");
    }
}

TEST(GraphDataText, OtherKindsCopyTheFirstSetUnderTheirTitles) {
    // A toggled-out residual lives in the second set, which these kinds do
    // not copy.
    const std::vector<double> x = {1990, 1991}, y = {-0.5, kInvalid}, y2 = {kInvalid, 0.75};
    const std::string want = "Time\tCatch\r\n1990\t-0.5\r\n1991\t-999.999\r\n";
    for (int32_t kind : {mivo::mgResiduals, mivo::mgLine, mivo::mgHistogram})
        EXPECT_EQ(GraphDataText(Graph(kind, x, y, y2)), want) << kind;
    EXPECT_EQ(GraphDataText(Graph(mivo::mgLine, {}, {})), "Time\tCatch\r\n");
}

TEST(GraphDataText, FailsWhereNoTextCanBeBuilt) {
    for (int32_t kind : {-1, 4, 7})
        EXPECT_EQ(GraphDataText(Graph(kind, {1}, {1})), std::nullopt) << kind;

    // More points than values.
    mivo::ModelGraph shortArrays = Graph(mivo::mgLine, {1, 2}, {1, 2});
    shortArrays.NumPoints = 3;
    EXPECT_EQ(GraphDataText(shortArrays), std::nullopt);

    // An observed value beyond the Single range.
    EXPECT_EQ(GraphDataText(Graph(mivo::mgObservedExpected, {1}, {1e39}, {kInvalid}, {1})),
              std::nullopt);
}

}  // namespace
