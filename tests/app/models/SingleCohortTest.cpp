// The no-recruitment model: its trajectory, the smallest surviving stock,
// the starting regression and what follows it, and the starting-value box.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "ErrorNumbers.h"
#include "ModelTestSupport.h"

namespace {

using mivo::test::ErrorOf;
using modeltest::BoundModel;
using modeltest::FillDataSet;

// Stocks are stored as Singles: relative 6E-08 per step, a few steps deep.
constexpr double kSingleTol = 1e-6;

// Exposes the steps after the starting regression on chosen estimates.
class CohortProbe : public clsSingleCohort {
  public:
    bool CompleteFrom(double N1, double q) {
        InitEsts = {N1, q, 0.0};
        return CompleteRegressionStart(InitEsts, WorkEsts, &EstimateSet::N1);
    }
    void SetMinPop(float v) { MinPop_ = v; }
    double GeometricMeanQ() { return LnFitComputeQ(); }
};

class SingleCohortTest : public mivo::test::LoggedTest {
  protected:
    clsMIVOData data_;
};

TEST_F(SingleCohortTest, FourPeriodTrajectoryMatchesHandComputation) {
    // N1 = 1000, M = 0.2, C = 100, 200, 150, 50, E = 10, 12, 8, 5, every
    // period toggled in. By hand, with e^-0.2 = 0.8187307531 and
    // e^-0.1 = 0.9048374180:
    //   N(2) = 0.8187307531·1000     - 0.9048374180·100 = 728.2470113
    //   N(3) = 0.8187307531·728.2470 - 0.9048374180·200 = 415.2707404
    //   N(4) = 0.8187307531·415.2707 - 0.9048374180·150 = 204.2693133
    //   N(5) = 0.8187307531·204.2693 - 0.9048374180·50  = 121.9996978
    //   Nmid(t) = 0.9048374180·N(t) - C(t)/2 = 854.8374180, 558.9451454,
    //             300.7525045, 159.8305180;  X(t) = E(t)·Nmid(t), ΣX = 18460.88855
    FillDataSet(data_, {100, 200, 150, 50}, {100, 200, 150, 50}, {10, 12, 8, 5});
    auto m = BoundModel(data_, 1, 0.2f);
    m->SetWorkEstimates({1000.0, 0.001, 0.0});
    m->CalcPopTraj();

    const double N[] = {1000.0, 728.2470113, 415.2707404, 204.2693133, 121.9996978};
    const double Nmid[] = {854.8374180, 558.9451454, 300.7525045, 159.8305180};
    const double E[] = {10, 12, 8, 5};
    for (int16_t t = 1; t <= 5; ++t) EXPECT_NEAR(m->Nt(t), N[t - 1], kSingleTol * N[t - 1]) << t;
    for (int16_t t = 1; t <= 4; ++t) {
        EXPECT_NEAR(m->Nmid(t), Nmid[t - 1], kSingleTol * Nmid[t - 1]) << t;
        EXPECT_NEAR(m->XVec(t), E[t - 1] * Nmid[t - 1], kSingleTol * E[t - 1] * Nmid[t - 1]) << t;
    }
    EXPECT_NEAR(m->SumX(), 18460.88855, kSingleTol * 18460.88855);
    EXPECT_FALSE(m->PopCrashed());
}

TEST_F(SingleCohortTest, StockOfExactlyZeroCrashesAndLaterPeriodsHoldNothing) {
    // The model rounds e^-M and e^-M/2 to Single once per trajectory. With
    // N1 = 1024·e^-M/2 and C(1) = 1024·e^-M, both made of those Singles, the
    // two terms of N(2) = e^-M·N1 - e^-M/2·C(1) are the same product and
    // cancel exactly.
    const float M = 0.2f;
    const float eM = static_cast<float>(std::exp(-static_cast<double>(M)));
    const float eM2 = static_cast<float>(std::exp(-static_cast<double>(M) / 2.0));
    const double N1 = 1024.0 * eM2, C1 = 1024.0 * eM;
    FillDataSet(data_, {C1, 10, 10, 10}, {C1, 10, 10, 10}, {5, 5, 5, 5});
    auto m = BoundModel(data_, 1, M);

    // A surviving trajectory first, so that stale values would show.
    m->SetWorkEstimates({5000.0, 0.001, 0.0});
    m->CalcPopTraj();
    ASSERT_FALSE(m->PopCrashed());
    ASSERT_GT(m->XVec(3), 0.0);

    m->SetWorkEstimates({N1, 0.001, 0.0});
    m->CalcPopTraj();
    EXPECT_TRUE(m->PopCrashed());
    EXPECT_EQ(m->Nt(2), 0.0f);
    for (int16_t t = 3; t <= 5; ++t) EXPECT_EQ(m->Nt(t), 0.0f) << t;
    // The crash period keeps its own mid-period stock: e^-M/2·N1 - C(1)/2.
    EXPECT_NEAR(m->Nmid(1), eM2 * N1 - C1 / 2.0, kSingleTol * N1);
    for (int16_t t = 2; t <= 4; ++t) {
        EXPECT_EQ(m->Nmid(t), 0.0f) << t;
        EXPECT_EQ(m->XVec(t), 0.0) << t;
    }
    EXPECT_DOUBLE_EQ(m->SumX(), m->XVec(1));
}

TEST_F(SingleCohortTest, WithoutMortalityCatchesComeStraightOff) {
    // M = 0: N(t+1) = N(t) - C(t), Nmid(t) = N(t) - C(t)/2; exact in Singles.
    struct Case {
        double N1;
        bool crashed;
        float N5;
    };
    const Case cases[] = {
        {120.0, false, 20.0f},  // 120 - 30 - 30 - 40 = 20
        {100.0, true, 0.0f},    // reaches exactly 0 after period 3
        {50.0, true, 0.0f},     // below 0 in period 2
    };
    FillDataSet(data_, {30, 30, 40, 0}, {30, 30, 40, 0.5}, {1, 1, 1, 1});
    auto m = BoundModel(data_, 1, 0.0f);
    for (const Case& c : cases) {
        m->SetWorkEstimates({c.N1, 0.01, 0.0});
        m->CalcPopTraj();
        EXPECT_EQ(m->PopCrashed(), c.crashed) << c.N1;
        EXPECT_EQ(m->Nt(5), c.N5) << c.N1;
        EXPECT_EQ(m->Nmid(1), static_cast<float>(c.N1 - 15.0)) << c.N1;
    }
}

TEST_F(SingleCohortTest, SmallestSurvivingStockIsTheDiscountedCatchWithinOnePercent) {
    // N(n+1) = e^-Mn·N1 - Σ e^-M(n-t)·e^-M/2·C(t) > 0, and every earlier stock
    // is positive when the last is, so the smallest surviving
    // N1 = Σ e^M(t-1/2)·C(t). The bisection stops within 1% above it.
    const double M = 0.1;
    const std::vector<double> C = {200, 150, 100, 120, 80};
    double n1Min = 0.0;
    for (size_t t = 0; t < C.size(); ++t) n1Min += std::exp(M * (t + 0.5)) * C[t];

    FillDataSet(data_, C, C, {10, 9, 8, 7, 6});
    auto m = BoundModel(data_, 2, static_cast<float>(M));
    ASSERT_TRUE(m->CalcInitEstimates());
    EXPECT_GE(m->MinPop(), n1Min * (1.0 - kSingleTol));
    EXPECT_LE(m->MinPop(), n1Min * 1.01);
    // The start's own trajectory is left behind.
    EXPECT_EQ(m->WorkEstimates(), m->InitEstimates());
    EXPECT_EQ(m->Nt(1), static_cast<float>(m->InitEstimates().N1));
}

// The starting regression against its textbook forms, computed here from the
// data alone.
struct RegressionCase {
    const char* name;
    double M;
    bool constantEffort;
    int32_t fitOp;
    bool withVariance;
};

class StartingRegression : public SingleCohortTest,
                           public ::testing::WithParamInterface<RegressionCase> {};

TEST_P(StartingRegression, MatchesTheIndependentRegression) {
    const RegressionCase rc = GetParam();
    modeltest::Cohort c{
        5000.0, 0.004, rc.M,
        rc.constantEffort ? std::vector<double>(12, 20.0) : modeltest::VaryingEffort(12, 20.0)};
    const auto C = modeltest::AsStored(modeltest::TrueCatches(c));
    const auto Y = modeltest::AsStored(modeltest::WithNoise(C, 0.1, 7));
    std::vector<double> var;
    for (size_t t = 0; t < C.size(); ++t) var.push_back(static_cast<float>(1.0 + 0.3 * t));
    FillDataSet(data_, C, Y, c.E, rc.withVariance ? &var : nullptr);
    auto m = BoundModel(data_, rc.fitOp, static_cast<float>(rc.M));
    ASSERT_TRUE(m->CalcInitEstimates());
    ASSERT_EQ(m->StartStatus(), 2);

    double q = 0.0, N1 = 0.0;
    const double M = static_cast<float>(rc.M);
    if (rc.M == 0.0 && rc.constantEffort) {
        // Leslie: CPUE(t) = q·N1 - q·K(t), K(t) = the catch before period t
        // plus half the catch of t; ordinary least squares of CPUE on K.
        std::vector<double> K, cpue;
        double before = 0.0;
        for (size_t t = 0; t < C.size(); ++t) {
            K.push_back(before + C[t] / 2.0);
            cpue.push_back(Y[t] / c.E[t]);
            before += C[t];
        }
        const double n = static_cast<double>(K.size());
        const double mk = std::accumulate(K.begin(), K.end(), 0.0) / n;
        const double mc = std::accumulate(cpue.begin(), cpue.end(), 0.0) / n;
        double sxy = 0.0, sxx = 0.0;
        for (size_t t = 0; t < K.size(); ++t) {
            sxy += (K[t] - mk) * (cpue[t] - mc);
            sxx += (K[t] - mk) * (K[t] - mk);
        }
        const double slope = sxy / sxx, intercept = mc - slope * mk;
        q = -slope;
        N1 = intercept / q;
    } else {
        // Y(t) = (q·N1)·X1(t) - q·X2(t) with X1 = E·e^-M(t-1/2) and
        // X2 = E·(A(t) - C(t)/2), A(t) = Σ_{s<=t} e^-M(t-s)·C(s); weighted
        // least squares without a constant by the 2 x 2 normal equations.
        double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0, A = 0;
        for (size_t t = 0; t < C.size(); ++t) {
            A = C[t] + std::exp(-M) * A;
            const double x1 = c.E[t] * std::exp(-M * (t + 0.5));
            const double x2 = c.E[t] * (A - C[t] / 2.0);
            const double w = rc.withVariance && rc.fitOp == 4 ? 1.0 / var[t] : 1.0;
            a11 += w * x1 * x1;
            a12 += w * x1 * x2;
            a22 += w * x2 * x2;
            b1 += w * x1 * Y[t];
            b2 += w * x2 * Y[t];
        }
        const double det = a11 * a22 - a12 * a12;
        const double beta1 = (b1 * a22 - b2 * a12) / det, beta2 = (a11 * b2 - a12 * b1) / det;
        q = -beta2;
        N1 = beta1 / q;
    }
    // The model holds the discounted catch A in Single.
    constexpr double kTol = 2e-5;
    EXPECT_NEAR(m->InitEstimates().q, q, kTol * q);
    EXPECT_NEAR(m->InitEstimates().N1, N1, kTol * N1);
    // The noise is 10%: the regression lands near the cohort it came from.
    EXPECT_NEAR(N1, c.N1, 0.2 * c.N1);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, StartingRegression,
    ::testing::Values(RegressionCase{"LeslieHalfCatch", 0.0, true, 1, false},
                      RegressionCase{"MortalityAdjusted", 0.15, false, 1, false},
                      RegressionCase{"MortalityAdjustedLogModel", 0.15, false, 2, true},
                      RegressionCase{"WeightedByVariance", 0.15, false, 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingleCohortTest, NegativeRegressionStockEndsLeastSquaresButRestartsOtherFits) {
    // Catches per unit effort that rise with the catch taken give a negative
    // slope of the depletion line, hence q < 0 and N1 < 0.
    const std::vector<double> C = {100, 100, 100, 100};
    const std::vector<double> Y = {50, 60, 70, 80};
    FillDataSet(data_, C, Y, {10, 10, 10, 10});

    auto lsq = BoundModel(data_, 1, 0.0f);
    EXPECT_FALSE(lsq->CalcInitEstimates());
    EXPECT_EQ(lsq->Excuse(), 2);

    // Under the log model the stock restarts from ΣC = 400, which with M = 0
    // ends at exactly 0, so it is doubled once to 800; q < 0 is replaced by
    // the geometric mean of Y/X on that trajectory.
    auto log = BoundModel(data_, 2, 0.0f);
    ASSERT_TRUE(log->CalcInitEstimates());
    EXPECT_EQ(log->StartStatus(), 3);
    EXPECT_EQ(log->InitEstimates().N1, 800.0);
    const auto tr = modeltest::Project(800.0, 0.0, C, {10, 10, 10, 10});
    double lnSum = 0.0;
    for (size_t t = 0; t < C.size(); ++t) lnSum += std::log(Y[t] / tr.X[t]);
    EXPECT_NEAR(log->InitEstimates().q, std::exp(lnSum / 4.0), 1e-12);
}

TEST_F(SingleCohortTest, DoublingFailsOnlyWhenTheStockStillCrashes) {
    // M = 0 and catches of 100 in all: a start survives when N1 > 100. From
    // 100·1.5/2^99, the 99th and last doubling reaches 150 and survives; from
    // 100·0.9/2^99 it reaches 90 and the start fails.
    FillDataSet(data_, {40, 30, 30}, {40, 30, 30}, {4, 3, 3});
    auto m = BoundModel<CohortProbe>(data_, 2, 0.0f);
    const double scale = std::ldexp(1.0, -99);

    EXPECT_TRUE(m->CompleteFrom(100.0 * 1.5 * scale, 0.01));
    EXPECT_DOUBLE_EQ(m->InitEstimates().N1, 150.0);
    EXPECT_EQ(m->StartStatus(), 3);

    EXPECT_FALSE(m->CompleteFrom(100.0 * 0.9 * scale, 0.01));
    EXPECT_EQ(m->Excuse(), 4);
}

TEST_F(SingleCohortTest, StartingValueBoxAcceptsOnlyASurvivingStock) {
    FillDataSet(data_, {400, 300, 200}, {400, 300, 200}, {10, 10, 10});
    auto m = BoundModel(data_, 2, 0.0f);
    ASSERT_TRUE(m->CalcInitEstimates());
    const double start = m->InitEstimates().N1;
    const std::string shownDefault = mivo::SingleText(static_cast<float>(start));

    // 500 crashes (900 is caught), so the box comes back; 2500 is taken.
    services_.inputAnswers = {std::string("500"), std::string("2500")};
    EXPECT_TRUE(m->InputStartingEsts());
    EXPECT_EQ(m->InitEstimates().N1, 2500.0);
    ASSERT_EQ(services_.inputs.size(), 2u);
    for (const auto& asked : services_.inputs) {
        EXPECT_EQ(asked.prompt, "Initial Population (N1) ");
        EXPECT_EQ(asked.title, "Parameter Estimation Starting Values");
        EXPECT_EQ(asked.defaultText, shownDefault);
    }
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].text,
              "This value has caused a population underflow, please try again");
    EXPECT_EQ(services_.messages[0].style, 48);
    EXPECT_EQ(services_.messages[0].title, "MIVO 3.0");
}

TEST_F(SingleCohortTest, StartingValueBoxCancelledOrInvalidChangesNothing) {
    struct Case {
        std::optional<std::string> answer;
        bool message;
    };
    const Case cases[] = {{std::nullopt, false},
                          {std::string(""), false},
                          {std::string("abc"), true},
                          {std::string("1e39"), true}};  // beyond the Single range
    FillDataSet(data_, {400, 300, 200}, {400, 300, 200}, {10, 10, 10});
    for (const Case& c : cases) {
        auto m = BoundModel(data_, 2, 0.0f);
        ASSERT_TRUE(m->CalcInitEstimates());
        const auto before = m->InitEstimates();
        services_.messages.clear();
        services_.inputAnswers = {c.answer};
        EXPECT_FALSE(m->InputStartingEsts());
        EXPECT_EQ(m->InitEstimates(), before);
        if (c.message) {
            ASSERT_EQ(services_.messages.size(), 1u);
            EXPECT_EQ(services_.messages[0].text, "Invalid Value Entered!");
        } else {
            EXPECT_TRUE(services_.messages.empty());
        }
    }
}

TEST_F(SingleCohortTest, ObjectivesRejectStocksBelowTheSmallestSurvivingOne) {
    FillDataSet(data_, {400, 300, 200}, {400, 300, 200}, {10, 10, 10});
    for (int32_t fitOp : {2, 3}) {
        auto m = BoundModel(data_, fitOp, 0.0f);
        ASSERT_TRUE(m->CalcInitEstimates());
        const float minPop = m->MinPop();
        mivo::Array1<double> x(1);
        x(1) = minPop * 0.99;
        EXPECT_EQ(m->MinFunc(x, 1), 1e20f);
        EXPECT_FALSE(m->ValidEvalSeen());
        // Only a value above 1E+20 is out of range; 1E+20 itself is evaluated.
        x(1) = 1e21;
        EXPECT_EQ(m->MinFunc(x, 1), static_cast<double>(3.4e38f));
        EXPECT_FALSE(m->ValidEvalSeen());
    }
    // Only a stock above 1E+20 is out of range; 1E+20 itself is evaluated.
    auto m = BoundModel(data_, 2, 0.0f);
    ASSERT_TRUE(m->CalcInitEstimates());
    mivo::Array1<double> x(1);
    x(1) = 1e20;
    EXPECT_LT(m->MinFunc(x, 1), 1e20);
    EXPECT_TRUE(m->ValidEvalSeen());
}

TEST_F(SingleCohortTest, CrashedTrialIsPenalisedWhereTheSmallestStockDoesNotGuard) {
    // M = 0, C = 400, 300, 200 and E = 1: N1 = 450 leaves N(2) = 50, a
    // mid-period stock of 50 - 150 < 0 in period 2 and a crash there. Only
    // period 1 keeps an expected catch, so a criterion over the surviving
    // periods would be a perfect 0 (log) or fail on a negative shape (gamma).
    // A start typed after a failed regression has no smallest stock to
    // guard the objectives.
    FillDataSet(data_, {400, 300, 200}, {400, 300, 200}, {1, 1, 1});
    for (int32_t fitOp : {2, 3}) {
        SCOPED_TRACE(fitOp);
        auto m = BoundModel<CohortProbe>(data_, fitOp, 0.0f);
        m->SetMinPop(0.0f);
        mivo::Array1<double> x(1);
        x(1) = 450.0;
        EXPECT_EQ(m->MinFunc(x, 1), 1e20f);
        EXPECT_TRUE(m->PopCrashed());
        EXPECT_FALSE(m->ValidEvalSeen());
    }
}

TEST_F(SingleCohortTest, ProjectedCatchesFromEffortEqualTheirExpectation) {
    // Periods 1-3 observed; 4 and 5 projected with efforts 20 and 10. With
    // M = 0.2, q = 0.01 the catch of a projected period s solves
    // C = q·E·Nmid = q·E·(e^-M/2·N(s) - C/2): C = e^-M/2·N(s)·q·E / (1 + q·E/2),
    // from the stock at the start of that same period.
    FillDataSet(data_, {100, 80, 60}, {100, 80, 60}, {10, 8, 6});
    auto m = BoundModel(data_, 1, 0.2f);
    data_.OrigNAPoints(3);
    data_.Effort(4, 20.0);
    data_.Effort(5, 10.0);
    data_.NAPoints(5);
    data_.NDPoints(6);
    m->ObsTCatchRef(4, 0.0f);
    m->ObsTCatchRef(5, 0.0f);
    m->DIYTCatch(true);
    m->SetWorkEstimates({1000.0, 0.01, 0.0});
    m->CalcPopTraj();

    const double q = 0.01, eM = std::exp(-0.2), eM2 = std::exp(-0.1);
    double N = 1000.0;
    for (double c : {100.0, 80.0, 60.0}) N = eM * N - eM2 * c;
    EXPECT_EQ(m->ObsTCatchRef(3), 60.0f);  // an observed catch is kept
    for (int16_t s : {4, 5}) {
        const double E = s == 4 ? 20.0 : 10.0;
        const double C = eM2 * N * q * E / (1.0 + q * E / 2.0);
        EXPECT_NEAR(m->Nt(s), N, kSingleTol * N) << s;
        EXPECT_NEAR(m->ObsTCatchRef(s), C, kSingleTol * C) << s;
        EXPECT_NEAR(m->ObsTCatchRef(s), q * E * m->Nmid(s), kSingleTol * C) << s;
        N = eM * N - eM2 * C;
    }
    EXPECT_NEAR(m->Nt(6), N, kSingleTol * N);
}

TEST_F(SingleCohortTest, GeometricMeanCatchabilityOverTheToggledInPeriods) {
    // M = 0, N1 = 1000, C = 100, 100, 100, E = 1, 2, 4: X = 950, 1700, 3000.
    struct Case {
        const char* name;
        std::vector<double> Y;
        std::vector<int16_t> toggledOut;
        double q;  // -1: no value, an error
    };
    const Case cases[] = {
        {"all periods", {95, 102, 90}, {}, std::cbrt(0.1 * 0.06 * 0.03)},
        {"period 2 out", {95, 1e6, 90}, {2}, std::sqrt(0.1 * 0.03)},
        // A zero catch makes the product 0, which has no logarithm.
        {"zero catch", {95, 0, 90}, {}, 0.0},
        {"no period in", {95, 102, 90}, {1, 2, 3}, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsMIVOData d;
        FillDataSet(d, {100, 100, 100}, c.Y, {1, 2, 4});
        for (int16_t t : c.toggledOut) d.Toggle(t);
        auto m = BoundModel<CohortProbe>(d, 2, 0.0f);
        m->SetWorkEstimates({1000.0, 0.0, 0.0});
        m->CalcPopTraj();
        services_.messages.clear();
        if (c.q < 0.0) {
            EXPECT_EQ(ErrorOf([&] { m->GeometricMeanQ(); }), ERR_UNEXPECTED);
            EXPECT_TRUE(services_.messages.empty());  // logged, not shown
        } else {
            EXPECT_NEAR(m->GeometricMeanQ(), c.q, 1e-12);
        }
    }
}

}  // namespace
