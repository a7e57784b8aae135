// Fits of series drawn at random from a box of stocks, effort, noise and
// lengths, by every production form under every error model, each held to
// the lowest minimum of its own criterion found here by brute force in
// double precision (ProductionProfile.h), with no code of the model's
// search. A fit shown as a success lies at that minimum (or lower); a fit is
// refused only where that minimum's path magnifies a change beyond what the
// numbers resolve. Each series and form prints one line per error model
// beginning "SWEEPQ": the series, the program's K and r and whether it
// fitted, the independent minimum's K and r, how far the fit lies above it
// (log-likelihood units), the growth of a change along the path at the
// minimum and at the fit, how far above the minimum the other simplexes in
// its valley stopped (spread) and the model's criterion stood from this
// one (agree), both in those units, whether the minimum lies on the stable
// limit of r, and what the program said. To collect them:
//   test_models --gtest_filter='*ProductionSweep*' | grep '^SWEEPQ'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "AppError.h"
#include "ErrorModel.h"
#include "FitPreparation.h"
#include "ModelCatalogue.h"
#include "ProductionProfile.h"
#include "ProductionTestSupport.h"
#include "SimulatedSeries.h"
#include "clsProduction.h"
#include "modMIVOGlobals.h"

namespace {

using prodtest::ErrorName;
using prodtest::ModelName;
using series::Effort;

// The box: Schaefer stocks with q 0.001, K uniform in ln K on 1000..8000, r
// uniform on 0.2..1.2, effort between 0.1 and 0.8 of r/q in each of four
// shapes in turn, lognormal noise with a CV uniform on 10..25 %, 100..199
// periods; catches with their effort, or catches with an abundance index
// that carries the noise, alternately by fours. The seed was fixed before
// the first run and is not to be changed to suit a result.
constexpr uint32_t kBoxSeed = 20261214u;
constexpr int kSeries = 40;
constexpr double kQ = 0.001;
constexpr double kLeastK = 1000.0, kMostK = 8000.0;
constexpr double kLeastR = 0.2, kMostR = 1.2;
constexpr double kLeastCV = 0.10, kMostCV = 0.25;
constexpr int kLeastN = 100, kMostN = 199;
constexpr double kEffortLo = 0.1, kEffortHi = 0.8;  // of r/q
constexpr Effort kShapes[] = {Effort::Falling, Effort::RisingFalling, Effort::Rising,
                              Effort::TwoCycles};
// The model's criterion and the one computed here may differ by this many
// log-likelihood units at a resolvable minimum: a tenth of what a fit may
// lie above it. Rounding makes them differ by 1E-5 at most; a criterion
// computed otherwise (another X, weight or shape) differs by units.
constexpr double kSameCriterion = prodtest::kLikelihoodTol / 10.0;
// The exponent of the Pella-Tomlinson form fitted.
constexpr double kZ = 2.0;

struct Drawn {
    int id = 0;
    double K = 0.0, r = 0.0, cv = 0.0;
    int n = 0;
    Effort effort = Effort::Falling;
    bool index = false;
    uint32_t noiseSeed = 0;
};

// Uniform on [lo, hi) from the engine's own 32 bits, the same under every
// standard library.
double Uniform(std::mt19937& g, double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(g()) + 0.5) / 4294967296.0;
}

std::vector<Drawn> DrawBox() {
    std::mt19937 g(kBoxSeed);
    std::vector<Drawn> box;
    for (int i = 0; i < kSeries; ++i) {
        Drawn d;
        d.id = i + 1;
        d.K = std::exp(Uniform(g, std::log(kLeastK), std::log(kMostK)));
        d.r = Uniform(g, kLeastR, kMostR);
        d.cv = Uniform(g, kLeastCV, kMostCV);
        d.n = kLeastN + static_cast<int>(g() % (kMostN - kLeastN + 1));
        d.noiseSeed = g();
        d.effort = kShapes[i % 4];
        d.index = (i / 4) % 2 == 1;
        box.push_back(d);
    }
    return box;
}

