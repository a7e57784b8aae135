// Bootstrap refits of long production series: each replicate's pseudo data
// are kept as the refit saw them, and its refit is held against the minimum
// of its own criterion found here in double precision without the model's
// code. Each replicate prints one line beginning "REFITQ" with how far the
// refit lies above that minimum (dLL, log-likelihood units):
//   test_models --gtest_filter='*ProductionRefit*' | grep '^REFITQ'
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ErrorModel.h"
#include "FitPreparation.h"
#include "ModelCatalogue.h"
#include "ProductionTestSupport.h"
#include "SimulatedSeries.h"
#include "clsBootStrap.h"
#include "clsMultReg.h"
#include "clsProduction.h"
#include "modMIVOGlobals.h"

namespace {

// A refit must lie within this many log-likelihood units of its own
// minimum: it stops on the minimiser's own tests, as the user set them, so
// it may lie a little further from it than a fit must (2E-3), but a tenth
// of a standard error's worth of K moves no percentile of 30 or more
// replicates. One that stopped at the fit lies units above.
constexpr double kRefitTol = 1e-2;
constexpr int32_t kReplicates = 30;

struct Replicate {
    std::vector<double> Y;  // the pseudo catches of periods 1..n
    double K = 0.0, r = 0.0;
};

// Keeps, for every replicate it makes, the pseudo data and the refit; the
// workers of a run are copies of it that keep into the same list.
class RecordingProduction : public clsProduction {
  public:
    struct Shared {
        std::mutex lock;
        std::vector<Replicate> kept;
    };
    explicit RecordingProduction(std::shared_ptr<Shared> s) : shared_(std::move(s)) {}

  protected:
    std::unique_ptr<clsModelBase> NewWorkerCopy() const override {
        return std::make_unique<RecordingProduction>(*this);
    }
    bool BootstrapRefit(BootKind kind, int16_t b) override {
        Replicate rep;
        for (int32_t t = 1; t <= objDataSet->NAPoints(); ++t) rep.Y.push_back(Per().CatchVector(t));
        if (!clsProduction::BootstrapRefit(kind, b)) return false;
        rep.K = WorkEsts.K;
        rep.r = WorkEsts.r;
        const std::lock_guard<std::mutex> g(shared_->lock);
        shared_->kept.push_back(std::move(rep));
        return true;
    }

  private:
    std::shared_ptr<Shared> shared_;
};

class ProductionRefit : public mivo::test::LoggedTest {
  protected:
    ProductionRefit() {
        InitGlobals();
        saved_ = gNumBootStraps;
        gNumBootStraps = kReplicates;
        // The bootstrap seeds its random stream from the clock: the same
        // replicates on every run.
        services_.now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000));
    }
    ~ProductionRefit() override { gNumBootStraps = saved_; }
    int32_t saved_ = 0;
};

// The fast stock over 199 periods under the log model: each refit reaches
// the minimum of its own pseudo data. Schaefer fished down, three series:
// every refit. Fox under effort up and down, whose fit lies at r 3.06,
// where the stock's path oscillates and its criterion has many valleys side
// by side: hopping between them, all but a few of its 30 refits (3 here, 2
// to 5 with other replicates); without, 8 to 10 stop in one above their own.
TEST_F(ProductionRefit, EachRefitOfALongFastSeriesReachesItsOwnMinimum) {
    constexpr int n = 199;
    struct Case {
        int32_t form;
        series::Effort effort;
        uint32_t seed;
        int mostShort;  // refits that may stop above their own minimum
    };
    const Case cases[] = {{mtSchaefer, series::Effort::Falling, 200u, 0},
                          {mtSchaefer, series::Effort::Falling, 201u, 0},
                          {mtSchaefer, series::Effort::Falling, 202u, 0},
                          {mtFox, series::Effort::RisingFalling, 0u, 5}};
    for (const Case& c : cases) {
        const std::string name =
            (c.form == mtFox ? "Fox seed " : "Schaefer seed ") + std::to_string(c.seed);
        SCOPED_TRACE(name);
        const prodtest::Stock stock = series::FastStock(c.form);
        const series::Series x = series::ProductionSeries(
            stock, c.effort, n, series::SeedOf(c.form, c.effort, n, c.seed) + (c.seed ? 0u : 1u),
            series::kFastIndexCV, series::kFastEffortLo, series::kFastEffortHi);
        clsMIVOData d;
        series::FillProductionData(d, x);
        auto shared = std::make_shared<RecordingProduction::Shared>();
        RecordingProduction m(shared);
        BindModel(m, d, c.form);
        FitOptions o;
        o.fitOp = emLogTransform;
        PrepareFit(m, o);
        ASSERT_TRUE(m.CalcInitEstimates() && m.CalcFinalEstimates());
        const clsProduction::EstimateSet fit = m.FinalEstimates();
        m.CalcBootStraps();
        ASSERT_TRUE(m.IsBSDone());
        ASSERT_EQ(shared->kept.size(), static_cast<size_t>(kReplicates));

        int stoppedShort = 0;
        for (size_t b = 0; b < shared->kept.size(); ++b) {
            const Replicate& rep = shared->kept[b];
            auto criterion = [&](const std::vector<double>& p) {
                prodtest::Stock s = stock;
                s.K = p[0];
                s.r = p[1];
                const prodtest::Path path = prodtest::Simulate(s, x.C, x.E);
                if (path.crashed) return std::numeric_limits<double>::infinity();
                for (double v : path.X)
                    if (!(v > 0.0)) return std::numeric_limits<double>::infinity();
                return modeltest::LogCriterion(rep.Y, path.X);
            };
            // From the refit and from the fit: the lower minimum.
            const prodtest::LocalMinimum fromRefit =
                prodtest::NelderMeadLn(criterion, {rep.K, rep.r});
            const prodtest::LocalMinimum fromFit =
                prodtest::NelderMeadLn(criterion, {fit.K, fit.r});
            const prodtest::LocalMinimum& lowest =
                fromRefit.value < fromFit.value ? fromRefit : fromFit;
            const double atRefit = criterion({rep.K, rep.r});
            const double dLL = n / 2.0 * std::log(atRefit / lowest.value);
            std::printf("REFITQ %s b=%zu K=%.6g r=%.6g K_min=%.6g r_min=%.6g dLL=%.3g\n",
                        name.c_str(), b + 1, rep.K, rep.r, lowest.p[0], lowest.p[1], dLL);
            if (dLL > kRefitTol) ++stoppedShort;
        }
        std::fflush(stdout);
        EXPECT_LE(stoppedShort, c.mostShort) << "refits that stopped short of their own minimum";
    }
}

}  // namespace
