// The recruitment-index model: its trajectory, the smallest surviving
// stock, the three-column starting regression and what follows it, the
// starting-values dialog, the objectives, and fits to data made from a
// chosen stock under each error model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ConvergeType.h"
#include "ErrorNumbers.h"
#include "HandTrajectory.h"
#include "ModelTestSupport.h"
#include "clsRecruitINdex.h"
#include "modMIVOGlobals.h"

namespace {

using modeltest::FillDataSet;

// Stocks are stored as Singles: relative 6E-08 per step, a few steps deep.
constexpr double kSingleTol = 1e-6;
// Noise-free data are the stock's catches rounded to Single: a fit must
// return N1, Lambda and q to this relative precision.
constexpr double kNoiseFreeTol = 1e-4;
// The simplex stops when its vertices lie within XTOL = 1E-4 of each other;
// with two parameters that move together along a valley of the criterion
// its point may sit ten times that from the criterion's own minimum.
constexpr double kSimplexTol = 1e-3;
// The model holds the discounted sums A and B and the regressors in Single.
constexpr double kRegressionTol = 5e-5;

// A stock chosen by the test.
struct Stock {
    double N1 = 0.0, q = 0.0, Lambda = 0.0, M = 0.0;
    std::vector<double> E, RI;
};

// The dynamics in double precision, from the model equations:
//   N(t+1) = e^-M·(N(t) + Lambda·RI(t)) - e^-M/2·C(t),
//   Nmid(t) = e^-M/2·(N(t) + Lambda·RI(t)) - C(t)/2.
struct Trajectory {
    std::vector<double> N, Nmid, X;
};
Trajectory Project(const Stock& s, const std::vector<double>& C) {
    Trajectory tr;
    const double eM = std::exp(-s.M), eM2 = std::exp(-s.M / 2.0);
    double N = s.N1;
    for (size_t t = 0; t < C.size(); ++t) {
        tr.N.push_back(N);
        tr.Nmid.push_back(eM2 * (N + s.Lambda * s.RI[t]) - C[t] / 2.0);
        tr.X.push_back(s.E[t] * tr.Nmid.back());
        N = eM * (N + s.Lambda * s.RI[t]) - eM2 * C[t];
    }
    tr.N.push_back(N);
    return tr;
}

// The catches that equal q·E·Nmid exactly.
std::vector<double> TrueCatches(const Stock& s) {
    std::vector<double> R;
    for (double RI : s.RI) R.push_back(s.Lambda * RI);
    return modeltest::ExactNumbers(s.N1, s.q, s.M, s.E, R).C;
}

// An index that varies, so that Lambda is not confounded with N1.
std::vector<double> VaryingIndex(int n) {
    std::vector<double> RI;
    for (int t = 0; t < n; ++t) RI.push_back(static_cast<float>(5.0 + 3.0 * std::sin(1.3 * t)));
    return RI;
}

void FillWithIndex(clsMIVOData& d, const std::vector<double>& C, const std::vector<double>& Y,
                   const std::vector<double>& E, const std::vector<double>& RI,
                   const std::vector<double>* var = nullptr) {
    FillDataSet(d, C, Y, E, var);
    d.AddColumn(Recruit_Index);
    for (size_t i = 0; i < RI.size(); ++i) d.RecruitIndex(static_cast<int32_t>(i + 1), RI[i]);
}

using Est = clsRecruitINdex::EstimateSet;

// Exposes what the tests set or read directly.
class RIProbe : public clsRecruitINdex {
  public:
    void SetInit(const Est& e) { InitEsts = e; }
    double Objective(double N1, double Lambda) {
        mivo::Array1<double> x(2);
        x(1) = N1;
        x(2) = Lambda;
        return MinFunc(x, 2);
    }
    double ContourRange(int i) const {
        const double r[] = {ContP1Lo, ContP1Hi, ContP2Lo, ContP2Hi};
        return r[i];
    }
};

class RecruitIndexTest : public mivo::test::LoggedTest {
  protected:
    std::unique_ptr<RIProbe> Bound(clsMIVOData& d, int32_t fitOp, float M) {
        return modeltest::BoundModel<RIProbe>(d, fitOp, M, std::nullopt);
    }
    clsMIVOData data_;
};

TEST_F(RecruitIndexTest, FourPeriodTrajectoriesMatchHandComputation) {
    // N1 = 1000, Lambda = 50, RI = 2, 4, 1, 3, M = 0.2, E = 10, 12, 8, 5. By
    // hand, with e^-0.2 = 0.8187307531 and e^-0.1 = 0.9048374180:
    // C = 100, 200, 150, 50:
    //   N(2) = 0.8187307531·(1000 + 100) - 0.9048374180·100 = 810.1200866
    //   N(3), N(4), N(5) = 646.0488956, 434.1510238, 433.0205367
    //   Nmid(t) = 0.9048374180·(N(t) + 50·RI(t)) - C(t)/2 = 945.3211598,
    //             813.9944510, 554.8110855, 503.5617041
    // C = 100, 1200, 0, 50: N(3) = 0.8187307531·1010.1200866 - 1085.8 < 0
    //   crashes and is held at 0; the recruits rebuild the stock from there:
    //   N(4) = 0.8187307531·50 = 40.93653765, N(5) = 111.0837444;
    //   Nmid(t) = 945.3211598, 313.9944510, 45.24187090, 147.7665237
    struct Case {
        std::vector<double> C;
        modeltest::HandTrajectory h;
    };
    const Case cases[] = {
        {{100, 200, 150, 50},
         {false,
          {1000.0, 810.1200866, 646.0488956, 434.1510238, 433.0205367},
          {945.3211598, 813.9944510, 554.8110855, 503.5617041}}},
        {{100, 1200, 0, 50},
         {true,
          {1000.0, 810.1200866, 0.0, 40.93653765, 111.0837444},
          {945.3211598, 313.9944510, 45.24187090, 147.7665237}}},
    };
    for (const Case& c : cases) {
        clsMIVOData d;
        FillWithIndex(d, c.C, c.C, {10, 12, 8, 5}, {2, 4, 1, 3});
        auto m = Bound(d, 1, 0.2f);
        // A trajectory of a larger stock first, so that stale values would show.
        m->SetWorkEstimates({5000.0, 0.001, 50.0, std::nullopt});
        m->CalcPopTraj();
        ASSERT_FALSE(m->PopCrashed());

        m->SetWorkEstimates({1000.0, 0.001, 50.0, std::nullopt});
        m->CalcPopTraj();
        modeltest::ExpectHandTrajectory(*m, c.h, 1000.0, kSingleTol);
    }
}

TEST_F(RecruitIndexTest, PeriodFlagsAndNegativeStart) {
    // M = 0, Lambda = 10, RI = 1 in all, C = 20 in all: Nmid(t) = N(t) + 10 - 10.
    FillWithIndex(data_, {20, 20, 20}, {20, 20, 20}, {2, 3, 4}, {1, 1, 1});
    auto m = Bound(data_, 1, 0.0f);
    m->SetWorkEstimates({100.0, 0.01, 10.0, std::nullopt});
    m->CalcPopTraj();
    ASSERT_EQ(m->XVec(2), 3.0 * 90.0);

    // Period 1 toggled out keeps its X but leaves the sum; period 2 without
    // effort has no expected catch at all.
    data_.ToggledIn(1, false);
    data_.Effort(2, 0.0);
    m->SetColumnRefs();
    m->CalcPopTraj();
    EXPECT_EQ(m->XVec(1), 2.0 * 100.0);
    EXPECT_EQ(m->XVec(2), 0.0);
    EXPECT_EQ(m->SumX(), 4.0 * 80.0);

    // A negative N1 has crashed at period 1 and is held at 0 there, but the
    // first period's mid stock and X are formed from it.
    m->SetWorkEstimates({-5.0, 0.01, 10.0, std::nullopt});
    m->CalcPopTraj();
    EXPECT_TRUE(m->PopCrashed());
    EXPECT_EQ(m->Nt(1), 0.0f);
    EXPECT_EQ(m->Nmid(1), -5.0f);
    EXPECT_EQ(m->XVec(1), -10.0);
}

TEST_F(RecruitIndexTest, PeriodWithoutAnIndexValueBringsNoRecruits) {
    // M = 0, Lambda = 10, C = 20: with RI = 1, missing, 1 the stock goes
    // 100, 90, 70 and ends at 60, as with an index of 0 in period 2; the
    // missing value never enters as -1.
    FillWithIndex(data_, {20, 20, 20}, {20, 20, 20}, {2, 3, 4}, {1, MissingValue, 1});
    auto m = Bound(data_, 1, 0.0f);
    m->SetWorkEstimates({100.0, 0.01, 10.0, std::nullopt});
    m->CalcPopTraj();
    EXPECT_EQ(m->Nt(3), 70.0f);
    EXPECT_EQ(m->Nt(4), 60.0f);
    EXPECT_EQ(m->Nmid(2), 80.0f);
}

TEST_F(RecruitIndexTest, SmallestSurvivingStockWithinOnePercent) {
    // Without the floor at 0, N(t+1) = e^-Mt·N1 + Σ_{s<=t} e^-M(t-s)·(e^-M·Lambda·RI(s)
    // - e^-M/2·C(s)), so every stock is positive when
    // N1 > max_t Σ_{s<=t} e^Ms·(e^-M/2·C(s) - e^-M·Lambda·RI(s)).
    const double M = 0.2, Lambda = 30.0;
    const std::vector<double> C = {300, 500, 100, 50, 400, 20};
    const std::vector<double> RI = {1, 2, 5, 1, 0.5, 3};
    double D = 0.0, N1min = 0.0;
    for (size_t s = 0; s < C.size(); ++s) {
        D += std::exp(M * (s + 1.0)) * (std::exp(-M / 2.0) * C[s] - std::exp(-M) * Lambda * RI[s]);
        N1min = std::max(N1min, D);
    }
    FillWithIndex(data_, C, C, {10, 14, 4, 2, 12, 1}, RI);
    auto m = Bound(data_, 2, static_cast<float>(M));
    m->SetInit({1e6, 0.001, Lambda, std::nullopt});
    m->CalcMinPop();
    EXPECT_GE(m->MinPop(), N1min * (1.0 - kSingleTol));
    EXPECT_LE(m->MinPop(), N1min * 1.01);
    EXPECT_EQ(m->WorkEstimates(), m->InitEstimates());
}

// The starting regression, computed here from the data alone: with A and B
// the catches and the index discounted to the end of period t,
// Y(t) = (q·N1)·X1(t) - q·X2(t) + (q·Lambda)·X3(t), X1 = E·e^-M(t-½),
// X2 = E·(A(t) - C(t)/2), X3 = E·e^-M/2·B(t); (weighted) least squares
// without a constant by the 3 x 3 normal equations, Gaussian elimination.
struct Estimate {
    double N1, q, Lambda;
};
Estimate IndependentRegression(const std::vector<double>& C, const std::vector<double>& Y,
                               const std::vector<double>& E, const std::vector<double>& RI,
                               double M, const std::vector<double>* w) {
    double a[3][4] = {};
    double A = 0.0, B = 0.0;
    for (size_t t = 0; t < C.size(); ++t) {
        A = C[t] + std::exp(-M) * A;
        B = RI[t] + std::exp(-M) * B;
        const double x[3] = {E[t] * std::exp(-M * (t + 0.5)), E[t] * (A - C[t] / 2.0),
                             E[t] * std::exp(-M / 2.0) * B};
        const double wt = w ? 1.0 / (*w)[t] : 1.0;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) a[i][j] += wt * x[i] * x[j];
            a[i][3] += wt * x[i] * Y[t];
        }
    }
    for (int k = 0; k < 3; ++k)
        for (int i = k + 1; i < 3; ++i) {
            const double f = a[i][k] / a[k][k];
            for (int j = k; j < 4; ++j) a[i][j] -= f * a[k][j];
        }
    double b[3];
    for (int i = 2; i >= 0; --i) {
        double s = a[i][3];
        for (int j = i + 1; j < 3; ++j) s -= a[i][j] * b[j];
        b[i] = s / a[i][i];
    }
    const double q = -b[1];
    return {b[0] / q, q, b[2] / q};
}

