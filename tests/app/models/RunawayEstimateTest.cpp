// Estimates that run off to infinity. A series whose catch rates do not fall
// as the catches should deplete the stock is explained better by every
// larger stock: the criterion keeps falling as N1 (or K) grows and q
// shrinks, and no finite estimate exists. Such a fit must end as a failure
// that names the parameter; a series whose catch rates do fall must still
// fit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ErrorModel.h"
#include "ModelCatalogue.h"
#include "ProductionTestSupport.h"
#include "RunawayCheck.h"
#include "ScriptedServices.h"
#include "clsProduction.h"
#include "clsSingleCohort.h"
#include "modMIVOGlobals.h"

namespace {

// --- the rule on its own ---

TEST(RunawayCheck, JudgesTheCriterionAtTheLargerStock) {
    struct Case {
        double fitted, atLarger;
        bool runsAway;
    };
    const Case cases[] = {
        {0.0123, 0.0150, false},               // a true minimum: worse at the larger stock
        {-812.5, -790.0, false},               // a negative log-likelihood likewise
        {0.0123, 0.0122, true},                // still falling
        {0.0123, 0.0123, true},                // flat to the last digit
        {0.0123, 0.0123 * (1 + 5e-7), true},   // within rounding of a Single criterion
        {0.0123, 0.0123 * (1 + 5e-6), false},  // clear of it
        {-812.5, -812.5 + 812.5 * 5e-7, true},
        {0.0123, 1E+20, false},  // the larger stock is rejected by the objective
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunawayCheck::RunsAway(c.fitted, c.atLarger), c.runsAway)
            << c.fitted << " vs " << c.atLarger;
}

TEST(RunawayCheck, ScalesTheStockSizedParametersOnly) {
    struct Case {
        int32_t meth;
        double x[2];
        double larger[2];
        const char* names;
    };
    const Case cases[] = {
        {mtNoRecruitment,
         {5000.0, 0.0},
         {500000.0, 0.0},
         "the initial stock N1 under the NO "
         "RECRUITMENT model"},
        {mtConstantRecruitment, {5000.0, 0.0}, {500000.0, 0.0}, "the unexploited stock K"},
        {mtRecruitIndex, {5000.0, 40.0}, {500000.0, 4000.0}, "N1 and the recruitment multiplier"},
        {mtSchaefer,
         {800.0, 0.3},
         {80000.0, 0.3},
         "the carrying capacity K under the PROD. "
         "MODEL(SCHAEFER) model"},
        {mtFox, {800.0, 0.3}, {80000.0, 0.3}, "PROD. MODEL(FOX)"},
    };
    for (const Case& c : cases) {
        const RunawayCheck check(c.meth, ErrorModel::ForFitOp(emLogTransform));
        double larger[2];
        check.LargerStock(c.x, larger);
        EXPECT_EQ(larger[0], c.larger[0]) << c.meth;
        EXPECT_EQ(larger[1], c.larger[1]) << c.meth;
        const std::string text = check.Message(c.x);
        EXPECT_NE(text.find("These data do not determine"), std::string::npos) << text;
        EXPECT_NE(text.find(c.names), std::string::npos) << text;
        EXPECT_NE(text.find("Log Transform error model"), std::string::npos) << text;
    }
    // Within a factor 100 of the largest stock the objectives evaluate, the
    // estimate is the edge of the range.
    const RunawayCheck check(mtNoRecruitment, ErrorModel::ForFitOp(emGamma));
    EXPECT_TRUE(check.BeyondRange({2E+18, 0.0}, 1E+20));
    EXPECT_FALSE(check.BeyondRange({5E+17, 0.0}, 1E+20));
}

// --- simulated series ---
//
// Numbers (no-recruitment model): 20 periods, M = 0.1, effort varying about
// 200 so q·E is 0.05 to 0.15. The falling series is the catch of a cohort
// of N1 = 10000 with q = 0.0005, observed with lognormal noise (σ = 0.1,
// seed 19); its catch rate falls to about a tenth. The flat series takes
// the same cohort's first catch rate in every period, with the same noise:
// the catch rate does not fall although M and the catches should bring it
// down.
//
// Weight (production models): 25 periods of rising effort (q·E from 0.05
// to 0.53). The falling series is the catch of a Schaefer stock with
// K = 1000, r = 0.4, q = 0.001, B(1) = K, with the same noise (seed 23);
// its index falls to about a third. The flat series holds the index at q·K
// exactly while the same catches are taken. (With noise on a flat index the
// production models find another answer than an unbounded K: r beyond 2,
// where the discrete dynamics amplify the catches into oscillations that
// fit the noise; those are minima of the criterion, not runaways.)

constexpr double kNoise = 0.1;
constexpr uint32_t kNumbersSeed = 19, kWeightSeed = 23;

struct Series {
    std::vector<double> C, Y, E, var;
};

std::vector<double> Noise(size_t n, uint32_t seed) {
    return modeltest::WithNoise(std::vector<double>(n, 1.0), kNoise, seed);
}

Series NumbersSeries(bool falling) {
    Series s;
    const modeltest::Cohort c{10000.0, 0.0005, 0.1, modeltest::VaryingEffort(20, 200.0)};
    s.E = c.E;
    const std::vector<double> trueC = modeltest::TrueCatches(c);
    const std::vector<double> noise = Noise(trueC.size(), kNumbersSeed);
    const double rate = trueC[0] / c.E[0];
    for (size_t t = 0; t < trueC.size(); ++t)
        s.Y.push_back(falling ? trueC[t] * noise[t] : rate * c.E[t] * noise[t]);
    s.Y = modeltest::AsStored(s.Y);
    s.C = falling ? modeltest::AsStored(trueC) : s.Y;
    for (size_t t = 0; t < s.Y.size(); ++t) s.var.push_back(0.5 + 0.05 * static_cast<double>(t));
    return s;
}

Series WeightSeries(bool falling) {
    Series s;
    prodtest::Stock stock;
    stock.form = mtSchaefer;
    stock.K = 1000.0;
    stock.r = 0.4;
    stock.q = 0.001;
    for (int t = 0; t < 25; ++t) s.E.push_back(50.0 + 20.0 * t);
    const std::vector<double> trueC = prodtest::TrueCatches(stock, s.E);
    const std::vector<double> noise = Noise(trueC.size(), kWeightSeed);
    for (size_t t = 0; t < trueC.size(); ++t)
        s.Y.push_back(falling ? trueC[t] * noise[t] : stock.q * stock.K * s.E[t]);
    s.Y = modeltest::AsStored(s.Y);
    s.C = modeltest::AsStored(trueC);
    for (size_t t = 0; t < s.Y.size(); ++t) s.var.push_back(0.5 + 0.05 * static_cast<double>(t));
    return s;
}

// --- the table ---

enum class Expect { Accepted, Refused };

struct Row {
    bool falling;
    int32_t meth;
    int32_t fitOp;
    Expect expect;
    // A text the refusal must contain (the parameter it names), or else
    // the other text, where there is one.
    const char* says = "";
    const char* orSays = nullptr;
};

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    static const char* models[] = {"",         "NoRecruitment", "", "", "Fox",
                                   "Schaefer", "PellaTomlinson"};
    static const char* errors[] = {"", "LeastSquares", "Log", "Gamma", "WeightedLeastSquares"};
    return std::string(info.param.falling ? "Falling" : "Flat") + "_" + models[info.param.meth] +
           "_" + errors[info.param.fitOp];
}

