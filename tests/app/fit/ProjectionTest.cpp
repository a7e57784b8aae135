// Projections of a real Schaefer fit under scenarios, and the band machinery
// against replicates whose order statistics are known.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppError.h"
#include "ErrorModel.h"
#include "IMethod.h"
#include "ModelCatalogue.h"
#include "ProjectionBands.h"
#include "ProjectionCommands.h"
#include "ScriptedServices.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "clsProjScenario.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

TEST(ProjectionRule, ScenarioUsableByVectorTypeAndModel) {
    struct Row {
        int32_t vecType;
        bool usingNos, usable;
    };
    const Row rows[] = {
        {0, true, true},  {0, false, true},   // effort serves every model
        {1, false, true}, {1, true, false},   // total catch weight: production models only
        {2, true, true},  {2, false, false},  // total catch numbers: depletion models only
        {3, true, false}, {-1, false, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(clsMethManager::ScenarioUsable(r.vecType, r.usingNos), r.usable)
            << r.vecType << " " << r.usingNos;
}

TEST(ProjectionBands, PositionsFromSingleLevelsHeldToTheReplicates) {
    struct Row {
        float low, high;
        int32_t n, lower, upper;
    };
    const Row rows[] = {
        {0.05f, 0.95f, 500, 26, 475},
        {0.05f, 0.95f, 1000, 51, 950},
        // The Single 0.025 is a little above 0.025: 13.5000002 rounds up.
        {0.025f, 0.975f, 500, 14, 488},
        {0.0f, 1.0f, 500, 1, 500},
        {0.0f, 1.0f, 1, 1, 1},
        {0.4f, 0.5f, 1, 1, 1},  // a position rounding to 0 is held at 1
    };
    for (const Row& r : rows) {
        const mivo::BandPositions p = mivo::ProjBandPositions(r.low, r.high, r.n);
        EXPECT_EQ(p.lower, r.lower) << r.low << " " << r.n;
        EXPECT_EQ(p.upper, r.upper) << r.high << " " << r.n;
    }
    // Levels outside 0..1 or not rising are refused as the interval levels are.
    const float bad[][2] = {{-0.1f, 0.9f}, {0.1f, 1.1f}, {0.5f, 0.5f}, {0.9f, 0.1f}};
    for (const auto& b : bad) {
        try {
            mivo::ProjBandPositions(b[0], b[1], 500);
            ADD_FAILURE() << b[0] << " " << b[1];
        } catch (const mivo::AppError& e) {
            EXPECT_EQ(e.AppNumber(), 1946);
        }
    }
}

TEST(ProjectionBands, EachPeriodsBandIsItsOrderStatistics) {
    // Replicate b's value at period t is a permutation of 1..500 plus 1000·t,
    // so the band of every period is 26 + 1000·t and 475 + 1000·t.
    const int32_t n = 500, periods = 4;
    int32_t trajectories = 0;
    mivo::Array1<double> minus, plus;
    const bool done = mivo::ReplicateBands(
        n, periods, mivo::ProjBandPositions(0.05f, 0.95f, n),
        [&](int32_t b, mivo::Array1<double>& out) {
            ++trajectories;
            for (int32_t t = 1; t <= periods; ++t) out(t) = (b * 211) % n + 1 + 1000.0 * t;
        },
        [](int32_t) { return false; }, minus, plus);
    ASSERT_TRUE(done);
    EXPECT_EQ(trajectories, n);  // one trajectory per replicate, not per period
    for (int32_t t = 1; t <= periods; ++t) {
        EXPECT_EQ(minus(t), 26 + 1000.0 * t);
        EXPECT_EQ(plus(t), 475 + 1000.0 * t);
    }
    EXPECT_FALSE(mivo::ReplicateBands(
        n, periods, mivo::ProjBandPositions(0.05f, 0.95f, n),
        [&](int32_t, mivo::Array1<double>& out) { out.Fill(1.0); },
        [](int32_t t) { return t == 2; }, minus, plus));
}

// Eastern Pacific yellowfin tuna, 1934-1955 (examples/yellowfin.txt):
// catch in thousand pounds and effort in standard days.
struct Series {
    std::vector<float> catches, effort;
};

Series Yellowfin() {
    std::ifstream in(MIVO_EXAMPLES_DIR "/yellowfin.txt");
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    Series s;
    int year = 0;
    float c = 0.0f, e = 0.0f;
    while (in >> year >> c >> e) {
        s.catches.push_back(c);
        s.effort.push_back(e);
    }
    return s;
}

class ProjectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        meth_.Create(data_);
        const Series s = Yellowfin();
        ASSERT_EQ(s.catches.size(), 22u);
        n_ = static_cast<int32_t>(s.catches.size());
        data_.MinTimeP(1934);
        data_.MaxTimeP(1934 + n_ - 1);
        data_.TimeInts(n_);
        for (int32_t c : {Tot_Catch_wt, Effort_, Catch_Wt}) data_.AddColumn(c);
        for (int32_t t = 1; t <= n_; ++t) {
            const size_t i = static_cast<size_t>(t - 1);
            data_.DB(Tot_Catch_wt, t, s.catches[i]);
            data_.DB(Catch_Wt, t, s.catches[i]);
            data_.DB(Effort_, t, s.effort[i]);
        }
        data_.DoColumnConversions();
        lastEffort_ = s.effort.back();

        s_.pickAnswers.push_back(gModelNames(mtSchaefer));
        mivo::InputParams p;
        p.errorModel = emLeastSquares;
        s_.inputParamsAnswers.push_back(p);
        meth_.FitNewModel(false);
        ASSERT_TRUE(meth_.MethDefined()) << (s_.messages.empty() ? "" : s_.messages[0].text);
        for (int16_t t = 1; t <= 200; ++t) removals_.push_back(meth_.Model()->ObsTCatchRef(t));
    }

    // A scenario of vecType holding value over every step.
    void Scenario(const std::string& title, int32_t vecType, double value) {
        auto sc = std::make_unique<clsProjScenario>();
        sc->Title(title);
        sc->VecType(vecType);
        for (int32_t t = n_ + 1; t <= 201; ++t) sc->Vector(t, value);
        data_.AddProjScenario(std::move(sc), title);
    }

    void ExpectPutBack() {
        EXPECT_EQ(data_.NAPoints(), n_);
        EXPECT_EQ(data_.NDPoints(), n_ + 1);
        for (int32_t t = n_ + 1; t <= 200; ++t) {
            EXPECT_EQ(data_.Effort(t), MissingValue) << t;
        }
        for (int16_t t = 1; t <= 200; ++t)
            EXPECT_EQ(meth_.Model()->ObsTCatchRef(t), removals_[static_cast<size_t>(t - 1)]) << t;
    }

    mivo::ScriptedServices s_;
    clsMIVOData data_;
    clsMethManager meth_;
    int32_t n_ = 0;
    float lastEffort_ = 0.0f;
    std::vector<float> removals_;  // the model's removals after the fit
};