TEST_F(RecruitIndexTest, StartingRegressionMatchesTheIndependentOne) {
    // Least squares keeps the regression's three estimates; the log and
    // gamma fits start from Lambda = N1 / mean index whatever it gave.
    struct Case {
        const char* name;
        int32_t fitOp;
        bool weighted;
    };
    const Case cases[] = {{"LeastSquares", 1, false},
                          {"Weighted", 4, true},
                          {"LogTransform", 2, false},
                          {"Gamma", 3, false}};
    const Stock s{6000.0,          0.001, 150.0, 0.15, modeltest::VaryingEffort(15, 150.0),
                  VaryingIndex(15)};
    const auto C = modeltest::AsStored(TrueCatches(s));
    const auto Y = modeltest::AsStored(modeltest::WithNoise(C, 0.05, 5));
    std::vector<double> var;
    for (size_t t = 0; t < C.size(); ++t) var.push_back(static_cast<float>(1.0 + 0.2 * t));
    double meanIndex = 0.0;
    for (double r : s.RI) meanIndex += r / static_cast<double>(s.RI.size());
    for (const Case& c : cases) {
        clsMIVOData d;
        FillWithIndex(d, C, Y, s.E, s.RI, &var);
        auto m = Bound(d, c.fitOp, static_cast<float>(s.M));
        ASSERT_TRUE(m->CalcInitEstimates()) << c.name;
        EXPECT_EQ(m->StartStatus(), 2) << c.name;
        // A successful start still reads "no starting estimates".
        EXPECT_EQ(m->Excuse(), 4) << c.name;
        const Estimate e = IndependentRegression(C, Y, s.E, s.RI, static_cast<float>(s.M),
                                                 c.weighted ? &var : nullptr);
        const Est& got = m->InitEstimates();
        EXPECT_NEAR(*got.N1, e.N1, kRegressionTol * e.N1) << c.name;
        EXPECT_NEAR(*got.q, e.q, kRegressionTol * e.q) << c.name;
        if (c.fitOp == 1 || c.fitOp == 4)
            EXPECT_NEAR(*got.Lambda, e.Lambda, kRegressionTol * e.Lambda) << c.name;
        else
            EXPECT_NEAR(*got.Lambda, e.N1 / meanIndex, kRegressionTol * e.N1 / meanIndex) << c.name;
        // 5% noise: the regression lands near the stock it came from.
        EXPECT_NEAR(e.N1, s.N1, 0.2 * s.N1) << c.name;
        EXPECT_NEAR(e.Lambda, s.Lambda, 0.3 * s.Lambda) << c.name;
        // Default contour ranges: the decade of each start.
        EXPECT_EQ(m->ContourRange(0), 1000.0) << c.name;
        EXPECT_EQ(m->ContourRange(1), 10000.0) << c.name;
    }
}

