// The surplus-production models on 199 periods, the most a fit can use: a
// whole fit of each form under each error model (starting estimates and the
// three-start final estimation), a whole Schaefer fit of the long series of
// the model tests under each error model, one objective evaluation, and the
// trajectory alone; and whole fits of the short albacore series.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "BenchCohort.h"
#include "ModelBench.h"
#include "clsMIVOData.h"
#include "clsProduction.h"

namespace {

// A stock of K = 10000, q = 0.0005 (r 0.3 Fox, 0.4 Schaefer and
// Pella-Tomlinson with Z = 2) under effort that rises to a fishing
// mortality of 0.18 and falls again; each catch is q·E·(B(t) + B(t+1))/2 and
// the fitted catches carry 2% lognormal noise (without noise the gamma
// likelihood has no finite maximum). The biomass stays above the biomass at
// MSY: below it a recursion driven by given catches is unstable, and over
// 199 periods the Single rounding of the catches alone would crash it.
void FillStockData(clsMIVOData& d, int32_t form) {
    const double K = 10000.0, q = 0.0005, r = form == 4 ? 0.3 : 0.4, Z = 2.0;
    auto P = [&](double B) {
        if (B <= 0.0) return 0.0;
        if (form == 4) return r * B * std::log(K / B);
        if (form == 5) return r * B * (1.0 - B / K);
        return r * B * (1.0 - std::pow(B / K, Z));
    };
    std::mt19937 engine(7);
    std::normal_distribution<double> z(0.0, 1.0);
    StartBenchData(d, {Tot_Catch_wt, Catch_Wt, Effort_, Var_Abund_Index});
    double B = K;
    for (int32_t t = 1; t <= kPeriods; ++t) {
        const double E = 60.0 + 300.0 * std::sin(std::numbers::pi * (t - 1) / (kPeriods - 1));
        const double p = P(B), qE = q * E;
        const double C = qE * (2.0 * B + p) / (2.0 + qE);
        B = B + p - C;
        d.TotCatchWt(t, C);
        d.CatchWt(t, C * std::exp(0.02 * z(engine) - 0.0002));
        d.Effort(t, E);
        d.VarAbundIndex(t, 1.0 + 0.01 * t);
    }
    d.DoColumnConversions();
}

using CountingProduction = Counting<clsProduction>;

std::unique_ptr<CountingProduction> Prepared(clsMIVOData& d, int32_t form, int32_t fitOp) {
    auto m = std::make_unique<CountingProduction>();
    BindModel(*m, d, form);
    FitOptions options;
    options.fitOp = fitOp;
    options.z = form == 6 ? 2.0f : 1.0f;
    PrepareFit(*m, options);
    return m;
}

// Whole fits of d as the fit manager runs them, up to the fitted columns;
// the fitted stock goes into the counters, to be compared with the one the
// data came from.
void TimeProductionFits(benchmark::State& state, clsMIVOData& d, int32_t form, int32_t fitOp) {
    auto m = TimeFits<clsProduction>(state, [&] { return Prepared(d, form, fitOp); });
    if (m) {
        state.counters["K"] = m->FinalEstimates().K;
        state.counters["r"] = m->FinalEstimates().r;
    }
}

void BM_ProductionFit(benchmark::State& state) {
    const auto form = static_cast<int32_t>(state.range(0));
    clsMIVOData d;
    FillStockData(d, form);
    TimeProductionFits(state, d, form, static_cast<int32_t>(state.range(1)));
}
BENCHMARK(BM_ProductionFit)
    ->ArgNames({"Form", "FitOp"})
    ->ArgsProduct({{4, 5, 6}, {1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond);

// A whole fit of the tests' long Schaefer series (10 % noise, the stock
// driven down to a sixth of K), which the stock's own data set above (2 %
// noise, never below the biomass at MSY) spares the minimiser.
void BM_LongSeriesFit(benchmark::State& state) {
    const auto fitOp = static_cast<int32_t>(state.range(0));
    clsMIVOData d;
    FillLongSchaeferData(d);
    TimeProductionFits(state, d, 5, fitOp);
}
BENCHMARK(BM_LongSeriesFit)->Apply(EveryErrorModel)->Unit(benchmark::kMillisecond);

// A whole fit of a short published series, South Atlantic albacore (23
// periods), by each form under each error model: whatever long series
// need, the everyday fit must stay cheap.
void BM_AlbacoreFit(benchmark::State& state) {
    const auto form = static_cast<int32_t>(state.range(0));
    const auto fitOp = static_cast<int32_t>(state.range(1));
    clsMIVOData d;
    FillAlbacoreData(d);
    TimeProductionFits(state, d, form, fitOp);
}
BENCHMARK(BM_AlbacoreFit)
    ->ArgNames({"Form", "FitOp"})
    ->ArgsProduct({{4, 5, 6}, {1, 2, 3, 4}})
    ->Unit(benchmark::kMicrosecond);

// One objective evaluation near the fitted K and r: a trajectory and the
// regression, the log variance, or the gamma shape search from a warm start.
void BM_ProductionObjective(benchmark::State& state) {
    const auto fitOp = static_cast<int32_t>(state.range(0));
    clsMIVOData d;
    FillStockData(d, 5);
    auto m = Prepared(d, 5, fitOp);
    if (!m->CalcInitEstimates() || !m->CalcFinalEstimates()) state.SkipWithError("fit failed");
    mivo::Array1<double> x(2);
    const double K = m->FinalEstimates().K, r = m->FinalEstimates().r;
    int64_t i = 0;
    for (auto _ : state) {
        // Alternate between two nearby trials, as the simplex does.
        const double f = 1.0 + ((++i & 1) ? 1e-4 : -1e-4);
        x(1) = K * f;
        x(2) = r / f;
        benchmark::DoNotOptimize(m->MinFunc(x, 2));
    }
}
BENCHMARK(BM_ProductionObjective)
    ->ArgName("FitOp")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond);

// The trajectory alone, which every objective evaluation starts with.
void BM_ProductionTrajectory(benchmark::State& state) {
    const auto form = static_cast<int32_t>(state.range(0));
    clsMIVOData d;
    FillStockData(d, form);
    auto m = Prepared(d, form, 1);
    m->SetWorkEstimates({10000.0, 0.0005, form == 4 ? 0.3 : 0.4, 0.0});
    TimeTrajectory(state, *m);
}
BENCHMARK(BM_ProductionTrajectory)
    ->ArgName("Form")
    ->Arg(4)
    ->Arg(5)
    ->Arg(6)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
