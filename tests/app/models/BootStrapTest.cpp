// Bootstrap runs of the no-recruitment model under every error model and
// the gamma pseudo-catch matrix: replicates of a perfect fit, repeatable
// runs, the partner draws, interval coverage on simulated data, the matrix
// against closed-form quantiles, Cancel, bounded attempts and the fit put
// back after a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "ConvergeType.h"
#include "Convert.h"
#include "ErrorModel.h"
#include "ErrorNumbers.h"
#include "ModelTestSupport.h"
#include "modMIVOGlobals.h"

namespace {

using mivo::test::ErrorOf;
using modeltest::BoundModel;
using modeltest::Cohort;
using modeltest::Design;
using modeltest::FillDataSet;
using modeltest::ShortDesign;

// Rows of the bootstrap store that the no-recruitment model fills.
constexpr int32_t kRowq = 2, kRowN = 4;
// A refit of data that the fit already matches returns the fit to within
// the minimiser's parameter tolerance (XTOL 1E-4) and Single rounding.
constexpr double kRefitTol = 5e-4;
// The regression refits solve the same normal equations in double.
constexpr double kRegressionTol = 1e-6;
// Root tolerance of the matrix cells (the solver's 0.01 in catch units)
// plus Single rounding of catches about 100.
constexpr double kCellTol = 0.02;

// Exposes the protected steps and state that the tests set up or call.
class Probe : public clsSingleCohort {
  public:
    using clsSingleCohort::CalcGammaCatchMatrix;
    using clsSingleCohort::GetValidPtNo;
    void SetGamma(double shape, double rate) { Gam().SetPair(shape, rate); }
    void SetResid(int16_t t, float v) { Per().ResidVec(t) = v; }
    void SetFitted(int16_t t, float v) { Per().FittedVec(t) = v; }
};

class BootStrapTest : public mivo::test::LoggedTest {
  protected:
    BootStrapTest() {
        InitGlobals();
        savedNum_ = gNumBootStraps;
        savedConverge_ = gConvergeOn;
        savedMaxIts_ = gMaxIts;
    }
    ~BootStrapTest() override {
        gNumBootStraps = savedNum_;
        gConvergeOn = savedConverge_;
        gMaxIts = savedMaxIts_;
    }

    std::unique_ptr<Probe> Fit(const Design& d, int32_t fitOp) {
        FillDataSet(data_, d.C, d.Y, d.cohort.E, &d.var);
        auto m = modeltest::BoundModel<Probe>(data_, fitOp, static_cast<float>(d.cohort.M));
        EXPECT_TRUE(m->CalcInitEstimates());
        EXPECT_TRUE(m->CalcFinalEstimates());
        return m;
    }

    std::vector<float> Row(clsSingleCohort& m, int32_t p, int32_t n) {
        std::vector<float> r;
        for (int32_t b = 1; b <= n; ++b) r.push_back(m.BootStrap(p, b));
        return r;
    }

