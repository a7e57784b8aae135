// The contour grid of the Schaefer model on 199 periods: 20 × 20 objective
// evaluations, each a full trajectory, under each error model, with the
// headless window and progress.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "BenchCohort.h"
#include "ModelBench.h"
#include "clsMIVOData.h"
#include "clsProduction.h"

namespace {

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
BENCHMARK(BM_SchaeferContourGrid)->Apply(EveryErrorModel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
