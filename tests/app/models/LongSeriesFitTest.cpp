// Fits of series made from a chosen stock, 30 to 199 periods under four
// effort patterns, for every model under every error model, each held
// against the minima of its own criterion found here in double precision
// without the model's code. Each case prints one line beginning "FITQ":
// the criterion at the fit and at the lowest minimum found; how far the fit
// lies above that minimum (dLL), above the minimum the criterion falls to
// from the fit (dLL_fromfit) and above the one about the stock
// (dLL_fromstock), in log-likelihood units; the parameters of the fit and
// of the lowest minimum; and the largest relative difference between the
// model's criterion and this one near the minimum (agree); and for the
// production models how much the path at the fit and at the lowest minimum
// magnifies a change of its start (growth). To collect them:
//   test_models --gtest_filter='*LongSeriesFit*' | grep '^FITQ'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "AppError.h"
#include "ErrorModel.h"
#include "FitPreparation.h"
#include "ModelCatalogue.h"
#include "ProductionProfile.h"
#include "ProductionTestSupport.h"
#include "SimulatedSeries.h"
#include "clsConstRecruit.h"
#include "clsProduction.h"
#include "clsRecruitINdex.h"
#include "clsSingleCohort.h"
#include "modMIVOGlobals.h"

namespace {

using prodtest::ErrorName;
using prodtest::kLikelihoodTol;
using prodtest::kMostResolvedGrowth;
using prodtest::kProductionAgreementTol;
using prodtest::LikelihoodExcess;
using prodtest::ModelName;
using series::Effort;

// The depletion models keep their numbers in Singles: each step rounds them
// by up to 6E-8, so over 199 periods their criterion differs from the one
// computed here by up to about 1E-6, relative. Where the two differ by more
// than this the model fits another criterion.
constexpr double kCriterionAgreementTol = 2e-4;
// The fit's parameters must lie within this of the minimum's, relative:
// enough to tell the minimum from another valley or the start. Along the
// valley of a one-way effort series the criterion rises by only 4E-4
// log-likelihood units over 2 % of K, so the criterion test above, not
// this one, pins the parameters.
constexpr double kParameterTol = 0.05;

struct FitCase {
    int32_t model;  // ModelType 1..6
    int32_t fitOp;
    int n;
    Effort effort;
    bool fast = false;  // the fast, depleted stock (production models only)
    // The fast stock under effort that keeps it below the biomass at MSY
    // throughout, where its path magnifies a change beyond what the numbers
    // resolve.
    bool overfished = false;
};

const char* StockName(const FitCase& c) {
    return c.overfished ? "Overfished" : c.fast ? "Fast" : "";
}

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << StockName(c) << ModelName(c.model) << " " << ErrorName(c.fitOp) << " n=" << c.n << " "
        << series::EffortName(c.effort);
}

std::string CaseName(const ::testing::TestParamInfo<FitCase>& info) {
    const FitCase& c = info.param;
    return std::string(StockName(c)) + ModelName(c.model) + ErrorName(c.fitOp) +
           std::to_string(c.n) + series::EffortName(c.effort);
}

// Every error model; Schaefer at every length under every effort pattern,
// the other forms and the depletion models at a short, a middling and the
// longest length under two patterns.
std::vector<FitCase> Cases() {
    std::vector<FitCase> v;
    const Effort all[] = {Effort::Rising, Effort::Falling, Effort::RisingFalling, Effort::Flat};
    for (int n : {30, 60, 100, 150, 199})
        for (Effort e : all)
            for (int32_t fitOp : {1, 2, 3, 4}) v.push_back({mtSchaefer, fitOp, n, e});
    for (int32_t model :
         {mtFox, mtPellaTomlinson, mtNoRecruitment, mtRecruitIndex, mtConstantRecruitment}) {
        const Effort second = model >= mtFox ? Effort::Falling : Effort::Rising;
        for (int n : {30, 100, 199})
            for (Effort e : {Effort::RisingFalling, second})
                for (int32_t fitOp : {1, 2, 3, 4}) v.push_back({model, fitOp, n, e});
    }
    // The fast stock fished down, whose trajectories amplify rounding most:
    // falling and rising-then-falling effort at four lengths, two cycles at
    // the shortest and the longest.
    for (int32_t model : {mtFox, mtSchaefer, mtPellaTomlinson})
        for (Effort e : {Effort::Falling, Effort::RisingFalling, Effort::TwoCycles})
            for (int n : {120, 150, 175, 199}) {
                if (e == Effort::TwoCycles && (n == 150 || n == 175)) continue;
                for (int32_t fitOp : {1, 2, 3, 4}) v.push_back({model, fitOp, n, e, true});
            }
    // The fast stock held below the biomass at MSY, at lengths where its
    // path magnifies a change 10^8 to 10^9-fold: each fit is refused, or
    // where its lowest minimum lies elsewhere, at that minimum. (At 175
    // periods and more the stock's own minimum lies beyond 10^10, where two
    // double-precision codes no longer compute the criterion alike.)
    for (int n : {120, 150})
        for (int32_t fitOp : {1, 2, 3, 4})
            v.push_back({mtSchaefer, fitOp, n, Effort::Falling, true, true});
    return v;
}

