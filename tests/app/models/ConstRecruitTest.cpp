// The constant-recruitment model: its trajectory and equilibrium, the
// smallest surviving stock, the starting regression and what follows it,
// the starting-value box, the objectives, and fits to data made from a
// chosen stock under each error model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ConvergeType.h"
#include "ErrorNumbers.h"
#include "HandTrajectory.h"
#include "ModelTestSupport.h"
#include "clsConstRecruit.h"
#include "modMIVOGlobals.h"

namespace {

using modeltest::FillDataSet;

// Stocks are stored as Singles: relative 6E-08 per step, a few steps deep.
constexpr double kSingleTol = 1e-6;
// Noise-free data are the stock's catches rounded to Single: a fit must
// return K and q to this relative precision.
constexpr double kNoiseFreeTol = 1e-4;
// The simplex stops when its vertices lie within XTOL = 1E-4 of each other,
// so its K may sit that far from the criterion's own minimum.
constexpr double kSimplexTol = 3e-4;

// A stock chosen by the test: K, q, M, InitDep and the effort of each period.
struct Stock {
    double K = 0.0, q = 0.0, M = 0.0, dep = 1.0;
    std::vector<double> E;
};

// The dynamics in double precision, from the model equations:
//   R = (e^M - 1)·K, N(1) = InitDep·K,
//   N(t+1) = e^-M·(R + N(t)) - e^-M/2·C(t), Nmid(t) = e^-M/2·(R + N(t)) - C(t)/2.
struct Trajectory {
    std::vector<double> N, Nmid, X;
};
Trajectory Project(const Stock& s, const std::vector<double>& C) {
    Trajectory tr;
    const double eM = std::exp(-s.M), eM2 = std::exp(-s.M / 2.0);
    const double R = (std::exp(s.M) - 1.0) * s.K;
    double N = s.dep * s.K;
    for (size_t t = 0; t < C.size(); ++t) {
        tr.N.push_back(N);
        tr.Nmid.push_back(eM2 * (R + N) - C[t] / 2.0);
        tr.X.push_back(s.E[t] * tr.Nmid.back());
        N = eM * (R + N) - eM2 * C[t];
    }
    tr.N.push_back(N);
    return tr;
}

// The catches that equal q·E·Nmid exactly: C = q·E·e^-M/2·(R + N) / (1 + q·E/2).
std::vector<double> TrueCatches(const Stock& s) {
    const double R = (std::exp(s.M) - 1.0) * s.K;
    return modeltest::ExactNumbers(s.dep * s.K, s.q, s.M, s.E, std::vector<double>(s.E.size(), R))
        .C;
}

// Exposes what the tests set or read directly.
class CRProbe : public clsConstRecruit {
  public:
    void SetFinal(const EstimateSet& e) { FinalEstRec = e; }
    void SetInit(const EstimateSet& e) { InitEsts = e; }
    void SetMinPop(float v) { MinPop_ = v; }
    double Objective(double K) {
        mivo::Array1<double> x(1);
        x(1) = K;
        return MinFunc(x, 1);
    }
};

class ConstRecruitTest : public mivo::test::LoggedTest {
  protected:
    std::unique_ptr<CRProbe> Bound(int32_t fitOp, float M, float dep = 1.0f) {
        auto m = std::make_unique<CRProbe>();
        m->Create(data_);
        m->SetColumnRefs();
        m->FitOp(fitOp);
        m->Mort(M);
        m->InitDep(dep);
        m->CalcDiscCatches();
        return m;
    }
    clsMIVOData data_;
};

TEST_F(ConstRecruitTest, FourPeriodTrajectoriesMatchHandComputation) {
    // K = 1000, InitDep 1, M = 0.2, E = 10, 12, 8, 5. By hand, with
    // e^-0.2 = 0.8187307531, e^-0.1 = 0.9048374180, R = (e^0.2 - 1)·1000 =
    // 221.4027582:
    // C = 100, 200, 150, 50:
    //   N(2) = 0.8187307531·(221.4027582 + 1000) - 0.9048374180·100 = 909.5162582
    //   N(3), N(4), N(5) = 744.9506943, 655.4576772, 672.6707337
    //   Nmid(t) = 0.9048374180·(R + N(t)) - C(t)/2 = 1055.170918, 923.2978428,
    //             799.3927629, 768.4161323
    // C = 100, 1500, 0, 50: N(3) = 0.8187307531·(R + 909.5162582) - 1357.256 < 0
    //   crashes and is held at 0; the recruits rebuild the stock from there:
    //   N(4) = 0.8187307531·221.4027582 = 181.2692469, N(5) = 284.4380831;
    //   Nmid(t) = 1055.170918, 273.2978428, 200.3335000, 339.3526974
    struct Case {
        std::vector<double> C;
        modeltest::HandTrajectory h;
    };
    const Case cases[] = {
        {{100, 200, 150, 50},
         {false,
          {1000.0, 909.5162582, 744.9506943, 655.4576772, 672.6707337},
          {1055.170918, 923.2978428, 799.3927629, 768.4161323}}},
        {{100, 1500, 0, 50},
         {true,
          {1000.0, 909.5162582, 0.0, 181.2692469, 284.4380831},
          {1055.170918, 273.2978428, 200.3335000, 339.3526974}}},
    };
    for (const Case& c : cases) {
        clsMIVOData d;
        FillDataSet(d, c.C, c.C, {10, 12, 8, 5});
        CRProbe m;
        m.Create(d);
        m.SetColumnRefs();
        m.Mort(0.2f);
        // A trajectory of a larger stock first, so that stale values would show.
        m.SetWorkEstimates({5000.0, 0.001, 0.0});
        m.CalcPopTraj();
        ASSERT_FALSE(m.PopCrashed());

        m.SetWorkEstimates({1000.0, 0.001, 0.0});
        m.CalcPopTraj();
        modeltest::ExpectHandTrajectory(m, c.h, 1000.0, kSingleTol);
    }
}

TEST_F(ConstRecruitTest, StartAndToggledOutPeriods) {
    // InitDep 0: N(1) = 0 is no crash; N(2) = (1 - e^-M)·K - e^-M/2·C(1).
    // K < 0: N(1) is held at 0 and the trajectory has crashed. A toggled-out
    // period gets no expected catch, whatever an older trajectory left.
    FillDataSet(data_, {10, 10, 10}, {10, 10, 10}, {5, 5, 5});
    auto m = Bound(1, 0.2f, 0.0f);
    m->SetWorkEstimates({1000.0, 0.001, 0.0});
    m->CalcPopTraj();
    EXPECT_FALSE(m->PopCrashed());
    EXPECT_EQ(m->Nt(1), 0.0f);
    EXPECT_NEAR(m->Nt(2), (1.0 - std::exp(-0.2)) * 1000.0 - std::exp(-0.1) * 10.0, 1e-4);

    data_.ToggledIn(2, false);
    m->CalcPopTraj();
    EXPECT_EQ(m->XVec(2), 0.0);
    EXPECT_DOUBLE_EQ(m->SumX(), m->XVec(1) + m->XVec(3));

    m->SetWorkEstimates({-50.0, 0.001, 0.0});
    m->CalcPopTraj();
    EXPECT_TRUE(m->PopCrashed());
    EXPECT_EQ(m->Nt(1), 0.0f);
}

TEST_F(ConstRecruitTest, EquilibriumUnfishedAndUnderTheReplacementYield) {
    // R = (e^M - 1)·K makes K = e^-M·(R + K): without catches N(t) = K and
    // Nmid(t) = e^M/2·K. Started at N* = InitDep·K, the catch
    // e^M/2·(1 - e^-M)·(K - N*) each period keeps N(t) = N*:
    //   e^-M·((e^M - 1)·K + N*) - (1 - e^-M)·(K - N*) = N*.
    const double K = 20000.0, M = 0.3;
    const double eHalfM = std::exp(M / 2.0);
    FillDataSet(data_, std::vector<double>(12, 0.0), std::vector<double>(12, 1.0),
                std::vector<double>(12, 3.0));
    auto m = Bound(1, static_cast<float>(M));
    m->SetWorkEstimates({K, 0.001, 0.0});
    m->CalcPopTraj();
    EXPECT_FALSE(m->PopCrashed());
    for (int16_t t = 1; t <= 13; ++t) EXPECT_NEAR(m->Nt(t), K, kSingleTol * K) << t;
    for (int16_t t = 1; t <= 12; ++t) EXPECT_NEAR(m->Nmid(t), eHalfM * K, kSingleTol * K) << t;

    const double dep = 0.6, Nstar = dep * K;
    const double yield = eHalfM * (1.0 - std::exp(-M)) * (K - Nstar);
    clsMIVOData d;
    FillDataSet(d, std::vector<double>(12, yield), std::vector<double>(12, yield),
                std::vector<double>(12, 3.0));
    CRProbe fed;
    fed.Create(d);
    fed.SetColumnRefs();
    fed.Mort(static_cast<float>(M));
    fed.InitDep(static_cast<float>(dep));
    // FinalEsts recomputes the trajectory from the final estimates and
    // reports the replacement yield of the stock it ends with.
    fed.SetFinal({K, 0.001, 0.0});
    const mivo::Array1<double> est = fed.FinalEsts();
    for (int16_t t = 1; t <= 13; ++t) EXPECT_NEAR(fed.Nt(t), Nstar, 1e-5 * Nstar) << t;
    EXPECT_NEAR(est(3), yield, 1e-4 * yield);
    EXPECT_NEAR(est(4), Nstar, 1e-5 * Nstar);
}

TEST_F(ConstRecruitTest, SmallestSurvivingStockIsTheLargestDiscountedCatchWithinOnePercent) {
    // With InitDep 1, N(t) = K - D(t) where D(1) = 0 and
    // D(t+1) = e^-M·D(t) + e^-M/2·C(t): the smallest surviving K is max D.
    const double M = 0.2;
    const std::vector<double> C = {300, 500, 100, 50, 400, 20};
    double D = 0.0, Kmin = 0.0;
    for (double c : C) {
        D = std::exp(-M) * D + std::exp(-M / 2.0) * c;
        Kmin = std::max(Kmin, D);
    }
    FillDataSet(data_, C, C, {10, 14, 4, 2, 12, 1});
    auto m = Bound(2, static_cast<float>(M));
    m->SetInit({1e9, 0.001, 0.0});
    m->CalcMinPop();
    EXPECT_GE(m->MinPop(), Kmin * (1.0 - kSingleTol));
    EXPECT_LE(m->MinPop(), Kmin * 1.01);
    // The start's own trajectory is left behind.
    EXPECT_EQ(m->WorkEstimates(), m->InitEstimates());
    EXPECT_EQ(m->Nt(1), 1e9f);
}

// The starting regression, computed here from the data alone: with
// A(t) = Σ_{s<=t} e^-M(t-s)·C(s), Y(t) = (q·K)·X1(t) - q·X2(t) where
// X1 = E·e^M/2·(1 - (1 - InitDep)·e^-Mt) and X2 = E·(A(t) - C(t)/2);
// (weighted) least squares without a constant by the 2 x 2 normal equations.
struct Estimate {
    double K, q;
};
Estimate IndependentRegression(const std::vector<double>& C, const std::vector<double>& Y,
                               const std::vector<double>& E, double M, double dep,
                               const std::vector<double>* w) {
    double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0, A = 0;
    for (size_t t = 0; t < C.size(); ++t) {
        A = C[t] + std::exp(-M) * A;
        const double x1 = E[t] * std::exp(M / 2.0) * (1.0 - (1.0 - dep) * std::exp(-M * (t + 1.0)));
        const double x2 = E[t] * (A - C[t] / 2.0);
        const double wt = w ? 1.0 / (*w)[t] : 1.0;
        a11 += wt * x1 * x1;
        a12 += wt * x1 * x2;
        a22 += wt * x2 * x2;
        b1 += wt * x1 * Y[t];
        b2 += wt * x2 * Y[t];
    }
    const double det = a11 * a22 - a12 * a12;
    const double beta1 = (b1 * a22 - b2 * a12) / det, beta2 = (a11 * b2 - a12 * b1) / det;
    return {beta1 / -beta2, -beta2};
}

TEST_F(ConstRecruitTest, StartingRegressionMatchesTheIndependentOne) {
    struct Case {
        const char* name;
        int32_t fitOp;
        double dep;
        bool weighted;
    };
    const Case cases[] = {{"Unweighted", 1, 1.0, false},
                          {"DepletedStart", 2, 0.7, false},
                          {"WeightedByVariance", 4, 0.9, true}};
    for (const Case& c : cases) {
        clsMIVOData d;
        Stock s{8000.0, 0.001, 0.15, c.dep, modeltest::VaryingEffort(15, 150.0)};
        const auto C = modeltest::AsStored(TrueCatches(s));
        const auto Y = modeltest::AsStored(modeltest::WithNoise(C, 0.1, 11));
        std::vector<double> var;
        for (size_t t = 0; t < C.size(); ++t) var.push_back(static_cast<float>(1.0 + 0.2 * t));
        FillDataSet(d, C, Y, s.E, &var);
        CRProbe m;
        m.Create(d);
        m.SetColumnRefs();
        m.FitOp(c.fitOp);
        m.Mort(static_cast<float>(s.M));
        m.InitDep(static_cast<float>(c.dep));
        m.CalcDiscCatches();
        ASSERT_TRUE(m.CalcInitEstimates()) << c.name;
        EXPECT_EQ(m.StartStatus(), 2) << c.name;
        const Estimate e =
            IndependentRegression(C, Y, s.E, static_cast<float>(s.M), static_cast<float>(c.dep),
                                  c.weighted ? &var : nullptr);
        // The model holds the discounted catch A and X1 in Single.
        constexpr double kTol = 2e-5;
        EXPECT_NEAR(m.InitEstimates().K, e.K, kTol * e.K) << c.name;
        EXPECT_NEAR(m.InitEstimates().q, e.q, kTol * e.q) << c.name;
        // 10% noise: the regression lands near the stock it came from.
        EXPECT_NEAR(e.K, s.K, 0.2 * s.K) << c.name;
    }
}

TEST_F(ConstRecruitTest, NegativeRegressionStockEndsLeastSquaresButRestartsOtherFits) {
    // Catches per unit effort that rise with the catch taken give a negative
    // slope, hence q < 0 and K < 0.
    const std::vector<double> C = {100, 100, 100, 100};
    const std::vector<double> Y = {50, 60, 70, 80};
    FillDataSet(data_, C, Y, {10, 10, 10, 10});

    for (int32_t fitOp : {1, 4}) {
        auto lsq = Bound(fitOp, 0.0f);
        EXPECT_FALSE(lsq->CalcInitEstimates());
        EXPECT_EQ(lsq->Excuse(), 2);
    }
    // With M = 0 the stock restarts from ΣC = 400, which ends at exactly 0,
    // so it is doubled once to 800; q < 0 is replaced by the geometric mean
    // of Y/X on that trajectory, Nmid(t) = 800 - 100·(t - 1) - 50.
    auto log = Bound(2, 0.0f);
    ASSERT_TRUE(log->CalcInitEstimates());
    EXPECT_EQ(log->StartStatus(), 3);
    EXPECT_EQ(log->InitEstimates().K, 800.0);
    double lnSum = 0.0;
    for (int t = 0; t < 4; ++t) lnSum += std::log(Y[t] / (10.0 * (750.0 - 100.0 * t)));
    EXPECT_NEAR(log->InitEstimates().q, std::exp(lnSum / 4.0), 1e-12);
    EXPECT_EQ(log->WorkEstimates(), log->InitEstimates());
}

TEST_F(ConstRecruitTest, RegressionThatCannotBeSolvedIsAnUnexpectedError) {
    // No period toggled in leaves the regression no points.
    FillDataSet(data_, {100, 100}, {50, 40}, {10, 10});
    data_.ToggledIn(1, false);
    data_.ToggledIn(2, false);
    auto m = Bound(1, 0.2f);
    EXPECT_EQ(mivo::test::ErrorOf([&] { m->CalcInitEstimates(); }), ERR_UNEXPECTED);
}

TEST_F(ConstRecruitTest, StartingValueBox) {
    FillDataSet(data_, {400, 300, 200}, {400, 300, 200}, {10, 10, 10});
    auto m = Bound(2, 0.0f);
    ASSERT_TRUE(m->CalcInitEstimates());
    const auto start = m->InitEstimates();
    // Shown at the digits a Single keeps.
    const std::string shownDefault = mivo::SingleText(static_cast<float>(start.K));

    // 500 crashes (900 is caught with M = 0), so the box comes back; 2500 is taken.
    services_.inputAnswers = {std::string("500"), std::string("2500")};
    EXPECT_TRUE(m->InputStartingEsts());
    EXPECT_EQ(m->InitEstimates().K, 2500.0);
    ASSERT_EQ(services_.inputs.size(), 2u);
    for (const auto& asked : services_.inputs) {
        EXPECT_EQ(asked.prompt, "Carrying Capacity (K) ");
        EXPECT_EQ(asked.title, "Parameter Estimation Starting Values");
        EXPECT_EQ(asked.defaultText, shownDefault);
    }
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].text,
              "This value has caused a population underflow, please try again");
    EXPECT_EQ(services_.messages[0].style, 48);

    // Cancel and an empty answer end quietly, a non-number says so; none
    // changes anything.
    const struct {
        std::optional<std::string> answer;
        bool told;
    } answers[] = {{std::nullopt, false}, {"", false}, {"abc", true}};
    for (const auto& a : answers) {
        const auto before = m->InitEstimates();
        services_.messages.clear();
        services_.inputAnswers = {a.answer};
        EXPECT_FALSE(m->InputStartingEsts());
        EXPECT_EQ(m->InitEstimates(), before);
        ASSERT_EQ(services_.messages.size(), a.told ? 1u : 0u);
        if (!a.told) continue;
        EXPECT_EQ(services_.messages[0].text, "Invalid Value Entered!");
        EXPECT_EQ(services_.messages[0].title, "MIVO 3.0");
    }
}

