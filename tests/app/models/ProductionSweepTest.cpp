// Fits of series drawn at random from two boxes of stocks, effort, noise and
// lengths, and of a few named series, by the production forms under every
// error model, each held to the lowest minimum of its own criterion found
// here by brute force in double precision (ProductionProfile.h), with no
// code of the model's search. A fit shown as a success lies at that minimum
// (or lower); a fit is refused only where that minimum's path magnifies a
// change beyond what the numbers resolve. Each series and form prints one
// line per error model beginning "SWEEPQ": the series, the program's K and r
// and whether it fitted, the independent minimum's K and r, how far the fit
// lies above it (log-likelihood units), the growth of a change along the
// path at the minimum and at the fit, how far above the minimum the other
// simplexes in its valley stopped (spread) and the model's criterion stood
// from this one (agree), both in those units, whether the minimum lies on
// the stable limit of r, and what the program said.
// Fits with one parameter held fixed in the starting values are held the
// same way to the lowest point along the other, found here by a scan of the
// whole line; they print lines beginning "HELDQ". To collect them:
//   test_models --gtest_filter='*ProductionSweep*:*ProductionHeld*' | grep -E '^(SWEEPQ|HELDQ)'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "AppError.h"
#include "ErrorModel.h"
#include "FitPreparation.h"
#include "FitSeams.h"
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

// The first box: Schaefer stocks with q 0.001, K uniform in ln K on
// 1000..8000, r uniform on 0.2..1.2, effort between 0.1 and 0.8 of r/q in
// each of four shapes in turn, lognormal noise with a CV uniform on
// 10..25 %, 100..199 periods; catches with their effort, or catches with an
// abundance index that carries the noise, alternately by fours. Fitted by
// every form. The seed was fixed before the first run and is not to be
// changed to suit a result.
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
// The second box: fast stocks, r uniform on 0.9..1.2, K, q, noise and
// effort range as the first, effort falling, 120..199 periods, effort and
// index series in turn; fitted by Fox and Schaefer. Fished down from 0.8 of
// r/q, such a stock spends most of the series below the biomass at MSY,
// where its criterion's lowest valley runs beside the crash edge. Its own
// seed, fixed before the first run and not to be changed to suit a result.
constexpr uint32_t kFastBoxSeed = 20260311u;
constexpr int kFastSeries = 32;
constexpr double kFastLeastR = 0.9, kFastMostR = 1.2;
constexpr int kFastLeastN = 120;
// The model's criterion and the one computed here may differ by this many
// log-likelihood units at a resolvable minimum: a tenth of what a fit may
// lie above it. Rounding makes them differ by 1E-5 at most; a criterion
// computed otherwise (another X, weight or shape) differs by units.
constexpr double kSameCriterion = prodtest::kLikelihoodTol / 10.0;
// Where the minimum's path magnifies a change no more than the numbers
// resolve, its valley is well conditioned: a fit ends within this many
// log-likelihood units of it, or with K and r each within this share of it
// (where the valley is so flat that a point that close may still lie more
// units above).
constexpr double kWellConditionedExcess = 1e-3;
constexpr double kWellConditionedShift = 1e-3;
// The exponent of the Pella-Tomlinson form fitted.
constexpr double kZ = 2.0;
const int32_t kErrorModels[] = {emLeastSquares, emLogTransform, emGamma, emWeightedLeastSquares};

// The Singles up to this many roundings either side of a minimum along one
// parameter that a fit with the other held may stop at: beyond them the
// criterion of a valley narrower than a Single only rises.
constexpr int kSingleRoundings = 64;

// x as the Single a data set keeps. Not inlined: g++ 12.2 at -O2 joins two
// such round trips side by side into one vector operation and drops the
// rounding, which left K and r here in double.
[[gnu::noinline]] double AsSingle(double x) {
    return static_cast<float>(x);
}

