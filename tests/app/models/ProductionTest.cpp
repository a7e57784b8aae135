// The surplus-production models: production and MSY of each form, the
// biomass recursion, the starting estimates and the starting-values dialog,
// the three objectives, and the final estimation on data made from a chosen
// stock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "ConvergeType.h"
#include "ErrorNumbers.h"
#include "ProductionSearch.h"
#include "ProductionTestSupport.h"
#include "clsProduction.h"
#include "modMIVOGlobals.h"
#include "modMaths.h"

namespace {

using prodtest::FillWeightData;
using prodtest::Simulate;
using prodtest::Stock;

// Biomass is stored in Singles: relative 6E-08 per step, a few steps deep.
constexpr double kSingleTol = 1e-6;
// Noise-free fits return the stock to within these: least squares and the
// log fit reach the criterion's minimum (the catches are stored in Singles);
// the gamma likelihood has no finite maximum without noise, so its run ends
// on the simplex's parameter test, XTOL = 1E-4.
constexpr double kNoiseFreeTol = 1e-6;
constexpr double kNoiseFreeGammaTol = 1e-4;

// Exposes the protected members the tests read.
class ProductionProbe : public clsProduction {
  public:
    using clsProduction::CalcMSY;
    using clsProduction::FinalProductionFunction;
    void SetFinalEstimates(const EstimateSet& e) { FinalEstRec = e; }
    double ContourK(int i) const { return i == 0 ? ContP1Lo : ContP1Hi; }
    double ContourR(int i) const { return i == 0 ? ContP2Lo : ContP2Hi; }
    void StartShape(double v) { Gam().SetPair(v, Gam().Rate()); }
    void PathStart(double K, double r) {
        PathX[0] = K;
        PathY[0] = r;
    }
    double Objective(double K, double r) {
        mivo::Array1<double> x(2);
        x(1) = K;
        x(2) = r;
        return MinFunc(x, 2);
    }
};

class ProductionTest : public mivo::test::LoggedTest {
  protected:
    // A model of the given form bound to data_, prepared as the fit manager
    // prepares it up to the starting estimates.
    std::unique_ptr<ProductionProbe> Bound(int32_t form, int32_t fitOp, float Z = 1.0f) {
        auto m = std::make_unique<ProductionProbe>();
        m->Create(data_);
        m->WhichMeth(form);
        m->Z(Z);
        m->FitOp(fitOp);
        m->SetColumnRefs();
        m->CalcDiscCatches();
        return m;
    }
    clsMIVOData data_;
};

// --- production and MSY ---

TEST_F(ProductionTest, ProductionAndMSYMatchTheTextbookForms) {
    // K = 1000, r = 0.5. The biomass at MSY and MSY itself:
    //   Fox        B = K/e,            MSY = r·K/e            = 183.9397
    //   Schaefer   B = K/2,            MSY = r·K/4            = 125
    //   P-T, Z = 1 the Schaefer curve
    //   P-T, Z = 2 B = K·3^(-1/2),     MSY = r·K·3^(-1/2)·2/3 = 192.4501
    // and P at that biomass is MSY. Off the peak, P at B = 200 by hand:
    //   Fox 0.5·200·ln 5 = 160.9438; Schaefer 0.5·200·0.8 = 80;
    //   P-T Z = 2: 0.5·200·(1 - 0.04) = 96.
    struct Case {
        const char* name;
        int32_t form;
        float Z;
        double Bmsy, msy, P200;
    };
    const double e = std::exp(1.0), x2 = 1.0 / std::sqrt(3.0);
    const Case cases[] = {
        {"Fox", 4, 1.0f, 1000.0 / e, 500.0 / e, 160.9437912},
        {"Schaefer", 5, 1.0f, 500.0, 125.0, 80.0},
        {"PT Z=1", 6, 1.0f, 500.0, 125.0, 80.0},
        {"PT Z=2", 6, 2.0f, 1000.0 * x2, 500.0 * x2 * 2.0 / 3.0, 96.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Bound(c.form, 1, c.Z);
        const clsProduction::EstimateSet est{1000.0, 0.01, 0.5, 0.0};
        m->SetWorkEstimates(est);
        EXPECT_NEAR(m->CalcMSY(est), c.msy, kSingleTol * c.msy);
        EXPECT_NEAR(m->ProductionFunction(static_cast<float>(c.Bmsy)), c.msy, kSingleTol * c.msy);
        EXPECT_NEAR(m->ProductionFunction(200.0f), c.P200, kSingleTol * c.P200);
        // The peak: 1% either side of B at MSY produces less.
        EXPECT_LT(m->ProductionFunction(static_cast<float>(c.Bmsy * 0.99)), c.msy);
        EXPECT_LT(m->ProductionFunction(static_cast<float>(c.Bmsy * 1.01)), c.msy);
        // The final-estimate twin reads the final K and r.
        m->SetFinalEstimates({2000.0, 0.01, 0.25, 0.0});
        EXPECT_NEAR(m->FinalProductionFunction(static_cast<float>(2.0 * c.Bmsy)), c.msy,
                    kSingleTol * c.msy);
        // Without biomass nothing is produced.
        EXPECT_EQ(m->ProductionFunction(0.0f), 0.0f);
        EXPECT_EQ(m->ProductionFunction(-50.0f), 0.0f);
        EXPECT_EQ(m->FinalProductionFunction(0.0f), 0.0f);
    }
}

TEST_F(ProductionTest, OtherModelTypesProduceNothingAndFoxNeedsAPositiveK) {
    auto m = Bound(5, 1);
    m->WhichMeth(3);  // a production model may be switched to any type
    ASSERT_EQ(m->WhichMeth(), 3);
    const clsProduction::EstimateSet est{1000.0, 0.01, 0.5, 0.0};
    m->SetWorkEstimates(est);
    EXPECT_EQ(m->ProductionFunction(500.0f), 0.0f);
    EXPECT_EQ(m->CalcMSY(est), 0.0f);

    // ln K of K = 0 fails: an error for the caller of P, 0 from its twin.
    auto fox = Bound(4, 1);
    fox->SetWorkEstimates({0.0, 0.01, 0.5, 0.0});
    EXPECT_NE(mivo::test::ErrorOf([&] { fox->ProductionFunction(10.0f); }), 0);
    fox->SetFinalEstimates({0.0, 0.01, 0.5, 0.0});
    EXPECT_EQ(fox->FinalProductionFunction(10.0f), 0.0f);
}

// --- biomass recursion ---

TEST_F(ProductionTest, ThreePeriodTrajectoryMatchesHandComputation) {
    // Schaefer, K = 1000, r = 0.5, q = 0.01, B(1) = K; C = 100, 150, 80,
    // E = 10, 20, 10. By hand, P = 0.5·B·(1 - B/1000):
    //   B(2) = 1000 + 0       - 100 = 900
    //   B(3) = 900  + 45      - 150 = 795
    //   B(4) = 795  + 81.4875 - 80  = 796.4875
    //   X(t) = E·(B(t) + B(t+1))/2 = 9500, 16950, 7957.4375; ΣX = 34407.4375
    //   Bend = (B(t)·(2 - qE) + 2P)/(2 + qE) = 904.7619048, 777.2727273,
    //   796.8928571; Bmid = (B(t) + Bend)/2 = 952.3809524, 838.6363636,
    //   795.9464286
    FillWeightData(data_, {100, 150, 80}, {100, 150, 80}, {10, 20, 10});
    auto m = Bound(5, 1);
    m->SetWorkEstimates({1000.0, 0.01, 0.5, 0.0});
    m->CalcPopTraj();
    const double B[] = {1000.0, 900.0, 795.0, 796.4875};
    const double X[] = {9500.0, 16950.0, 7957.4375};
    const double Bmid[] = {952.3809524, 838.6363636, 795.9464286};
    for (int16_t t = 1; t <= 4; ++t) EXPECT_NEAR(m->Nt(t), B[t - 1], kSingleTol * B[t - 1]) << t;
    for (int16_t t = 1; t <= 3; ++t) {
        EXPECT_NEAR(m->XVec(t), X[t - 1], kSingleTol * X[t - 1]) << t;
        EXPECT_NEAR(m->Nmid(t), Bmid[t - 1], kSingleTol * Bmid[t - 1]) << t;
    }
    EXPECT_NEAR(m->SumX(), 34407.4375, kSingleTol * 34407.4375);
    EXPECT_FALSE(m->PopCrashed());

    // In a projection from period 3 on, the catch follows from the effort:
    // C(3) = E·q·Bmid(3) = 0.1·795.9464286 = 79.59464286, which leaves
    // B(4) = Bend(3) = 796.8928571.
    data_.OrigNAPoints(2);
    m->DIYTCatch(true);
    m->CalcPopTraj();
    EXPECT_NEAR(m->ObsTCatchRef(3), 79.59464286, kSingleTol * 79.59464286);
    EXPECT_NEAR(m->Nt(4), 796.8928571, kSingleTol * 796.8928571);
    EXPECT_EQ(m->ObsTCatchRef(2), 150.0f);
}

TEST_F(ProductionTest, LagTwoTakesTheProductionOfTheBiomassTwoPeriodsBack) {
    // Schaefer, K = 1000, r = 0.5, B(1) = 0.5·K = 500, every catch 100. With
    // Lag 2 the steps from periods 1, 2 and 3 all use B(1) (P = 125), the
    // step from 4 uses B(2) and the step from 5 uses B(3):
    //   B = 500, 525, 550, 575, 575 + 124.6875 - 100 = 599.6875,
    //       599.6875 + 123.75 - 100 = 623.4375
    // (P(525) = 0.5·525·0.475, P(550) = 0.5·550·0.45). Without a lag the
    // second step already uses P(525): B(3) = 549.6875. All exact in Singles.
    FillWeightData(data_, {100, 100, 100, 100, 100}, {100, 100, 100, 100, 100}, {1, 1, 1, 1, 1});
    auto m = Bound(5, 1);
    m->InitDep(0.5f);
    m->SetWorkEstimates({1000.0, 0.001, 0.5, 0.0});
    m->LAG(2);
    m->CalcPopTraj();
    const float lagged[] = {500.0f, 525.0f, 550.0f, 575.0f, 599.6875f, 623.4375f};
    for (int16_t t = 1; t <= 6; ++t) EXPECT_EQ(m->Nt(t), lagged[t - 1]) << t;
    // The replacement yield is the production of the biomass Lag periods
    // before the end: P(B(4)) = P(575) = 0.5·575·0.425 = 122.1875; a lag
    // reaching before the data takes B(1): P(500) = 125.
    m->SetFinalEstimates({1000.0, 0.001, 0.5, 0.0});
    EXPECT_EQ(m->FinalEsts()(5), 122.1875);
    m->LAG(9);
    EXPECT_EQ(m->FinalEsts()(5), 125.0);

    m->LAG(0);
    m->CalcPopTraj();
    EXPECT_EQ(m->Nt(3), 549.6875f);
}

// The path of stock s under the catches C, with the biomass of period at
// (0-based) multiplied by factor as it is reached.
std::vector<double> PathWithChange(const Stock& s, const std::vector<double>& C, size_t at,
                                   double factor) {
    std::vector<double> B{s.initDep * s.K * (at == 0 ? factor : 1.0)};
    for (size_t t = 0; t < C.size(); ++t) {
        const long l = static_cast<long>(t) - s.lag;
        const double Bl = l >= 1 ? B[static_cast<size_t>(l)] : B[0];
        B.push_back((B[t] + prodtest::Production(s, Bl) - C[t]) * (t + 1 == at ? factor : 1.0));
    }
    return B;
}

TEST_F(ProductionTest, PerturbationGrowthIsHowMuchThePathMagnifiesAChangeMadeInAnyPeriod) {
    // The largest relative change of a later biomass per relative change of
    // an earlier one, here by finite differences on the path stepped
    // independently, a change made in each period in turn: fished below the
    // biomass at MSY a change grows, above it it dies away, and a stock
    // whose r puts its equilibrium beyond stability swings it. The early
    // years near K damp a change of B(1) that a change made later carries on
    // undamped ("fished down late").
    struct Case {
        const char* name;
        Stock stock;
        double effortHi, effortLo;  // falling over the periods
        int n;
    };
    const Case cases[] = {
        {"Schaefer fished down", {5, 1000.0, 0.5, 0.001}, 400.0, 100.0, 40},
        {"Schaefer fished down late", {5, 1000.0, 0.5, 0.001}, 0.0, 470.0, 80},
        {"Fox fished down", {4, 1000.0, 0.3, 0.001}, 400.0, 400.0, 40},
        {"Pella-Tomlinson z 2 fished down", {6, 1000.0, 0.5, 0.001, 2.0, 0.5}, 450.0, 450.0, 40},
        {"Schaefer lag 2 from half of K", {5, 1000.0, 0.3, 0.001, 1.0, 0.5, 2}, 250.0, 200.0, 40},
        {"Schaefer lightly fished", {5, 1000.0, 0.5, 0.001}, 50.0, 50.0, 40},
        {"Schaefer oscillating", {5, 1000.0, 2.5, 0.001}, 50.0, 50.0, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> E;
        for (int t = 0; t < c.n; ++t)
            E.push_back(c.effortHi + (c.effortLo - c.effortHi) * t / (c.n - 1));
        E = modeltest::AsStored(E);
        const std::vector<double> C = modeltest::AsStored(prodtest::TrueCatches(c.stock, E));
        FillWeightData(data_, C, C, E);
        auto m = Bound(c.stock.form, 2, static_cast<float>(c.stock.Z));
        m->InitDep(static_cast<float>(c.stock.initDep));
        m->LAG(static_cast<int16_t>(c.stock.lag));
        m->SetWorkEstimates({c.stock.K, c.stock.q, c.stock.r, 0.0});
        m->CalcPopTraj();
        ASSERT_FALSE(m->PopCrashed());

        // Central differences: a step of 1E-8 either way.
        constexpr double h = 1e-8;
        const std::vector<double> B = PathWithChange(c.stock, C, 0, 1.0);
        double growth = 1.0, ofTheFirst = 1.0;
        for (size_t at = 0; at + 1 < B.size(); ++at) {
            const std::vector<double> up = PathWithChange(c.stock, C, at, 1.0 + h),
                                      down = PathWithChange(c.stock, C, at, 1.0 - h);
            for (size_t t = at + 1; t < B.size(); ++t) {
                ASSERT_GT(B[t], 0.0);
                const double g = std::fabs(up[t] - down[t]) / (2.0 * h * B[t]);
                growth = std::max(growth, g);
                if (at == 0) ofTheFirst = std::max(ofTheFirst, g);
            }
        }
        EXPECT_NEAR(m->PerturbationGrowth(), growth, 1e-4 * growth);
        if (std::string(c.name) == "Schaefer fished down late") {
            EXPECT_GT(growth, 100.0 * ofTheFirst) << "a late change grows far more";
        }
    }
}

TEST_F(ProductionTest, BiomassBelowZeroCrashesButZeroDoesNot) {
    // Schaefer, K = 1000, r = 0.5, B(1) = 1000 (P = 0 at K).
    struct Case {
        const char* name;
        std::vector<double> C;
        bool crashed;
        std::vector<float> B;  // B(1) .. B(4)
    };
    const Case cases[] = {
        // 1000 - 100 = 900; 900 + 45 - 1200 < 0: held at 0, and so on.
        {"below zero", {100, 1200, 10}, true, {1000, 900, 0, 0}},
        // 1000 - 1000 = 0 exactly; P(0) = 0, so nothing grows back.
        {"exactly zero", {1000, 0, 0}, false, {1000, 0, 0, 0}},
        // From exactly 0 any catch crashes.
        {"catch after zero", {1000, 0, 1}, true, {1000, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsMIVOData d;
        FillWeightData(d, c.C, {100, 100, 100}, {1, 1, 1});
        auto m = std::make_unique<ProductionProbe>();
        m->Create(d);
        m->SetColumnRefs();
        m->SetWorkEstimates({1000.0, 0.001, 0.5, 0.0});
        m->CalcPopTraj();
        EXPECT_EQ(m->PopCrashed(), c.crashed);
        for (int16_t t = 1; t <= 4; ++t) EXPECT_EQ(m->Nt(t), c.B[t - 1]) << t;
    }

    // A negative K has crashed before the first period.
    FillWeightData(data_, {10, 10}, {10, 10}, {1, 1});
    auto m = Bound(5, 3);
    m->SetWorkEstimates({-5.0, 0.001, 0.5, 0.0});
    m->CalcPopTraj();
    EXPECT_TRUE(m->PopCrashed());
    for (int16_t t = 1; t <= 3; ++t) EXPECT_EQ(m->Nt(t), 0.0f) << t;
    EXPECT_EQ(m->SumX(), 0.0);
}

// --- starting estimates ---

// 30 periods of a Schaefer stock with K = 10000, r = 0.4, q = 0.0005: the
// effort rises to a fishing mortality of about 0.35 (above r/2) and falls
// again, so the biomass is fished down to about 40% of K and recovers.
std::vector<double> ContrastEffort(int n) {
    std::vector<double> E;
    for (int t = 0; t < n; ++t)
        E.push_back(100.0 + 600.0 * std::sin(std::numbers::pi * t / (n - 1)));
    return E;
}

// The smallest K (relative 1E-12) whose trajectory survives, from the
// trajectory written out in the test: the doubling and bisection again.
double SmallestSurvivingK(Stock s, const std::vector<double>& C, const std::vector<double>& E) {
    double hi = 1.0, lo = 0.0;
    s.K = hi;
    while (Simulate(s, C, E).crashed) s.K = hi *= 2.0;
    while (hi - lo > 1e-12 * hi) {
        s.K = (hi + lo) / 2.0;
        (Simulate(s, C, E).crashed ? lo : hi) = s.K;
    }
    return hi;
}

// The decimal exponent with the upper test x > 9: (0.9, 9] gives 0.
double DecadeOf(double x) {
    return std::pow(10.0, std::ceil(std::log10(x / 9.0)));
}

TEST_F(ProductionTest, StartIsTheSmallestSurvivingKAtAModerateGrowthRate) {
    const Stock truth{5, 10000.0, 0.4, 0.0005};
    const std::vector<double> E = ContrastEffort(30);
    const std::vector<double> C = modeltest::AsStored(prodtest::TrueCatches(truth, E));
    const std::vector<double> Y = modeltest::AsStored(modeltest::WithNoise(C, 0.1, 5));
    FillWeightData(data_, C, Y, E);
    auto m = Bound(5, 2);
    ASSERT_TRUE(m->CalcInitEstimates());

    // K within 1% above the smallest surviving K at r = 0.1.
    Stock s = truth;
    s.r = 0.1;
    const double kMin = SmallestSurvivingK(s, C, E);
    const auto& init = m->InitEstimates();
    EXPECT_EQ(init.r, 0.1);
    EXPECT_GE(init.K, kMin * (1.0 - kSingleTol));
    EXPECT_LE(init.K, kMin * 1.01);
    EXPECT_GE(m->MinPop(), kMin * (1.0 - kSingleTol));
    EXPECT_LE(m->MinPop(), init.K);

    // q is the geometric mean of Y/X on that trajectory; InitSSQ the sum of
    // squares about q·X there.
    s.K = init.K;
    const std::vector<double> X = Simulate(s, C, E).X;
    double lnSum = 0.0;
    for (size_t t = 0; t < X.size(); ++t) lnSum += std::log(Y[t] / X[t]);
    const double q = std::exp(lnSum / static_cast<double>(X.size()));
    EXPECT_NEAR(init.q, q, 1e-5 * q);
    double ssq = 0.0;
    for (size_t t = 0; t < X.size(); ++t) ssq += std::pow(Y[t] - init.q * X[t], 2);
    EXPECT_NEAR(m->InitSSQ(), ssq, 1e-4 * ssq);
    EXPECT_EQ(m->WorkEstimates(), init);

    // Contour ranges: K from the decade of the smallest K at r = 1.5 to the
    // decade above that at r = 0.05; r from 0.05 to 1.5.
    s.r = 1.5;
    const double kFast = SmallestSurvivingK(s, C, E);
    s.r = 0.05;
    const double kSlow = SmallestSurvivingK(s, C, E);
    EXPECT_EQ(m->ContourK(0), DecadeOf(kFast));
    EXPECT_EQ(m->ContourK(1), 10.0 * DecadeOf(kSlow));
    EXPECT_EQ(m->ContourR(0), 0.05);
    EXPECT_EQ(m->ContourR(1), 1.5);
    EXPECT_EQ(m->Excuse(), 0);
}

TEST_F(ProductionTest, StartFailsOnlyWhenNoKSurvivesWithin99Doublings) {
    // One period, C = 100, r = 0.1, B(1) = d·K with d tiny: B(2) ≈ 1.1·d·K
    // - 100 survives from K = 100/(1.1·d) on. The search starts at K = ΣC =
    // 100 and doubles: with 1/(1.1·d) = 2^98.5 the 99th doubling is the
    // first to survive; with 2^99.5 none of the 99 does.
    struct Case {
        const char* name;
        double log2Need;
        bool ok;
        double C = 100.0;
    };
    // With catches of 1E+10 the K needed lies beyond the Single range: the
    // doubling stops there and the start fails without an overflow.
    const Case cases[] = {{"last doubling survives", 98.5, true},
                          {"no doubling survives", 99.5, false},
                          {"K beyond the Single range", 98.5, false, 1e10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsMIVOData d;
        FillWeightData(d, {c.C}, {c.C}, {1});
        auto m = std::make_unique<ProductionProbe>();
        m->Create(d);
        m->SetColumnRefs();
        m->FitOp(2);
        const float dep = static_cast<float>(std::pow(2.0, -c.log2Need) / 1.1);
        m->InitDep(dep);
        EXPECT_EQ(m->CalcInitEstimates(), c.ok);
        EXPECT_EQ(m->Excuse(), c.ok ? 0 : 4);
        if (c.ok) {
            const double kMin = 100.0 / (1.1 * static_cast<double>(dep));
            EXPECT_GE(m->InitEstimates().K, kMin * (1.0 - 1e-5));
            EXPECT_LE(m->InitEstimates().K, kMin * 1.01);
        }
    }
}

TEST_F(ProductionTest, StartWithoutCatchesOrWithoutBiomassHasNoEstimates) {
    // No catch: every K survives, down to none, and no q can be formed.
    // No initial biomass: every catch crashes, whatever K.
    struct Case {
        const char* name;
        std::vector<double> C;
        float initDep;
    };
    const Case cases[] = {{"all catches zero", {0, 0, 0}, 1.0f},
                          {"no initial biomass", {10, 10, 10}, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsMIVOData d;
        FillWeightData(d, c.C, c.C, {5, 5, 5});
        auto m = std::make_unique<ProductionProbe>();
        m->Create(d);
        m->SetColumnRefs();
        m->FitOp(1);
        m->InitDep(c.initDep);
        EXPECT_FALSE(m->CalcInitEstimates());
        EXPECT_EQ(m->Excuse(), 4);
    }
    // A result, not an error: nothing logged, nothing shown.
    EXPECT_TRUE(LogLines().empty());
    EXPECT_TRUE(services_.messages.empty());
}

TEST_F(ProductionTest, StartingValuesDialogSetsKAndRAndTheFixedFlags) {
    FillWeightData(data_, {10, 10}, {10, 10}, {1, 1});
    auto m = Bound(5, 2);
    m->SetInitEstimates({1234.0, 0.002, 0.1, 0.0});
    services_.startValsAnswers.push_back(mivo::StartValsAnswer{true, false, 5000.0, 0.3});
    services_.startValsAnswers.push_back(std::nullopt);

    ASSERT_TRUE(m->InputStartingEsts());
    ASSERT_EQ(services_.startValsRequests.size(), 1u);
    const mivo::StartValsRequest& req = services_.startValsRequests[0];
    EXPECT_EQ(req.param1Name, std::optional<std::string>("K"));
    EXPECT_EQ(req.param2Name, std::optional<std::string>("r"));
    EXPECT_EQ(req.param1, 1234.0);
    EXPECT_EQ(req.param2, 0.1);
    EXPECT_FALSE(req.fixed1);
    // q stays; no trajectory is needed.
    EXPECT_EQ(m->InitEstimates(), (clsProduction::EstimateSet{5000.0, 0.002, 0.3, 0.0}));
    EXPECT_TRUE(m->Fixed1());
    EXPECT_FALSE(m->Fixed2());

    // Cancel changes nothing; the dialog shows the flags it was left with.
    EXPECT_FALSE(m->InputStartingEsts());
    EXPECT_TRUE(services_.startValsRequests[1].fixed1);
    EXPECT_EQ(m->InitEstimates().K, 5000.0);
    EXPECT_TRUE(m->Fixed1());
}

// --- objectives ---

class ProductionObjectives : public ProductionTest {
  protected:
    void SetUp() override {
        E_ = ContrastEffort(20);
        C_ = modeltest::AsStored(prodtest::TrueCatches(truth_, E_));
        Y_ = modeltest::AsStored(modeltest::WithNoise(C_, 0.1, 11));
        for (size_t t = 0; t < C_.size(); ++t) var_.push_back(static_cast<float>(1.0 + 0.1 * t));
        FillWeightData(data_, C_, Y_, E_, &var_);
    }
    // The model prepared for the objective of fitOp, with the least-squares
    // weights in place.
    std::unique_ptr<ProductionProbe> Prepared(int32_t fitOp) {
        auto m = Bound(5, fitOp);
        m->FitOp(fitOp == 4 ? 4 : 1);
        // The least-squares fit fills the weights of its objective.
        EXPECT_TRUE(m->CalcInitEstimates());
        EXPECT_TRUE(m->CalcFinalEstimates());
        m->FitOp(fitOp);
        return m;
    }
    const Stock truth_{5, 10000.0, 0.4, 0.0005};
    std::vector<double> E_, C_, Y_, var_;
};

TEST_F(ProductionObjectives, EachErrorModelProfilesQOutOfItsCriterion) {
    // A trial away from the stock the data came from, exact in Singles.
    const double K = 10500.0, r = 0.375;
    Stock s = truth_;
    s.K = K;
    s.r = r;
    const prodtest::Path path = Simulate(s, C_, E_);
    ASSERT_FALSE(path.crashed);
    const std::vector<double>& X = path.X;
    for (int32_t fitOp : {1, 2, 3, 4}) {
        SCOPED_TRACE(fitOp);
        std::vector<double> w(X.size(), 1.0);
        if (fitOp == 4)
            for (size_t t = 0; t < w.size(); ++t) w[t] = 1.0 / var_[t];
        auto m = Prepared(fitOp);
        m->StartShape(1.0);
        const double v = m->Objective(K, r);
        const double want = prodtest::Criterion(fitOp, Y_, X, w);
        // X carries the Single biomass: 1E-7 of a catch against residuals of
        // 10% of it.
        EXPECT_NEAR(v, want, 2e-5 * std::fabs(want));
        EXPECT_TRUE(m->ValidEvalSeen());
        if (fitOp == 1 || fitOp == 4) {
            const double q = prodtest::ProfiledQ(fitOp, Y_, X, w);
            EXPECT_NEAR(*m->Q(), q, 1e-6 * q);
        }
        if (fitOp == 3) {
            const double nu = modeltest::GammaProfileShape(Y_, X);
            EXPECT_NEAR(m->GammaShape(), nu, 1e-4 * nu);
        }
    }
}

TEST_F(ProductionObjectives, RejectedTrialsReturnTheirPenalties) {
    // r <= 0 and a crashed trajectory are rejected after the trajectory; a
    // K above 1E+20 before it (the trajectory of the last trial stays). A
    // trajectory whose biomass grows beyond what a number holds (from K the
    // first catch leaves room for r·B·(1 - B/K) of about 1E+299, beyond any
    // Single, and the step after that overflows a double) is rejected, while
    // a search runs, as one that crashes, not raised as a fault.
    const double big = 3.4e38, infeasible = 1e20;
    struct Case {
        const char* name;
        double K, r;
        double lsq, log, gamma;
        bool trajectory;
    };
    const Case cases[] = {
        {"r = 0", 10000.0, 0.0, infeasible, big, infeasible, true},
        {"crash", 100.0, 0.4, infeasible, big, infeasible, true},
        {"overflow", 10000.0, 1e300, infeasible, big, infeasible, true},
        {"K above 1E+20", 2e20, 0.4, big, big, big, false},
    };
    for (const Case& c : cases) {
        for (int32_t fitOp : {1, 2, 3, 4}) {
            SCOPED_TRACE(std::string(c.name) + " FitOp " + std::to_string(fitOp));
            auto m = Bound(5, fitOp);
            m->SetWorkEstimates({7000.0, 0.0005, 0.4, 0.0});
            m->CalcPopTraj();
            const ProductionSearch search(*m, "");
            const double want = fitOp == 2 ? c.log : fitOp == 3 ? c.gamma : c.lsq;
            EXPECT_EQ(m->Objective(c.K, c.r), want);
            EXPECT_FALSE(m->ValidEvalSeen());
            EXPECT_EQ(m->Nt(1), c.trajectory ? static_cast<float>(c.K) : 7000.0f);
        }
    }
    // Only a K above 1E+20 is refused: 1E+20 itself is evaluated.
    for (int32_t fitOp : {1, 2, 3, 4}) {
        SCOPED_TRACE(fitOp);
        auto m = Prepared(fitOp);
        m->StartShape(1.0);
        m->Objective(1e20, 0.4);
        EXPECT_EQ(m->Nt(1), 1e20f);
    }
}

TEST_F(ProductionObjectives, EachEvaluationExtendsThePathUntilTheWindowRefuses) {
    auto m = Bound(5, 2);
    m->PlotEvaluations(true);
    m->PathStart(8000.0, 0.5);
    services_.contourLog.clear();
    m->Objective(9000.0, 0.25);
    m->Objective(2e20, 0.25);  // rejected before it is drawn
    m->Objective(10000.0, 0.375);
    services_.contourAddLineResult = false;
    m->Objective(11000.0, 0.5);
    EXPECT_FALSE(m->PlotEvaluations());
    m->Objective(12000.0, 0.5);
    const std::vector<std::string> want = {"AddLine 9000 0.25 8000 0.5",
                                           "AddLine 10000 0.375 9000 0.25",
                                           "AddLine 11000 0.5 10000 0.375"};
    EXPECT_EQ(services_.contourLog, want);
}

// --- final estimation ---

// The stock of each form; r is chosen so that the peak fishing mortality of
// the contrast effort (about 0.35) lies above the rate at MSY (Fox r,
// Schaefer r/2, Pella-Tomlinson r·Z/(Z + 1)), so the data show depletion and
// recovery.
Stock FormStock(int32_t form) {
    switch (form) {
        case 4:
            return {4, 10000.0, 0.3, 0.0005};
        case 6:
            return {6, 10000.0, 0.4, 0.0005, 2.0};
        default:
            return {5, 10000.0, 0.4, 0.0005};
    }
}

struct FitCase {
    int32_t form;
    int32_t fitOp;
};
std::string FitCaseName(const ::testing::TestParamInfo<FitCase>& info) {
    static const char* const forms[] = {"Fox", "Schaefer", "PellaTomlinson"};
    static const char* const errs[] = {"LeastSquares", "LogTransform", "Gamma",
                                       "WeightedLeastSquares"};
    return std::string(forms[info.param.form - 4]) + errs[info.param.fitOp - 1];
}
std::vector<FitCase> EveryFormAndErrorModel() {
    std::vector<FitCase> v;
    for (int32_t form : {4, 5, 6})
        for (int32_t fitOp : {1, 2, 3, 4}) v.push_back({form, fitOp});
    return v;
}

class ProductionFit : public ProductionTest, public ::testing::WithParamInterface<FitCase> {
  protected:
    // 30 periods of the form's stock; Y the catches with lognormal noise of
    // CV sigma (none when 0).
    std::unique_ptr<ProductionProbe> Fit(double sigma, uint32_t seed) {
        truth_ = FormStock(GetParam().form);
        E_ = ContrastEffort(30);
        C_ = modeltest::AsStored(prodtest::TrueCatches(truth_, E_));
        Y_ = sigma > 0 ? modeltest::AsStored(modeltest::WithNoise(C_, sigma, seed)) : C_;
        var_.clear();
        for (size_t t = 0; t < C_.size(); ++t) var_.push_back(static_cast<float>(0.5 + 0.05 * t));
        FillWeightData(data_, C_, Y_, E_, &var_);
        auto m = Bound(truth_.form, GetParam().fitOp, static_cast<float>(truth_.Z));
        EXPECT_TRUE(m->CalcInitEstimates());
        EXPECT_TRUE(m->CalcFinalEstimates());
        return m;
    }
    Stock truth_;
    std::vector<double> E_, C_, Y_, var_;
};

class NoiseFreeProductionFit : public ProductionFit {};

TEST_P(NoiseFreeProductionFit, ReturnsTheStockTheDataCameFrom) {
    // Without noise the gamma likelihood grows without bound towards the
    // stock, so only the parameter test can end that run.
    const bool gamma = GetParam().fitOp == 3;
    const int32_t saved = gConvergeOn;
    if (gamma) gConvergeOn = COParameter;
    auto m = Fit(0.0, 0);
    gConvergeOn = saved;
    const double tol = gamma ? kNoiseFreeGammaTol : kNoiseFreeTol;
    // K, q, r, MSY, the replacement yield and the biomass after the data.
    const mivo::Array1<double> est = m->FinalEsts();
    EXPECT_NEAR(est(1), truth_.K, tol * truth_.K);
    EXPECT_NEAR(est(2), truth_.q, tol * truth_.q);
    EXPECT_NEAR(est(3), truth_.r, tol * truth_.r);
    EXPECT_EQ(*m->Q(), est(2));
    EXPECT_EQ(m->Excuse(), 0);

    // MSY by the textbook forms of the fitted K and r; the replacement
    // yield is the production of the final biomass, which is the stock's.
    Stock fitted = truth_;
    fitted.K = est(1);
    fitted.r = est(3);
    const double x = 1.0 / std::pow(truth_.Z + 1.0, 1.0 / truth_.Z);
    const double msy = truth_.form == 4   ? fitted.r * fitted.K / std::exp(1.0)
                       : truth_.form == 5 ? fitted.r * fitted.K / 4.0
                                          : fitted.r * fitted.K * x * (1.0 - std::pow(x, truth_.Z));
    EXPECT_NEAR(est(4), msy, kSingleTol * msy);
    const double Bend = Simulate(truth_, C_, E_).B.back();
    EXPECT_NEAR(est(6), Bend, 10.0 * tol * Bend);
    const double replacement = prodtest::Production(fitted, est(6));
    EXPECT_NEAR(est(5), replacement, kSingleTol * replacement);
}

// With 5% lognormal noise on the 30 catches, fits of 150 simulated sets per
// form and error model (12 for gamma), each the criterion minimised as in
// ExpectedFit, gave standard errors of at most 4.5% (K), 5.2% (r) and 6.1%
// (q) for Fox, 5.3%, 7.4%, 6.8% for Schaefer and 7.1%, 7.8%, 7.8% for
// Pella-Tomlinson, and biases below 1%. The criterion's own minimum must
// lie within four standard errors of the stock.
struct NoisyTolerance {
    double K, r, q;
};
NoisyTolerance FormTolerance(int32_t form) {
    switch (form) {
        case 4:
            return {0.18, 0.21, 0.25};
        case 5:
            return {0.21, 0.30, 0.27};
        default:
            return {0.28, 0.31, 0.31};
    }
}
// The simplex stops when its vertices lie within XTOL = 1E-4 of each other;
// along the narrow valley of K and r its point may sit further from the
// criterion's own minimum.
constexpr double kSimplexTol = 5e-4;

class NoisyProductionFit : public ProductionFit {};

TEST_P(NoisyProductionFit, MatchesTheCriterionMinimisedIndependently) {
    const int32_t fitOp = GetParam().fitOp;
    auto m = Fit(0.05, 77);
    std::vector<double> w(C_.size(), 1.0);
    if (fitOp == 4)
        for (size_t t = 0; t < w.size(); ++t) w[t] = 1.0 / var_[t];
    auto criterion = [&](double K, double r) {
        Stock s = truth_;
        s.K = K;
        s.r = r;
        const prodtest::Path p = Simulate(s, C_, E_);
        return p.crashed ? std::numeric_limits<double>::max()
                         : prodtest::Criterion(fitOp, Y_, p.X, w);
    };
    const prodtest::KR best =
        prodtest::MinimiseKR(criterion, 0.3 * truth_.K, 5.0 * truth_.K, 0.02, 1.5);
    Stock s = truth_;
    s.K = best.K;
    s.r = best.r;
    const std::vector<double> X = Simulate(s, C_, E_).X;
    const double q = prodtest::ProfiledQ(fitOp, Y_, X, w);

    const auto& f = m->FinalEstimates();
    EXPECT_NEAR(f.K, best.K, kSimplexTol * best.K);
    EXPECT_NEAR(f.r, best.r, kSimplexTol * best.r);
    EXPECT_NEAR(f.q, q, kSimplexTol * q);
    // Var: the residual variance (least squares), the variance of the log
    // ratios, or 1/λ = ΣY/(ν·ΣX) of the gamma fit.
    double sy = 0.0, sx = 0.0;
    for (size_t t = 0; t < X.size(); ++t) {
        sy += Y_[t];
        sx += X[t];
    }
    const double var = fitOp == 3 ? sy / (sx * modeltest::GammaProfileShape(Y_, X)) : best.value;
    EXPECT_NEAR(f.Var, var, kSimplexTol * var);

    const NoisyTolerance tol = FormTolerance(truth_.form);
    EXPECT_NEAR(best.K, truth_.K, tol.K * truth_.K);
    EXPECT_NEAR(best.r, truth_.r, tol.r * truth_.r);
    EXPECT_NEAR(q, truth_.q, tol.q * truth_.q);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, NoisyProductionFit,
                         ::testing::ValuesIn(EveryFormAndErrorModel()), FitCaseName);

INSTANTIATE_TEST_SUITE_P(EveryForm, NoiseFreeProductionFit,
                         ::testing::ValuesIn(EveryFormAndErrorModel()), FitCaseName);

}  // namespace
