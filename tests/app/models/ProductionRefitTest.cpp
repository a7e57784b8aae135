// Bootstrap refits of production series under the log model: each
// replicate's pseudo data are kept as the refit saw them, and its refit is
// held against the minimum of its own criterion found here in double
// precision without the model's code. Each replicate prints one line
// beginning "REFITQ" with how far the refit lies above that minimum (dLL,
// log-likelihood units):
//   test_models --gtest_filter='*ProductionRefit*' | grep '^REFITQ'
// The albacore series' pseudo data and percentiles are held against the
// residual bootstrap written out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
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
// replicates. One that stopped at the fit, or in a valley above its own
// lowest, lies a tenth of a unit to units above.
constexpr double kRefitTol = 1e-2;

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
    static constexpr int32_t kKRow = kRowK, kRRow = kRowr;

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

// The albacore series as a data set holds it.
series::Series AlbacoreSeries() {
    series::Series x;
    x.C = modeltest::AsStored(prodtest::kAlbacoreCatch);
    x.Y = modeltest::AsStored(prodtest::kAlbacoreCPUE);
    x.E.assign(x.C.size(), 1.0);
    x.var.assign(x.C.size(), 1.0);
    return x;
}

// The lowest minimum of the criterion of Y, from the starts given and from
// a grid about the fit (K from half to four times the fit's, r from a
// thousandth to twice the fit's): beside the valley about the fit, a short
// series' criterion can have its lowest point at the edge r → 0, where the
// stock only loses its catches.
prodtest::LocalMinimum LowestMinimum(const prodtest::Stock& form, const series::Series& x,
                                     const std::vector<double>& Y,
                                     std::vector<std::vector<double>> starts, double fitK,
                                     double fitR) {
    auto f = [&](const std::vector<double>& p) {
        return prodtest::LogCriterionAt(form, x, Y, p[0], p[1]);
    };
    for (double k : {0.5, 1.0, 2.0, 4.0})
        for (double r : {1e-3, 0.3, 1.0, 2.0}) starts.push_back({k * fitK, r * fitR});
    prodtest::LocalMinimum lowest;
    for (const std::vector<double>& s : starts) {
        if (!std::isfinite(f(s))) continue;
        const prodtest::LocalMinimum m = prodtest::NelderMeadLn(f, s);
        if (m.value < lowest.value) lowest = m;
    }
    return lowest;
}

// One series and the replicates its bootstrap makes: drawn from the seeded
// stream, or, where partners are given, one replicate per list, each
// pseudo value taking the residual of the listed period (1-based, in
// period order).
struct RefitCase {
    std::string name;
    prodtest::Stock stock;  // the form, and for simulated series the truth
    series::Series x;
    int32_t replicates = 0;
    std::vector<std::vector<int>> partners;
    int mostShort = 0;  // refits that may stop above their own minimum
};

class ProductionRefit : public mivo::test::LoggedTest {
  protected:
    ProductionRefit() {
        InitGlobals();
        saved_ = gNumBootStraps;
        // The bootstrap seeds its random stream from the clock: the same
        // replicates on every run.
        services_.now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000));
    }
    ~ProductionRefit() override { gNumBootStraps = saved_; }

    // Fits the case's series under the log model into m and bootstraps it;
    // returns the fit's estimates (m keeps the replicates).
    clsProduction::EstimateSet Bootstrap(const RefitCase& c, clsMIVOData& d,
                                         RecordingProduction& m) {
        series::FillProductionData(d, c.x);
        BindModel(m, d, c.stock.form);
        FitOptions o;
        o.fitOp = emLogTransform;
        PrepareFit(m, o);
        EXPECT_TRUE(m.CalcInitEstimates() && m.CalcFinalEstimates());
        gNumBootStraps =
            c.partners.empty() ? c.replicates : static_cast<int32_t>(c.partners.size());
        const float n = static_cast<float>(c.x.Y.size());
        for (const std::vector<int>& list : c.partners)
            for (int j : list) services_.randomValues.push_back((static_cast<float>(j) - 0.5f) / n);
        m.CalcBootStraps();
        EXPECT_TRUE(m.IsBSDone());
        return m.FinalEstimates();
    }

    int32_t saved_ = 0;
};