TEST_F(ConstRecruitTest, ObjectivesPenaliseInfeasibleTrials) {
    // M = 0: a K of 900 or less cannot take the catches of 900.
    FillDataSet(data_, {400, 300, 200}, {400, 300, 200}, {10, 10, 10});
    struct Case {
        int32_t fitOp;
        double K;
        double value;  // 0: a real value is expected
    };
    const Case cases[] = {
        {2, 1e21, static_cast<double>(3.4e38f)},  // above 1E+20
        {3, 1e21, static_cast<double>(3.4e38f)},
        {2, 800.0, static_cast<double>(1e20f)},  // crashes
        {3, 800.0, static_cast<double>(1e20f)},  // below the smallest surviving K
        {2, 1e20, 0.0},                          // 1E+20 itself is evaluated
        {2, 2000.0, 0.0},
        {1, 2000.0, 0.0},  // least squares needs no objective
    };
    for (const Case& c : cases) {
        auto m = Bound(c.fitOp, 0.0f);
        ASSERT_TRUE(m->CalcInitEstimates());
        m->SetMinPop(1000.0f);
        const double v = m->Objective(c.K);
        if (c.value != 0.0) {
            EXPECT_EQ(v, c.value) << c.fitOp << " " << c.K;
            EXPECT_FALSE(m->ValidEvalSeen()) << c.fitOp << " " << c.K;
        } else {
            EXPECT_LT(v, 1e10) << c.fitOp << " " << c.K;
            EXPECT_EQ(m->ValidEvalSeen(), c.fitOp != 1) << c.fitOp << " " << c.K;
        }
    }
    // The log objective is the variance of ln(Y/X) at K, q profiled out.
    auto m = Bound(2, 0.0f);
    ASSERT_TRUE(m->CalcInitEstimates());
    Stock s{2000.0, 0.0, 0.0, 1.0, {10, 10, 10}};
    const Trajectory tr = Project(s, {400, 300, 200});
    EXPECT_NEAR(m->Objective(2000.0), modeltest::LogCriterion({400, 300, 200}, tr.X), 1e-6);
}

