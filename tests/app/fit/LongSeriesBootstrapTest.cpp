// Bootstrap runs through the fit manager on Schaefer series made from a
// chosen stock, short and long: the intervals have width, hold the stock
// for most seeds, and the replicates are refits that move. Each run prints
// one line beginning "BSQ" with its intervals, e.g.
//   test_fit --gtest_filter='*LongSeriesBootstrap*' | grep '^BSQ'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "../models/ProductionTestSupport.h"
#include "../models/SimulatedSeries.h"
#include "ErrorModel.h"
#include "IMethod.h"
#include "ModelCatalogue.h"
#include "ScriptedServices.h"
#include "TestSupport.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "clsModelBase.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int32_t kRowK = 1, kRowr = 3;
// 100 replicates put the 95 % limits on the 2nd and 98th sorted ones:
// enough to show whether an interval has width and where it lies, at a
// tenth of the cost of the usual 1000.
constexpr int32_t kReplicates = 100;
constexpr int kSeeds = 10;
// A sound 95 % interval misses the stock in 3 or more of 10 independent
// series with probability 1 % (percentile intervals of a few per cent less
// than nominal coverage: still 7 %); an interval stuck at the fit, or far
// from the stock, holds it in next to none.
constexpr int kMustHold = 7;
// A refit that returns the fit to within the simplex's own tolerance
// (XTOL 1E-4) did not move. Pseudo data with 10 % noise move a real refit
// by per cents; at most a tenth of them may sit on the fit by chance.
constexpr double kSameAsFit = 1e-4;
constexpr int kMostSameAsFit = kReplicates / 10;

struct BootCase {
    int n;
    int32_t fitOp;
};

const char* ErrorName(int32_t fitOp) {
    static const char* const names[] = {"LeastSquares", "Log", "Gamma", "Weighted"};
    return names[fitOp - 1];
}

void PrintTo(const BootCase& c, std::ostream* os) {
    *os << ErrorName(c.fitOp) << " n=" << c.n;
}

std::string BootCaseName(const ::testing::TestParamInfo<BootCase>& info) {
    return ErrorName(info.param.fitOp) + std::to_string(info.param.n);
}

class LongSeriesBootstrap : public mivo::test::LoggedTest,
                            public ::testing::WithParamInterface<BootCase> {
  protected:
    LongSeriesBootstrap() {
        InitGlobals();
        saved_ = gNumBootStraps;
        gNumBootStraps = kReplicates;
    }
    ~LongSeriesBootstrap() override { gNumBootStraps = saved_; }
    // A Schaefer fit of d under fitOp by the new-fit road; whether it was
    // made (the messages are those of the fit alone).
    bool FitSchaefer(clsMethManager& m, clsMIVOData& d, int32_t fitOp) {
        m.Create(d);
        services_.messages.clear();
        services_.pickAnswers.push_back(gModelNames(mtSchaefer));
        mivo::InputParams inputs;
        inputs.errorModel = fitOp;
        services_.inputParamsAnswers.push_back(inputs);
        m.FitNewModel(false);
        return m.MethDefined();
    }
    int32_t saved_ = 0;
};

struct Interval {
    float lo = 0.0f, hi = 0.0f;
    bool determined = false;
    bool Holds(double v) const { return determined && lo <= v && v <= hi; }
    float Width() const { return hi - lo; }
};

Interval IntervalOf(const clsMethManager& m, int32_t row) {
    const std::optional<float> lo = m.LowerCILimit(row), hi = m.UpperCILimit(row);
    if (!lo || !hi) return {};
    return {*lo, *hi, true};
}