// An index of a stock (K 3477, r 0.437) under effort rising to 0.8 of r/q
// over 112 years, a series of the sweep of production fits: its criterion
// is a long, nearly flat ridge from the oscillating range down to the edge
// where the stock has no growth, and its refits scatter along all of it. A
// refit does not repeat the fit's search along K: 4 of these 30 stop in a
// valley of the ridge 0.1 to 0.7 units above the lowest of their own data.
RefitCase RisingIndexSeries() {
    const double K = 3476.5741173180177, r = 0.43738772876095028, cv = 0.18739493190660142;
    const prodtest::Stock stock{mtSchaefer, K, r, 0.001, 1.0};
    return {"index, effort rising for 112 years",
            stock,
            series::AsIndex(series::ProductionSeries(stock, series::Effort::Rising, 112, 244539230u,
                                                     cv, 0.1 * r / 0.001, 0.8 * r / 0.001),
                            cv),
            30,
            {},
            4};
}

RefitCase FastSeries(int32_t form, series::Effort effort, uint32_t seed, int mostShort) {
    constexpr int n = 199;
    constexpr int32_t kReplicates = 30;
    const prodtest::Stock stock = series::FastStock(form);
    const series::Series x = series::ProductionSeries(
        stock, effort, n, series::SeedOf(form, effort, n, seed) + (seed ? 0u : 1u),
        series::kFastIndexCV, series::kFastEffortLo, series::kFastEffortHi);
    return {(form == mtFox ? "Fox seed " : "Schaefer seed ") + std::to_string(seed),
            stock,
            x,
            kReplicates,
            {},
            mostShort};
}

// Each refit reaches the minimum of its own pseudo data.
// Albacore, Schaefer: the seeded run's 1000 refits, and three replicates
// from other runs whose lowest point lies at the edge r → 0 (K 868, 929
// and 900), beyond a shallow valley about K 350-390, r 0.16-0.20, where a
// refit started at the fit stops 0.12, 0.59 and 0.66 units above it; a fit
// of the same pseudo data finds the edge.
// The fast stock over 199 periods: Schaefer fished down, three series,
// every refit. Fox under effort up and down, whose fit lies at r 3.06,
// where the stock's path oscillates and its criterion has many valleys side
// by side: hopping between them, all but a few of its 30 refits (3 here, 2
// to 5 with other replicates); without, 8 to 10 stop in one above their own.
TEST_F(ProductionRefit, EachRefitReachesTheMinimumOfItsOwnPseudoData) {
    const prodtest::Stock schaefer{mtSchaefer};
    const RefitCase cases[] = {
        {"albacore", schaefer, AlbacoreSeries(), 1000, {}, 0},
        {"albacore, lowest at r -> 0",
         schaefer,
         AlbacoreSeries(),
         0,
         {{13, 19, 9, 11, 4, 1, 18, 6, 2, 2, 5, 23, 2, 15, 7, 1, 18, 1, 22, 6, 21, 18, 13},
          {17, 16, 8, 6, 13, 1, 15, 3, 2, 23, 9, 18, 23, 23, 15, 23, 15, 23, 17, 18, 1, 18, 13},
          {6, 21, 13, 6, 21, 6, 14, 23, 20, 3, 18, 23, 22, 9, 23, 23, 16, 16, 7, 7, 20, 13, 13}},
         0},
        FastSeries(mtSchaefer, series::Effort::Falling, 200u, 0),
        FastSeries(mtSchaefer, series::Effort::Falling, 201u, 0),
        FastSeries(mtSchaefer, series::Effort::Falling, 202u, 0),
        FastSeries(mtFox, series::Effort::RisingFalling, 0u, 5),
        RisingIndexSeries()};
    for (const RefitCase& c : cases) {
        SCOPED_TRACE(c.name);
        clsMIVOData d;
        auto shared = std::make_shared<RecordingProduction::Shared>();
        RecordingProduction m(shared);
        const clsProduction::EstimateSet fit = Bootstrap(c, d, m);
        ASSERT_EQ(shared->kept.size(), static_cast<size_t>(gNumBootStraps));

        const double n = static_cast<double>(c.x.Y.size());
        int stoppedShort = 0;
        for (size_t b = 0; b < shared->kept.size(); ++b) {
            const Replicate& rep = shared->kept[b];
            const prodtest::LocalMinimum lowest =
                LowestMinimum(c.stock, c.x, rep.Y, {{rep.K, rep.r}}, fit.K, fit.r);
            const double atRefit = prodtest::LogCriterionAt(c.stock, c.x, rep.Y, rep.K, rep.r);
            const double dLL = n / 2.0 * std::log(atRefit / lowest.value);
            std::printf("REFITQ %s b=%zu K=%.6g r=%.6g K_min=%.6g r_min=%.6g dLL=%.3g\n",
                        c.name.c_str(), b + 1, rep.K, rep.r, lowest.p[0], lowest.p[1], dLL);
            if (dLL > kRefitTol) ++stoppedShort;
        }
        std::fflush(stdout);
        EXPECT_LE(stoppedShort, c.mostShort) << "refits that stopped short of their own minimum";
    }
}

