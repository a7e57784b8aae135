// Data plots: which series are offered, and the series drawn for a column
// and for the catch per unit of effort over periods that are missing, zero,
// toggled out of fits or outside the data range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppError.h"
#include "DataPlots.h"
#include "ScriptedServices.h"
#include "clsMIVOData.h"
#include "modMIVOGlobals.h"

namespace {

constexpr double kMissing = mivo::ModelGraph::InvalidData;

// Six periods from 1990: catch weight and effort, with an empty catch
// (1991), a zero effort (1992), a zero catch (1993), a period toggled out of
// fits (1994) and one without effort, so outside the data range (1995).
class DataPlotsTest : public ::testing::Test {
  protected:
    DataPlotsTest() {
        InitGlobals();
        d.MinTimeP(1990);
        d.MaxTimeP(1995);
        d.TimeInts(6);
        d.AddColumn(Catch_Wt);
        d.AddColumn(Effort_);
        const float catches[] = {10.0f, -1.0f, 4.0f, 0.0f, 9.0f, 7.0f};
        const float efforts[] = {4.0f, 2.0f, 0.0f, 3.0f, 3.0f, -1.0f};
        for (int32_t t = 1; t <= 6; ++t) {
            d.CatchWt(t, catches[t - 1]);
            d.Effort(t, efforts[t - 1]);
        }
        d.DoColumnConversions();
        d.Toggle(5);
    }
    mivo::ScriptedServices services;
    clsMIVOData d;
};

std::vector<double> Values(const mivo::Array1<double>& a) {
    return a.Values();
}

TEST_F(DataPlotsTest, OffersPresentColumnsInColumnOrderAndCPUELast) {
    std::vector<std::pair<std::string, int32_t>> got;
    for (const DataPlotChoice& c : DataPlotChoices(d)) got.emplace_back(c.name, c.code);
    const std::vector<std::pair<std::string, int32_t>> want = {
        {gColLongNames(Effort_), Effort_}, {gColLongNames(Catch_Wt), Catch_Wt}, {"CPUE", 16}};
    EXPECT_EQ(got, want);

    // Without effort there is no catch rate to offer.
    clsMIVOData catchOnly;
    catchOnly.AddColumn(Catch_Wt);
    ASSERT_EQ(DataPlotChoices(catchOnly).size(), 1u);
    EXPECT_EQ(DataPlotChoices(catchOnly)[0].code, Catch_Wt);
}

TEST_F(DataPlotsTest, CPUEIsMissingWhereCatchOrEffortIsEmptyOrZero) {
    const mivo::ModelGraph g = DataPlotGraph(d, kCPUEPlot);
    EXPECT_EQ(g.Title, "CPUE");
    EXPECT_EQ(g.YTitle, "CPUE");
    EXPECT_EQ(g.XTitle, "Time");
    EXPECT_EQ(g.GraphType, mivo::mgLine);
    EXPECT_FALSE(g.WithToggs);
    EXPECT_TRUE(g.ShowNow);
    ASSERT_EQ(g.NumPoints, 6);
    EXPECT_EQ(Values(g.XData), (std::vector<double>{1990, 1991, 1992, 1993, 1994, 1995}));
    // 10/4 and 9/3 as Singles; the toggled-out 1994 is data like any other.
    EXPECT_EQ(Values(g.YData),
              (std::vector<double>{2.5, kMissing, kMissing, kMissing, 3.0, kMissing}));
}

TEST_F(DataPlotsTest, ColumnShowsItsCellsOverTheDataRangeOnly) {
    const mivo::ModelGraph g = DataPlotGraph(d, Catch_Wt);
    EXPECT_EQ(g.Title, gColLongNames(Catch_Wt));
    EXPECT_EQ(g.YTitle, gColLongNames(Catch_Wt));
    // The empty cell of 1991 is missing, the zero of 1993 is a catch of
    // nothing, and 1995 lies outside the data range though it has a catch.
    EXPECT_EQ(Values(g.YData), (std::vector<double>{10, kMissing, 4, 0, 9, kMissing}));
}

TEST_F(DataPlotsTest, RefusesSeriesThatAreNotOffered) {
    for (int32_t code : {0, int32_t{Abund_Index}, 17, -3})
        EXPECT_THROW(DataPlotGraph(d, code), mivo::AppError) << code;
    clsMIVOData catchOnly;
    catchOnly.AddColumn(Catch_Wt);
    EXPECT_THROW(DataPlotGraph(catchOnly, kCPUEPlot), mivo::AppError);
}

}  // namespace
