// The result graphs of a fit: the observed and expected series, the
// residuals with their limit lines, the population graphs and the graphs
// each model class registers, on a five-period data set whose stock and
// catchability the test chooses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "ErrorModel.h"
#include "ErrorNumbers.h"
#include "ModelTestSupport.h"
#include "ProductionTestSupport.h"
#include "clsConstRecruit.h"
#include "clsProduction.h"
#include "clsRecruitINdex.h"
#include "modMIVOGlobals.h"

namespace {

using mivo::test::ErrorOf;
constexpr double X = mivo::ModelGraph::InvalidData;  // a point not drawn
// Limit lines are Singles: relative 6E-08.
constexpr double kSingleTol = 1e-6;

// Sets the state a fit leaves behind: the stock N(1..6), q and the
// residuals of the final estimation.
template <class Model>
class GraphProbe : public Model {
  public:
    void SetFit(const std::vector<double>& N, double q) {
        for (size_t i = 0; i < N.size(); ++i) this->Per().Nt(static_cast<int64_t>(i + 1)) = N[i];
        this->Q_ = q;
    }
    void SetResid(int16_t t, float v) { this->Per().ResidVec(t) = v; }
};

class ProductionGraphProbe : public GraphProbe<clsProduction> {
  public:
    void SetFinal(double K, double r) {
        FinalEstRec.K = K;
        FinalEstRec.r = r;
    }
};

// Five periods from 1990, M = 0 and q = 0.5, effort 2 in every period but
// the second, which has none and so is excluded from the fit; the fourth is
// toggled out. With M = 0 the mid-period stock is N - C/2 (numbers models)
// and the expected catch q·E·(N - C/2) = N - C/2, so the stock below makes
// the expected catches 7, -, 13, 3, 12 against observed 10, 20, 12, 8, 14:
// residuals 3, -, -1, 5, 2.
const std::vector<double> kCatch = {10, 20, 12, 8, 14};
const std::vector<double> kEffort = {2, 0, 2, 2, 2};
const std::vector<double> kStock = {12, 50, 19, 7, 19, 4};
constexpr double kQ = 0.5;

class ModelGraphsTest : public mivo::test::LoggedTest {
  protected:
    void FillData(bool numbers, bool meanWt = false) {
        Data().MinTimeP(1990);
        Data().MaxTimeP(1994);
        Data().TimeInts(5);
        const int32_t total = numbers ? Tot_Catch_Nums : Tot_Catch_wt;
        const int32_t fitted = numbers ? Catch_Nums : Catch_Wt;
        for (int32_t c : {total, fitted, static_cast<int32_t>(Effort_)}) Data().AddColumn(c);
        if (meanWt) Data().AddColumn(Mean_Wt);
        // A value the fit never computes, so graph 4 shows where its x of
        // the excluded period comes from.
        Data().AddColumn(numbers ? Exp_Catch_Nums : Exp_Catch_Wt);
        for (int32_t t = 1; t <= 5; ++t) {
            if (numbers) {
                Data().TotCatchNums(t, kCatch[t - 1]);
                Data().CatchNums(t, kCatch[t - 1]);
                Data().ExpCatchNums(t, 42.0);
            } else {
                Data().TotCatchWt(t, kCatch[t - 1]);
                Data().CatchWt(t, kCatch[t - 1]);
                Data().ExpCatchWt(t, 42.0);
            }
            Data().Effort(t, kEffort[t - 1]);
            if (meanWt) Data().MeanWt(t, 2.0);
        }
        Data().DoColumnConversions();
    }

    // Binds the model as the fit manager does, toggles period 4 out and
    // leaves the fitted state: the public fitted-columns step runs first.
    template <class Probe>
    void Prepare(Probe& m, int32_t whichMeth, int32_t fitOp) {
        m.Create(Data());
        m.WhichMeth(whichMeth);
        m.SetColumnRefs();
        Data().Toggle(4);
        m.FitOp(fitOp);
        m.Mort(0.0f);
        m.SetFit(kStock, kQ);
        m.CalcCPUEVectors();
    }

