// The Copy Data text of projection graphs: every scenario's series, the fit's
// trajectory up to the point where the projections begin, the band's two
// ends on every line, and the graphs whose text cannot be built.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ProjGraphData.h"
#include "modMIVOGlobals.h"

namespace {

constexpr double kNone = mivo::ModelGraph::InvalidData;

// Points 2000..2003; the fitted period ends at the second point.
mivo::ProjectionGraph Graph(const std::vector<std::vector<double>>& series, bool withFit,
                            bool withError) {
    InitGlobals();
    mivo::ProjectionGraph g;
    g.XTitle = "Time";
    g.YTitle = "Population";
    g.NumPoints = 4;
    g.FitPoints = 2;
    g.WithFit = withFit;
    g.WithError = withError;
    g.NumProjs = static_cast<int32_t>(series.size()) - (withFit ? 1 : 0);
    g.XData.Resize(4);
    g.ProjData.Resize(static_cast<int32_t>(series.size()), 4, kNone);
    for (int32_t p = 1; p <= 4; ++p) g.XData(p) = 1999 + p;
    for (size_t s = 0; s < series.size(); ++s) {
        g.LegendText.push_back(s + 1 == series.size() && withFit ? "Fit"
                                                                 : std::string(1, char('A' + s)));
        for (int32_t p = 1; p <= 4; ++p)
            g.ProjData(static_cast<int32_t>(s) + 1, p) = series[s][static_cast<size_t>(p - 1)];
    }
    if (withError) {
        g.ErrorMinus.Resize(4);
        g.ErrorPlus.Resize(4);
        for (int32_t p = 1; p <= 4; ++p) {
            g.ErrorMinus(p) = 10.0 * p - 1.0;
            g.ErrorPlus(p) = 10.0 * p + 1.0 / 3.0;
        }
    }
    return g;
}

TEST(ProjGraphData, EverySeriesIsCopiedWhereItIsShown) {
    struct Case {
        const char* what;
        mivo::ProjectionGraph g;
        const char* text;
    };
    const Case cases[] = {
        {"two scenarios and the fit",
         Graph({{kNone, 10, 11, 12}, {kNone, 10, 9, 8}, {5, 10, kNone, kNone}}, true, false),
         "Time\tA\tB\tFit\r\n"
         "2000\t\t\t5\r\n"
         "2001\t10\t10\t10\r\n"
         "2002\t11\t9\t\r\n"
         "2003\t12\t8\t\r\n"},
        // Without the fit the lines begin with the fit's last point, where
        // the projections start.
        {"scenarios alone", Graph({{kNone, 10, 11, 12}, {kNone, 10, 9, 8}}, false, false),
         "Time\tA\tB\r\n"
         "2001\t10\t10\r\n"
         "2002\t11\t9\r\n"
         "2003\t12\t8\r\n"},
        // The band's ends on every line, the fitted period's too; values
        // that the series do not show (the fit beyond its end) stay out.
        {"one scenario with its band",
         Graph({{5, 10, 1.0 / 3.0, 12}, {5, 10, 1.0 / 3.0, 12}}, true, true),
         "Time\tA\tFit\tCI Low\tCI High\r\n"
         "2000\t\t5\t9\t10.33333\r\n"
         "2001\t10\t10\t19\t20.33333\r\n"
         "2002\t0.3333333\t\t29\t30.33333\r\n"
         "2003\t12\t\t39\t40.33333\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjGraphDataText(c.g), std::optional<std::string>(c.text)) << c.what;
}

TEST(ProjGraphData, TextsThatCannotBeBuiltAreRefused) {
    mivo::ProjectionGraph beyondSingle = Graph({{kNone, 10, 1e300, 12}}, false, false);
    mivo::ProjectionGraph noLegend = Graph({{kNone, 10, 11, 12}}, false, false);
    noLegend.LegendText.clear();
    mivo::ProjectionGraph shortArrays = Graph({{kNone, 10, 11, 12}}, false, false);
    shortArrays.NumPoints = 5;
    mivo::ProjectionGraph noBand = Graph({{kNone, 10, 11, 12}}, false, false);
    noBand.WithError = true;
    for (const auto* g : {&beyondSingle, &noLegend, &shortArrays, &noBand})
        EXPECT_EQ(ProjGraphDataText(*g), std::nullopt);
}

TEST(ProjGraphData, SeriesMeetWhereTheFittedPeriodEnds) {
    const mivo::ProjectionGraph g =
        Graph({{kNone, 10, 11, 12}, {kNone, 10, kNone, 8}, {5, 10, 7, 7}}, true, false);
    // Scenario 2 holds no value at 2002; the fit's series stops at 2001
    // whatever it holds beyond.
    const bool shown[3][4] = {
        {false, true, true, true}, {false, true, false, true}, {true, true, false, false}};
    for (int32_t s = 1; s <= 3; ++s)
        for (int32_t p = 1; p <= 4; ++p)
            EXPECT_EQ(ProjPointShown(g, s, p), shown[s - 1][p - 1]) << s << " " << p;
    EXPECT_TRUE(IsFitSeries(g, 3));
    EXPECT_FALSE(IsFitSeries(g, 2));
}

}  // namespace
