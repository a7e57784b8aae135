// The contour grid of the objective over 199 periods, each point a full
// trajectory and criterion, with the headless window and progress: the
// Schaefer model under each error model at grid sizes from the default 20
// to the largest a user can choose (200 × 200), and the largest grid of the
// Pella-Tomlinson model (the dearest trajectory) and of the
// recruitment-index model. Threads: 1, or 0 for one per core (a small grid
// runs on one thread whatever the setting). Wall time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "BenchCohort.h"
#include "ModelBench.h"
#include "ModelCatalogue.h"
#include "clsMIVOData.h"
#include "clsProduction.h"
#include "clsRecruitINdex.h"

namespace {

// A model whose grid size the benchmark sets, as the range dialog does.
template <class Model>
class Gridded : public Model {
  public:
    void Points(int16_t n) { this->ContEvals = n; }
};

// Arguments FitOp, points per axis and threads.
template <class Model>
void TimeGrid(benchmark::State& state, void (*fill)(clsMIVOData&, int), int32_t meth, float M) {
    clsMIVOData d;
    fill(d, kPeriods);
    auto m = PreparedModel<Gridded<Model>>(d, static_cast<int32_t>(state.range(0)), M, meth);
    if (!m->CalcInitEstimates()) {
        state.SkipWithError("no starting estimates");
        return;
    }
    const auto n = static_cast<int16_t>(state.range(1));
    m->Points(n);
    clsModelBase::WorkerThreads(static_cast<int32_t>(state.range(2)));
    for (auto _ : state) {
        if (!m->PlotInitContours()) state.SkipWithError("grid failed");
        benchmark::DoNotOptimize(m->PlotEvaluations());
    }
    clsModelBase::WorkerThreads(0);
    state.counters["evaluations"] =
        benchmark::Counter(static_cast<double>(n) * n * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_SchaeferContourGrid(benchmark::State& state) {
    TimeGrid<clsProduction>(state, FillSchaeferData, mtSchaefer, 0.0f);
}
BENCHMARK(BM_SchaeferContourGrid)
    ->ArgNames({"FitOp", "Points", "Threads"})
    ->ArgsProduct({{1, 2, 3, 4}, {20, 50, 100, 200}, {1, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_PellaTomlinsonContourGrid(benchmark::State& state) {
    TimeGrid<clsProduction>(state, FillSchaeferData, mtPellaTomlinson, 0.0f);
}
BENCHMARK(BM_PellaTomlinsonContourGrid)
    ->ArgNames({"FitOp", "Points", "Threads"})
    ->ArgsProduct({{1, 2, 3, 4}, {200}, {1, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The recruitment-index model draws a surface for log and gamma only.
void BM_RecruitIndexContourGrid(benchmark::State& state) {
    TimeGrid<clsRecruitINdex>(state, FillRecruitIndexData, mtRecruitIndex, 0.02f);
}
BENCHMARK(BM_RecruitIndexContourGrid)
    ->ArgNames({"FitOp", "Points", "Threads"})
    ->ArgsProduct({{2, 3}, {20, 200}, {1, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