TEST_F(RecruitIndexTest, DoublingUnderLeastSquaresKeepsTheRegressionsRatio) {
    // The last period has no effort, so the regression does not see it and
    // gives back the stock the other periods came from, but its total catch
    // is far above that stock: the start crashes there. Under least squares
    // there is no mean index to form Lambda from: both double.
    Stock s{6000.0, 0.001, 150.0, 0.15, modeltest::VaryingEffort(12, 150.0), VaryingIndex(12)};
    s.E.back() = 0.0;
    auto C = modeltest::AsStored(TrueCatches(s));
    const auto Y = C;
    C.back() = 40000.0;
    for (int32_t fitOp : {1, 4}) {
        clsMIVOData d;
        std::vector<double> var(C.size(), 1.0);
        FillWithIndex(d, C, Y, s.E, s.RI, &var);
        auto m = Bound(d, fitOp, static_cast<float>(s.M));
        const Estimate e = IndependentRegression(C, Y, s.E, s.RI, static_cast<float>(s.M), nullptr);
        ASSERT_NEAR(e.N1, s.N1, 1e-4 * s.N1);
        ASSERT_NEAR(e.Lambda, s.Lambda, 1e-4 * s.Lambda);
        ASSERT_TRUE(m->CalcInitEstimates()) << fitOp;
        EXPECT_EQ(m->StartStatus(), 3);
        const Est& got = m->InitEstimates();
        const double factor = *got.N1 / e.N1;
        EXPECT_GE(factor, 2.0 * (1.0 - kRegressionTol));
        EXPECT_NEAR(std::log2(factor), std::round(std::log2(factor)), kRegressionTol);
        EXPECT_NEAR(*got.Lambda / *got.N1, e.Lambda / e.N1, kRegressionTol * e.Lambda / e.N1);
        EXPECT_FALSE(m->PopCrashed());
    }
}