TEST_F(ProjectionTest, ConstantEffortSettlesAtTheFittedEquilibrium) {
    // The longest projection the models hold: periods and steps within 199.
    data_.NumPts(199 - n_);
    Scenario("Last effort", 0, std::nearbyint(lastEffort_));
    Scenario("Catch numbers", 2, 1000.0);
    EXPECT_EQ(meth_.UsableScenarios(), std::vector<std::string>{"Last effort"});

    meth_.ProjWithFit(true);
    meth_.Project({"Last effort"});
    ASSERT_EQ(s_.projectionGraphs.size(), 1u);
    const mivo::ProjectionGraph& g = s_.projectionGraphs[0];
    EXPECT_EQ(g.Title, "Projection #1");
    EXPECT_EQ(g.LegendText, (std::vector<std::string>{"Last effort", "Fit"}));
    EXPECT_EQ(g.NumPoints, 200);
    EXPECT_EQ(g.XData(1), 1934.0);
    EXPECT_EQ(g.XData(200), 2133.0);

    // With catch q·E·B and surplus production r·B·(1 - B/K), the biomass
    // stays put where r·(1 - B/K) = q·E: B = K·(1 - q·E/r). The recursion
    // runs in Single precision, hence the tolerance.
    constexpr double kSingleTrajectory = 1e-4;
    const double E = std::nearbyint(lastEffort_);
    const double equilibrium = meth_.K() * (1.0 - meth_.Q() * E / meth_.R());
    ASSERT_GT(equilibrium, 0.0);
    EXPECT_NEAR(g.ProjData(1, 200), equilibrium, kSingleTrajectory * equilibrium);
    // The fit's series ends where the projection begins.
    EXPECT_EQ(g.ProjData(2, n_ + 1), g.ProjData(1, n_ + 1));
    EXPECT_EQ(g.ProjData(2, n_ + 2), mivo::ModelGraph::InvalidData);
    EXPECT_EQ(g.ProjData(1, n_), mivo::ModelGraph::InvalidData);
    ExpectPutBack();
}