// --- fits to data made from a chosen stock ---

// 20 periods, q·E about 0.2 per period and M = 0.1: the stock falls to
// about a third of K.
struct Design {
    Stock stock;
    std::vector<double> C, Y, var;
};
Design MakeDesign(double sigma) {
    Design d;
    d.stock = {10000.0, 0.001, 0.1, 1.0, modeltest::VaryingEffort(20, 200.0)};
    d.C = modeltest::AsStored(TrueCatches(d.stock));
    d.Y = sigma > 0 ? modeltest::AsStored(modeltest::WithNoise(d.C, sigma, 2025)) : d.C;
    for (size_t t = 0; t < d.C.size(); ++t) d.var.push_back(static_cast<float>(0.5 + 0.05 * t));
    return d;
}

using modeltest::ErrorModelCase;

class ConstRecruitFit : public ConstRecruitTest,
                        public ::testing::WithParamInterface<ErrorModelCase> {
  protected:
    std::unique_ptr<CRProbe> Fit(const Design& d, const ErrorModelCase& fc) {
        FillDataSet(data_, d.C, d.Y, d.stock.E, &d.var);
        auto m = Bound(fc.fitOp, static_cast<float>(d.stock.M));
        modeltest::FitWithConvergeOn(*m, fc.convergeOn);
        return m;
    }
};