TEST_P(LongSeriesBootstrap, IntervalsHaveWidthAndHoldTheStockForMostSeeds) {
    const auto [n, fitOp] = GetParam();
    const prodtest::Stock stock = series::ProductionStock(mtSchaefer);
    int holdK = 0, holdR = 0;
    for (int seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const series::Series x = series::ProductionSeries(
            stock, series::Effort::RisingFalling, n,
            series::SeedOf(mtSchaefer, series::Effort::RisingFalling, n, 100u + seed));
        clsMIVOData d;
        series::FillProductionData(d, x);
        clsMethManager m;
        if (!FitSchaefer(m, d, fitOp)) {
            // Refused, and said so: recorded, and it holds nothing.
            EXPECT_FALSE(services_.messages.empty()) << "a fit refused without a word";
            std::printf("BSQ n=%3d %-12s seed=%d FIT REFUSED: %s\n", n, ErrorName(fitOp), seed,
                        services_.messages.empty() ? "" : services_.messages[0].text.c_str());
            continue;
        }
        const mivo::Array1<double> fit = m.Model()->FinalEsts();
        services_.messages.clear();
        m.GenerateBootStraps();
        if (!m.IsBSDone()) {
            // A run that did not complete must say why; it holds nothing.
            EXPECT_FALSE(services_.messages.empty()) << "a bootstrap run ended without a word";
            std::printf("BSQ n=%3d %-12s seed=%d BOOTSTRAP REFUSED: %s\n", n, ErrorName(fitOp),
                        seed, services_.messages.empty() ? "" : services_.messages[0].text.c_str());
            continue;
        }
        const Interval K = IntervalOf(m, kRowK), r = IntervalOf(m, kRowr);
        int sameK = 0, sameR = 0;
        for (int32_t b = 1; b <= kReplicates; ++b) {
            sameK += std::fabs(m.Model()->BootStrap(kRowK, b) - fit(1)) <= kSameAsFit * fit(1);
            sameR += std::fabs(m.Model()->BootStrap(kRowr, b) - fit(3)) <= kSameAsFit * fit(3);
        }
        std::printf(
            "BSQ n=%3d %-12s seed=%d K_fit=%.6g K=[%.6g, %.6g] width=%.4g r_fit=%.5g "
            "r=[%.5g, %.5g] width=%.4g rejected=%d same_as_fit=%d/%d %s%s%s\n",
            n, ErrorName(fitOp), seed, fit(1), K.lo, K.hi, K.Width(), fit(3), r.lo, r.hi, r.Width(),
            m.RejectedReplicates(), std::max(sameK, sameR), kReplicates,
            K.Holds(stock.K) ? "holdsK " : "", r.Holds(stock.r) ? "holdsR" : "",
            K.determined && r.determined ? "" : " (a limit not determined)");
        std::fflush(stdout);
        // A limit on a rejected refit is shown as not determined: recorded,
        // and that interval holds nothing.
        if (K.determined) {
            EXPECT_GT(K.Width(), 0.0f);
        }
        if (r.determined) {
            EXPECT_GT(r.Width(), 0.0f);
        }
        EXPECT_LE(sameK, kMostSameAsFit) << "refits of K that stayed on the fit";
        EXPECT_LE(sameR, kMostSameAsFit) << "refits of r that stayed on the fit";
        holdK += K.Holds(stock.K);
        holdR += r.Holds(stock.r);
    }
    EXPECT_GE(holdK, kMustHold) << "intervals of K that hold the stock's";
    EXPECT_GE(holdR, kMustHold) << "intervals of r that hold the stock's";
}

INSTANTIATE_TEST_SUITE_P(Schaefer, LongSeriesBootstrap,
                         ::testing::Values(BootCase{30, emLogTransform},
                                           BootCase{100, emLogTransform},
                                           BootCase{199, emLogTransform},
                                           BootCase{100, emLeastSquares}, BootCase{199, emGamma}),
                         BootCaseName);

// The fast stock fished down over 199 periods, fitted under the log model:
// the bootstrap interval of K against the profile-likelihood interval
// computed here. Both are 95 % intervals of the same estimate, so where
// the refits reach their own minima their widths agree within the scatter
// of 100 percentile replicates; refits that stop short of their minima
// (at the fit, or one step of a search from it) give intervals many times
// narrower.
constexpr double kProfileChi2 = 3.841;  // 95 % point of chi-squared, 1 degree of freedom
constexpr double kLeastWidthRatio = 0.4, kMostWidthRatio = 2.5;
constexpr int kProfileSeeds = 6;

// ln σ²(K, r) of the log model, the stock stepped here in double; infinite
// where it crashes.
double LogCriterionAt(const series::Series& x, double K, double r) {
    return std::log(prodtest::LogCriterionAt(series::FastStock(mtSchaefer), x, x.Y, K, r));
}

// The deviance n·ln(σ²(K)/σ²min) of the profile over r, 0 at the fit.
double ProfileDeviance(const series::Series& x, double K, double rFit, double lnMin) {
    // r trades against K along the valley: the section runs over ln r from
    // a scan wide enough to hold it.
    const double lr =
        prodtest::ScanThenGolden([&](double l) { return LogCriterionAt(x, K, std::exp(l)); },
                                 std::log(rFit) - 2.0, std::log(rFit) + 2.0, 400);
    return static_cast<double>(x.Y.size()) * (LogCriterionAt(x, K, std::exp(lr)) - lnMin);
}

// The K on the side of dir (+1 or -1) where the deviance reaches kProfileChi2,
// by bisection in ln K.
double ProfileLimit(const series::Series& x, double Kfit, double rFit, double lnMin, double dir) {
    double in = std::log(Kfit), out = in;
    for (int i = 0; i < 40; ++i) {
        out += dir * 0.1;
        if (ProfileDeviance(x, std::exp(out), rFit, lnMin) > kProfileChi2) break;
    }
    for (int i = 0; i < 40; ++i) {
        const double mid = (in + out) / 2.0;
        (ProfileDeviance(x, std::exp(mid), rFit, lnMin) > kProfileChi2 ? out : in) = mid;
    }
    return std::exp((in + out) / 2.0);
}

class FastStockBootstrap : public LongSeriesBootstrap {};