TEST_F(ProjectionTest, BandsAroundOneScenarioAndEveryExitPutsTheFitBack) {
    data_.NumPts(10);
    Scenario("Last effort", 0, std::nearbyint(lastEffort_));
    const float finalBiomass = meth_.Model()->Nt(static_cast<int16_t>(n_ + 1));

    // Intervals asked before any bootstrap run.
    EXPECT_THROW(meth_.DoProjCI("Last effort", 0.05f, 0.95f), mivo::AppError);
    EXPECT_TRUE(s_.projectionGraphs.empty());

    meth_.Model()->NumBootStraps(mivo::Variant(int32_t{100}));
    meth_.Model()->CalcBootStraps();
    s_.progressLog.clear();
    ASSERT_TRUE(meth_.DoProjCI("Last effort", 0.05f, 0.95f));
    ASSERT_EQ(s_.projectionGraphs.size(), 1u);
    const mivo::ProjectionGraph& g = s_.projectionGraphs[0];
    EXPECT_EQ(g.Title, "Projection #1");  // a refused try takes no number
    EXPECT_TRUE(g.WithError);
    EXPECT_EQ(g.LegendText, (std::vector<std::string>{"Last effort", "Fit"}));
    ASSERT_EQ(g.ErrorMinus.UBound(), n_ + 11);
    for (int32_t t = 1; t <= n_ + 11; ++t) EXPECT_LE(g.ErrorMinus(t), g.ErrorPlus(t)) << t;
    ASSERT_GE(s_.progressLog.size(), 2u);
    EXPECT_EQ(s_.progressLog[1], "Caption Generating Conf. Ints...");
    ExpectPutBack();
    EXPECT_EQ(meth_.Model()->Nt(static_cast<int16_t>(n_ + 1)), finalBiomass);

    // Cancel at the third period: no graph, everything put back.
    s_.cancelPolls = 0;
    s_.cancelAfterPolls = 3;
    EXPECT_FALSE(meth_.DoProjCI("Last effort", 0.05f, 0.95f));
    EXPECT_EQ(s_.projectionGraphs.size(), 1u);
    ExpectPutBack();
    EXPECT_EQ(meth_.Model()->Nt(static_cast<int16_t>(n_ + 1)), finalBiomass);

    // Steps beyond what the models hold are refused before anything moves.
    data_.NumPts(199 - n_ + 1);
    EXPECT_THROW(meth_.Project({"Last effort"}), mivo::AppError);
    EXPECT_THROW(meth_.DoProjCI("Last effort", 0.05f, 0.95f), mivo::AppError);
    ExpectPutBack();
    // A refused projection takes no number; a cancelled one has taken its own.
    data_.NumPts(10);
    meth_.Project({"Last effort"});
    ASSERT_EQ(s_.projectionGraphs.size(), 2u);
    EXPECT_EQ(s_.projectionGraphs[1].Title, "Projection #3");
}

TEST_F(ProjectionTest, SelectProjectionsOffersTheUsableScenariosAndAnswersTheChosenOnes) {
    std::vector<std::string> chosen{"untouched"};
    // No scenario at all: nothing is shown.
    EXPECT_FALSE(meth_.SelectProjections(chosen));
    EXPECT_TRUE(s_.messages.empty());
    EXPECT_TRUE(s_.multiPickRequests.empty());

    // Only scenarios of catch numbers, which a production model cannot use.
    data_.NumPts(5);
    Scenario("Numbers", 2, 1000.0);
    EXPECT_FALSE(meth_.SelectProjections(chosen));
    ASSERT_EQ(s_.messages.size(), 1u);
    EXPECT_EQ(s_.messages[0].text, "No Suitable Scenarios for this model");
    EXPECT_EQ(s_.messages[0].style, mivo::vbExclamation);
    EXPECT_EQ(s_.messages[0].title, "MIVO 3.0");
    EXPECT_TRUE(s_.multiPickRequests.empty());

    Scenario("Effort", 0, 20000.0);
    Scenario("Weight", 1, 50000.0);
    struct Row {
        std::optional<std::vector<bool>> answer;
        bool result;
        std::vector<std::string> chosen;
    };
    const Row rows[] = {
        {std::nullopt, false, {"untouched"}},  // Cancel
        {std::vector<bool>{false, false}, false, {"untouched"}},
        {std::vector<bool>{false, true}, true, {"Weight"}},
        {std::vector<bool>{true, true}, true, {"Effort", "Weight"}},
    };
    for (const Row& r : rows) {
        chosen = {"untouched"};
        s_.multiPickAnswers.push_back(r.answer);
        EXPECT_EQ(meth_.SelectProjections(chosen), r.result);
        EXPECT_EQ(chosen, r.chosen);
    }
    ASSERT_EQ(s_.multiPickRequests.size(), 4u);
    const mivo::MultiPickRequest& req = s_.multiPickRequests[0];
    EXPECT_EQ(req.caption, "Projections");
    EXPECT_EQ(req.label, "Select Scenarios to Project.");
    EXPECT_EQ(req.unpickedLabel, "Available Scenarios");
    EXPECT_EQ(req.pickedLabel, "Selected Scenarios");
    EXPECT_EQ(req.items, (std::vector<std::string>{"Effort", "Weight"}));
    EXPECT_EQ(req.flags, (std::vector<bool>{false, false}));
    EXPECT_EQ(s_.messages.size(), 1u);
}