// One case: the series, the program's fit of it and the criterion of the
// fit as a function of its one or two free parameters.
class LongSeriesFit : public mivo::test::LoggedTest, public ::testing::WithParamInterface<FitCase> {
  protected:
    void SetUp() override {
        InitGlobals();
        const FitCase& c = GetParam();
        const uint32_t seed = series::SeedOf(c.model, c.effort, c.n);
        if (c.fast) {
            stock_ = series::FastStock(c.model);
            x_ = c.overfished
                     ? series::ProductionSeries(stock_, c.effort, c.n, seed + 2u, series::kIndexCV,
                                                series::kOverfishedEffortLo, series::kFastEffortHi)
                     : series::ProductionSeries(stock_, c.effort, c.n, seed + 1u,
                                                series::kFastIndexCV, series::kFastEffortLo,
                                                series::kFastEffortHi);
            series::FillProductionData(data_, x_);
            truth_[0] = stock_.K;
            truth_[1] = stock_.r;
        } else if (c.model >= mtFox) {
            stock_ = series::ProductionStock(c.model);
            x_ = series::ProductionSeries(stock_, c.effort, c.n, seed);
            series::FillProductionData(data_, x_);
            truth_[0] = stock_.K;
            truth_[1] = stock_.r;
        } else {
            x_ = series::DepletionSeries(c.model, c.effort, c.n, seed, numbers_);
            series::FillDepletionData(data_, x_);
            truth_[0] = numbers_.Start();
            truth_[1] = numbers_.Lambda;
        }
    }

    int Params() const {
        const int32_t m = GetParam().model;
        return m == mtNoRecruitment || m == mtConstantRecruitment ? 1 : 2;
    }

    // The criterion of fitOp at (p1, p2): K and r, N1 and Lambda, or N1 or K.
    double At(double p1, double p2) const { return At(GetParam().fitOp, p1, p2); }
    double At(int32_t fitOp, double p1, double p2) const {
        const FitCase& c = GetParam();
        if (c.model >= mtFox) {
            prodtest::Stock s = stock_;
            s.K = p1;
            s.r = p2;
            const prodtest::Path p = prodtest::Simulate(s, x_.C, x_.E);
            if (p.crashed) return std::numeric_limits<double>::infinity();
            return prodtest::SeriesCriterion(fitOp, x_, p.X);
        }
        series::NumbersStock s = numbers_;
        (c.model == mtConstantRecruitment ? s.K : s.N1) = p1;
        s.Lambda = p2;
        const modeltest::Trajectory tr =
            modeltest::Project(s.Start(), s.M, x_.C, x_.E, s.Recruits(x_.RI, x_.C.size()));
        for (double N : tr.N)
            if (!(N > 0.0)) return std::numeric_limits<double>::infinity();
        return prodtest::SeriesCriterion(fitOp, x_, tr.X);
    }

    // The minima of the criterion the fit is held against.
    struct Minima {
        prodtest::LocalMinimum fromFit;    // where the fit leads, when it is not a minimum
        prodtest::LocalMinimum fromStock;  // the minimum about the stock the data came from
        prodtest::LocalMinimum lowest;     // the lowest found, with those from a coarse grid
    };