TEST_F(FastStockBootstrap, IntervalOfKHasTheWidthOfTheProfileLikelihoodInterval) {
    constexpr int n = 199;
    const series::Effort e = series::Effort::Falling;
    for (int seed = 0; seed < kProfileSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const series::Series x = series::ProductionSeries(
            series::FastStock(mtSchaefer), e, n, series::SeedOf(mtSchaefer, e, n, 200u + seed),
            series::kFastIndexCV, series::kFastEffortLo, series::kFastEffortHi);
        clsMIVOData d;
        series::FillProductionData(d, x);
        clsMethManager m;
        if (!FitSchaefer(m, d, emLogTransform)) {
            EXPECT_FALSE(services_.messages.empty()) << "a fit refused without a word";
            std::printf("BSQ fast n=%d seed=%d FIT REFUSED: %s\n", n, seed,
                        services_.messages.empty() ? "" : services_.messages[0].text.c_str());
            continue;
        }
        const mivo::Array1<double> fit = m.Model()->FinalEsts();
        m.GenerateBootStraps();
        ASSERT_TRUE(m.IsBSDone());
        const Interval K = IntervalOf(m, kRowK);
        ASSERT_TRUE(K.determined);
        const double lnMin = LogCriterionAt(x, fit(1), fit(3));
        const double lo = ProfileLimit(x, fit(1), fit(3), lnMin, -1.0);
        const double hi = ProfileLimit(x, fit(1), fit(3), lnMin, 1.0);
        const double ratio = K.Width() / (hi - lo);
        int sameK = 0;
        for (int32_t b = 1; b <= kReplicates; ++b)
            sameK += std::fabs(m.Model()->BootStrap(kRowK, b) - fit(1)) <= kSameAsFit * fit(1);
        std::printf(
            "BSQ fast n=%d seed=%d K_fit=%.6g bootstrap=[%.6g, %.6g] profile=[%.6g, %.6g] "
            "ratio=%.3g same_as_fit=%d/%d\n",
            n, seed, fit(1), K.lo, K.hi, lo, hi, ratio, sameK, kReplicates);
        std::fflush(stdout);
        EXPECT_LE(sameK, kMostSameAsFit) << "refits of K that stayed on the fit";
        EXPECT_GE(ratio, kLeastWidthRatio) << "bootstrap interval narrower than the profile's";
        EXPECT_LE(ratio, kMostWidthRatio) << "bootstrap interval wider than the profile's";
    }
}

// A series of catches and an abundance index carries an effort of 1 in
// every period, so the index is the fitted catch; the same series with the
// effort that took the catches fits the same catch rates. The two are one
// data set: the log fit, its residuals (which average 0, as ln q is their
// mean) and its bootstrap interval are the same. The mid-period biomass the
// effort of 1 implies is the unfished one, and fitted values taken from it
// centred every pseudo data set above the fit: the interval of K lay above
// the fit's K.
TEST_F(FastStockBootstrap, AnIndexWithEffortOneBootstrapsAsTheSeriesWithItsEffort) {
    constexpr int n = 199;
    const series::Effort e = series::Effort::Falling;
    const series::Series withEffort = series::ProductionSeries(
        series::FastStock(mtSchaefer), e, n, series::SeedOf(mtSchaefer, e, n, 200u),
        series::kFastIndexCV, series::kFastEffortLo, series::kFastEffortHi);
    const series::Series index = series::AsIndex(withEffort, series::kFastIndexCV);
    Interval K[2];
    double fitK[2] = {0.0, 0.0};
    const series::Series* forms[2] = {&withEffort, &index};
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(f == 0 ? "with its effort" : "index, effort 1");
        clsMIVOData d;
        series::FillProductionData(d, *forms[f]);
        clsMethManager m;
        ASSERT_TRUE(FitSchaefer(m, d, emLogTransform));
        const auto* model = dynamic_cast<const clsModelBase*>(m.Model());
        ASSERT_NE(model, nullptr);
        fitK[f] = m.Model()->FinalEsts()(1);
        double sum = 0.0;
        for (int16_t t = 1; t <= n; ++t) sum += model->ResidVec(t);
        EXPECT_NEAR(sum / n, 0.0, 1e-5) << "the log residuals of the fit do not average 0";
        m.GenerateBootStraps();
        ASSERT_TRUE(m.IsBSDone());
        K[f] = IntervalOf(m, kRowK);
        std::printf("BSQ index form=%d K_fit=%.6g bootstrap=[%.6g, %.6g]\n", f, fitK[f], K[f].lo,
                    K[f].hi);
    }
    EXPECT_NEAR(fitK[1], fitK[0], 1e-5 * fitK[0]);
    const double width = K[0].Width();
    EXPECT_NEAR(K[1].lo, K[0].lo, 0.02 * width);
    EXPECT_NEAR(K[1].hi, K[0].hi, 0.02 * width);
    EXPECT_LT(K[1].lo, fitK[1]) << "the interval of K lies above the fit";
}

}  // namespace