    clsMIVOData data_;
    int32_t savedNum_ = 0, savedConverge_ = 0, savedMaxIts_ = 0;
};

// --- replicates of a perfect fit ---

struct PerfectCase {
    const char* name;
    int32_t fitOp;
};

class PerfectFitReplicates : public BootStrapTest,
                             public ::testing::WithParamInterface<PerfectCase> {};

TEST_P(PerfectFitReplicates, EveryReplicateReturnsTheFinalEstimates) {
    // The catches equal q·E·Nmid to Single precision, so every residual is
    // about 0 and every pseudo data set is the fitted one: each refit must
    // give the fit back. (Under weighted least squares a pseudo observation
    // that divides the fitted value by √w as well would be off by up to 40%.)
    const PerfectCase pc = GetParam();
    // Without noise only the parameter test can end the gamma fit.
    if (pc.fitOp == emGamma) gConvergeOn = COParameter;
    auto m = Fit(ShortDesign(0.0), pc.fitOp);
    gNumBootStraps = 15;
    m->CalcBootStraps();
    ASSERT_TRUE(m->IsBSDone());
    EXPECT_EQ(m->RejectedReplicates(), 0);
    const auto& fit = m->FinalEstimates();
    for (int32_t b = 1; b <= 15; ++b) {
        EXPECT_NEAR(m->BootStrap(kRowN, b), fit.N1, kRefitTol * fit.N1) << b;
        EXPECT_NEAR(m->BootStrap(kRowq, b), fit.q, kRefitTol * fit.q) << b;
    }
    EXPECT_TRUE(services_.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryErrorModel, PerfectFitReplicates,
    ::testing::Values(PerfectCase{"LeastSquares", emLeastSquares},
                      PerfectCase{"LogTransform", emLogTransform}, PerfectCase{"Gamma", emGamma},
                      PerfectCase{"WeightedLeastSquares", emWeightedLeastSquares}),
    [](const auto& info) { return std::string(info.param.name); });

// --- repeatable runs and the draws ---

TEST_F(BootStrapTest, RunsWithTheSameClockRepeatExactlyAndAnotherClockDiffers) {
    // The run seeds the generator from the clock: a scripted clock that
    // stands still gives the same replicates twice.
    auto m = Fit(ShortDesign(0.05), emLogTransform);
    gNumBootStraps = 20;
    m->CalcBootStraps();
    ASSERT_TRUE(m->IsBSDone());
    const std::vector<float> q1 = Row(*m, kRowq, 20), n1 = Row(*m, kRowN, 20);
    m->CalcBootStraps();
    EXPECT_EQ(Row(*m, kRowq, 20), q1);
    EXPECT_EQ(Row(*m, kRowN, 20), n1);

    services_.now += std::chrono::seconds(1);
    m->CalcBootStraps();
    EXPECT_NE(Row(*m, kRowN, 20), n1);

    // The replicates differ from each other, and the sorted row is the
    // stored row in ascending order.
    std::vector<float> sorted = Row(*m, kRowN, 20);
    EXPECT_GT(std::set<float>(sorted.begin(), sorted.end()).size(), 10u);
    std::sort(sorted.begin(), sorted.end());
    for (int32_t k = 1; k <= 20; ++k) EXPECT_EQ(m->SortedBootStrap(kRowN, k), sorted[k - 1]);

    // Replicate b loads into the working estimates as stored.
    m->CopyBStrapsToWorkEsts(7);
    EXPECT_EQ(m->WorkEstimates().N1, m->BootStrap(kRowN, 7));
    EXPECT_EQ(m->WorkEstimates().q, m->BootStrap(kRowq, 7));
}

TEST_F(BootStrapTest, PartnerDrawsScaleTheNumberAndSkipPeriodsNotToggledIn) {
    // t = floor(u·n + 1) with n = 5; periods 2 and 4 are toggled out, so
    // their draws are rejected and consume a number each.
    const Design d = ShortDesign(0.05);
    const std::vector<double> E(d.cohort.E.begin(), d.cohort.E.begin() + 5);
    FillDataSet(data_, std::vector<double>(d.C.begin(), d.C.begin() + 5),
                std::vector<double>(d.Y.begin(), d.Y.begin() + 5), E);
    data_.ToggledIn(2, false);
    data_.ToggledIn(4, false);
    Probe m;
    m.Create(data_);
    m.WhichMeth(1);
    m.SetColumnRefs();
    // u:        0.0  0.2  0.25 0.39 0.4  0.6  0.79 0.999
    // u·5 + 1:  1    2    2.25 2.95 3    4    4.95 5.995
    services_.randomValues = {0.0f, 0.2f, 0.25f, 0.39f, 0.4f, 0.6f, 0.79f, 0.999f};
    std::vector<int16_t> drawn;
    for (int i = 0; i < 3; ++i) drawn.push_back(m.GetValidPtNo());
    EXPECT_EQ(drawn, (std::vector<int16_t>{1, 3, 5}));
    EXPECT_TRUE(services_.randomValues.empty());

    // With no period toggled in nothing can be drawn: a clear error, not a
    // loop without end.
    for (int32_t t = 1; t <= 5; ++t) data_.ToggledIn(t, false);
    EXPECT_EQ(ErrorOf([&] { m.GetValidPtNo(); }), ERR_UNEXPECTED);
}

TEST_F(BootStrapTest, WeightedLeastSquaresReplicateFromScriptedDraws) {
    // One replicate of the weighted fit with the partners scripted. The
    // pseudo observation of period i with partner j is Ŷ(i) + r(j)/√w(i),
    // r(j) = √w(j)·(Y(j) - Ŷ(j)); it is regressed here on X1 = E·e^(-M(t-½))
    // and X2 = E·(A(t) - C(t)/2) by the weighted normal equations.
    const Design d = ShortDesign(0.05);
    auto m = Fit(d, emWeightedLeastSquares);
    gNumBootStraps = 1;
    const int n = static_cast<int>(d.C.size());
    std::vector<int> partner;
    for (int i = 0; i < n; ++i) {
        const int j = (7 * i + 3) % n + 1;  // any scripted order
        partner.push_back(j);
        services_.randomValues.push_back((static_cast<float>(j) - 0.5f) / static_cast<float>(n));
    }
    m->CalcBootStraps();
    ASSERT_TRUE(m->IsBSDone());

    const double M = static_cast<float>(d.cohort.M);
    double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0, A = 0;
    for (int i = 0; i < n; ++i) {
        const int16_t t = static_cast<int16_t>(i + 1);
        const double E = static_cast<float>(d.cohort.E[i]);
        A = static_cast<float>(d.C[i] + std::exp(-M) * A);
        const double x1 = E * std::exp(-M / 2.0) * static_cast<float>(std::exp(-M * i));
        const double x2 = E * A - E * d.C[i] / 2.0;
        const double w = 1.0 / d.var[i];
        const double y =
            m->FittedVec(t) + m->ResidVec(static_cast<int16_t>(partner[i])) / std::sqrt(w);
        a11 += w * x1 * x1;
        a12 += w * x1 * x2;
        a22 += w * x2 * x2;
        b1 += w * x1 * y;
        b2 += w * x2 * y;
    }
    const double det = a11 * a22 - a12 * a12;
    const double p1 = (b1 * a22 - b2 * a12) / det, p2 = (a11 * b2 - a12 * b1) / det;
    ASSERT_LT(p2, 0.0);
    EXPECT_NEAR(m->BootStrap(kRowq, 1), -p2, kRegressionTol * -p2 + 1e-12);
    EXPECT_NEAR(m->BootStrap(kRowN, 1), -p1 / p2, kRegressionTol * (-p1 / p2));
    // One draw per pseudo value and no other.
    EXPECT_TRUE(services_.randomValues.empty());
}

TEST_F(BootStrapTest, OnlyOnePeriodToggledInGivesEveryPointTheSameResidual) {
    // Every draw lands on the one toggled-in period after rejections; a
    // least-squares replicate then refits Ŷ + r(1) and no run hangs.
    const Design d = ShortDesign(0.05);
    auto m = Fit(d, emLeastSquares);
    for (int32_t t = 2; t <= 20; ++t) data_.ToggledIn(t, false);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(m->GetValidPtNo(), 1);
}

// --- interval coverage ---

// A design for coverage: 20 periods with the stock falling to about a
// quarter, and noise of the kind each error model assumes: additive normal
// with a fixed spread for least squares (σ = 5, a tenth of the smallest
// catch), lognormal with σ = 0.1 for the log model.
Design CoverageDesign(int32_t fitOp, uint32_t seed) {
    Design d;
    d.cohort = {10000.0, 0.0001, 0.05, modeltest::VaryingEffort(20, 200.0)};
    d.C = modeltest::AsStored(modeltest::TrueCatches(d.cohort));
    if (fitOp == emLogTransform) {
        d.Y = modeltest::AsStored(modeltest::WithNoise(d.C, 0.1, seed));
    } else {
        std::mt19937 engine(seed);
        std::normal_distribution<double> z(0.0, 5.0);
        for (double c : d.C) d.Y.push_back(static_cast<float>(c + z(engine)));
    }
    d.var.assign(d.C.size(), 1.0);
    return d;
}

// Share of simulated data sets whose 95% percentile interval of q holds the
// true q, the interval read at the positions 0.025·B and 0.975·B of the
// sorted replicates.
double MeasureCoverage(int nSets, int nReps, int32_t fitOp, mivo::ScriptedServices& services) {
    int covered = 0, runs = 0;
    const int16_t lo = mivo::CInt(0.025f * static_cast<float>(nReps));
    const int16_t hi = mivo::CInt(0.975f * static_cast<float>(nReps));
    for (int s = 0; s < nSets; ++s) {
        const Design d = CoverageDesign(fitOp, 5000u + static_cast<uint32_t>(s));
        clsMIVOData data;
        FillDataSet(data, d.C, d.Y, d.cohort.E, &d.var);
        auto m = BoundModel(data, fitOp, static_cast<float>(d.cohort.M));
        if (!m->CalcInitEstimates() || !m->CalcFinalEstimates()) continue;
        gNumBootStraps = nReps;
        services.now += std::chrono::seconds(1);
        m->CalcBootStraps();
        if (!m->IsBSDone()) continue;
        ++runs;
        if (m->SortedBootStrap(kRowq, lo) <= d.cohort.q &&
            d.cohort.q <= m->SortedBootStrap(kRowq, hi))
            ++covered;
    }
    return runs > 0 ? static_cast<double>(covered) / runs : 0.0;
}

// Over 400 data sets of 999 replicates (the disabled measurement below) the
// share was 0.930 under least squares and 0.931 under the log model:
// intervals from the raw residuals of 20 points fall a little short of 0.95.
// The quick check takes 40 sets of 199 replicates; its lower bound allows
// for that shortfall and three binomial standard deviations of 40 trials.
TEST_F(BootStrapTest, PercentileIntervalCoversTheTrueQInAboutNineteenOfTwenty) {
    const double share = MeasureCoverage(40, 199, emLeastSquares, services_);
    EXPECT_GE(share, 0.8) << share;
}

// The larger measurement, run by hand: --gtest_also_run_disabled_tests.
TEST_F(BootStrapTest, DISABLED_CoverageMeasurement) {
    for (int32_t fitOp : {emLeastSquares, emLogTransform}) {
        const double share = MeasureCoverage(400, 999, fitOp, services_);
        std::printf("error model %d: coverage %.3f\n", fitOp, share);
    }
}

// --- the gamma pseudo-catch matrix ---

// The distribution function of a gamma with integer shape k and rate λ:
// 1 - e^(-λy)·Σ_{i<k} (λy)^i / i!, and its quantile by bisection.
double ErlangCdf(int k, double lambda, double y) {
    double term = 1.0, sum = 0.0;
    for (int i = 0; i < k; ++i) {
        if (i > 0) term *= lambda * y / i;
        sum += term;
    }
    return 1.0 - std::exp(-lambda * y) * sum;
}
double ErlangQuantile(int k, double lambda, double p) {
    double lo = 0.0, hi = 1.0;
    while (ErlangCdf(k, lambda, hi) < p) hi *= 2.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2.0;
        (ErlangCdf(k, lambda, mid) < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2.0;
}

TEST_F(BootStrapTest, MatrixCellsAreTheClosedFormQuantiles) {
    // Shape ν·X(b) = k for a chosen column period b: with k = 1 the cell is
    // the exponential quantile -ln(1 - P(a))/λ, with k = 2 the Erlang one.
    auto m = Fit(ShortDesign(0.05), emGamma);
    const int16_t b = 6;
    const double lambda = 0.01;  // mean catch k/λ = 100 or 200
    for (int k : {1, 2}) {
        m->SetGamma(k / m->XVec(b), lambda);
        m->CalcGammaCatchMatrix();
        for (int16_t a = 1; a <= 20; ++a) {
            const double P = m->ResidVec(a);
            ASSERT_GT(P, 0.0);
            ASSERT_LT(P, 1.0);
            const double expected =
                k == 1 ? -std::log(1.0 - P) / lambda : ErlangQuantile(k, lambda, P);
            EXPECT_NEAR(m->GammaCatchCell(a, b), expected, kCellTol) << "k=" << k << " a=" << a;
        }
    }
    EXPECT_EQ(m->SolverMode(), smGammaCatchQuantile);
}

TEST_F(BootStrapTest, MatrixLeavesPeriodsNotToggledInAtZeroAndClampsProbabilities) {
    // A period toggled out has neither row nor column. A fitted probability
    // of 0 is the catch 0; one that rounded to 1 takes the quantile at the
    // largest Single below 1, a finite catch far in the tail, so the run
    // goes on instead of failing to bracket a root that does not exist.
    auto m = Fit(ShortDesign(0.05), emGamma);
    data_.ToggledIn(3, false);
    const int16_t b = 6;
    const double lambda = 0.01;
    m->SetGamma(1.0 / m->XVec(b), lambda);
    m->SetResid(1, 0.0f);
    m->SetResid(2, 1.0f);
    m->CalcGammaCatchMatrix();
    for (int16_t t = 1; t <= 20; ++t) {
        EXPECT_EQ(m->GammaCatchCell(3, t), 0.0f) << t;
        EXPECT_EQ(m->GammaCatchCell(t, 3), 0.0f) << t;
        if (t != 3) {
            EXPECT_EQ(m->GammaCatchCell(1, t), 0.0f) << t;
        }
    }
    // -ln(2^-24)/λ = 1663.55: the exponential quantile at 1 - 2^-24.
    EXPECT_NEAR(m->GammaCatchCell(2, b), 24.0 * std::log(2.0) / lambda, 1.0);
}

TEST_F(BootStrapTest, GammaRunWithAZeroCatchCompletes) {
    // A toggled-in period with catch 0 has fitted probability 0: its
    // partners get the pseudo-catch 0 and the run completes. (A zero catch
    // early in this series lets the gamma fit run N1 off to infinity, which
    // is refused; late in it the fit has a finite N1. At some of these
    // periods the fit's simplex once swung between tied vertices until it
    // ran out of steps.)
    for (int16_t period = 15; period <= 19; ++period) {
        SCOPED_TRACE(period);
        Design d = ShortDesign(0.05);
        d.Y[period - 1] = 0.0;
        auto m = Fit(d, emGamma);
        ASSERT_EQ(m->ResidVec(period), 0.0f);
        gNumBootStraps = 10;
        m->CalcBootStraps();
        EXPECT_TRUE(m->IsBSDone());
        EXPECT_TRUE(services_.messages.empty());
    }
}

// --- Cancel, bounds, and the fit put back ---

struct CancelCase {
    const char* name;
    int32_t fitOp;
    int cancelAtPoll;
    int replicatesStored;  // complete replicates left in the store
};

class CancelledRun : public BootStrapTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledRun, EndsQuietlyWithWholeReplicatesAndTheFitRestored) {
    // Polls: the gamma matrix once per period (20), then the replicate loop
    // once per attempt (8), then the sort once per row (2).
    const CancelCase cc = GetParam();
    auto m = Fit(ShortDesign(0.05), cc.fitOp);
    const std::vector<float> catches = [&] {
        std::vector<float> c;
        for (int16_t t = 1; t <= 20; ++t) c.push_back(m->CatchVector(t));
        return c;
    }();
    const float sumCV = m->SumCV();
    const double shape = m->GammaShape(), rate = m->GammaRate();
    const float nEnd = m->Nt(21);
    gNumBootStraps = 8;
    services_.cancelAfterPolls = cc.cancelAtPoll;
    m->CalcBootStraps();

    EXPECT_FALSE(m->IsBSDone());
    EXPECT_TRUE(services_.messages.empty());
    for (int32_t b = 1; b <= 8; ++b) {
        const bool stored = b <= cc.replicatesStored;
        EXPECT_EQ(m->BootStrap(kRowN, b) != 0.0f, stored) << b;
        EXPECT_EQ(m->BootStrap(kRowq, b) != 0.0f, stored) << b;
    }
    for (int16_t t = 1; t <= 20; ++t) EXPECT_EQ(m->CatchVector(t), catches[t - 1]) << t;
    EXPECT_EQ(m->SumCV(), sumCV);
    EXPECT_EQ(m->GammaShape(), shape);
    EXPECT_EQ(m->GammaRate(), rate);
    EXPECT_EQ(m->WorkEstimates(), m->FinalEstimates());
    EXPECT_EQ(m->Nt(21), nEnd);
    EXPECT_TRUE(LogLines().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryLoop, CancelledRun,
                         ::testing::Values(CancelCase{"DuringLogRefits", emLogTransform, 3, 3},
                                           CancelCase{"DuringLeastSquaresRefits", emLeastSquares, 5,
                                                      5},
                                           CancelCase{"DuringTheGammaMatrix", emGamma, 4, 0},
                                           CancelCase{"DuringGammaRefits", emGamma, 22, 2},
                                           CancelCase{"WhileSorting", emLogTransform, 9, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootStrapTest, AnErrorInsideTheRunIsLoggedNotShownAndReachesTheCallerAsUnexpected) {
    // With every period toggled out after the fit no partner can be drawn:
    // the draw logs its error, the run logs it under its own title and
    // raises "Unexpected Error."; the fit stands as it was. Nothing is shown
    // inside the run: the fit manager tells the user once.
    auto m = Fit(ShortDesign(0.05), emLogTransform);
    for (int32_t t = 1; t <= 20; ++t) data_.ToggledIn(t, false);
    gNumBootStraps = 3;
    EXPECT_EQ(ErrorOf([&] { m->CalcBootStraps(); }), ERR_UNEXPECTED);
    EXPECT_FALSE(m->IsBSDone());
    EXPECT_TRUE(services_.messages.empty());
    const std::vector<std::string> log = LogLines();
    auto logged = [&](const std::string& title) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(title) != std::string::npos;
        });
    };
    EXPECT_TRUE(logged("clsSingleCohort_GetValidPtNo"));
    EXPECT_TRUE(logged("clsSingleCohort_IMethod_CalcBootStraps"));
    EXPECT_EQ(m->WorkEstimates(), m->FinalEstimates());
}

TEST_F(BootStrapTest, RefitsThatNeverConvergeEndTheRunAfterTenAttemptsPerReplicate) {
    auto m = Fit(ShortDesign(0.05), emLogTransform);
    gNumBootStraps = 6;
    gMaxIts = 1;  // no refit can converge in one iteration
    m->CalcBootStraps();
    EXPECT_FALSE(m->IsBSDone());
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].style, mivo::vbExclamation);
    EXPECT_NE(services_.messages[0].text.find("60 refits"), std::string::npos);
    const auto polls = std::count(services_.progressLog.begin(), services_.progressLog.end(),
                                  std::string("CancelPressed"));
    EXPECT_EQ(polls, 60);
    EXPECT_EQ(m->BootStrap(kRowN, 1), 0.0f);  // nothing stored
}