TEST_F(RecruitIndexTest, NoUsableIndexMeansNoStartingEstimates) {
    // A pure depletion: with an index of 0 in every period the regression
    // gives Lambda = 0 and the log and gamma fits have no mean index to
    // divide by; a negative index has a negative mean.
    struct Case {
        int32_t fitOp;
        double index;
    };
    const Case cases[] = {{1, 0.0}, {4, 0.0}, {2, 0.0}, {3, 0.0}, {2, -2.0}, {3, -2.0}};
    modeltest::Cohort cohort{5000.0, 0.002, 0.1, modeltest::VaryingEffort(10, 100.0)};
    const auto C = modeltest::AsStored(modeltest::TrueCatches(cohort));
    for (const Case& c : cases) {
        clsMIVOData d;
        std::vector<double> var(C.size(), 1.0);
        FillWithIndex(d, C, C, cohort.E, std::vector<double>(C.size(), c.index), &var);
        auto m = Bound(d, c.fitOp, 0.1f);
        EXPECT_FALSE(m->CalcInitEstimates()) << c.fitOp << " " << c.index;
        EXPECT_EQ(m->Excuse(), 4) << c.fitOp << " " << c.index;
    }
}

TEST_F(RecruitIndexTest, RegressionThatCannotBeSolvedIsAnUnexpectedError) {
    // No period toggled in leaves the regression no points: shown and
    // logged under the error's own source, then "Unexpected Error.".
    FillWithIndex(data_, {100, 100}, {50, 40}, {10, 10}, {1, 1});
    data_.ToggledIn(1, false);
    data_.ToggledIn(2, false);
    auto m = Bound(data_, 1, 0.2f);
    EXPECT_EQ(mivo::test::ErrorOf([&] { m->CalcInitEstimates(); }), ERR_UNEXPECTED);
    EXPECT_EQ(services_.messages.size(), 1u);
    EXPECT_FALSE(LogLines().empty());
}