// The series as a data set holds it: catches q·E·(B(t) + B(t+1))/2 of the
// stock, and the catches with noise, or the index with noise and effort 1.
series::Series SeriesOf(const Drawn& d) {
    const prodtest::Stock truth{mtSchaefer, d.K, d.r, kQ, 1.0};
    const series::Series x = series::ProductionSeries(truth, d.effort, d.n, d.noiseSeed, d.cv,
                                                      kEffortLo * d.r / kQ, kEffortHi * d.r / kQ);
    return d.index ? series::AsIndex(x, d.cv) : x;
}

struct SweepCase {
    Drawn drawn;
    int32_t form;
};

std::string DrawnText(const Drawn& d) {
    char text[160];
    std::snprintf(text, sizeof text, "S%02d K=%.1f r=%.3f cv=%.3f n=%d %s %s", d.id, d.K, d.r, d.cv,
                  d.n, series::EffortName(d.effort), d.index ? "index" : "effort");
    return text;
}

void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << DrawnText(c.drawn) << " " << ModelName(c.form);
}

std::string CaseName(const ::testing::TestParamInfo<SweepCase>& info) {
    const Drawn& d = info.param.drawn;
    return "S" + std::to_string(d.id) + series::EffortName(d.effort) +
           (d.index ? "Index" : "Effort") + ModelName(info.param.form);
}

std::vector<SweepCase> Cases() {
    std::vector<SweepCase> v;
    for (const Drawn& d : DrawBox())
        for (int32_t form : {mtFox, mtSchaefer, mtPellaTomlinson}) v.push_back({d, form});
    return v;
}

// What the program made of one fit.
struct ProgramFit {
    bool shown = false;  // fitted, with no error and no message
    double K = std::numeric_limits<double>::quiet_NaN(), r = K;
    std::string says;
    // How far the model's criterion lies from this one's at the independent
    // minimum, log-likelihood units.
    double agreement = 0.0;
};

// One series and form: the program's fit under each error model against
// the independent minimum of the same criterion.
class ProductionSweep : public mivo::test::LoggedTest,
                        public ::testing::WithParamInterface<SweepCase> {
  protected:
    void SetUp() override { InitGlobals(); }

    // The fit as the fit manager makes it; where it is shown, the model's
    // criterion at the point p compared with at(p).
    ProgramFit FitByProgram(clsMIVOData& data, int32_t form, int32_t fitOp, int n,
                            const std::vector<double>& p,
                            const std::function<double(double, double)>& at) {
        clsProduction m;
        BindModel(m, data, form);
        FitOptions o;
        o.fitOp = fitOp;
        if (form == mtPellaTomlinson) o.z = static_cast<float>(kZ);
        o.mort = 0.0f;
        PrepareFit(m, o);
        services_.messages.clear();
        ProgramFit fit;
        bool fitted = false;
        try {
            fitted = m.CalcInitEstimates() && m.CalcFinalEstimates();
        } catch (const mivo::AppError& e) {
            fit.says = e.what();
        }
        for (const auto& msg : services_.messages)
            fit.says += (fit.says.empty() ? "" : " | ") + msg.text;
        std::replace_if(
            fit.says.begin(), fit.says.end(), [](char ch) { return ch == '\r' || ch == '\n'; },
            ' ');
        fit.shown = fitted && fit.says.empty();
        if (!fit.shown) return fit;
        const mivo::Array1<double> est = m.FinalEsts();  // K, q, r, ...
        fit.K = est(1);
        fit.r = est(3);
        fit.agreement = std::fabs(prodtest::LikelihoodExcess(
            fitOp, n, prodtest::ModelCriterion(m, 2, p[0], p[1]), at(p[0], p[1])));
        return fit;
    }
};