TEST_F(BootStrapTest, AFitNeverBootstrappedAnswersFromAnEmptyStore) {
    // The store is made by the first run or read; until then every question
    // about the replicates has the empty answer.
    auto m = Fit(ShortDesign(0.05), emLeastSquares);
    m->NumBootStraps(mivo::Variant(int32_t{10}));
    EXPECT_EQ(m->RejectedReplicates(), 0);
    for (int32_t k = 1; k <= 10; ++k) {
        EXPECT_FALSE(m->SortedBootStrapRejected(kRowN, k)) << k;
        EXPECT_EQ(m->SortedBootStrap(kRowN, k), 0.0f) << k;
    }
}

TEST_F(BootStrapTest, RegressionRefitWithoutNegativeSlopeIsStoredWithMarkers) {
    // Fitted values that rise with X2 (Y = +X2) give every replicate a slope
    // P2 >= 0: q = 0 and N = 1E+20 are stored, and nothing is redone.
    auto m = Fit(ShortDesign(0.05), emLeastSquares);
    const Design d = ShortDesign(0.05);
    double A = 0.0;
    const double M = static_cast<float>(d.cohort.M);
    for (int16_t t = 1; t <= 20; ++t) {
        const double E = static_cast<float>(d.cohort.E[t - 1]);
        A = static_cast<float>(d.C[t - 1] + std::exp(-M) * A);
        m->SetFitted(t, static_cast<float>(1e-4 * (E * A - E * d.C[t - 1] / 2.0)));
        m->SetResid(t, 0.0f);
    }
    gNumBootStraps = 3;
    m->CalcBootStraps();
    ASSERT_TRUE(m->IsBSDone());
    for (int32_t b = 1; b <= 3; ++b) {
        EXPECT_EQ(m->BootStrap(kRowq, b), 0.0f);
        EXPECT_EQ(m->BootStrap(kRowN, b), 1e20f);
    }
    EXPECT_EQ(m->RejectedReplicates(), 3);
    const auto polls = std::count(services_.progressLog.begin(), services_.progressLog.end(),
                                  std::string("CancelPressed"));
    EXPECT_EQ(polls, 3 + 2);  // three replicates, two rows sorted
}