struct Drawn {
    std::string name;  // a named series; "" for one of a box
    char box = 'S';
    int id = 0;
    int32_t truth = mtSchaefer;  // the form of the stock the data come from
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

// One series of a box: its stock, noise, length and noise seed, drawn in
// that order.
Drawn DrawOne(std::mt19937& g, char box, int id, double leastR, double mostR, int leastN) {
    Drawn d;
    d.box = box;
    d.id = id;
    d.K = std::exp(Uniform(g, std::log(kLeastK), std::log(kMostK)));
    d.r = Uniform(g, leastR, mostR);
    d.cv = Uniform(g, kLeastCV, kMostCV);
    d.n = leastN + static_cast<int>(g() % static_cast<uint32_t>(kMostN - leastN + 1));
    d.noiseSeed = g();
    return d;
}

std::vector<Drawn> DrawBox() {
    std::mt19937 g(kBoxSeed);
    std::vector<Drawn> box;
    for (int i = 0; i < kSeries; ++i) {
        Drawn d = DrawOne(g, 'S', i + 1, kLeastR, kMostR, kLeastN);
        d.effort = kShapes[i % 4];
        d.index = (i / 4) % 2 == 1;
        box.push_back(d);
    }
    return box;
}

std::vector<Drawn> DrawFastBox() {
    std::mt19937 g(kFastBoxSeed);
    std::vector<Drawn> box;
    for (int i = 0; i < kFastSeries; ++i) {
        Drawn d = DrawOne(g, 'F', i + 1, kFastLeastR, kFastMostR, kFastLeastN);
        d.effort = Effort::Falling;
        d.index = i % 2 == 1;
        box.push_back(d);
    }
    return box;
}

// A Schaefer stock K 2000, r 1.1 fished down from 0.8 to 0.1 of r/q over
// 175 periods, catch rates with a CV of 25 %. The Fox log fit of such
// series stopped in a higher valley, tens of units above the lowest, which
// lies beside the crash edge where its path magnifies a change 10^9-fold
// and more: the program's own rule refuses such a minimum, so the right
// answer is that refusal. The noise seed was searched for, for this row
// alone: 2 is the first from 1 up for which the Fox log fit stopped so
// (at K 1692.17, r 0.9298, 74.6 units above the minimum at K 1727.9,
// r 0.8477); as effort and as an index.
Drawn FoxHigherValley(bool index) {
    Drawn d;
    d.name = index ? "FoxHigherValleyIndex" : "FoxHigherValleyEffort";
    d.K = 2000.0;
    d.r = 1.1;
    d.cv = 0.25;
    d.n = 175;
    d.effort = Effort::Falling;
    d.index = index;
    d.noiseSeed = 2u;
    return d;
}

// The fast Schaefer stock fished down of the long-series tests: K 5000,
// r 0.6, effort falling from 0.8 to 0.1 of r/q over 199 periods, the
// catches with a CV of 25 %, with the noise seed each test gives it:
// replicate 0 is the series of LongSeriesFitTest, 200 to 202 those the
// refits and bootstraps start from (ProductionRefitTest,
// LongSeriesBootstrapTest). Such series are where a Schaefer gamma fit was
// seen to stop 0.0026 units short of a well-conditioned minimum (its path
// magnifying a change only 10^5.6-fold), and where a Fox gamma fit with r
// held at the free fit's r ended at a higher point along K.
Drawn FastSchaeferStock(uint32_t replicate) {
    const prodtest::Stock s = series::FastStock(mtSchaefer);
    Drawn d;
    d.name = "FastSchaeferStock199" + (replicate ? "Seed" + std::to_string(replicate) : "");
    d.K = s.K;
    d.r = s.r;
    d.cv = series::kFastIndexCV;
    d.n = 199;
    d.effort = Effort::Falling;
    d.noiseSeed = series::SeedOf(mtSchaefer, d.effort, d.n, replicate) + (replicate ? 0u : 1u);
    return d;
}

// The series of d as an abundance index.
Drawn AsIndex(Drawn d) {
    d.index = true;
    return d;
}

// Schaefer stocks fitted with K held well away from the free fit's K, at
// share of it (of the stock's own K where no free fit is shown). Their
// noise seeds were searched for, from 1 up, for these rows alone:
// - K 12000, r 0.25 fished down over 199 periods, CV 25 %, K held at half:
//   the lowest point lies where the unfished stock oscillates (r above 2);
//   the fit stopped at r 0.85 to 2.72, 0.9 to 3.8 units above a point near
//   r 2.8 whose path magnifies a change 10^12-fold and more (so refused);
// - K 3000, r 1.0 under effort rising and falling twice, CV 10 %, K held at
//   half: the lowest point lies just above r 2, magnifying a change 10^9
//   fold, and the fit was refused as if no trial had survived;
// - K 3000, r 1.0 under rising effort, CV 25 %, K held at half: the log
//   fit's free r is 5E-18, and from there a trial's biomass overflowed and
//   the fit ended in a system error;
// - K 3000, r 1.0 under effort rising and falling twice, CV 10 %, K held
//   half as large again: the free fits lie near the stock, and the line's
//   lowest point at r 0.6, which the search past 2 must not leave for a
//   valley there;
// - K 3000, r 1.0 under falling effort, CV 10 %, as effort and as an index:
//   no free fit is resolvable, and with K held at half the stock's K, or r
//   held with K started there, the stock typed dies in the first period;
//   the gamma fit's first shape divided 0 by 0 and ended in a system error.
std::vector<std::pair<Drawn, double>> HeldNamed() {
    auto stock = [](const char* name, double K, double r, double cv, Effort e, uint32_t seed) {
        Drawn d;
        d.name = name;
        d.K = K;
        d.r = r;
        d.cv = cv;
        d.n = 199;
        d.effort = e;
        d.noiseSeed = seed;
        return d;
    };
    return {{stock("SlowStockHeldLow", 12000.0, 0.25, 0.25, Effort::Falling, 1u), 0.5},
            {stock("FastStockHeldLow", 3000.0, 1.0, 0.10, Effort::TwoCycles, 2u), 0.5},
            {stock("FastStockHeldLowRising", 3000.0, 1.0, 0.25, Effort::Rising, 1u), 0.5},
            {stock("FastStockHeldHigh", 3000.0, 1.0, 0.10, Effort::TwoCycles, 2u), 1.5},
            {stock("FastStockHeldHighToo", 3000.0, 1.0, 0.10, Effort::TwoCycles, 3u), 1.5},
            {stock("FastStockHeldLowFalling", 3000.0, 1.0, 0.10, Effort::Falling, 1u), 0.5},
            {AsIndex(stock("FastStockHeldLowFallingIndex", 3000.0, 1.0, 0.10, Effort::Falling, 1u)),
             0.5}};
}

// The series as a data set holds it: catches q·E·(B(t) + B(t+1))/2 of the
// stock, and the catches with noise, or the index with noise and effort 1.
series::Series SeriesOf(const Drawn& d) {
    const prodtest::Stock truth{d.truth, d.K, d.r, kQ, d.truth == mtPellaTomlinson ? kZ : 1.0};
    const series::Series x = series::ProductionSeries(truth, d.effort, d.n, d.noiseSeed, d.cv,
                                                      kEffortLo * d.r / kQ, kEffortHi * d.r / kQ);
    return d.index ? series::AsIndex(x, d.cv) : x;
}

struct SweepCase {
    Drawn drawn;
    int32_t form;
    // Where above 0, the held fits also hold K at this share of the free
    // fit's shown K, r started at its shown r, as a user trying another K
    // would, and hold r there with K started at that share; where the free
    // fit is refused, of the stock's own K and r, as a user who knows them
    // from elsewhere would type them.
    double heldKShare = 0.0;
};

std::string DrawnText(const Drawn& d) {
    char text[200];
    std::snprintf(text, sizeof text, "%s K=%.1f r=%.3f cv=%.3f n=%d %s %s",
                  d.name.empty()
                      ? (d.box + std::string(d.id < 10 ? "0" : "") + std::to_string(d.id)).c_str()
                      : d.name.c_str(),
                  d.K, d.r, d.cv, d.n, series::EffortName(d.effort), d.index ? "index" : "effort");
    return text;
}

void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << DrawnText(c.drawn) << " " << ModelName(c.form);
}