    // A new, empty data set for the next case of a table.
    void NewDataSet() { dataOwner_ = std::make_unique<clsMIVOData>(); }

    std::vector<std::string> Titles() const {
        std::vector<std::string> t;
        for (const mivo::ModelGraph& g : services_.graphs) t.push_back(g.Title);
        return t;
    }

    static std::vector<double> Values(const mivo::Array1<double>& a) { return a.Values(); }

    clsMIVOData& Data() { return *dataOwner_; }
    std::unique_ptr<clsMIVOData> dataOwner_ = std::make_unique<clsMIVOData>();
};

TEST_F(ModelGraphsTest, NoRecruitmentFitDrawsFiveGraphsOfTheFittedPeriods) {
    FillData(true);
    GraphProbe<clsSingleCohort> m;
    Prepare(m, 1, emLeastSquares);
    ASSERT_FALSE(Data().Included(2));
    ASSERT_FALSE(Data().ToggledIn(4));

    const int pumped = services_.eventsPumped;
    EXPECT_TRUE(m.BuildModelGraphs());
    EXPECT_EQ(services_.eventsPumped, pumped + 1);

    ASSERT_EQ(Titles(), (std::vector<std::string>{
                            "Expected and Observed CPUE", "Expected and Observed Catch",
                            "Residual Catches vs Time", "Residual Catches vs Expected Catches",
                            "Population Numbers"}));
    const auto& g = services_.graphs;
    const std::vector<double> years = {1990, 1991, 1992, 1993, 1994};

    // CPUE: observed C/E = 5, 6, 4, 7; expected q·(N - C/2) = 3.5, 6.5, 1.5, 6.
    EXPECT_EQ(g[0].NumPoints, 5);
    EXPECT_EQ(g[0].XTitle, "Time");
    EXPECT_EQ(g[0].YTitle, "CPUE");
    EXPECT_EQ(g[0].GraphType, 0);
    EXPECT_TRUE(g[0].WithToggs);
    EXPECT_EQ(Values(g[0].XData), years);
    EXPECT_EQ(Values(g[0].YData), (std::vector<double>{5, X, 6, X, 7}));
    EXPECT_EQ(Values(g[0].YData2), (std::vector<double>{X, X, X, 4, X}));
    EXPECT_EQ(Values(g[0].OverlayLine), (std::vector<double>{3.5, X, 6.5, 1.5, 6}));
    EXPECT_FALSE(g[0].UCI.has_value());

    // Catch: the toggled-out period keeps its expected catch in the overlay.
    EXPECT_EQ(g[1].YTitle, "Catch");
    EXPECT_EQ(g[1].GraphType, 0);
    EXPECT_EQ(Values(g[1].XData), years);
    EXPECT_EQ(Values(g[1].YData), (std::vector<double>{10, X, 12, X, 14}));
    EXPECT_EQ(Values(g[1].YData2), (std::vector<double>{X, X, X, 8, X}));
    EXPECT_EQ(Values(g[1].OverlayLine), (std::vector<double>{7, X, 13, 3, 12}));

    // Residuals 3, -1, 2 take part: s = √(14/3), lines at ±2s ≈ ±4.3205.
    // The toggled-out residual 5 is drawn but not counted.
    const double limit = 2.0 * std::sqrt(14.0 / 3.0);
    for (int i : {2, 3}) {
        EXPECT_EQ(g[i].GraphType, 1) << i;
        EXPECT_TRUE(g[i].WithToggs) << i;
        EXPECT_EQ(Values(g[i].YData), (std::vector<double>{3, X, -1, X, 2})) << i;
        EXPECT_EQ(Values(g[i].YData2), (std::vector<double>{X, X, X, 5, X})) << i;
        ASSERT_TRUE(g[i].UCI && g[i].LCI) << i;
        EXPECT_NEAR(*g[i].UCI, limit, kSingleTol * limit) << i;
        EXPECT_NEAR(*g[i].LCI, -limit, kSingleTol * limit) << i;
    }
    EXPECT_EQ(g[2].XTitle, "Time");
    EXPECT_EQ(g[2].YTitle, "Residual Catches");
    EXPECT_EQ(Values(g[2].XData), years);
    // Against the expected catch of every period, the excluded one included:
    // its value is what the data set held.
    EXPECT_EQ(g[3].XTitle, "Expected Catch");
    EXPECT_EQ(g[3].YTitle, "Observed Residuals");
    EXPECT_EQ(Values(g[3].XData), (std::vector<double>{7, 42, 13, 3, 12}));

    // The stock at the start of each period and after the last.
    EXPECT_EQ(g[4].NumPoints, 6);
    EXPECT_EQ(g[4].XTitle, "Time");
    EXPECT_EQ(g[4].YTitle, "Population Numbers");
    EXPECT_EQ(g[4].GraphType, 2);
    EXPECT_FALSE(g[4].WithToggs);
    EXPECT_EQ(Values(g[4].XData), (std::vector<double>{1990, 1991, 1992, 1993, 1994, 1995}));
    EXPECT_EQ(Values(g[4].YData), kStock);
}

TEST_F(ModelGraphsTest, ResidualsAndLimitLinesFollowTheErrorModel) {
    // The weighted fit leaves weighted residuals behind (here 100 in every
    // period); the graph plots the unweighted difference all the same.
    const double l1 = std::log(10.0 / 7), l3 = std::log(12.0 / 13), l4 = std::log(8.0 / 3),
                 l5 = std::log(14.0 / 12);
    const double lnLimit = 2.0 * std::sqrt((l1 * l1 + l3 * l3 + l5 * l5) / 3.0);
    const double lsqLimit = 2.0 * std::sqrt(14.0 / 3.0);
    struct Case {
        int32_t fitOp;
        std::string prefix;
        std::vector<double> series1, series2;
        double upper, lower;
    };
    const Case cases[] = {
        {emLeastSquares,
         "Residual Catches",
         {3, X, -1, X, 2},
         {X, X, X, 5, X},
         lsqLimit,
         -lsqLimit},
        {emWeightedLeastSquares,
         "Residual Catches",
         {3, X, -1, X, 2},
         {X, X, X, 5, X},
         lsqLimit,
         -lsqLimit},
        {emLogTransform,
         "ln Residual Catches",
         {l1, X, l3, X, l5},
         {X, X, X, l4, X},
         lnLimit,
         -lnLimit},
        // The gamma residuals are the percentiles the fit left; the lines
        // are fixed percentiles whatever the data.
        {emGamma, "Percentiles", {0.9, X, 0.125, X, 0.5}, {X, X, X, 1, X}, 0.975, 0.025},
    };
    for (const Case& c : cases) {
        services_.graphs.clear();
        NewDataSet();
        FillData(true);
        GraphProbe<clsSingleCohort> m;
        Prepare(m, 1, c.fitOp);
        const float resid[] = {0.9f, 100.0f, 0.125f, 1.0f, 0.5f};
        for (int16_t t = 1; t <= 5; ++t) m.SetResid(t, c.fitOp == emGamma ? resid[t - 1] : 100.0f);

        m.BuildModelGraphs();

        ASSERT_EQ(services_.graphs.size(), 5u) << c.fitOp;
        const mivo::ModelGraph& vsTime = services_.graphs[2];
        const mivo::ModelGraph& vsExpected = services_.graphs[3];
        EXPECT_EQ(vsTime.Title, c.prefix + " vs Time") << c.fitOp;
        EXPECT_EQ(vsExpected.Title, c.prefix + " vs Expected Catches") << c.fitOp;
        for (const mivo::ModelGraph* g : {&vsTime, &vsExpected}) {
            for (int t = 1; t <= 5; ++t) {
                EXPECT_NEAR(g->YData(t), c.series1[t - 1], 1e-6) << c.fitOp << " " << t;
                EXPECT_NEAR(g->YData2(t), c.series2[t - 1], 1e-6) << c.fitOp << " " << t;
            }
            ASSERT_TRUE(g->UCI && g->LCI) << c.fitOp;
            EXPECT_NEAR(*g->UCI, c.upper, kSingleTol) << c.fitOp;
            EXPECT_NEAR(*g->LCI, c.lower, kSingleTol) << c.fitOp;
        }
    }
}

TEST_F(ModelGraphsTest, WithEveryPeriodToggledOutThereAreNoSpreadLines) {
    // Nothing takes part in the fit, so the residual spread has no periods:
    // the graphs are drawn without the ±2s lines; the gamma percentiles
    // keep theirs.
    for (int32_t fitOp : {emLeastSquares, emLogTransform, emWeightedLeastSquares, emGamma}) {
        services_.graphs.clear();
        NewDataSet();
        FillData(true);
        GraphProbe<clsSingleCohort> m;
        Prepare(m, 1, fitOp);
        for (int32_t t : {1, 3, 5}) Data().Toggle(t);

        EXPECT_TRUE(m.BuildModelGraphs()) << fitOp;

        ASSERT_EQ(services_.graphs.size(), 5u) << fitOp;
        for (int i : {2, 3}) {
            const mivo::ModelGraph& g = services_.graphs[i];
            for (int t = 1; t <= 5; ++t) EXPECT_EQ(g.YData(t), X) << fitOp << " " << t;
            if (fitOp == emGamma) {
                EXPECT_EQ(g.UCI, 0.975f);
                EXPECT_EQ(g.LCI, 0.025f);
            } else {
                EXPECT_FALSE(g.UCI.has_value()) << fitOp;
                EXPECT_FALSE(g.LCI.has_value()) << fitOp;
            }
        }
    }
}

TEST_F(ModelGraphsTest, FailureIsLoggedNotShownAndKeepsTheGraphsMadeBefore) {
    // Under the log model a zero catch of a fitted period has no residual.
    FillData(true);
    Data().CatchNums(5, 0.0);
    GraphProbe<clsSingleCohort> m;
    Prepare(m, 1, emLogTransform);

    mivo::AppError caught(0, "");
    try {
        m.BuildModelGraphs();
    } catch (const mivo::AppError& e) {
        caught = e;
    }
    EXPECT_EQ(caught.Number(), ERR_UNEXPECTED);
    EXPECT_EQ(caught.Source(), "clsSingleCohort_BuildModelGraphs");
    EXPECT_EQ(caught.Description(), "Unexpected Error.");
    EXPECT_TRUE(services_.messages.empty());
    std::string log;
    for (const std::string& line : LogLines()) log += line + "\n";
    EXPECT_NE(log.find("clsSingleCohort_BuildModelGraphs"), std::string::npos) << log;
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Expected and Observed CPUE",
                                                  "Expected and Observed Catch"}));
}