    // One parameter: a scan over ln p1 and a golden section about its best
    // point gives all three. Two: the simplex in double precision on the
    // logarithms, restarted until it stops gaining (NelderMeadLn), from the
    // program's estimate, from the stock, and from the best points of a
    // coarse grid. Over long series the criterion may have more than one
    // valley (at r near 2 and above the discrete dynamics oscillate and can
    // follow the noise; a series whose effort only rises may leave a second
    // valley at a K ten times the stock's): a fit is held to the lowest of
    // them all. The gamma likelihood costs a shape search per evaluation:
    // its grid is the log criterion's.
    Minima IndependentMinima(const std::vector<double>& fit) {
        const FitCase& c = GetParam();
        const bool production = c.model >= mtFox;
        const double lo1 = production ? 100.0 : truth_[0] / 10.0;
        const double hi1 = production ? 1e5 : truth_[0] * 10.0;
        Minima m;
        if (Params() == 1) {
            const double p = std::exp(prodtest::ScanThenGolden(
                [&](double l) { return At(std::exp(l), 0.0); }, std::log(lo1), std::log(hi1), 200));
            EXPECT_GT(p, lo1 * 1.001) << "the minimum at the lower end of the search";
            EXPECT_LT(p, hi1 / 1.001) << "the minimum at the upper end of the search";
            m.lowest = {{p, 0.0}, At(p, 0.0)};
            m.fromFit = m.fromStock = m.lowest;
            return m;
        }
        const double lo2 = production ? 0.01 : truth_[1] / 10.0;
        const double hi2 = production ? 3.0 : truth_[1] * 10.0;
        auto from = [&](int32_t fitOp, const std::vector<double>& p) {
            return prodtest::NelderMeadLn(
                [&](const std::vector<double>& q) { return At(fitOp, q[0], q[1]); }, p);
        };
        m.fromStock = from(c.fitOp, {truth_[0], truth_[1]});
        m.fromFit = m.fromStock;
        if (!fit.empty() && std::isfinite(At(fit[0], fit[1]))) m.fromFit = from(c.fitOp, fit);
        m.lowest = m.fromFit.value < m.fromStock.value ? m.fromFit : m.fromStock;
        const int32_t gridOp = c.fitOp == emGamma ? emLogTransform : c.fitOp;
        for (const auto& p : GridStarts(gridOp, lo1, hi1, lo2, hi2)) {
            const prodtest::LocalMinimum l =
                from(c.fitOp, c.fitOp == emGamma ? from(gridOp, p).p : p);
            if (l.value < m.lowest.value) m.lowest = l;
        }
        // The brute-force profile over K, which resolves a valley that hugs
        // the crash edge however narrow: the grid and the simplexes above
        // may straddle it.
        if (production) {
            const int32_t fitOp = c.fitOp;
            const prodtest::ProfileMinimiser profile(
                stock_, x_.C, x_.E, {[this, fitOp](const std::vector<double>& X) {
                    return prodtest::SeriesCriterion(fitOp, x_, X);
                }});
            const prodtest::LocalMinimum l = profile.Lowest(0).lowest;
            if (l.value < m.lowest.value) m.lowest = l;
        }
        return m;
    }