std::string CaseName(const ::testing::TestParamInfo<SweepCase>& info) {
    const Drawn& d = info.param.drawn;
    if (!d.name.empty()) return d.name + ModelName(info.param.form);
    return d.box + std::to_string(d.id) + series::EffortName(d.effort) +
           (d.index ? "Index" : "Effort") + ModelName(info.param.form);
}

// Every series of the first box by every form; of the second by Fox and
// Schaefer; the named series by the forms their cases name.
std::vector<SweepCase> Cases() {
    std::vector<SweepCase> v;
    for (const Drawn& d : DrawBox())
        for (int32_t form : {mtFox, mtSchaefer, mtPellaTomlinson}) v.push_back({d, form});
    for (const Drawn& d : DrawFastBox())
        for (int32_t form : {mtFox, mtSchaefer}) v.push_back({d, form});
    for (bool index : {false, true})
        for (int32_t form : {mtFox, mtSchaefer}) v.push_back({FoxHigherValley(index), form});
    for (uint32_t replicate : {0u, 200u, 201u, 202u})
        for (int32_t form : {mtFox, mtSchaefer}) v.push_back({FastSchaeferStock(replicate), form});
    return v;
}

// A sample of the boxes for the fits with a parameter held: every fifth
// series of the first box by every form, every third of the second by Fox
// and Schaefer; and the named series.
std::vector<SweepCase> HeldCases() {
    std::vector<SweepCase> v;
    for (const Drawn& d : DrawBox())
        if (d.id % 5 == 1)
            for (int32_t form : {mtFox, mtSchaefer, mtPellaTomlinson}) v.push_back({d, form});
    for (const Drawn& d : DrawFastBox())
        if (d.id % 3 == 1)
            for (int32_t form : {mtFox, mtSchaefer}) v.push_back({d, form});
    for (int32_t form : {mtFox, mtSchaefer}) v.push_back({FastSchaeferStock(0u), form});
    for (const auto& [d, share] : HeldNamed()) v.push_back({d, mtSchaefer, share});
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

// The series of a case with the data set made from it and the independent
// minimiser of its four criteria under the case's form.
struct Fitted {
    explicit Fitted(const SweepCase& c)
        : x(SeriesOf(c.drawn)),
          independent({c.form, 0.0, 0.0, kQ, c.form == mtPellaTomlinson ? kZ : 1.0}, x.C, x.E,
                      Criteria(x)) {
        series::FillProductionData(data, x);
    }
    static std::vector<prodtest::PathCriterion> Criteria(const series::Series& x) {
        std::vector<prodtest::PathCriterion> criteria;
        for (int32_t fitOp : kErrorModels)
            criteria.push_back([&x, fitOp](const std::vector<double>& X) {
                return prodtest::SeriesCriterion(fitOp, x, X);
            });
        return criteria;
    }
    // The growth of a change along the path at (K, r); infinite where the
    // stock crashes.
    double GrowthAt(double K, double r) const {
        const prodtest::Path p = independent.PathAt(K, r);
        return p.crashed ? std::numeric_limits<double>::infinity()
                         : prodtest::PerturbationGrowth(independent.WithKr(K, r), p.B);
    }

    series::Series x;
    clsMIVOData data;
    prodtest::ProfileMinimiser independent;
};

class SweepFit : public mivo::test::LoggedTest {
  protected:
    void SetUp() override { InitGlobals(); }

    // The fit as the fit manager makes it, from the starting values held
    // where given (as typed into the starting-values box); where it is
    // shown, the model's criterion at the point p compared with at(p).
    ProgramFit FitByProgram(clsMIVOData& data, int32_t form, int32_t fitOp, int n,
                            const std::vector<double>& p,
                            const std::function<double(double, double)>& at,
                            const std::optional<mivo::StartValsAnswer>& held = std::nullopt) {
        clsProduction m;
        BindModel(m, data, form);
        FitOptions o;
        o.fitOp = fitOp;
        if (form == mtPellaTomlinson) o.z = static_cast<float>(kZ);
        o.mort = 0.0f;
        if (held) o.setStartingEsts = true;
        PrepareFit(m, o);
        services_.messages.clear();
        services_.startValsAnswers.clear();
        if (held) services_.startValsAnswers.push_back(*held);
        ProgramFit fit;
        bool fitted = false;
        try {
            fitted =
                m.CalcInitEstimates() && (!held || m.InputStartingEsts()) && m.CalcFinalEstimates();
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

    // A fit held to the minimum its search should have found, whose path
    // magnifies a change growthMin-fold, and whose closest point in the
    // Singles a data set keeps lies floorExcess above it. Where the minimum
    // is resolvable and those Singles come within kWellConditionedExcess of
    // it (what a fit at a well-conditioned minimum must reach), the
    // fit is shown there (within kLikelihoodTol, and within
    // kWellConditionedExcess or kWellConditionedShift) and the model
    // computes the criterion computed here. Where it is not, the fit is
    // refused as such, or shown no higher than that closest point allows.
    // held names the parameter held ("" for a free fit): a refusal of a
    // held fit names the other as the one searched and advises on the held
    // value.
    static void Judge(const ProgramFit& fit, const prodtest::LocalMinimum& minimum, double excess,
                      double growthMin, double floorExcess = 0.0, const std::string& held = "") {
        const bool resolvable = growthMin <= prodtest::kMostResolvedGrowth;
        const bool singlesHoldIt = floorExcess <= kWellConditionedExcess;
        if (!fit.shown) {
            EXPECT_FALSE(resolvable && singlesHoldIt)
                << "refused a fit whose lowest minimum is resolvable";
            // And it says so: not that the stock runs away, nor that the
            // search ran out of steps.
            const std::string found =
                "The best fit found" + (held.empty() ? "" : " with " + held + " held");
            const std::string searched = held.empty() ? "K and r" : held == "K" ? "r" : "K";
            const bool unresolvedSaid =
                fit.says.find(found + " does not determine the fitted stock") != std::string::npos;
            const bool singlesSaid =
                fit.says.find(found + " does not determine " + searched +
                              " to the digits a data set keeps") != std::string::npos;
            // The digits of the held value are the advice only where the
            // digits refuse the fit: an unresolved path is the line's own.
            if (!held.empty() && singlesSaid) {
                EXPECT_NE(fit.says.find("The held " + held +
                                        " as shown carries only 7 significant digits"),
                          std::string::npos)
                    << fit.says;
                EXPECT_NE(fit.says.find("type all 9 significant digits of it, or leave " + held +
                                        " free."),
                          std::string::npos)
                    << fit.says;
            }
            if (!held.empty() && unresolvedSaid) {
                EXPECT_EQ(fit.says.find("significant digits"), std::string::npos) << fit.says;
                EXPECT_NE(fit.says.find("leave " + held + " free, or hold it at another value."),
                          std::string::npos)
                    << fit.says;
            }
            if (!held.empty() && (unresolvedSaid || singlesSaid)) {
                EXPECT_EQ(fit.says.find("K and r"), std::string::npos) << fit.says;
            }
            if (!resolvable) {
                EXPECT_TRUE(unresolvedSaid || (!singlesHoldIt && singlesSaid)) << fit.says;
            } else if (!singlesHoldIt) {
                EXPECT_TRUE(singlesSaid) << fit.says;
            }
            return;
        }
        const double tol = prodtest::kLikelihoodTol + (singlesHoldIt ? 0.0 : floorExcess);
        if (!resolvable) {
            EXPECT_LE(excess, tol)
                << "a higher valley shown in place of the lowest, which is unresolvable";
            return;
        }
        EXPECT_LE(fit.agreement, kSameCriterion) << "the model's criterion differs from this one";
        EXPECT_LE(excess, tol) << "the fit lies above the lowest minimum";
        const bool near = std::fabs(fit.K / minimum.p[0] - 1.0) <= kWellConditionedShift &&
                          std::fabs(fit.r / minimum.p[1] - 1.0) <= kWellConditionedShift;
        EXPECT_TRUE(excess <= kWellConditionedExcess || near)
            << "the fit stopped short of a well-conditioned minimum: " << excess
            << " units above it, at K " << fit.K << ", r " << fit.r << " for K " << minimum.p[0]
            << ", r " << minimum.p[1];
    }
};

// One series and form: the program's fit under each error model against
// the independent minimum of the same criterion.
class ProductionSweep : public SweepFit, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(ProductionSweep, EachFitIsAtTheLowestMinimumOrRefusedWhereThatIsUnresolvable) {
    const SweepCase& c = GetParam();
    Fitted f(c);
    for (size_t e = 0; e < std::size(kErrorModels); ++e) {
        const int32_t fitOp = kErrorModels[e];
        SCOPED_TRACE(ErrorName(fitOp));
        const prodtest::ProfileMinimiser::Result found = f.independent.Lowest(e);
        const prodtest::LocalMinimum& lowest = found.lowest;
        ASSERT_TRUE(std::isfinite(lowest.value)) << "no stock survives the catches";
        const auto at = [&](double K, double r) { return f.independent.At(e, K, r); };
        const ProgramFit fit = FitByProgram(f.data, c.form, fitOp, c.drawn.n, lowest.p, at);
        const double growthMin = f.GrowthAt(lowest.p[0], lowest.p[1]);
        const double excess =
            fit.shown ? prodtest::LikelihoodExcess(fitOp, c.drawn.n, at(fit.K, fit.r), lowest.value)
                      : std::numeric_limits<double>::quiet_NaN();
        std::printf(
            "SWEEPQ %s %-14s %-8s fit_K=%.6g fit_r=%.6g %s min_K=%.6g min_r=%.6g excess=%.3g "
            "growth_min=%.2g growth_fit=%.2g spread=%.2g agree=%.2g%s%s%s%s\n",
            DrawnText(c.drawn).c_str(), ModelName(c.form), ErrorName(fitOp), fit.K, fit.r,
            fit.shown ? "shown" : "REFUSED", lowest.p[0], lowest.p[1], excess, growthMin,
            fit.shown ? f.GrowthAt(fit.K, fit.r) : std::numeric_limits<double>::quiet_NaN(),
            prodtest::LikelihoodExcess(fitOp, c.drawn.n, found.worstInValley, lowest.value),
            fit.agreement, found.atUpperK ? " min_at_largest_K" : "",
            found.atRLimit ? " min_at_r_limit" : "",
            fit.says.empty() ? "" : " says: ", fit.says.c_str());
        std::fflush(stdout);
        Judge(fit, lowest, excess, growthMin);
    }
}

INSTANTIATE_TEST_SUITE_P(Box, ProductionSweep, ::testing::ValuesIn(Cases()), CaseName);

// One series and form with r held at the lowest minimum's r (as the Single
// a data set keeps), K started there and at three times it; with K held at
// the minimum's K, r started there and halfway from it to the stable limit;
// and, as a user would hold it, r held at the free fit's shown r with K
// started at its shown K. Each fit must search the free parameter over its
// whole range, as the free fit does: it is held to the lowest point along
// that line (from the smallest K that survives the catches at that r up to a
// thousandfold, or from the crash edge past the stable limit, where the
// unfished stock oscillates, to where it can no longer persist), found by a
// scan of the line and golden sections, and refused only where that point
// is unresolvable or no Single of the free parameter comes near it, in words
// that name the parameter searched. Named series also hold K well away from
// the free fit's, and r with K started there; a line on which no stock
// survives the catches is refused for that under every error model.
class ProductionHeldFixed : public SweepFit, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(ProductionHeldFixed, EachFitIsAtTheLowestPointAlongTheFreeParameter) {
    const SweepCase& c = GetParam();
    Fitted f(c);
    const double rTop = prodtest::StableGrowthLimit(f.independent.WithKr(0.0, 0.0));
    for (size_t e = 0; e < std::size(kErrorModels); ++e) {
        const int32_t fitOp = kErrorModels[e];
        SCOPED_TRACE(ErrorName(fitOp));
        const prodtest::LocalMinimum free = f.independent.Lowest(e).lowest;
        ASSERT_TRUE(std::isfinite(free.value)) << "no stock survives the catches";
        const double K = AsSingle(free.p[0]);
        const double r = AsSingle(free.p[1]);
        const auto at = [&](double k, double x) { return f.independent.At(e, k, x); };
        // The lowest points along K at r and along r at K; each line passes
        // through the start's point, which the scan takes too.
        struct Held {
            const char* what;
            mivo::StartValsAnswer start;
            prodtest::LocalMinimum lowest;
        };
        const prodtest::LocalMinimum alongK = f.independent.LowestAtR(e, r, {K});
        const prodtest::LocalMinimum alongR = f.independent.LowestAtK(e, K, {r});
        std::vector<Held> fits = {{"r", {false, true, K, r}, alongK},
                                  {"r", {false, true, 3.0 * K, r}, alongK},
                                  {"K", {true, false, K, r}, alongR},
                                  {"K", {true, false, K, AsSingle((r + rTop) / 2.0)}, alongR}};
        const ProgramFit shown = FitByProgram(f.data, c.form, fitOp, c.drawn.n, free.p, at);
        if (shown.shown)
            fits.push_back({"r",
                            {false, true, shown.K, shown.r},
                            f.independent.LowestAtR(e, shown.r, {shown.K})});
        if (c.heldKShare > 0.0) {
            const double typedK = shown.shown ? shown.K : c.drawn.K;
            const double typedR = shown.shown ? shown.r : c.drawn.r;
            const double heldK = AsSingle(typedK * c.heldKShare);
            fits.push_back(
                {"K", {true, false, heldK, typedR}, f.independent.LowestAtK(e, heldK, {typedR})});
            fits.push_back(
                {"r", {false, true, heldK, typedR}, f.independent.LowestAtR(e, typedR, {heldK})});
        }
        for (const Held& h : fits) {
            SCOPED_TRACE(std::string(h.what) + " held, started at K " +
                         std::to_string(h.start.param1) + ", r " + std::to_string(h.start.param2));
            const prodtest::LocalMinimum& lowest = h.lowest;
            if (!std::isfinite(lowest.value)) {
                // No stock on the line survives the catches: refused for
                // that, whatever the error model.
                const ProgramFit fit = FitByProgram(f.data, c.form, fitOp, c.drawn.n,
                                                    {h.start.param1, h.start.param2}, at, h.start);
                std::printf(
                    "HELDQ %s %-14s %-8s %s held start_K=%.7g start_r=%.7g %s no stock "
                    "on the line survives%s%s\n",
                    DrawnText(c.drawn).c_str(), ModelName(c.form), ErrorName(fitOp), h.what,
                    h.start.param1, h.start.param2, fit.shown ? "shown" : "REFUSED",
                    fit.says.empty() ? "" : " says: ", fit.says.c_str());
                std::fflush(stdout);
                EXPECT_FALSE(fit.shown);
                EXPECT_NE(fit.says.find("at each one the stock died out under the catches"),
                          std::string::npos)
                    << fit.says;
                continue;
            }
            const ProgramFit fit =
                FitByProgram(f.data, c.form, fitOp, c.drawn.n, lowest.p, at, h.start);
            const double growthMin = f.GrowthAt(lowest.p[0], lowest.p[1]);
            const double excess = fit.shown ? prodtest::LikelihoodExcess(
                                                  fitOp, c.drawn.n, at(fit.K, fit.r), lowest.value)
                                            : std::numeric_limits<double>::quiet_NaN();
            // The lowest of the Singles of the free parameter about the
            // minimum: the closest a fit can come.
            const size_t moving = h.start.fixed2 ? 0 : 1;
            float single = static_cast<float>(lowest.p[moving]);
            for (int i = 0; i < kSingleRoundings; ++i) single = std::nextafter(single, 0.0f);
            double bestSingle = std::numeric_limits<double>::infinity();
            for (int i = -kSingleRoundings; i <= kSingleRoundings; ++i) {
                std::vector<double> p = lowest.p;
                p[moving] = single;
                bestSingle = std::min(bestSingle, at(p[0], p[1]));
                single = std::nextafter(single, std::numeric_limits<float>::max());
            }
            const double singleExcess =
                prodtest::LikelihoodExcess(fitOp, c.drawn.n, bestSingle, lowest.value);
            const double held = h.start.fixed2 ? h.start.param2 : h.start.param1;
            std::printf(
                "HELDQ %s %-14s %-8s %s=%.7g held start_K=%.7g start_r=%.7g fit_K=%.7g "
                "fit_r=%.7g %s min_K=%.7g min_r=%.7g excess=%.3g growth_min=%.2g "
                "single_excess=%.2g above_free=%.3g agree=%.2g%s%s\n",
                DrawnText(c.drawn).c_str(), ModelName(c.form), ErrorName(fitOp), h.what, held,
                h.start.param1, h.start.param2, fit.K, fit.r, fit.shown ? "shown" : "REFUSED",
                lowest.p[0], lowest.p[1], excess, growthMin, singleExcess,
                prodtest::LikelihoodExcess(fitOp, c.drawn.n, lowest.value, free.value),
                fit.agreement, fit.says.empty() ? "" : " says: ", fit.says.c_str());
            std::fflush(stdout);
            if (fit.shown) {
                // The held parameter keeps the value typed.
                EXPECT_EQ(h.start.fixed2 ? fit.r : fit.K, held);
            }
            Judge(fit, lowest, excess, growthMin, singleExcess, h.what);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sample, ProductionHeldFixed, ::testing::ValuesIn(HeldCases()), CaseName);

}  // namespace