TEST_F(ModelGraphsTest, EachModelClassRegistersItsGraphs) {
    const std::string cpue = "Expected and Observed CPUE", cat = "Expected and Observed Catch",
                      vsTime = "Residual Catches vs Time",
                      vsExp = "Residual Catches vs Expected Catches", nums = "Population Numbers",
                      bio = "Biomass", curve = "Equilibrium Yield Curve";
    struct Case {
        int32_t whichMeth;
        bool meanWt;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {1, false, {cpue, cat, vsTime, vsExp, nums}},
        // The no-recruitment model fills the weight column from the mean weight.
        {1, true, {cpue, cat, vsTime, vsExp, nums, bio}},
        {2, true, {cpue, cat, vsTime, vsExp, nums}},
        {3, true, {cpue, cat, vsTime, vsExp, nums}},
        {5, false, {cpue, cat, vsTime, vsExp, bio, curve}},
        // The production models fill the numbers column from the mean weight.
        {4, true, {cpue, cat, vsTime, vsExp, nums, bio, curve}},
        {6, true, {cpue, cat, vsTime, vsExp, nums, bio, curve}},
    };
    for (const Case& c : cases) {
        services_.graphs.clear();
        NewDataSet();
        const bool production = c.whichMeth >= 4;
        FillData(!production, c.meanWt);
        if (c.whichMeth == 1) {
            GraphProbe<clsSingleCohort> m;
            Prepare(m, 1, emLeastSquares);
            m.BuildModelGraphs();
        } else if (c.whichMeth == 2) {
            GraphProbe<clsRecruitINdex> m;
            Prepare(m, 2, emLeastSquares);
            m.BuildModelGraphs();
        } else if (c.whichMeth == 3) {
            GraphProbe<clsConstRecruit> m;
            Prepare(m, 3, emLeastSquares);
            m.BuildModelGraphs();
        } else {
            ProductionGraphProbe m;
            m.SetFinal(100.0, 0.5);
            Prepare(m, c.whichMeth, emLeastSquares);
            m.BuildModelGraphs();
        }
        EXPECT_EQ(Titles(), c.titles) << c.whichMeth << " " << c.meanWt;
    }
}

