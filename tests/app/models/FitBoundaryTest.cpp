// Estimates on a boundary of what a production fit's search considers:
// fits of a stock that grew nothing have r at its lower limit, whether the
// search stopped at r 1E-21 or at 1E-4; a Fox fit of a fast Schaefer stock
// fished down lies at the crash edge; a slow stock whose data determine r,
// and a fit at a tiny r whose data still show growth, lie on neither. Each
// verdict is held against the series' dynamics and criterion computed here
// without the model's code, and the check leaves the fit as it was. The
// crash edge is one Single of K (or of r) wide, on fits made up here.
#include <gtest/gtest.h>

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
#include "ProductionTestSupport.h"
#include "SimulatedSeries.h"
#include "clsMIVOData.h"
#include "clsProduction.h"
#include "modMIVOGlobals.h"

namespace {

using series::Effort;

// The report's two thresholds of "r at its lower limit", as the reader of
// the report takes them: a stock whose own production is at most a tenth of
// its catches, and a likelihood-ratio test at 5 % (3.84 / 2) that does not
// tell it from one without production.
constexpr double kLittleProduction = 0.1;
constexpr double kNotToldApart = 1.92;

class BoundaryProbe : public clsProduction {
  public:
    using clsProduction::CrashesAt;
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

struct BoundaryCase {
    const char* name;
    series::Series x;
    int32_t form, fitOp;
    FitBoundary expected;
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

TEST(FitBoundary, EachFitIsJudgedByWhatItsStockDoes) {
    InitGlobals();
    const std::vector<BoundaryCase> cases = {
        {"no growth, flat effort, Schaefer least squares",
         series::NoGrowthSeries(Effort::Flat),
         mtSchaefer,
         emLeastSquares,
         {true, false}},
        {"no growth, flat effort, Fox gamma",
         series::NoGrowthSeries(Effort::Flat),
         mtFox,
         emGamma,
         {true, false}},
        {"no growth, flat effort, Pella-Tomlinson weighted",
         series::NoGrowthSeries(Effort::Flat),
         mtPellaTomlinson,
         emWeightedLeastSquares,
         {true, false}},
        // The search stops at r 1.4E-4, a minimum 0.02 units below no
        // production at all.
        {"no growth, rising effort, Fox gamma",
         series::NoGrowthSeries(Effort::Rising),
         mtFox,
         emGamma,
         {true, false}},
        // r 1.8E-3, but without it the fit is 3 units worse: the noise of
        // these data shows growth.
        {"no growth, rising effort, Fox least squares",
         series::NoGrowthSeries(Effort::Rising),
         mtFox,
         emLeastSquares,
         {false, false}},
        // Without production these fits are worse by under 1 unit, but their
        // stocks produce 30 % (at r 0.016, the stock's) and 320 % (at r 2.4)
        // of what was caught: r is no limit.
        {"lightly fished, Fox log", LightlyFishedSeries(6), mtFox, emLogTransform, {false, false}},
        {"lightly fished, Fox log, r at the oscillations",
         LightlyFishedSeries(7),
         mtFox,
         emLogTransform,
         {false, false}},
        {"fast stock, Fox gamma", FastSeries(), mtFox, emGamma, {false, true}},
        {"slow stock, Schaefer log", SlowSeries(), mtSchaefer, emLogTransform, {false, false}},
        {"slow stock, Schaefer gamma", SlowSeries(), mtSchaefer, emGamma, {false, false}},
    };
    for (const BoundaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        clsMIVOData d;
        const std::unique_ptr<BoundaryProbe> m = Fitted(d, c);
        const mivo::Array1<double> before = m->FinalEsts();
        const double shape = m->GammaShape(), rate = m->GammaRate();
        const std::optional<double> q = m->Q();
        std::vector<float> path;
        for (int16_t t = 1; t <= d.NDPoints(); ++t) path.push_back(m->Nt(t));

        const FitBoundary b = m->EstimatesOnBoundary();
        EXPECT_EQ(b.rAtLowerLimit, c.expected.rAtLowerLimit);
        EXPECT_EQ(b.atCrashEdge, c.expected.atCrashEdge);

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
        EXPECT_EQ(prodtest::Simulate(smaller, c.x.C, c.x.E).crashed, c.expected.atCrashEdge);

        // Its production, B(n+1) - B(1) + ΣC, and its criterion without
        // production (r 0, which the model's trials refuse).
        const double caught = std::accumulate(c.x.C.begin(), c.x.C.end(), 0.0);
        const double share = (at.B.back() - at.B.front() + caught) / caught;
        prodtest::Stock none = s;
        none.r = 0.0;
        const prodtest::Path still = prodtest::Simulate(none, c.x.C, c.x.E);
        const auto n = static_cast<int>(c.x.C.size());
        const double atFit = prodtest::SeriesCriterion(c.fitOp, c.x, at.X);
        const double excess =
            still.crashed
                ? std::numeric_limits<double>::infinity()
                : prodtest::LikelihoodExcess(
                      c.fitOp, n, prodtest::SeriesCriterion(c.fitOp, c.x, still.X), atFit);
        EXPECT_EQ(share <= kLittleProduction && excess < kNotToldApart, c.expected.rAtLowerLimit)
            << "r " << s.r << ", production " << share << " of the catches, " << excess
            << " units better than none";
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
    EXPECT_EQ(m.EstimatesOnBoundary(), (FitBoundary{false, true}));
    m.SetFinalEstimates({std::nextafter(survives, 1e30f), q, r, 0.0});
    EXPECT_EQ(m.EstimatesOnBoundary(), (FitBoundary{false, false}));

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