    // The three lowest points of a 30 × 30 grid on the logarithms.
    std::vector<std::vector<double>> GridStarts(int32_t fitOp, double lo1, double hi1, double lo2,
                                                double hi2) const {
        constexpr int kPoints = 30, kStarts = 3;
        std::vector<std::pair<double, std::vector<double>>> grid;
        for (int i = 0; i < kPoints; ++i)
            for (int j = 0; j < kPoints; ++j) {
                const double p1 = lo1 * std::pow(hi1 / lo1, (i + 0.5) / kPoints);
                const double p2 = lo2 * std::pow(hi2 / lo2, (j + 0.5) / kPoints);
                const double v = At(fitOp, p1, p2);
                if (std::isfinite(v)) grid.push_back({v, {p1, p2}});
            }
        std::sort(grid.begin(), grid.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::vector<double>> starts;
        for (size_t i = 0; i < grid.size() && i < kStarts; ++i) starts.push_back(grid[i].second);
        return starts;
    }

    // The model of the case prepared as the fit manager prepares it.
    std::unique_ptr<clsModelBase> Prepared() {
        const FitCase& c = GetParam();
        std::unique_ptr<clsModelBase> m;
        switch (c.model) {
            case mtNoRecruitment:
                m = std::make_unique<clsSingleCohort>();
                break;
            case mtRecruitIndex:
                m = std::make_unique<clsRecruitINdex>();
                break;
            case mtConstantRecruitment:
                m = std::make_unique<clsConstRecruit>();
                break;
            default:
                m = std::make_unique<clsProduction>();
                break;
        }
        BindModel(*m, data_, c.model);
        FitOptions o;
        o.fitOp = c.fitOp;
        if (c.model == mtPellaTomlinson) o.z = static_cast<float>(stock_.Z);
        o.mort = c.model >= mtFox ? 0.0f : numbers_.M;
        if (c.model == mtConstantRecruitment) o.initDep = 1.0f;
        PrepareFit(*m, o);
        return m;
    }

    prodtest::Stock stock_;
    series::NumbersStock numbers_;
    series::Series x_;
    double truth_[2] = {0.0, 0.0};
    clsMIVOData data_;
};

// Either the program says the fit failed or did not converge, or its fit is
// the criterion's minimum.
TEST_P(LongSeriesFit, ReachesTheCriterionsMinimumOrSaysItDidNot) {
    const FitCase& c = GetParam();
    const int params = Params();
    std::unique_ptr<clsModelBase> m = Prepared();
    bool fitted = false;
    std::string refusal;
    try {
        fitted = m->CalcInitEstimates() && m->CalcFinalEstimates();
    } catch (const mivo::AppError& e) {
        refusal = e.what();
    }
    for (const auto& msg : services_.messages) refusal += (refusal.empty() ? "" : " | ") + msg.text;
    const bool flagged = !fitted || !refusal.empty();

    double fit1 = 0.0, fit2 = 0.0, atFit = std::numeric_limits<double>::quiet_NaN();
    double growthFit = std::numeric_limits<double>::quiet_NaN(), growthMin = growthFit;
    auto* production = dynamic_cast<clsProduction*>(m.get());
    if (fitted && production) growthFit = production->PerturbationGrowth();
    if (fitted) {
        // K, q, r (production); N1 or K, q, and Lambda (recruitment index).
        const mivo::Array1<double> est = m->FinalEsts();
        fit1 = est(1);
        fit2 = params == 2 ? est(3) : 0.0;
        atFit = At(fit1, fit2);
    }
    const Minima minima =
        IndependentMinima(fitted ? std::vector<double>{fit1, fit2} : std::vector<double>{});
    const prodtest::LocalMinimum& best = minima.lowest;
    const double bestP2 = params == 2 ? best.p[1] : 0.0;
    if (production) {
        clsProduction::EstimateSet e = production->WorkEstimates();
        e.K = best.p[0];
        e.r = bestP2;
        production->SetWorkEstimates(e);
        production->CalcPopTraj();
        growthMin = production->PerturbationGrowth();
    }

    // The criterion computed here is the model's: at the minimum and a step
    // of 1E-3 from it along each parameter, the largest relative difference.
    // The least-squares fits of the depletion models have no criterion of
    // their own: their regression is the fit. After a refused gamma fit the
    // shape search starts from the shape of wherever the fit was last,
    // which may bracket no root near the minimum: nothing to compare.
    double disagreement = 0.0;
    if (!(c.model < mtFox && (c.fitOp == emLeastSquares || c.fitOp == emWeightedLeastSquares)) &&
        !(flagged && c.fitOp == emGamma)) {
        const double points[][2] = {
            {best.p[0], bestP2}, {best.p[0] * 1.001, bestP2}, {best.p[0], bestP2 * 0.999}};
        for (const auto& p : points) {
            const double mine = At(p[0], p[1]);
            const double model = prodtest::ModelCriterion(*m, params, p[0], p[1]);
            disagreement = std::max(disagreement, std::fabs(model - mine) / std::fabs(mine));
        }
    }
    auto excess = [&](const prodtest::LocalMinimum& l) {
        return LikelihoodExcess(c.fitOp, c.n, atFit, l.value);
    };
    std::printf(
        "FITQ %s%-14s %-12s n=%3d %-13s %-7s crit_fit=%.9g crit_min=%.9g dLL=%.3g "
        "dLL_fromfit=%.3g dLL_fromstock=%.3g p1_fit=%.6g p1_min=%.6g p2_fit=%.6g p2_min=%.6g "
        "agree=%.2g growth=%.2g/%.2g%s%s\n",
        StockName(c), ModelName(c.model), ErrorName(c.fitOp), c.n, series::EffortName(c.effort),
        flagged ? "FLAGGED" : "ok", atFit, best.value, excess(best), excess(minima.fromFit),
        excess(minima.fromStock), fit1, best.p[0], fit2, bestP2, disagreement, growthFit, growthMin,
        refusal.empty() ? "" : " says: ", refusal.c_str());
    std::fflush(stdout);

    EXPECT_LE(disagreement, c.model >= mtFox ? kProductionAgreementTol : kCriterionAgreementTol)
        << "the model's criterion differs from this one";
    if (flagged) {
        // Said so, and recorded above. A production fit may be refused only
        // where even the lowest minimum's path is beyond what the numbers
        // resolve.
        if (production) {
            EXPECT_GT(growthMin, kMostResolvedGrowth) << "refused a fit whose minimum is resolved";
        }
        return;
    }
    // The tolerance: kLikelihoodTol, or twice what the model's rounding
    // shows near the minimum where that is more.
    const double rounding = std::fabs(
        LikelihoodExcess(c.fitOp, c.n, best.value * (1.0 + 2.0 * disagreement), best.value));
    const double tol = std::max(kLikelihoodTol, rounding);
    EXPECT_LE(excess(minima.fromFit), tol) << "the fit is no minimum: the criterion falls from it";
    EXPECT_LE(excess(best), tol) << "the fit stopped in a higher valley than the lowest";
    EXPECT_NEAR(fit1, minima.fromFit.p[0], kParameterTol * minima.fromFit.p[0]);
    if (params == 2) {
        EXPECT_NEAR(fit2, minima.fromFit.p[1], kParameterTol * minima.fromFit.p[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModel, LongSeriesFit, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