TEST_F(ModelGraphsTest, ProductionGraphsUseTheMeanBiomassOfThePeriod) {
    // Expected CPUE q·(B(t) + B(t+1))/2 = 0.5·(12+50)/2, ..., and the
    // expected catch twice that; population graph in weight.
    FillData(false);
    ProductionGraphProbe m;
    m.SetFinal(100.0, 0.5);
    Prepare(m, 5, emLeastSquares);

    m.BuildModelGraphs();

    ASSERT_EQ(services_.graphs.size(), 6u);
    const auto& g = services_.graphs;
    EXPECT_EQ(Values(g[0].OverlayLine), (std::vector<double>{15.5, X, 6.5, 6.5, 5.75}));
    EXPECT_EQ(Values(g[1].OverlayLine), (std::vector<double>{31, X, 13, 13, 11.5}));
    EXPECT_EQ(Values(g[2].YData), (std::vector<double>{-21, X, -1, X, 2.5}));
    EXPECT_EQ(Values(g[2].YData2), (std::vector<double>{X, X, X, -5, X}));
    EXPECT_EQ(g[4].Title, "Biomass");
    EXPECT_EQ(g[4].YTitle, "Population Weight");
    EXPECT_EQ(Values(g[4].YData), kStock);
}

TEST_F(ModelGraphsTest, RealFitsOfExactCatchesOverlayTheObservations) {
    // Catches made exactly by a chosen stock: each fit recovers it, so the
    // expected catch line lies on the observed catches, every residual is
    // near 0 and the population graph is the stock's. 20 periods (30 for
    // the production model, whose effort must deplete the stock and let it
    // recover for K and r to be told apart).
    const std::string cpue = "Expected and Observed CPUE", cat = "Expected and Observed Catch",
                      vsTime = "Residual Catches vs Time",
                      vsExp = "Residual Catches vs Expected Catches";
    const std::vector<double> E = modeltest::VaryingEffort(20, 200.0);
    std::vector<double> RI, noRecruits(20, 0.0), constant(20), indexed(20);
    for (int t = 0; t < 20; ++t) RI.push_back(static_cast<float>(5.0 + 3.0 * std::sin(1.3 * t)));
    // Constant recruitment R = (e^M - 1)·K keeps an unfished stock at K.
    const double M = 0.1, K = 10000.0;
    for (int t = 0; t < 20; ++t) {
        constant[static_cast<size_t>(t)] = (std::exp(M) - 1.0) * K;
        indexed[static_cast<size_t>(t)] = 200.0 * RI[static_cast<size_t>(t)];
    }
    // The fit and the columns are Singles; the fits recover the stock to
    // better than 1E-4.
    constexpr double kFitTol = 1e-3;

    struct Case {
        int32_t whichMeth;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {1, {cpue, cat, vsTime, vsExp, "Population Numbers"}},
        {2, {cpue, cat, vsTime, vsExp, "Population Numbers"}},
        {3, {cpue, cat, vsTime, vsExp, "Population Numbers"}},
        {5, {cpue, cat, vsTime, vsExp, "Biomass", "Equilibrium Yield Curve"}},
    };
    for (const Case& c : cases) {
        services_.graphs.clear();
        NewDataSet();
        std::vector<double> C, stock;
        std::unique_ptr<clsModelBase> m;
        prodtest::Stock schaefer{5, 10000.0, 0.4, 0.0005};
        if (c.whichMeth == 5) {
            std::vector<double> Ep;
            for (int t = 0; t < 30; ++t)
                Ep.push_back(100.0 + 600.0 * std::sin(std::numbers::pi * t / 29.0));
            C = modeltest::AsStored(prodtest::TrueCatches(schaefer, Ep));
            stock = prodtest::Simulate(schaefer, C, Ep).B;
            prodtest::FillWeightData(Data(), C, C, Ep);
            m = std::make_unique<clsProduction>();
        } else {
            const std::vector<double>& R = c.whichMeth == 1   ? noRecruits
                                           : c.whichMeth == 2 ? indexed
                                                              : constant;
            const double N1 = c.whichMeth == 2 ? 5000.0 : K;
            const modeltest::NumbersStock s = modeltest::ExactNumbers(N1, 0.001, M, E, R);
            C = modeltest::AsStored(s.C);
            stock = s.N;
            modeltest::FillDataSet(Data(), C, C, E);
            if (c.whichMeth == 2) {
                Data().AddColumn(Recruit_Index);
                for (int32_t t = 1; t <= 20; ++t) Data().RecruitIndex(t, RI[t - 1]);
                m = std::make_unique<clsRecruitINdex>();
            } else if (c.whichMeth == 3) {
                m = std::make_unique<clsConstRecruit>();
            } else {
                m = std::make_unique<clsSingleCohort>();
            }
        }
        m->Create(Data());
        m->WhichMeth(c.whichMeth);
        m->SetColumnRefs();
        m->FitOp(emLeastSquares);
        if (c.whichMeth != 5) m->Mort(static_cast<float>(M));
        m->CalcDiscCatches();
        ASSERT_TRUE(m->CalcInitEstimates()) << c.whichMeth;
        ASSERT_TRUE(m->CalcFinalEstimates()) << c.whichMeth;
        m->CopyFinalToWorkEsts();
        m->CalcPopTraj();
        m->CalcCPUEVectors();
        m->SetRSquared();

        EXPECT_TRUE(m->BuildModelGraphs()) << c.whichMeth;

        ASSERT_EQ(Titles(), c.titles) << c.whichMeth;
        const mivo::ModelGraph& catchGraph = services_.graphs[1];
        const mivo::ModelGraph& residuals = services_.graphs[2];
        const mivo::ModelGraph& population = services_.graphs[4];
        const int n = static_cast<int>(C.size());
        for (int t = 1; t <= n; ++t) {
            const double Ct = C[static_cast<size_t>(t - 1)];
            EXPECT_NEAR(catchGraph.YData(t), Ct, kFitTol * Ct) << c.whichMeth << " " << t;
            EXPECT_NEAR(catchGraph.OverlayLine(t), Ct, kFitTol * Ct) << c.whichMeth << " " << t;
            EXPECT_NEAR(residuals.YData(t), 0.0, kFitTol * Ct) << c.whichMeth << " " << t;
        }
        ASSERT_EQ(population.NumPoints, n + 1);
        for (int t = 1; t <= n + 1; ++t) {
            const double St = stock[static_cast<size_t>(t - 1)];
            EXPECT_NEAR(population.YData(t), St, kFitTol * St) << c.whichMeth << " " << t;
        }
        if (c.whichMeth == 5) {
            // The Schaefer curve of the fitted stock peaks at r·K/4 = 1000,
            // at B = K/2, the 26th of its 51 points.
            const mivo::ModelGraph& curve = services_.graphs[5];
            const double peak = schaefer.r * schaefer.K / 4.0;
            EXPECT_NEAR(curve.XData(51), schaefer.K, kFitTol * schaefer.K);
            EXPECT_NEAR(curve.XData(26), schaefer.K / 2.0, kFitTol * schaefer.K);
            EXPECT_NEAR(curve.YData(26), peak, kFitTol * peak);
            for (int i = 1; i <= 51; ++i) EXPECT_LE(curve.YData(i), curve.YData(26)) << i;
        }
    }
}

}  // namespace
