// Estimates on a boundary of what a production fit's search considers.
// "No better than without production": the fit is held against the lowest
// criterion over K with r = 0, found here by brute force on the series'
// own dynamics, under every error model: fits of stocks that grew nothing,
// short series whose data cannot tell growth from none, long series that
// end at a tiny r and a huge K, and stocks whose data show their growth.
// The crash edge: a Fox fit of a fast Schaefer stock fished down lies on
// it, and it is one Single of K (or of r) wide, on fits made up here. The
// check leaves the fit as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ErrorModel.h"
#include "FitPreparation.h"
#include "ModelCatalogue.h"
#include "ProductionSearch.h"
#include "ProductionTestSupport.h"
#include "SimulatedSeries.h"
#include "clsMIVOData.h"
#include "clsProduction.h"
#include "modMIVOGlobals.h"

namespace {

using series::Effort;

// The likelihood-ratio test at 5 % (3.84 / 2): within this many units of
// the best fit without production, the data do not tell the two apart;
// from kRejected units on they do. Between the two either verdict is sound.
constexpr double kNotToldApart = 1.92;
constexpr double kRejected = 2.0;
// The program's profile ends its line searches within a thousandth of
// ln K: about its minimum the criterion moves by far less than this.
constexpr double kProfileSlack = 0.01;
// The largest stock a fit may have.
constexpr double kLargestStock = 1e20;

// The lowest criterion over K with r = 0, q profiled out. Without growth
// the stock only loses its catches, whatever the form, and survives from
// K = ΣC: a dense grid in w = ln(K - ΣC) from 1E-15 of ΣC up to the
// largest stock, then golden sections between the neighbours of its
// lowest local minima.
struct NoGrowthMinimum {
    double K = 0.0, value = std::numeric_limits<double>::infinity();
};
constexpr int kGridPoints = 4000;  // 0.012 apart in w
constexpr size_t kRefinedMinima = 4;
NoGrowthMinimum NoGrowthProfile(int32_t fitOp, const series::Series& x) {
    const double caught = std::accumulate(x.C.begin(), x.C.end(), 0.0);
    auto at = [&](double w) {
        const prodtest::Stock s{mtSchaefer, caught + std::exp(w), 0.0, 0.001, 1.0};
        const prodtest::Path p = prodtest::Simulate(s, x.C, x.E);
        return p.crashed ? std::numeric_limits<double>::infinity()
                         : prodtest::SeriesCriterion(fitOp, x, p.X);
    };
    const double wLo = std::log(1e-15 * caught), wHi = std::log(kLargestStock - caught);
    std::vector<double> w(kGridPoints + 1), v(kGridPoints + 1);
    for (int i = 0; i <= kGridPoints; ++i) {
        w[i] = wLo + (wHi - wLo) * i / kGridPoints;
        v[i] = at(w[i]);
    }
    std::vector<int> minima;
    for (int i = 0; i <= kGridPoints; ++i)
        if (std::isfinite(v[i]) && (i == 0 || v[i - 1] >= v[i]) &&
            (i == kGridPoints || v[i + 1] >= v[i]))
            minima.push_back(i);
    std::sort(minima.begin(), minima.end(), [&](int a, int b) { return v[a] < v[b]; });
    if (minima.size() > kRefinedMinima) minima.resize(kRefinedMinima);
    NoGrowthMinimum best;
    for (int i : minima) {
        const double wi =
            modeltest::GoldenMin(at, w[std::max(i - 1, 0)], w[std::min(i + 1, kGridPoints)]);
        for (double u : {w[i], wi})
            if (at(u) < best.value) best = {caught + std::exp(u), at(u)};
    }
    return best;
}

class BoundaryProbe : public clsProduction {
  public:
    using clsProduction::CrashesAt;
    using clsProduction::Fixed1_;
    using clsProduction::Fixed2_;
    void SetFinalEstimates(const EstimateSet& e) { FinalEstRec = e; }
};

// A slow stock, r 0.05, fished down and left to recover over 30 periods
// (q·E up to 0.06 a period).
series::Series SlowSeries() {
    const prodtest::Stock s{mtSchaefer, 1000.0, 0.05, 0.001, 1.0};
    return series::ProductionSeries(s, Effort::RisingFalling, 30, 53u, series::kIndexCV, 5.0, 60.0);
}

// A slow Fox stock, r 0.015, lightly fished over 50 periods (q·E up to
// 0.006 a period): its data hardly tell r from 0.
series::Series LightlyFishedSeries(uint32_t seed) {
    const prodtest::Stock s{mtFox, 1000.0, 0.015, 0.001, 1.0};
    return series::ProductionSeries(s, Effort::RisingFalling, 50, seed, series::kIndexCV, 0.6, 6.0);
}

// The fast Schaefer stock fished down over 199 periods (the long-series
// sweep's case): the Fox curve fits it only where the stock just survives.
series::Series FastSeries() {
    const Effort e = Effort::Falling;
    return series::ProductionSeries(series::FastStock(mtSchaefer), e, 199,
                                    series::SeedOf(mtSchaefer, e, 199) + 1u, series::kFastIndexCV,
                                    series::kFastEffortLo, series::kFastEffortHi);
}

// A stock as series::RisingEffortSeries's, fished down from 0.8 to 0.1 of
// r/q: its recovery shows its growth.
series::Series LongFallingSeries() {
    const prodtest::Stock s{mtSchaefer, 1000.0, 0.4, 0.001, 1.0};
    return series::ProductionSeries(s, Effort::Falling, 199, 17u, 0.25, 0.1 * s.r / s.q,
                                    0.8 * s.r / s.q);
}

// A stock fished down to a sixth to two fifths of K and left to recover
// over 60 periods: its data show its growth.
series::Series ProducingSeries(int32_t form) {
    return series::ProductionSeries(series::ProductionStock(form), Effort::RisingFalling, 60,
                                    series::SeedOf(form, Effort::RisingFalling, 60));
}

struct BoundaryCase {
    std::string name;
    series::Series x;
    int32_t form, fitOp;
    // What the data are known to say, where they are (the brute-force
    // profile must agree); the brute-force profile decides the rest.
    std::optional<bool> noProduction;
    bool atCrashEdge = false;
};

std::unique_ptr<BoundaryProbe> Fitted(clsMIVOData& d, const BoundaryCase& c) {
    series::FillProductionData(d, c.x);
    auto m = std::make_unique<BoundaryProbe>();
    BindModel(*m, d, c.form);
    FitOptions o;
    o.fitOp = c.fitOp;
    o.z = c.form == mtPellaTomlinson ? 2.0f : 1.0f;
    PrepareFit(*m, o);
    EXPECT_TRUE(m->CalcInitEstimates()) << c.name;
    EXPECT_TRUE(m->CalcFinalEstimates()) << c.name;
    return m;
}

const int32_t kErrorModels[] = {emLeastSquares, emLogTransform, emGamma, emWeightedLeastSquares};

std::vector<BoundaryCase> Cases() {
    std::vector<BoundaryCase> cases = {
        {"no growth, flat effort, Schaefer least squares", series::NoGrowthSeries(Effort::Flat),
         mtSchaefer, emLeastSquares, true},
        {"no growth, flat effort, Fox gamma", series::NoGrowthSeries(Effort::Flat), mtFox, emGamma,
         true},
        {"no growth, flat effort, Pella-Tomlinson weighted", series::NoGrowthSeries(Effort::Flat),
         mtPellaTomlinson, emWeightedLeastSquares, true},
        {"no growth, rising effort, Fox gamma", series::NoGrowthSeries(Effort::Rising), mtFox,
         emGamma, true},
        {"no growth, rising effort, Fox least squares",
         series::NoGrowthSeries(Effort::Rising),
         mtFox,
         emLeastSquares,
         {}},
        // Their stocks produce 30 % (at r 0.016) and 320 % (at r 2.4) of what
        // was caught, yet without production the fits are worse by under a
        // unit: the data do not tell, wherever r lies.
        {"lightly fished, Fox log", LightlyFishedSeries(6), mtFox, emLogTransform, {}},
        {"lightly fished, Fox log, r at the oscillations",
         LightlyFishedSeries(7),
         mtFox,
         emLogTransform,
         {}},
        {"fast stock, Fox gamma", FastSeries(), mtFox, emGamma, false, true},
        // Its data show growth, but with K free only just: about 2 units.
        {"slow stock, Schaefer log", SlowSeries(), mtSchaefer, emLogTransform, {}},
        {"slow stock, Schaefer gamma", SlowSeries(), mtSchaefer, emGamma, false},
    };
    for (const int32_t fitOp : kErrorModels) {
        const std::string em = prodtest::ErrorName(fitOp);
        for (const int32_t form : {mtSchaefer, mtFox}) {
            const std::string f = prodtest::ModelName(form);
            cases.push_back({"25 periods falling, " + f + " " + em, series::ShortNoGrowthSeries(),
                             form, fitOp, true});
            cases.push_back(
                {"producing, " + f + " " + em, ProducingSeries(form), form, fitOp, false});
        }
        for (const int32_t form : {mtFox, mtSchaefer}) {
            const std::string f = prodtest::ModelName(form);
            cases.push_back({"199 periods rising, r 0.4, " + f + " " + em,
                             series::RisingEffortSeries(0.4, 17u),
                             form,
                             fitOp,
                             {}});
            cases.push_back({"199 periods rising, r 0.15, " + f + " " + em,
                             series::RisingEffortSeries(0.15, 10u),
                             form,
                             fitOp,
                             {}});
        }
        cases.push_back(
            {"199 periods falling, Fox " + em, LongFallingSeries(), mtFox, fitOp, false});
    }
    return cases;
}

TEST(FitBoundary, EachFitIsJudgedByWhatItsStockDoes) {
    InitGlobals();
    for (const BoundaryCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        clsMIVOData d;
        const std::unique_ptr<BoundaryProbe> m = Fitted(d, c);
        const mivo::Array1<double> before = m->FinalEsts();
        const double shape = m->GammaShape(), rate = m->GammaRate();
        const std::optional<double> q = m->Q();
        std::vector<float> path;
        for (int16_t t = 1; t <= d.NDPoints(); ++t) path.push_back(m->Nt(t));

        const FitBoundary b = m->EstimatesOnBoundary();
        EXPECT_EQ(b.atCrashEdge, c.atCrashEdge);

        // The estimates, q, the gamma pair and the trajectory stay the fit's.
        const mivo::Array1<double> after = m->FinalEsts();
        for (int32_t i = 1; i <= before.UBound(); ++i) EXPECT_EQ(after(i), before(i)) << i;
        EXPECT_EQ(m->Q(), q);
        EXPECT_EQ(m->GammaShape(), shape);
        EXPECT_EQ(m->GammaRate(), rate);
        for (int16_t t = 1; t <= d.NDPoints(); ++t) EXPECT_EQ(m->Nt(t), path[t - 1]) << t;

        // The series' own dynamics: the stock survives at the estimates, and
        // at the Single of K next below them only where it is at the edge.
        prodtest::Stock s{c.form, before(1), before(3), 0.001,
                          c.form == mtPellaTomlinson ? 2.0 : 1.0};
        const prodtest::Path at = prodtest::Simulate(s, c.x.C, c.x.E);
        ASSERT_FALSE(at.crashed);
        prodtest::Stock smaller = s;
        smaller.K = std::nextafter(static_cast<float>(s.K), 0.0f);
        EXPECT_EQ(prodtest::Simulate(smaller, c.x.C, c.x.E).crashed, c.atCrashEdge);

        // How much better the fit is than the best without production.
        const auto n = static_cast<int>(c.x.C.size());
        const double atFit = prodtest::SeriesCriterion(c.fitOp, c.x, at.X);
        const NoGrowthMinimum none = NoGrowthProfile(c.fitOp, c.x);
        const double excess = prodtest::LikelihoodExcess(c.fitOp, n, none.value, atFit);
        if (excess < kNotToldApart - kProfileSlack) {
            EXPECT_TRUE(b.noProductionFitsAsWell) << excess << " units";
        } else if (excess >= kRejected) {
            EXPECT_FALSE(b.noProductionFitsAsWell) << excess << " units";
        }
        if (c.noProduction) {
            EXPECT_EQ(excess < kNotToldApart, *c.noProduction)
                << "the series is not the case it stands for: " << excess << " units";
        }

        // The program's profile without growth finds the lowest point.
        const std::optional<ProductionSearch::Point> p =
            ProductionSearch(*m, "").LowestWithoutGrowth();
        ASSERT_TRUE(p.has_value());
        prodtest::Stock still = s;
        still.K = p->K;
        still.r = 0.0;
        const double found =
            prodtest::SeriesCriterion(c.fitOp, c.x, prodtest::Simulate(still, c.x.C, c.x.E).X);
        const double missed = prodtest::LikelihoodExcess(c.fitOp, n, found, none.value);
        EXPECT_LT(std::fabs(missed), kProfileSlack) << "K " << p->K << " against " << none.K;
    }
}

// A parameter the user held: with r held the fit makes no claim about
// production; with K held the user's model is the stock of that K, and the
// fit is held against r at 0 at the same K.
TEST(FitBoundary, AHeldParameterIsJudgedWithinTheModelTheUserChose) {
    InitGlobals();
    const std::vector<BoundaryCase> cases = {
        {"no growth, flat effort, Schaefer least squares",
         series::NoGrowthSeries(Effort::Flat),
         mtSchaefer,
         emLeastSquares,
         {}},
        {"25 periods falling, Schaefer log",
         series::ShortNoGrowthSeries(),
         mtSchaefer,
         emLogTransform,
         {}},
        {"199 periods rising, Fox log",
         series::RisingEffortSeries(0.4, 17u),
         mtFox,
         emLogTransform,
         {}},
    };
    for (const BoundaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        clsMIVOData d;
        const std::unique_ptr<BoundaryProbe> m = Fitted(d, c);
        const mivo::Array1<double> e = m->FinalEsts();
        const auto n = static_cast<int>(c.x.C.size());
        auto criterion = [&](double r) {
            const prodtest::Stock s{c.form, e(1), r, 0.001, 1.0};
            return prodtest::SeriesCriterion(c.fitOp, c.x, prodtest::Simulate(s, c.x.C, c.x.E).X);
        };
        const double excess =
            prodtest::LikelihoodExcess(c.fitOp, n, criterion(0.0), criterion(e(3)));

        m->Fixed1_ = true;
        const bool heldK = m->EstimatesOnBoundary().noProductionFitsAsWell;
        if (excess < kNotToldApart - kProfileSlack) {
            EXPECT_TRUE(heldK) << excess << " units";
        } else if (excess >= kRejected) {
            EXPECT_FALSE(heldK) << excess << " units";
        }
        m->Fixed1_ = false;
        m->Fixed2_ = true;
        EXPECT_FALSE(m->EstimatesOnBoundary().noProductionFitsAsWell);
    }
}

// The smallest Single of a stock parameter on one side of the crash edge
// and its neighbour on the other: the bracket (a, b), crashes(a) differing
// from crashes(b), halved until the two are adjacent Singles.
std::pair<float, float> AdjacentAcrossTheEdge(float a, float b,
                                              const std::function<bool(float)>& crashes) {
    const bool crashesAtA = crashes(a);
    EXPECT_NE(crashesAtA, crashes(b));
    for (int i = 0; i < 200; ++i) {
        const auto mid = static_cast<float>((static_cast<double>(a) + b) / 2.0);
        if (mid == a || mid == b) break;
        (crashes(mid) == crashesAtA ? a : b) = mid;
    }
    return {a, b};
}

// Fits made up on either side of the edge, by the model's own trajectory:
// at the smallest surviving Single of K the fit is at the edge, one Single
// above it not; and in the oscillating range, where a larger r can crash
// the stock, at the largest surviving r below a crash.
TEST(FitBoundary, TheCrashEdgeIsOneSingleOfKOrOfRAway) {
    InitGlobals();
    clsMIVOData d;
    const series::Series x = SlowSeries();
    series::FillProductionData(d, x);
    BoundaryProbe m;
    BindModel(m, d, mtSchaefer);
    FitOptions o;
    o.fitOp = emLogTransform;
    PrepareFit(m, o);
    const double r = 0.05, q = 0.001;
    const auto [crashes, survives] =
        AdjacentAcrossTheEdge(100.0f, 2000.0f, [&](float K) { return m.CrashesAt(K, r); });
    ASSERT_EQ(std::nextafter(crashes, 1e30f), survives);
    m.SetFinalEstimates({survives, q, r, 0.0});
    EXPECT_TRUE(m.EstimatesOnBoundary().atCrashEdge);
    m.SetFinalEstimates({std::nextafter(survives, 1e30f), q, r, 0.0});
    EXPECT_FALSE(m.EstimatesOnBoundary().atCrashEdge);

    // Constant catches of 150 from a stock of 1000: from r about 3.3 on the
    // unfished stock's oscillations carry it below 0.
    series::Series steady;
    for (int t = 0; t < 40; ++t) {
        steady.E.push_back(1.0);
        steady.C.push_back(150.0);
        steady.Y.push_back(static_cast<float>(150.0 * (1.0 + 0.1 * std::sin(t))));
        steady.var.push_back(1.0);
    }
    clsMIVOData d2;
    series::FillProductionData(d2, steady);
    BoundaryProbe m2;
    BindModel(m2, d2, mtSchaefer);
    PrepareFit(m2, o);
    const double K = 1000.0;
    float lowR = 3.0f;
    while (lowR < 3.4f && !m2.CrashesAt(K, lowR + 0.001f)) lowR += 0.001f;
    const auto [lives, dies] =
        AdjacentAcrossTheEdge(lowR, lowR + 0.001f, [&](float rr) { return m2.CrashesAt(K, rr); });
    ASSERT_EQ(std::nextafter(lives, 1e30f), dies);
    // Here the Single of K next below survives: the edge is r's alone.
    ASSERT_FALSE(m2.CrashesAt(std::nextafter(static_cast<float>(K), 0.0f), lives));
    m2.SetFinalEstimates({K, q, lives, 0.0});
    EXPECT_TRUE(m2.EstimatesOnBoundary().atCrashEdge) << "r " << lives;
}

}  // namespace