TEST_F(RecruitIndexTest, NegativeRegressionStockEndsLeastSquaresButRestartsOtherFits) {
    // Catches per unit effort that rise with the catch taken: q < 0, so the
    // regression's N1 < 0.
    const std::vector<double> C = {100, 100, 100, 100, 100};
    const std::vector<double> Y = {50, 60, 70, 80, 90};
    const std::vector<double> RI = {1, 2, 1, 3, 2};
    FillWithIndex(data_, C, Y, {10, 10, 10, 10, 10}, RI);
    auto lsq = Bound(data_, 1, 0.0f);
    EXPECT_FALSE(lsq->CalcInitEstimates());
    EXPECT_EQ(lsq->Excuse(), 2);

    // The log fit restarts from N1 = ΣC = 500, Lambda = 500 / mean index
    // (= 500 / 1.8), which survives the catches: M = 0 and the recruits
    // alone make up for them.
    auto log = Bound(data_, 2, 0.0f);
    ASSERT_TRUE(log->CalcInitEstimates());
    EXPECT_EQ(log->StartStatus(), 3);
    EXPECT_EQ(*log->InitEstimates().N1, 500.0);
    EXPECT_NEAR(*log->InitEstimates().Lambda, 500.0 / 1.8, 1e-4);
    EXPECT_GT(*log->InitEstimates().q, 0.0);
}