TEST_P(ProductionSweep, EachFitIsAtTheLowestMinimumOrRefusedWhereThatIsUnresolvable) {
    const SweepCase& c = GetParam();
    const series::Series x = SeriesOf(c.drawn);
    clsMIVOData data;
    series::FillProductionData(data, x);
    const prodtest::Stock form{c.form, 0.0, 0.0, kQ, c.form == mtPellaTomlinson ? kZ : 1.0};
    const int32_t errorModels[] = {emLeastSquares, emLogTransform, emGamma, emWeightedLeastSquares};
    std::vector<prodtest::PathCriterion> criteria;
    for (int32_t fitOp : errorModels)
        criteria.push_back([&x, fitOp](const std::vector<double>& X) {
            return prodtest::SeriesCriterion(fitOp, x, X);
        });
    const prodtest::ProfileMinimiser independent(form, x.C, x.E, criteria);

    for (size_t e = 0; e < criteria.size(); ++e) {
        const int32_t fitOp = errorModels[e];
        SCOPED_TRACE(ErrorName(fitOp));
        const prodtest::ProfileMinimiser::Result found = independent.Lowest(e);
        const prodtest::LocalMinimum& lowest = found.lowest;
        ASSERT_TRUE(std::isfinite(lowest.value)) << "no stock survives the catches";
        const auto at = [&](double K, double r) { return independent.At(e, K, r); };
        const ProgramFit fit = FitByProgram(data, c.form, fitOp, c.drawn.n, lowest.p, at);
        auto growthAt = [&](double K, double r) {
            const prodtest::Path p = independent.PathAt(K, r);
            return p.crashed ? std::numeric_limits<double>::infinity()
                             : prodtest::PerturbationGrowth(independent.WithKr(K, r), p.B);
        };
        const double growthMin = growthAt(lowest.p[0], lowest.p[1]);
        const bool resolvable = growthMin <= prodtest::kMostResolvedGrowth;
        const double excess =
            fit.shown ? prodtest::LikelihoodExcess(fitOp, c.drawn.n, at(fit.K, fit.r), lowest.value)
                      : std::numeric_limits<double>::quiet_NaN();
        std::printf(
            "SWEEPQ %s %-14s %-8s fit_K=%.6g fit_r=%.6g %s min_K=%.6g min_r=%.6g excess=%.3g "
            "growth_min=%.2g growth_fit=%.2g spread=%.2g agree=%.2g%s%s%s%s\n",
            DrawnText(c.drawn).c_str(), ModelName(c.form), ErrorName(fitOp), fit.K, fit.r,
            fit.shown ? "shown" : "REFUSED", lowest.p[0], lowest.p[1], excess, growthMin,
            fit.shown ? growthAt(fit.K, fit.r) : std::numeric_limits<double>::quiet_NaN(),
            prodtest::LikelihoodExcess(fitOp, c.drawn.n, found.worstInValley, lowest.value),
            fit.agreement, found.atUpperK ? " min_at_largest_K" : "",
            found.atRLimit ? " min_at_r_limit" : "",
            fit.says.empty() ? "" : " says: ", fit.says.c_str());
        std::fflush(stdout);

        if (!fit.shown) {
            EXPECT_FALSE(resolvable) << "refused a fit whose lowest minimum is resolvable";
            // And it says so: not that the stock runs away, nor that the
            // search ran out of steps.
            EXPECT_NE(fit.says.find("does not determine the fitted stock"), std::string::npos)
                << fit.says;
            continue;
        }
        if (resolvable) {
            EXPECT_LE(fit.agreement, kSameCriterion)
                << "the model's criterion differs from this one";
            EXPECT_LE(excess, prodtest::kLikelihoodTol) << "the fit lies above the lowest minimum";
        } else {
            EXPECT_LE(excess, prodtest::kLikelihoodTol)
                << "a higher valley shown in place of the lowest, which is unresolvable";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Box, ProductionSweep, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