// Without noise the gamma likelihood grows without bound as K approaches
// the stock's: only the parameter test of the simplex can end that run.
TEST_P(ConstRecruitFit, NoiseFreeDataGiveBackTheStock) {
    const ErrorModelCase fc = GetParam();
    const Design d = MakeDesign(0.0);
    auto m = Fit(d, fc);
    const mivo::Array1<double> est = m->FinalEsts();
    EXPECT_NEAR(est(1), d.stock.K, kNoiseFreeTol * d.stock.K);
    EXPECT_NEAR(est(2), d.stock.q, kNoiseFreeTol * d.stock.q);
    ASSERT_TRUE(m->Q().has_value());
    EXPECT_EQ(*m->Q(), est(2));
    const double Nend = Project(d.stock, d.C).N.back();
    EXPECT_NEAR(est(4), Nend, 1e-3 * Nend);
}

// With 5% lognormal noise the fit must be the minimum of its own criterion,
// found here by a golden-section search over K on the double-precision
// trajectory with q profiled out, and lie near the stock: 300 simulated sets
// of this design gave standard errors of at most 2.5% for K and 5.8% for q
// under the four error models; the fit must lie within four of them.
TEST_P(ConstRecruitFit, NoisyDataGiveTheCriterionsOwnMinimum) {
    const ErrorModelCase fc = GetParam();
    const Design d = MakeDesign(0.05);
    auto m = Fit(d, fc);
    const auto& F = m->FinalEstimates();
    const double M = static_cast<float>(d.stock.M);
    Stock trial = d.stock;
    trial.M = M;
    auto X = [&](double K) {
        trial.K = K;
        return Project(trial, d.C).X;
    };
    double K = 0.0;
    switch (fc.fitOp) {
        case 1:
        case 4:
            K = IndependentRegression(d.C, d.Y, d.stock.E, M, 1.0, fc.fitOp == 4 ? &d.var : nullptr)
                    .K;
            EXPECT_NEAR(F.K, K, 2e-5 * K);
            break;
        case 2:
            K = modeltest::GoldenMin([&](double k) { return modeltest::LogCriterion(d.Y, X(k)); },
                                     5000.0, 20000.0);
            EXPECT_NEAR(F.K, K, kSimplexTol * K);
            break;
        case 3:
            K = modeltest::GoldenMin(
                [&](double k) { return modeltest::GammaProfileNegLL(d.Y, X(k)); }, 5000.0, 20000.0);
            EXPECT_NEAR(F.K, K, kSimplexTol * K);
            break;
    }
    EXPECT_NEAR(F.K, d.stock.K, 4 * 0.025 * d.stock.K);
    EXPECT_NEAR(F.q, d.stock.q, 4 * 0.058 * d.stock.q);
}

