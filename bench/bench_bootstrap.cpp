// Bootstrap runs on 199 periods, the most a fit can use: 1000 refits of the
// no-recruitment model under each error model, of a Schaefer fit under the
// log and gamma error models and of a fit of the tests' long Schaefer
// series under each error model, and the gamma pseudo-catch matrix alone;
// and 1000 refits of the short albacore series on one thread.
// Each run is timed from the fitted model; replicates/s is the rate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "BenchCohort.h"
#include "ModelBench.h"
#include "clsMIVOData.h"
#include "clsProduction.h"
#include "clsSingleCohort.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int32_t kReplicates = 1000;

template <class Model>
std::unique_ptr<Model> Fitted(clsMIVOData& d, int32_t meth, int32_t fitOp, float M) {
    auto m = PreparedModel<Model>(d, fitOp, M, meth);
    if (!m->CalcInitEstimates() || !m->CalcFinalEstimates()) return nullptr;
    return m;
}

// 1000 refits of the fit of Model on the data fill makes, on threads
// threads (0: one per CPU).
template <class Model, class Fill>
void RunBootstraps(benchmark::State& state, Fill fill, int32_t meth, float M, int32_t threads = 0) {
    clsMIVOData d;
    fill(d);
    std::unique_ptr<Model> m;
    try {
        m = Fitted<Model>(d, meth, static_cast<int32_t>(state.range(0)), M);
    } catch (...) {
    }
    if (!m) {
        state.SkipWithError("fit failed");
        return;
    }
    InitGlobals();
    gNumBootStraps = kReplicates;
    clsModelBase::WorkerThreads(threads);
    for (auto _ : state) {
        m->CalcBootStraps();
        if (!m->IsBSDone()) state.SkipWithError("bootstrap incomplete");
    }
    clsModelBase::WorkerThreads(0);
    state.counters["replicates/s"] = benchmark::Counter(
        static_cast<double>(kReplicates) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

void BM_NoRecruitmentBootstrap(benchmark::State& state) {
    RunBootstraps<clsSingleCohort>(
        state, [](clsMIVOData& d) { FillCohortData(d, kPeriods); }, 1, 0.005f);
}
BENCHMARK(BM_NoRecruitmentBootstrap)
    ->ArgName("FitOp")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_SchaeferBootstrap(benchmark::State& state) {
    RunBootstraps<clsProduction>(
        state, [](clsMIVOData& d) { FillSchaeferData(d, kPeriods); }, 5, 0.0f);
}
BENCHMARK(BM_SchaeferBootstrap)
    ->ArgName("FitOp")
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_LongSeriesBootstrap(benchmark::State& state) {
    RunBootstraps<clsProduction>(
        state, [](clsMIVOData& d) { FillLongSchaeferData(d, kPeriods); }, 5, 0.0f);
}
// Timed and rated by the wall clock: the refits run on worker threads.
BENCHMARK(BM_LongSeriesBootstrap)
    ->Apply(EveryErrorModel)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// 1000 refits of the Schaefer fit of the short albacore series on one
// thread, so that the time is the refits' own work.
void BM_AlbacoreBootstrap(benchmark::State& state) {
    RunBootstraps<clsProduction>(
        state, [](clsMIVOData& d) { FillAlbacoreData(d); }, 5, 0.0f, 1);
}
BENCHMARK(BM_AlbacoreBootstrap)
    ->Apply(EveryErrorModel)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The matrix alone: 199 × 199 quantile searches.
class MatrixCohort : public clsSingleCohort {
  public:
    using clsSingleCohort::CalcGammaCatchMatrix;
};

void BM_GammaCatchMatrix(benchmark::State& state) {
    clsMIVOData d;
    FillCohortData(d);
    std::unique_ptr<MatrixCohort> m;
    try {
        m = Fitted<MatrixCohort>(d, 1, 3, 0.005f);
    } catch (...) {
    }
    if (!m) {
        state.SkipWithError("fit failed");
        return;
    }
    for (auto _ : state) {
        m->CalcGammaCatchMatrix();
        benchmark::DoNotOptimize(m->GammaCatchCell(kPeriods, kPeriods));
    }
    state.counters["cells/s"] = benchmark::Counter(
        static_cast<double>(kPeriods) * kPeriods * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GammaCatchMatrix)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
