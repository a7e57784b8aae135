// Final estimation of the no-recruitment model under each error model, on
// data made from a chosen cohort: the fit must find the cohort again, agree
// with the same criterion minimised here without the model's code, and
// report its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ConvergeType.h"
#include "ErrorNumbers.h"
#include "ModelTestSupport.h"
#include "modMIVOGlobals.h"

namespace {

using modeltest::BoundModel;
using modeltest::Cohort;
using modeltest::Design;
using modeltest::FillDataSet;
using modeltest::Project;
using modeltest::ShortDesign;

// Noise-free data are the cohort's catches rounded to Single: the fit must
// return N1 and q to this relative precision.
constexpr double kNoiseFreeTol = 1e-4;
// The simplex stops when its vertices lie within XTOL = 1E-4 of each other,
// so its N1 may sit that far from the criterion's own minimum.
constexpr double kSimplexTol = 3e-4;

// The most periods a fit can use, with q small enough that the product of
// 199 ratios C/X = q (about 1E-796) lies far below the smallest Double.
// The stock falls to about 5% of N1.
Design LongDesign(double sigma) {
    Design d;
    d.cohort = {500000.0, 0.0001, 0.005, modeltest::VaryingEffort(199, 100.0)};
    d.C = modeltest::AsStored(modeltest::TrueCatches(d.cohort));
    d.Y = sigma > 0 ? modeltest::AsStored(modeltest::WithNoise(d.C, sigma, 99)) : d.C;
    for (size_t t = 0; t < d.C.size(); ++t) d.var.push_back(1.0);
    return d;
}

// Sets what the tests of the failure paths and the gamma start change.
class CohortProbe : public clsSingleCohort {
  public:
    void SetShape(double v) { Gam().SetPair(v, Gam().Rate()); }
    void SetMinPop(float v) { MinPop_ = v; }
    void ForgetSumOfSquares() { InitSSQ_ = 0.0; }
};

class FinalEstimationTest : public mivo::test::LoggedTest {
  protected:
    // A probe on data (already filled from d) with its starting estimates.
    std::unique_ptr<CohortProbe> Started(clsMIVOData& data, const Design& d, int32_t fitOp) {
        auto m = modeltest::BoundModel<CohortProbe>(data, fitOp, static_cast<float>(d.cohort.M));
        EXPECT_TRUE(m->CalcInitEstimates());
        return m;
    }
    std::unique_ptr<clsSingleCohort> Fit(const Design& d, int32_t fitOp) {
        FillDataSet(data_, d.C, d.Y, d.cohort.E, &d.var);
        auto m = BoundModel(data_, fitOp, static_cast<float>(d.cohort.M));
        EXPECT_TRUE(m->CalcInitEstimates());
        EXPECT_TRUE(m->CalcFinalEstimates());
        return m;
    }
    clsMIVOData data_;
};

// Without noise the catches fit their expectation to within Single
// precision, and the gamma likelihood grows without bound as N1 approaches
// the cohort's: the objective's last digits are rounding, so only the
// parameter test of the simplex (an option the user may choose) can end
// that run; both tests are the default.
struct RecoveryCase {
    const char* name;
    int32_t fitOp;
    bool longSeries;
    int32_t convergeOn = COboth;
};

class NoiseFreeRecovery : public FinalEstimationTest,
                          public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(NoiseFreeRecovery, ReturnsTheCohortTheDataCameFrom) {
    const RecoveryCase rc = GetParam();
    const Design d = rc.longSeries ? LongDesign(0.0) : ShortDesign(0.0);
    const int32_t savedConvergeOn = gConvergeOn;
    gConvergeOn = rc.convergeOn;
    auto m = Fit(d, rc.fitOp);
    gConvergeOn = savedConvergeOn;
    const mivo::Array1<double> est = m->FinalEsts();
    EXPECT_NEAR(est(1), d.cohort.N1, kNoiseFreeTol * d.cohort.N1);
    EXPECT_NEAR(est(2), d.cohort.q, kNoiseFreeTol * d.cohort.q);
    ASSERT_TRUE(m->Q().has_value());
    EXPECT_EQ(*m->Q(), est(2));
    // The stock after the data, from the cohort's own trajectory.
    const double Nend = Project(d.cohort.N1, d.cohort.M, d.C, d.cohort.E).N.back();
    EXPECT_NEAR(est(3), Nend, 1e-3 * Nend);
    EXPECT_EQ(m->Excuse(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryErrorModel, NoiseFreeRecovery,
                         ::testing::Values(RecoveryCase{"LeastSquares", 1, false},
                                           RecoveryCase{"LogTransform", 2, false},
                                           RecoveryCase{"Gamma", 3, false, COParameter},
                                           RecoveryCase{"WeightedLeastSquares", 4, false},
                                           RecoveryCase{"LeastSquares199Periods", 1, true},
                                           RecoveryCase{"LogTransform199Periods", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With 5% lognormal noise, 400 simulated sets of the short design gave
// standard errors of about 1.6% (N1) and 4% (q) for least squares and 0.6%
// and 2.3% for the log fit; 150 sets of the long design with 2% noise gave
// 0.08% and 0.3% for the log fit. The gamma fit is close to the log fit at
// these noise levels. The fit must lie within about four standard errors of
// the cohort. (Without noise a long series fits to within Single precision
// and the gamma likelihood has no finite maximum to find.)
struct NoisyCase {
    const char* name;
    int32_t fitOp;
    bool longSeries;
    double n1Tol, qTol;
};

class NoisyRecovery : public FinalEstimationTest,
                      public ::testing::WithParamInterface<NoisyCase> {};

TEST_P(NoisyRecovery, MatchesTheCriterionMinimisedIndependently) {
    const NoisyCase nc = GetParam();
    const Design d = nc.longSeries ? LongDesign(0.02) : ShortDesign(0.05);
    auto m = Fit(d, nc.fitOp);
    const auto& E = d.cohort.E;
    const double M = static_cast<float>(d.cohort.M);
    const size_t n = d.C.size();

    double N1 = 0.0, q = 0.0, var = 0.0;
    if (nc.fitOp == 1 || nc.fitOp == 4) {
        // Y = (q·N1)·X1 - q·X2 by (weighted) least squares without constant.
        double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0, A = 0;
        for (size_t t = 0; t < n; ++t) {
            A = d.C[t] + std::exp(-M) * A;
            const double x1 = E[t] * std::exp(-M * (t + 0.5)), x2 = E[t] * (A - d.C[t] / 2.0);
            const double w = nc.fitOp == 4 ? 1.0 / d.var[t] : 1.0;
            a11 += w * x1 * x1;
            a12 += w * x1 * x2;
            a22 += w * x2 * x2;
            b1 += w * x1 * d.Y[t];
            b2 += w * x2 * d.Y[t];
        }
        const double det = a11 * a22 - a12 * a12;
        q = -(a11 * b2 - a12 * b1) / det;
        N1 = (b1 * a22 - b2 * a12) / det / q;
        const auto X = Project(N1, M, d.C, E).X;
        for (size_t t = 0; t < n; ++t)
            var += std::pow(d.Y[t] - q * X[t], 2) / static_cast<double>(n);
        EXPECT_NEAR(m->FinalEstimates().N1, N1, 2e-5 * N1);
        EXPECT_NEAR(m->FinalEstimates().q, q, 2e-5 * q);
    } else {
        // The smallest N1 whose stock stays positive: Σ e^M(t-1/2)·C(t).
        double lo = 0.0;
        for (size_t t = 0; t < n; ++t) lo += std::exp(M * (t + 0.5)) * d.C[t];
        auto criterion = [&](double n1) {
            const auto X = Project(n1, M, d.C, E).X;
            return nc.fitOp == 2 ? modeltest::LogCriterion(d.Y, X)
                                 : modeltest::GammaProfileNegLL(d.Y, X);
        };
        N1 = modeltest::GoldenMin(criterion, lo * 1.0001, 3.0 * d.cohort.N1);
        const auto X = Project(N1, M, d.C, E).X;
        double sy = 0, sx = 0, lnSum = 0;
        for (size_t t = 0; t < n; ++t) {
            sy += d.Y[t];
            sx += X[t];
            lnSum += std::log(d.Y[t] / X[t]);
        }
        // The log fit's q is the geometric mean of Y/X, the gamma fit's ΣY/ΣX.
        q = nc.fitOp == 2 ? std::exp(lnSum / static_cast<double>(n)) : sy / sx;
        // The gamma fit's variance member is 1/λ = ΣY / (ν·ΣX).
        var = nc.fitOp == 2 ? modeltest::LogCriterion(d.Y, X)
                            : sy / (sx * modeltest::GammaProfileShape(d.Y, X));
        EXPECT_NEAR(m->FinalEstimates().N1, N1, kSimplexTol * N1);
        EXPECT_NEAR(m->FinalEstimates().q, q, kSimplexTol * q);
    }
    EXPECT_NEAR(m->FinalEstimates().Var, var, 2e-3 * var);
    EXPECT_NEAR(N1, d.cohort.N1, nc.n1Tol * d.cohort.N1);
    EXPECT_NEAR(q, d.cohort.q, nc.qTol * d.cohort.q);
}

INSTANTIATE_TEST_SUITE_P(EveryErrorModel, NoisyRecovery,
                         ::testing::Values(NoisyCase{"LeastSquares", 1, false, 0.07, 0.16},
                                           NoisyCase{"LogTransform", 2, false, 0.03, 0.09},
                                           NoisyCase{"Gamma", 3, false, 0.03, 0.09},
                                           NoisyCase{"WeightedLeastSquares", 4, false, 0.07, 0.16},
                                           NoisyCase{"Gamma199Periods", 3, true, 0.0035, 0.012}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinalEstimationTest, GammaFitReportsTheShapeAndRateOfItsOwnTrajectory) {
    const Design d = ShortDesign(0.05);
    auto m = Fit(d, 3);
    // q = shape / rate, and the rate's maximum makes it ΣC/ΣX of the final
    // trajectory.
    double sumC = 0.0, sumX = 0.0;
    for (int16_t t = 1; t <= 20; ++t) {
        sumC += d.Y[t - 1];
        sumX += m->XVec(t);
    }
    EXPECT_NEAR(*m->Q(), sumC / sumX, 1e-9 * *m->Q());
    EXPECT_NEAR(m->FinalEstimates().Var, 1.0 / m->GammaRate(), 1e-12 / m->GammaRate());

    std::vector<double> X;
    for (int16_t t = 1; t <= 20; ++t) X.push_back(m->XVec(t));
    // The shape maximises the likelihood for that trajectory (the root is
    // found in Single steps to about 1E-5).
    const double nu = modeltest::GammaProfileShape(d.Y, X);
    EXPECT_NEAR(m->GammaShape(), nu, 1e-4 * nu);

    // The objective is minus the sum of gamma log-densities with shape ν·X(t)
    // and rate λ, here summed with std::lgamma. (The objective takes N1 in
    // Single, so X is read again after the evaluation.)
    mivo::Array1<double> x(1);
    x(1) = m->FinalEstimates().N1;
    const double value = m->MinFunc(x, 1);
    X.clear();
    for (int16_t t = 1; t <= 20; ++t) X.push_back(m->XVec(t));
    const double ll = modeltest::GammaLogLik(d.Y, X, m->GammaShape(), m->GammaRate());
    // The objective returns the value rounded to a Single: half a unit in
    // its last place, 2^-24 relative.
    const double singleTol = std::ldexp(1.0, -24) * std::fabs(ll);
    EXPECT_NEAR(value, -ll, singleTol + 1e-9 * std::fabs(ll));
}

TEST_F(FinalEstimationTest, GammaFitWithoutASumOfSquaresStartsFromMoments) {
    // Starting values typed by the user after a failed regression leave no
    // residual sum of squares to start the shape search from.
    const Design d = ShortDesign(0.05);
    auto reference = Fit(d, 3);
    clsMIVOData data;
    FillDataSet(data, d.C, d.Y, d.cohort.E);
    auto m = Started(data, d, 3);
    m->ForgetSumOfSquares();
    ASSERT_TRUE(m->CalcFinalEstimates());
    EXPECT_NEAR(m->FinalEstimates().N1, reference->FinalEstimates().N1,
                kSimplexTol * reference->FinalEstimates().N1);
    EXPECT_TRUE(services_.messages.empty());
}

TEST_F(FinalEstimationTest, FittedValuesAndResidualsFollowTheErrorModel) {
    const Design d = ShortDesign(0.05);
    // Least squares: the regression's catch and the residual; log: the log
    // of q·E·Nmid and the log residual.
    for (int32_t fitOp : {1, 2}) {
        SCOPED_TRACE(fitOp);
        clsMIVOData data;
        FillDataSet(data, d.C, d.Y, d.cohort.E);
        auto m = BoundModel(data, fitOp, static_cast<float>(d.cohort.M));
        ASSERT_TRUE(m->CalcInitEstimates());
        ASSERT_TRUE(m->CalcFinalEstimates());
        const double q = *m->Q();
        for (int16_t t = 1; t <= 20; ++t) {
            const double expected = q * d.cohort.E[t - 1] * m->Nmid(t);
            if (fitOp == 1) {
                EXPECT_NEAR(m->FittedVec(t), expected, 1e-4 * expected) << t;
                EXPECT_NEAR(m->ResidVec(t), d.Y[t - 1] - m->FittedVec(t), 1e-3) << t;
            } else {
                EXPECT_NEAR(m->FittedVec(t), std::log(expected), 1e-5) << t;
                EXPECT_NEAR(m->ResidVec(t), std::log(d.Y[t - 1] / expected), 1e-5) << t;
            }
        }
    }
}

TEST_F(FinalEstimationTest, GammaResidualsAreTheFittedDistributionAtTheCatch) {
    // 30% noise keeps every shape ν·X(t) below 200, where the distribution
    // function is computed by its series or continued fraction to about
    // 1E-07 (above 200 a normal approximation takes over).
    const Design d = ShortDesign(0.3);
    FillDataSet(data_, d.C, d.Y, d.cohort.E);
    // Period 5 is left out with a catch far above its expectation.
    data_.CatchNums(5, d.Y[4] * 3.0);
    data_.Toggle(5);
    auto m = BoundModel(data_, 3, static_cast<float>(d.cohort.M));
    ASSERT_TRUE(m->CalcInitEstimates());
    ASSERT_TRUE(m->CalcFinalEstimates());
    const double nu = m->GammaShape(), lambda = m->GammaRate();
    for (int16_t t = 1; t <= 20; ++t) {
        if (t == 5) continue;
        // P(α, λ·y) by its series: e^-x·x^α·Σ x^k / Γ(α + k + 1), in logs.
        const double alpha = static_cast<float>(d.cohort.E[t - 1] * nu * m->Nmid(t));
        const double x = lambda * m->CatchVector(t);
        double sum = 0.0, term = std::exp(alpha * std::log(x) - x - std::lgamma(alpha + 1.0));
        for (int k = 1; term > 1e-18 * sum || k < 10; ++k) {
            sum += term;
            term *= x / (alpha + k);
        }
        EXPECT_NEAR(m->ResidVec(t), sum, 1e-5) << t;
    }
    EXPECT_EQ(m->ResidVec(5), 1.0f);
}

TEST_F(FinalEstimationTest, ShapeSearchFailureInsideAnObjectiveIsLoggedNotShown) {
    // The minimiser calls the objective hundreds of times; a failure of the
    // shape search there must not open a box each time. A shape of 1E+36
    // makes ν·X overflow a Single in the first score.
    const Design d = ShortDesign(0.05);
    FillDataSet(data_, d.C, d.Y, d.cohort.E);
    auto m = Started(data_, d, 3);
    m->SetShape(1e36);
    mivo::Array1<double> x(1);
    x(1) = d.cohort.N1;
    EXPECT_EQ(mivo::test::ErrorOf([&] { m->MinFunc(x, 1); }), ERR_UNEXPECTED);
    EXPECT_TRUE(services_.messages.empty());
    const auto lines = LogLines();
    auto logged = [&](const std::string& title) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(title) != std::string::npos;
        });
    };
    EXPECT_TRUE(logged("clsSingleCohort_ThetaFunc"));
    EXPECT_TRUE(logged("clsSingleCohort_GammaMinimisation"));
}

TEST_F(FinalEstimationTest, MinimiserFailureIsReportedOnceAndKeepsThePreviousEstimates) {
    const Design d = ShortDesign(0.05);
    FillDataSet(data_, d.C, d.Y, d.cohort.E);
    auto m = BoundModel(data_, 2, static_cast<float>(d.cohort.M));
    ASSERT_TRUE(m->CalcInitEstimates());
    const int16_t savedIts = gMaxIts;
    gMaxIts = 2;
    const bool ok = m->CalcFinalEstimates();
    gMaxIts = savedIts;

    EXPECT_FALSE(ok);
    EXPECT_EQ(m->Excuse(), 3);
    EXPECT_FALSE(m->Q().has_value());
    EXPECT_EQ(m->FinalEstimates().N1, 0.0);
    ASSERT_EQ(services_.messages.size(), 1u);
    const auto& box = services_.messages[0];
    // The description says why: each run stopped on its two steps, and the
    // runs after it, each from the best point so far, still went lower.
    EXPECT_EQ(box.text.rfind("Minimisation Failed.\r\n", 0), 0u) << box.text;
    const bool says =
        box.text.find("maximum number of iterations (2) before it converged") !=
            std::string::npos ||
        box.text.find("still found lower values: it did not converge") != std::string::npos;
    EXPECT_TRUE(says) << box.text;
    EXPECT_EQ(box.style, 16448);
    EXPECT_EQ(box.title, "MIVO 3.0");
    EXPECT_EQ(box.helpFile, gHelpFile);
    EXPECT_EQ(box.context, 68);
}

TEST_F(FinalEstimationTest, RunWithoutAnyValidEvaluationIsAFailure) {
    // Every trial below the smallest surviving stock is a penalty; the simplex
    // then sees equal values everywhere and reports convergence.
    const Design d = ShortDesign(0.05);
    FillDataSet(data_, d.C, d.Y, d.cohort.E);
    for (int32_t fitOp : {2, 3}) {
        SCOPED_TRACE(fitOp);
        auto m = Started(data_, d, fitOp);
        m->SetMinPop(1e19f);
        services_.messages.clear();
        EXPECT_FALSE(m->CalcFinalEstimates());
        EXPECT_FALSE(m->ValidEvalSeen());
        EXPECT_EQ(m->Excuse(), 3);
        ASSERT_EQ(services_.messages.size(), 1u);
        EXPECT_EQ(services_.messages[0].text.rfind("Minimisation Failed.\r\n", 0), 0u);
    }
}

TEST_F(FinalEstimationTest, UnknownErrorModelChangesNothing) {
    const Design d = ShortDesign(0.05);
    FillDataSet(data_, d.C, d.Y, d.cohort.E);
    auto m = BoundModel(data_, 1, static_cast<float>(d.cohort.M));
    ASSERT_TRUE(m->CalcInitEstimates());
    for (int32_t fitOp : {0, 5}) {
        m->FitOp(fitOp);
        EXPECT_TRUE(m->CalcFinalEstimates());
        EXPECT_FALSE(m->Q().has_value());
        EXPECT_EQ(m->FinalEstimates().N1, 0.0);
    }
}

TEST_F(FinalEstimationTest, FinalEstimatesRecomputeTheTrajectoryOfTheFit) {
    const Design d = ShortDesign(0.05);
    auto m = Fit(d, 2);
    const mivo::Array1<double> first = m->FinalEsts();
    // A projection or bootstrap moves the working estimates ...
    m->SetWorkEstimates({1.0, 1.0, 0.0});
    m->CalcPopTraj();
    // ... reading the final estimates puts the fit's trajectory back.
    EXPECT_EQ(m->FinalEsts(), first);
    EXPECT_EQ(m->WorkEstimates(), m->FinalEstimates());

    // The bands of a projection restore N1 and q after the replicates, not
    // the variance.
    m->SetWorkEstimates({1.0, 1.0, 7.0});
    m->CopyQANDFinalToWorkEsts();
    EXPECT_EQ(m->WorkEstimates().N1, m->FinalEstimates().N1);
    EXPECT_EQ(m->WorkEstimates().q, m->FinalEstimates().q);
    EXPECT_EQ(m->WorkEstimates().Var, 7.0);
    EXPECT_EQ(*m->Q(), m->FinalEstimates().q);
}

}  // namespace