// The residual bootstrap of the log model, written out: at the minimum
// (K, r) of the observed Y, ln Ŷ(t) = ln q + ln X(t) with ln q the mean of
// ln(Y/X), and e(t) = ln Y(t) - ln Ŷ(t), which average 0; a replicate's
// pseudo value is exp(ln Ŷ(t) + e(j)), j drawn uniformly from the periods.
struct ResidualBootstrap {
    std::vector<double> lnFitted, resid;

    ResidualBootstrap(const prodtest::Stock& form, const series::Series& x, double K, double r) {
        prodtest::Stock s = form;
        s.K = K;
        s.r = r;
        const prodtest::Path path = prodtest::Simulate(s, x.C, x.E);
        double lnq = 0.0;
        for (size_t t = 0; t < x.Y.size(); ++t)
            lnq += std::log(x.Y[t] / path.X[t]) / static_cast<double>(x.Y.size());
        for (size_t t = 0; t < x.Y.size(); ++t) {
            lnFitted.push_back(lnq + std::log(path.X[t]));
            resid.push_back(std::log(x.Y[t]) - lnFitted.back());
        }
    }
    // The period (0-based) whose residual the pseudo value Y of period t
    // carries, and how far ln Y lies from exp(ln Ŷ(t) + e(j)) at it.
    std::pair<size_t, double> Partner(size_t t, double Y) const {
        const double e = std::log(Y) - lnFitted[t];
        size_t best = 0;
        for (size_t j = 1; j < resid.size(); ++j)
            if (std::fabs(resid[j] - e) < std::fabs(resid[best] - e)) best = j;
        return {best, std::fabs(resid[best] - e)};
    }
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(std::floor(p * static_cast<double>(v.size())))];
}