struct Outcome {
    bool accepted = false;
    std::string message;
    double stock = 0.0;
};

class RunawayTable : public ::testing::TestWithParam<Row> {
  protected:
    Outcome Fit(const Row& row) {
        clsMIVOData d;
        Outcome out;
        const bool numbers = row.meth == mtNoRecruitment;
        const Series s = numbers ? NumbersSeries(row.falling) : WeightSeries(row.falling);
        const std::vector<double>* var = row.fitOp == emWeightedLeastSquares ? &s.var : nullptr;
        std::unique_ptr<clsModelBase> base;
        if (numbers) {
            modeltest::FillDataSet(d, s.C, s.Y, s.E, var);
            auto m = modeltest::BoundModel<clsSingleCohort>(d, row.fitOp, 0.1f);
            out = Run(*m);
            if (out.accepted) out.stock = m->FinalEstimates().N1;
        } else {
            prodtest::FillWeightData(d, s.C, s.Y, s.E, var);
            auto m = modeltest::BoundModel<clsProduction>(d, row.fitOp, 0.0f, row.meth);
            if (row.meth == mtPellaTomlinson) m->Z(2.0f);
            out = Run(*m);
            if (out.accepted) out.stock = m->FinalEstimates().K;
        }
        return out;
    }
    Outcome Run(clsModelBase& m) {
        Outcome out;
        // As the fit manager: a start that fails stops the fit with the
        // text of its excuse.
        if (!m.CalcInitEstimates()) {
            out.message = ResText(1860 + m.Excuse() - 1);
            return out;
        }
        out.accepted = m.CalcFinalEstimates();
        if (!services_.messages.empty()) out.message = services_.messages.back().text;
        for (char& c : out.message)
            if (c == '\r' || c == '\n') c = ' ';
        return out;
    }
    mivo::ScriptedServices services_;
};