TEST_F(ProjectionTest, ProjectCommandDrawsTheChosenScenariosWithTheFit) {
    data_.NumPts(10);
    Scenario("Effort", 0, std::nearbyint(lastEffort_));
    Scenario("Weight", 1, 20000.0);
    ProjectScenarios(meth_);  // cancelled
    EXPECT_TRUE(s_.projectionGraphs.empty());

    s_.multiPickAnswers.push_back(std::vector<bool>{true, true});
    const int enableCalls = s_.enableControlsCalls;
    ProjectScenarios(meth_);
    ASSERT_EQ(s_.projectionGraphs.size(), 1u);
    const mivo::ProjectionGraph& g = s_.projectionGraphs[0];
    EXPECT_TRUE(meth_.ProjWithFit());
    EXPECT_EQ(g.LegendText, (std::vector<std::string>{"Effort", "Weight", "Fit"}));
    EXPECT_EQ(g.ProjData.UBound(1), 3);
    // Both scenarios start from the fit's last point and part afterwards.
    EXPECT_EQ(g.ProjData(1, n_ + 1), g.ProjData(3, n_ + 1));
    EXPECT_EQ(g.ProjData(2, n_ + 1), g.ProjData(3, n_ + 1));
    EXPECT_NE(g.ProjData(1, n_ + 11), g.ProjData(2, n_ + 11));
    EXPECT_GT(s_.enableControlsCalls, enableCalls);
    ExpectPutBack();
}

TEST_F(ProjectionTest, ProjectWithConfIntsAsksTheLevelsAndRefusesBadOnes) {
    data_.NumPts(10);
    Scenario("Effort", 0, std::nearbyint(lastEffort_));
    // Before any bootstrap run the user is told, and no levels are asked.
    s_.pickAnswers.push_back("Effort");
    ProjectWithConfInts(meth_);
    ASSERT_EQ(s_.messages.size(), 1u);
    EXPECT_EQ(s_.messages[0].text, ResText(1940));
    EXPECT_TRUE(s_.rangeRequests.empty());

    meth_.Model()->NumBootStraps(mivo::Variant(int32_t{100}));
    meth_.Model()->CalcBootStraps();
    ASSERT_TRUE(meth_.IsBSDone());
    s_.messages.clear();

    // Cancel, then levels outside 0-1 or not rising: no graph and no number
    // taken from the counter.
    const std::optional<mivo::RangeAnswer> refused[] = {
        std::nullopt,
        mivo::RangeAnswer{-0.1f, 0.9f},
        mivo::RangeAnswer{0.1f, 1.5f},
        mivo::RangeAnswer{0.6f, 0.4f},
    };
    for (const auto& a : refused) {
        s_.rangeAnswers.push_back(a);
        EXPECT_FALSE(meth_.DoProjCI("Effort"));
    }
    EXPECT_TRUE(s_.projectionGraphs.empty());
    ASSERT_EQ(s_.messages.size(), 3u);
    for (const auto& m : s_.messages) {
        EXPECT_EQ(m.text, "Confidence Interval levels must lie in the range 0 - 1");
        EXPECT_EQ(m.style, mivo::vbExclamation);
    }
    ASSERT_FALSE(s_.rangeRequests.empty());
    const mivo::RangeRequest& r = s_.rangeRequests[0];
    EXPECT_EQ(r.caption, "Confidence Interval Range");
    EXPECT_EQ(r.loLabel, "Low");
    EXPECT_EQ(r.hiLabel, "High");
    EXPECT_EQ(r.rangeLabel, "Enter High and Low Confidence Intervals");
    EXPECT_EQ(r.low, 0.05f);
    EXPECT_EQ(r.high, 0.95f);
    ExpectPutBack();

    // Accepted levels draw the band; narrower levels a band inside it.
    s_.pickAnswers.push_back("Effort");
    s_.rangeAnswers.push_back(mivo::RangeAnswer{0.05f, 0.95f});
    ProjectWithConfInts(meth_);
    s_.rangeAnswers.push_back(mivo::RangeAnswer{0.4f, 0.6f});
    ASSERT_TRUE(meth_.DoProjCI("Effort"));
    ASSERT_EQ(s_.projectionGraphs.size(), 2u);
    const mivo::ProjectionGraph& wide = s_.projectionGraphs[0];
    const mivo::ProjectionGraph& narrow = s_.projectionGraphs[1];
    EXPECT_EQ(wide.Title, "Projection #1");
    EXPECT_EQ(narrow.Title, "Projection #2");
    for (int32_t t = 1; t <= n_ + 11; ++t) {
        EXPECT_LE(wide.ErrorMinus(t), narrow.ErrorMinus(t)) << t;
        EXPECT_GE(wide.ErrorPlus(t), narrow.ErrorPlus(t)) << t;
    }
    ExpectPutBack();
}

}  // namespace