// Albacore, Schaefer, the seeded run of 1000 refits: the pseudo data are
// those of the residual bootstrap, and the refits' tails those of the
// bootstrap written out here with 4000 replicates, each at the minimum of
// its own pseudo data. Pseudo data made from the log of q times the
// mid-period biomass the effort implies, in place of q·X (residuals that
// averaged 0.04 and fitted values 0.09 off), put 7 to 8 % of the refits
// above the 97.5 % point of K and below the 2.5 % point of r.
TEST_F(ProductionRefit, AlbacorePseudoDataAndTailsAreThoseOfTheResidualBootstrap) {
    // A pseudo value is the Single of exp(ln Ŷ + e), from the Singles the fit
    // keeps of both: a few roundings of numbers near 4, and the fit's own
    // distance from the minimum found here; residuals of different periods
    // lie at least 1E-3 apart.
    constexpr double kPseudoTol = 1e-4;
    // Each period is drawn as a partner 1000 times on average (23 000 draws),
    // with a standard deviation of 31.
    constexpr double kPartnerDrawsTol = 150.0;
    constexpr int kIndependentReplicates = 4000;
    constexpr uint32_t kIndependentSeed = 20261214u;
    // Each tail holds 2.5 % of 1000 refits, 25, with a standard deviation
    // of 5 (from the refits and from the percentile of the bootstrap here):
    // a tail of 10 or fewer, or 40 or more, is not that bootstrap's.
    constexpr int kTailLo = 10, kTailHi = 40;

    const prodtest::Stock schaefer{mtSchaefer};
    const RefitCase c{"albacore", schaefer, AlbacoreSeries(), 1000, {}, 0};
    clsMIVOData d;
    auto shared = std::make_shared<RecordingProduction::Shared>();
    RecordingProduction m(shared);
    const clsProduction::EstimateSet fit = Bootstrap(c, d, m);
    ASSERT_EQ(shared->kept.size(), 1000u);

    const prodtest::LocalMinimum atData =
        LowestMinimum(c.stock, c.x, c.x.Y, {{fit.K, fit.r}}, fit.K, fit.r);
    const ResidualBootstrap design(c.stock, c.x, atData.p[0], atData.p[1]);
    const size_t n = c.x.Y.size();

    std::vector<int> draws(n, 0);
    double worst = 0.0;
    for (const Replicate& rep : shared->kept)
        for (size_t t = 0; t < n; ++t) {
            const auto [j, off] = design.Partner(t, rep.Y[t]);
            ++draws[j];
            worst = std::max(worst, off);
        }
    EXPECT_LE(worst, kPseudoTol) << "a pseudo value that no residual makes";
    // The partners mean something only where every value has one.
    const double expected = static_cast<double>(shared->kept.size());
    for (size_t j = 0; j < n && worst <= kPseudoTol; ++j)
        EXPECT_NEAR(draws[j], expected, kPartnerDrawsTol) << "period " << j + 1 << " as a partner";

    std::mt19937 engine(kIndependentSeed);
    std::vector<double> K, r;
    for (int b = 0; b < kIndependentReplicates; ++b) {
        std::vector<double> Y;
        for (size_t t = 0; t < n; ++t)
            Y.push_back(static_cast<float>(
                std::exp(design.lnFitted[t] + design.resid[engine() % static_cast<uint32_t>(n)])));
        const prodtest::LocalMinimum lowest =
            LowestMinimum(c.stock, c.x, Y, {}, atData.p[0], atData.p[1]);
        K.push_back(lowest.p[0]);
        r.push_back(lowest.p[1]);
    }
    const double KLo = Percentile(K, 0.025), KHi = Percentile(K, 0.975);
    const double rLo = Percentile(r, 0.025), rHi = Percentile(r, 0.975);
    int tails[4] = {0, 0, 0, 0};  // K below, K above, r below, r above
    for (int32_t i = 1; i <= gNumBootStraps; ++i) {
        const double k = m.BootStrap(RecordingProduction::kKRow, i);
        const double g = m.BootStrap(RecordingProduction::kRRow, i);
        tails[0] += k < KLo;
        tails[1] += k > KHi;
        tails[2] += g < rLo;
        tails[3] += g > rHi;
    }
    std::printf("ALBACORE K 2.5-97.5 %% %.5g-%.5g, r %.5g-%.5g; refits beyond: %d %d %d %d\n", KLo,
                KHi, rLo, rHi, tails[0], tails[1], tails[2], tails[3]);
    const char* names[4] = {"below K 2.5 %", "above K 97.5 %", "below r 2.5 %", "above r 97.5 %"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(tails[i], kTailLo) << names[i];
        EXPECT_LT(tails[i], kTailHi) << names[i];
    }
}

}  // namespace
