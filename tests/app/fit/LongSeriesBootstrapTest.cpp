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

#include "../models/SimulatedSeries.h"
#include "ErrorModel.h"
#include "IMethod.h"
#include "ModelCatalogue.h"
#include "ScriptedServices.h"
#include "TestSupport.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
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
        m.Create(d);
        services_.messages.clear();
        services_.pickAnswers.push_back(gModelNames(mtSchaefer));
        mivo::InputParams inputs;
        inputs.errorModel = fitOp;
        services_.inputParamsAnswers.push_back(inputs);
        m.FitNewModel(false);
        if (!m.MethDefined()) {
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

}  // namespace
