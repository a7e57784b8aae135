// Projection bands over 199 periods from 1000 bootstrap replicates: the
// percentile machinery alone (replicate trajectories written from a table,
// so the time is the gathering and the per-period sorts), and the whole
// Project With Conf. Ints run of a Schaefer fit through the fit manager
// (150 data periods and 48 projection steps, 199 periods banded), which adds
// the model's 1000 trajectory computations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "Array1.h"
#include "BenchFitRoad.h"
#include "ProjectionBands.h"
#include "ScriptedServices.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "clsProjScenario.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int32_t kReplicates = 1000;
constexpr int32_t kBandPeriods = 199;
constexpr int32_t kDataPeriods = 150;
constexpr int32_t kSteps = kBandPeriods - kDataPeriods - 1;

void BM_ProjectionBands(benchmark::State& state) {
    const mivo::BandPositions pos = mivo::ProjBandPositions(0.05f, 0.95f, kReplicates);
    mivo::Array1<double> minus, plus;
    for (auto _ : state) {
        mivo::ReplicateBands(
            kReplicates, kBandPeriods, pos,
            [](int32_t b, mivo::Array1<double>& out) {
                for (int32_t t = 1; t <= kBandPeriods; ++t) out(t) = std::sin(b * 0.7 + t * 0.013);
            },
            [](int32_t) { return false; }, minus, plus);
        benchmark::DoNotOptimize(minus(1));
    }
    state.counters["periods/s"] = benchmark::Counter(
        static_cast<double>(kBandPeriods) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProjectionBands)->Unit(benchmark::kMillisecond);

void BM_ProjectWithConfInts(benchmark::State& state) {
    mivo::ScriptedServices services;  // answers the road's questions, shows nothing
    clsMIVOData d;
    clsMethManager m;
    if (!FitSchaeferLog(services, d, m, kDataPeriods)) {
        state.SkipWithError("fit failed");
        return;
    }
    const MinimiserSettings saved = gSettings;
    gNumBootStraps = kReplicates;
    m.GenerateBootStraps();
    if (!m.IsBSDone()) {
        gSettings = saved;
        state.SkipWithError("bootstrap incomplete");
        return;
    }
    d.NumPts(kSteps);
    auto s = std::make_unique<clsProjScenario>();
    s->Title("Constant effort");
    s->VecType(0);
    for (int32_t t = kDataPeriods + 1; t <= kDataPeriods + kSteps; ++t) s->Vector(t, 400.0);
    d.AddProjScenario(std::move(s), "Constant effort");
    for (auto _ : state) {
        if (!m.DoProjCI("Constant effort", 0.05f, 0.95f)) state.SkipWithError("cancelled");
        services.projectionGraphs.clear();
        services.progressLog.clear();
    }
    gSettings = saved;
    state.counters["periods/s"] = benchmark::Counter(
        static_cast<double>(kBandPeriods) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProjectWithConfInts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