TEST_P(RunawayTable, RefusesARunawayAndAcceptsAnEstimate) {
    const Row& row = GetParam();
    const Outcome out = Fit(row);
    if (row.expect == Expect::Accepted) {
        EXPECT_TRUE(out.accepted) << out.message;
        EXPECT_TRUE(out.message.empty()) << out.message;
    } else {
        EXPECT_FALSE(out.accepted) << "stock " << out.stock;
        const bool says = out.message.find(row.says) != std::string::npos ||
                          (row.orSays && out.message.find(row.orSays) != std::string::npos);
        EXPECT_TRUE(says) << out.message;
    }
}

// What refuses each flat series. The runaway check where the minimiser
// reports convergence at an ever larger stock; the starting regression
// where least squares gives the no-recruitment model a negative q; the
// minimiser's own test where it follows the gamma likelihood until its
// steps run out. Under Fox and Schaefer the gamma fit may also converge at
// a stock so large that the runaway check refuses it: which of the two
// comes first depends on the last digits of the shape search's root.
constexpr const char* kN1 =
    "These data do not determine the initial stock N1 under the NO "
    "RECRUITMENT model";
constexpr const char* kK = "These data do not determine the carrying capacity K under the PROD.";
constexpr const char* kUnderflow = "Estimated Parameters Caused Population Underflow";
constexpr const char* kNotConverged = "Minimisation failed on";