TEST_F(RecruitIndexTest, StartingValuesDialog) {
    FillWithIndex(data_, {100, 100}, {50, 40}, {10, 10}, {1, 1});
    auto m = Bound(data_, 2, 0.2f);
    m->SetInit({4000.0, 0.001, 60.0, std::nullopt});

    // Cancelled: False and nothing changes.
    services_.startValsAnswers = {std::nullopt};
    EXPECT_FALSE(m->InputStartingEsts());
    EXPECT_EQ(*m->InitEstimates().N1, 4000.0);
    EXPECT_EQ(*m->InitEstimates().Lambda, 60.0);
    EXPECT_FALSE(m->Fixed1());
    EXPECT_FALSE(m->Fixed2());
    ASSERT_EQ(services_.startValsRequests.size(), 1u);
    const mivo::StartValsRequest& r = services_.startValsRequests[0];
    EXPECT_EQ(r.param1Name, std::optional<std::string>("N1"));
    EXPECT_EQ(r.param2Name, std::optional<std::string>("Lambda"));
    EXPECT_EQ(r.param1, 4000.0);
    EXPECT_EQ(r.param2, 60.0);

    // Accepted: the values and the fixed flags are taken as they come.
    services_.startValsAnswers = {mivo::StartValsAnswer{true, false, 2500.0, 0.0}};
    EXPECT_TRUE(m->InputStartingEsts());
    EXPECT_EQ(*m->InitEstimates().N1, 2500.0);
    EXPECT_EQ(*m->InitEstimates().Lambda, 0.0);
    EXPECT_EQ(*m->InitEstimates().q, 0.001);
    EXPECT_TRUE(m->Fixed1());
    EXPECT_FALSE(m->Fixed2());
    ASSERT_EQ(services_.startValsRequests.size(), 2u);
    EXPECT_EQ(services_.startValsRequests[1].param1Name, std::optional<std::string>("N1"));
}

TEST_F(RecruitIndexTest, ObjectivesPenaliseInfeasibleTrials) {
    // M = 0, RI = 0 in all: a stock of 900 or less cannot take the catches of 900.
    FillWithIndex(data_, {400, 300, 200}, {400, 300, 200}, {10, 10, 10}, {0, 0, 0});
    struct Case {
        int32_t fitOp;
        double N1, Lambda;
        double value;  // 0: a real value is expected
    };
    const Case cases[] = {
        {2, 0.0, 5.0, 1e20},   {2, 2000.0, 0.0, 1e20}, {2, -1.0, 5.0, 1e20},  {2, 2e20, 5.0, 1e20},
        {2, 800.0, 5.0, 1e20}, {3, 2e20, 5.0, 3.4e38}, {3, 800.0, 5.0, 1e20}, {2, 1e20, 5.0, 0.0},
        {2, 2000.0, 5.0, 0.0}, {1, 800.0, 5.0, 0.0},
    };
    for (const Case& c : cases) {
        clsMIVOData d;
        FillWithIndex(d, {400, 300, 200}, {400, 300, 200}, {10, 10, 10}, {0, 0, 0});
        auto m = Bound(d, c.fitOp, 0.0f);
        const double v = m->Objective(c.N1, c.Lambda);
        if (c.value != 0.0) {
            EXPECT_EQ(v, c.value) << c.fitOp << " " << c.N1 << " " << c.Lambda;
            EXPECT_FALSE(m->ValidEvalSeen()) << c.fitOp << " " << c.N1;
        } else {
            EXPECT_LT(v, 1e10) << c.fitOp << " " << c.N1;
            EXPECT_EQ(m->ValidEvalSeen(), c.fitOp != 1) << c.fitOp << " " << c.N1;
        }
    }
    // The log objective is the variance of ln(Y/X), q profiled out.
    auto m = Bound(data_, 2, 0.0f);
    const Stock s{2000.0, 0.0, 5.0, 0.0, {10, 10, 10}, {0, 0, 0}};
    const Trajectory tr = Project(s, {400, 300, 200});
    EXPECT_NEAR(m->Objective(2000.0, 5.0), modeltest::LogCriterion({400, 300, 200}, tr.X), 1e-6);
}

