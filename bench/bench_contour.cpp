// The contour grid of the Schaefer model on 199 periods: 20 × 20 objective
// evaluations, each a full trajectory, under each error model, with the
// headless window and progress.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "clsMIVOData.h"
#include "clsProduction.h"

namespace {

constexpr int kPeriods = 199;

// A Schaefer stock with K = 10000, r = 0.3, q = 0.0005 fished with an effort
// that rises and falls. Each catch is the one the effort takes at the mean
// of the start and end biomass,
//   B(t+1) = B(t) + r·B(t)·(1 - B(t)/K) - C(t),  C(t) = q·E(t)·(B(t) + B(t+1))/2,
// so C(t) = q·E·(B + P/2)/(1 + q·E/2); the fitted catches carry 5% lognormal
// noise (without noise the gamma likelihood has no finite maximum).
void FillSchaeferData(clsMIVOData& d) {
    const double K = 10000.0, r = 0.3, q = 0.0005;
    std::mt19937 engine(11);
    std::normal_distribution<double> z(0.0, 1.0);
    d.MinTimeP(1800);
    d.MaxTimeP(1800 + kPeriods - 1);
    d.TimeInts(kPeriods);
    d.AddColumn(Tot_Catch_wt);
    d.AddColumn(Catch_Wt);
    d.AddColumn(Effort_);
    double B = K;
    for (int32_t t = 1; t <= kPeriods; ++t) {
        const double E = 400.0 * (1.0 + 0.6 * std::sin(0.05 * (t - 1)));
        const double P = r * B * (1.0 - B / K);
        const double C = q * E * (B + P / 2.0) / (1.0 + q * E / 2.0);
        B = B + P - C;
        d.TotCatchWt(t, C);
        d.CatchWt(t, C * std::exp(0.05 * z(engine) - 0.00125));
        d.Effort(t, E);
    }
    d.DoColumnConversions();
}

// The whole grid with its default ranges from the starting estimates.
void BM_SchaeferContourGrid(benchmark::State& state) {
    clsMIVOData d;
    FillSchaeferData(d);
    clsProduction m;
    m.Create(d);
    m.WhichMeth(5);
    m.SetColumnRefs();
    m.FitOp(static_cast<int32_t>(state.range(0)));
    m.CalcDiscCatches();
    if (!m.CalcInitEstimates()) state.SkipWithError("no starting estimates");
    for (auto _ : state) {
        if (!m.PlotInitContours()) state.SkipWithError("grid failed");
        benchmark::DoNotOptimize(m.PlotEvaluations());
    }
    state.counters["evaluations"] = benchmark::Counter(
        400.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SchaeferContourGrid)
    ->ArgName("FitOp")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