TEST_F(ConstRecruitTest, GammaFitOfTheLongestSeriesConverges) {
    // 199 periods with 2% noise determine K to a fraction of a percent:
    // near the minimum the likelihood changes by less than its rounding to
    // Single, and with a rounded objective the simplex ended unconverged on
    // these sets. The fit must be the criterion's own minimum, found here by
    // a golden-section search over K.
    Stock s{500000.0, 0.0002, 0.05, 1.0, modeltest::VaryingEffort(199, 100.0)};
    const auto C = modeltest::AsStored(TrueCatches(s));
    for (uint32_t seed : {17u, 3u}) {
        const auto Y = modeltest::AsStored(modeltest::WithNoise(C, 0.02, seed));
        clsMIVOData d;
        FillDataSet(d, C, Y, s.E);
        CRProbe m;
        modeltest::PrepareModel(m, d, 3, static_cast<float>(s.M), std::nullopt);
        ASSERT_TRUE(m.CalcInitEstimates()) << seed;
        ASSERT_TRUE(m.CalcFinalEstimates()) << seed;
        Stock trial = s;
        trial.M = static_cast<float>(s.M);
        const double K = modeltest::GoldenMin(
            [&](double k) {
                trial.K = k;
                return modeltest::GammaProfileNegLL(Y, Project(trial, C).X);
            },
            400000.0, 600000.0);
        EXPECT_NEAR(m.FinalEstimates().K, K, kSimplexTol * K) << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryErrorModel, ConstRecruitFit, modeltest::EveryErrorModel(),
                         modeltest::ErrorModelName);

}  // namespace