// --- fits to data made from a chosen stock ---

// 20 periods, q·E about 0.2 per period and M = 0.1: the stock falls to
// about half of its start while the recruits vary with the index.
struct Design {
    Stock stock;
    std::vector<double> C, Y, var;
};
Design MakeDesign(double sigma, uint32_t seed = 2026) {
    Design d;
    d.stock = {5000.0, 0.001, 200.0, 0.1, modeltest::VaryingEffort(20, 200.0), VaryingIndex(20)};
    d.C = modeltest::AsStored(TrueCatches(d.stock));
    d.Y = sigma > 0 ? modeltest::AsStored(modeltest::WithNoise(d.C, sigma, seed)) : d.C;
    for (size_t t = 0; t < d.C.size(); ++t) d.var.push_back(static_cast<float>(0.5 + 0.05 * t));
    return d;
}

using modeltest::ErrorModelCase;

class RecruitIndexFit : public RecruitIndexTest,
                        public ::testing::WithParamInterface<ErrorModelCase> {
  protected:
    std::unique_ptr<RIProbe> Fit(const Design& d, const ErrorModelCase& fc) {
        FillWithIndex(data_, d.C, d.Y, d.stock.E, d.stock.RI, &d.var);
        auto m = Bound(data_, fc.fitOp, static_cast<float>(d.stock.M));
        modeltest::FitWithConvergeOn(*m, fc.convergeOn);
        for (auto& msg : services_.messages) ADD_FAILURE() << msg.text;
        return m;
    }
};

// Without noise the gamma likelihood grows without bound at the stock the
// data came from: only the parameter test of the simplex can end that run.
TEST_P(RecruitIndexFit, NoiseFreeDataGiveBackTheStock) {
    const ErrorModelCase fc = GetParam();
    const Design d = MakeDesign(0.0);
    auto m = Fit(d, fc);
    const mivo::Array1<double> est = m->FinalEsts();
    EXPECT_NEAR(est(1), d.stock.N1, kNoiseFreeTol * d.stock.N1);
    EXPECT_NEAR(est(2), d.stock.q, kNoiseFreeTol * d.stock.q);
    EXPECT_NEAR(est(3), d.stock.Lambda, kNoiseFreeTol * d.stock.Lambda);
    ASSERT_TRUE(m->Q().has_value());
    EXPECT_EQ(*m->Q(), est(2));
    const double Nend = Project(d.stock, d.C).N.back();
    EXPECT_NEAR(est(4), Nend, 1e-3 * Nend);
}