TEST_F(BootStrapTest, ASmallerSecondRunKeepsNoReplicatesOfTheFirst) {
    auto m = Fit(ShortDesign(0.05), emLeastSquares);
    gNumBootStraps = 30;
    m->CalcBootStraps();
    services_.now += std::chrono::seconds(1);
    gNumBootStraps = 10;
    m->CalcBootStraps();
    ASSERT_TRUE(m->IsBSDone());
    EXPECT_EQ(m->NumBootStraps(), 10);
    std::vector<float> first10 = Row(*m, kRowN, 10);
    for (int32_t b = 11; b <= 30; ++b) EXPECT_EQ(m->BootStrap(kRowN, b), 0.0f) << b;
    std::sort(first10.begin(), first10.end());
    for (int32_t k = 1; k <= 10; ++k) EXPECT_EQ(m->SortedBootStrap(kRowN, k), first10[k - 1]);
}

TEST_F(BootStrapTest, SecondGammaRunBuildsTheSameMatrixFromTheFit) {
    // The refits move the gamma pair, the catches and the sums; the run puts
    // them back, so the next run's matrix and replicates are the first's.
    auto m = Fit(ShortDesign(0.05), emGamma);
    gNumBootStraps = 5;
    const float sumCV = m->SumCV();
    m->CalcBootStraps();
    ASSERT_TRUE(m->IsBSDone());
    std::vector<float> cells;
    for (int16_t a = 1; a <= 20; ++a)
        for (int16_t b = 1; b <= 20; ++b) cells.push_back(m->GammaCatchCell(a, b));
    const std::vector<float> n1 = Row(*m, kRowN, 5);
    EXPECT_EQ(m->SumCV(), sumCV);
    m->CalcBootStraps();
    std::vector<float> again;
    for (int16_t a = 1; a <= 20; ++a)
        for (int16_t b = 1; b <= 20; ++b) again.push_back(m->GammaCatchCell(a, b));
    EXPECT_EQ(again, cells);
    EXPECT_EQ(Row(*m, kRowN, 5), n1);
}

TEST_F(BootStrapTest, ProgressWindowsShowEachLoop) {
    auto m = Fit(ShortDesign(0.05), emGamma);
    gNumBootStraps = 4;
    m->CalcBootStraps();
    ASSERT_TRUE(m->IsBSDone());
    const auto& log = services_.progressLog;
    auto has = [&](const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    };
    EXPECT_TRUE(has("Caption Computing Gamma Catch Matrix..."));
    EXPECT_TRUE(has("Max 20"));
    EXPECT_TRUE(has("Caption Calculating Bootstraps..."));
    EXPECT_TRUE(has("Max 40"));  // the refits a run of 4 may try
    EXPECT_TRUE(has("Caption Sorting Bootstraps..."));
    EXPECT_TRUE(has("Max 2"));
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("New")), 3);
}

}  // namespace