std::vector<Row> AllRows() {
    std::vector<Row> rows = {
        {false, mtNoRecruitment, emLeastSquares, Expect::Refused, kUnderflow},
        {false, mtNoRecruitment, emLogTransform, Expect::Refused, kN1},
        // The gamma criterion goes flat to the last bit out there: the
        // simplex shrinks onto the flat and the runaway check refuses it.
        {false, mtNoRecruitment, emGamma, Expect::Refused, kN1},
        {false, mtNoRecruitment, emWeightedLeastSquares, Expect::Refused, kUnderflow},
        {false, mtFox, emLeastSquares, Expect::Refused, kK},
        {false, mtFox, emLogTransform, Expect::Refused, kK},
        {false, mtFox, emGamma, Expect::Refused, kNotConverged, kK},
        {false, mtFox, emWeightedLeastSquares, Expect::Refused, kK},
        {false, mtSchaefer, emLeastSquares, Expect::Refused, kK},
        {false, mtSchaefer, emLogTransform, Expect::Refused, kK},
        {false, mtSchaefer, emGamma, Expect::Refused, kNotConverged, kK},
        {false, mtSchaefer, emWeightedLeastSquares, Expect::Refused, kK},
        {false, mtPellaTomlinson, emLeastSquares, Expect::Refused, kK},
        {false, mtPellaTomlinson, emLogTransform, Expect::Refused, kK},
        {false, mtPellaTomlinson, emGamma, Expect::Refused, kK},
        {false, mtPellaTomlinson, emWeightedLeastSquares, Expect::Refused, kK},
    };
    // Every falling series fits.
    for (int32_t meth : {mtNoRecruitment, mtFox, mtSchaefer, mtPellaTomlinson})
        for (int32_t fitOp : {emLeastSquares, emLogTransform, emGamma, emWeightedLeastSquares})
            rows.push_back({true, meth, fitOp, Expect::Accepted});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(SimulatedSeries, RunawayTable, ::testing::ValuesIn(AllRows()), RowName);

// The flat Schaefer series runs away under the log model. With K held
// fixed in the starting-values dialog only r is fitted, and no stock can
// grow: the fit is made at that K, where before the runaway check refused
// it with "These data do not determine the carrying capacity K". With r
// held and K free, K still runs away.
TEST(RunawayCheck, AStockSizeTheUserFixedIsNoRunaway) {
    struct Case {
        bool fixK, fixR;
        bool accepted;
    };
    const Case cases[] = {{true, false, true}, {true, true, true}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixK ? "K" : "") + (c.fixR ? " r" : "") + " fixed");
        mivo::ScriptedServices services;
        clsMIVOData d;
        const Series s = WeightSeries(false);
        prodtest::FillWeightData(d, s.C, s.Y, s.E);
        auto m = modeltest::BoundModel<clsProduction>(d, emLogTransform, 0.0f, mtSchaefer);
        m->SetStartingEsts(true);
        ASSERT_TRUE(m->CalcInitEstimates());
        services.startValsAnswers.push_back(mivo::StartValsAnswer{c.fixK, c.fixR, 1000.0, 0.4});
        ASSERT_TRUE(m->InputStartingEsts());
        const bool accepted = m->CalcFinalEstimates();
        const std::string said = services.messages.empty() ? "" : services.messages.back().text;
        EXPECT_EQ(accepted, c.accepted) << said;
        if (accepted) {
            EXPECT_TRUE(said.empty()) << said;
            EXPECT_EQ(m->FinalEstimates().K, 1000.0);
        } else {
            EXPECT_NE(said.find(kK), std::string::npos) << said;
        }
    }
}

// --- bootstrap refits ---

// The no-recruitment model with its refit by the minimiser in reach.
class RefittingCohort : public clsSingleCohort {
  public:
    using clsModelBase::RefitByMinimiser;
};

// A refit of pseudo-catches whose rates do not fall runs away like the fit
// of such a series; the bootstrap rejects it as it rejects a refit that
// does not converge. A refit of the fit's own catches is kept.
TEST(RunawayRefit, IsARejectedReplicate) {
    mivo::ScriptedServices services;
    clsMIVOData d;
    const Series falling = NumbersSeries(true), flat = NumbersSeries(false);
    modeltest::FillDataSet(d, falling.C, falling.Y, falling.E);
    auto m = modeltest::BoundModel<RefittingCohort>(d, emLogTransform, 0.1f);
    ASSERT_TRUE(m->CalcInitEstimates());
    ASSERT_TRUE(m->CalcFinalEstimates());
    const double N1 = m->FinalEstimates().N1;

    double p[2] = {0.0, 0.0};
    EXPECT_TRUE(m->RefitByMinimiser(1, {N1, 0.0}, {N1 / 3.0, 0.0}, false, p));
    constexpr double kRefitTolerance = 1E-3;  // the simplex's parameter test is 1E-4
    EXPECT_NEAR(p[0], N1, kRefitTolerance * N1);

    for (int16_t t = 1; t <= static_cast<int16_t>(flat.Y.size()); ++t)
        m->CatchVector(t, static_cast<float>(flat.Y[static_cast<size_t>(t - 1)]));
    EXPECT_FALSE(m->RefitByMinimiser(1, {N1, 0.0}, {N1 / 3.0, 0.0}, false, p));
    EXPECT_TRUE(services.messages.empty());
}

}  // namespace