// With 5% lognormal noise the fit must be the minimum of its own criterion,
// found here by golden-section searches over N1 and, inside, Lambda on the
// double-precision trajectory with q profiled out, and lie near the stock:
// 300 simulated sets of this design gave standard errors of at most 8.7%
// for N1, 9.8% for q and 3.3% for Lambda under the four error models; the
// fit must lie within four of them.
TEST_P(RecruitIndexFit, NoisyDataGiveTheCriterionsOwnMinimum) {
    const ErrorModelCase fc = GetParam();
    const Design d = MakeDesign(0.05);
    auto m = Fit(d, fc);
    const Est& F = m->FinalEstimates();
    Stock trial = d.stock;
    trial.M = static_cast<float>(d.stock.M);
    std::function<double(const std::vector<double>&)> criterion;
    if (fc.fitOp == 2)
        criterion = [&](const std::vector<double>& X) { return modeltest::LogCriterion(d.Y, X); };
    else if (fc.fitOp == 3)
        criterion = [&](const std::vector<double>& X) {
            return modeltest::GammaProfileNegLL(d.Y, X);
        };
    double N1 = 0.0, Lambda = 0.0;
    if (criterion) {
        auto at = [&](double n1, double lambda) {
            trial.N1 = n1;
            trial.Lambda = lambda;
            return criterion(Project(trial, d.C).X);
        };
        auto bestLambda = [&](double n1) {
            return modeltest::GoldenMin([&](double l) { return at(n1, l); }, 50.0, 600.0);
        };
        N1 = modeltest::GoldenMin([&](double n1) { return at(n1, bestLambda(n1)); }, 2000.0,
                                  10000.0);
        Lambda = bestLambda(N1);
        EXPECT_NEAR(*F.N1, N1, kSimplexTol * N1);
        EXPECT_NEAR(*F.Lambda, Lambda, kSimplexTol * Lambda);
    } else {
        const Estimate e = IndependentRegression(d.C, d.Y, d.stock.E, d.stock.RI, trial.M,
                                                 fc.fitOp == 4 ? &d.var : nullptr);
        EXPECT_NEAR(*F.N1, e.N1, kRegressionTol * e.N1);
        EXPECT_NEAR(*F.Lambda, e.Lambda, kRegressionTol * e.Lambda);
    }
    EXPECT_NEAR(*F.N1, d.stock.N1, 4 * 0.087 * d.stock.N1);
    EXPECT_NEAR(*F.q, d.stock.q, 4 * 0.098 * d.stock.q);
    EXPECT_NEAR(*F.Lambda, d.stock.Lambda, 4 * 0.033 * d.stock.Lambda);
}

TEST_F(RecruitIndexTest, GammaFitsConvergeAlongTheN1LambdaValley) {
    // N1 and Lambda trade off along a long valley of the likelihood. With
    // the objective rounded to Single these sets (about a fifth of those
    // simulated) ended with the simplex unconverged on its parameters.
    for (uint32_t seed : {1u, 8u, 13u, 18u, 19u}) {
        const Design d = MakeDesign(0.05, seed);
        clsMIVOData data;
        FillWithIndex(data, d.C, d.Y, d.stock.E, d.stock.RI, &d.var);
        auto m = Bound(data, 3, static_cast<float>(d.stock.M));
        ASSERT_TRUE(m->CalcInitEstimates()) << seed;
        EXPECT_TRUE(m->CalcFinalEstimates()) << seed;
        EXPECT_NEAR(*m->FinalEstimates().Lambda, d.stock.Lambda, 4 * 0.033 * d.stock.Lambda)
            << seed;
    }
}

TEST_F(RecruitIndexTest, ExpectedCPUEOfAPeriodWithoutIndexHasNoRecruits) {
    // The trajectory gives a period whose index is missing no recruits; the
    // expected CPUE of that period, q·(e^-M/2·(N(t) + Lambda·0) - C(t)/2),
    // must not take the missing marker -1 as an index.
    const Design d = MakeDesign(0.05);
    FillWithIndex(data_, d.C, d.Y, d.stock.E, d.stock.RI);
    data_.RecruitIndex(7, MissingValue);
    auto m = Bound(data_, 1, static_cast<float>(d.stock.M));
    ASSERT_TRUE(m->CalcInitEstimates());
    ASSERT_TRUE(m->CalcFinalEstimates());
    m->CalcCPUEVectors();
    const double q = *m->Q(), lambda = *m->FinalEstimates().Lambda;
    const double eM2 = std::exp(-static_cast<double>(static_cast<float>(d.stock.M)) / 2.0);
    for (int16_t t : {6, 7}) {
        const double ri = t == 7 ? 0.0 : d.stock.RI[t - 1];
        const double cpue = q * (eM2 * (m->Nt(t) + lambda * ri) - d.C[t - 1] / 2.0);
        EXPECT_NEAR(data_.ExpCPUE(t), cpue, 1e-5 * cpue) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryErrorModel, RecruitIndexFit, modeltest::EveryErrorModel(),
                         modeltest::ErrorModelName);

}  // namespace
