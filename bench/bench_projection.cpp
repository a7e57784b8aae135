// Projection bands from 1000 bootstrap replicates: the percentile machinery
// alone over 199 periods (replicate trajectories written from a table, so
// the time is the gathering and the per-period sorts), and the whole
// Project With Conf. Ints run through the fit manager, which adds the
// model's 1000 trajectory computations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "Array1.h"
#include "BenchFitRoad.h"
#include "ModelCatalogue.h"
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
constexpr int32_t kShortData = 23, kShortSteps = 10;
// A Pella-Tomlinson shape away from 1, where production is Schaefer's.
constexpr float kPellaTomlinsonZ = 2.0f;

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

// The data of each model type and the natural mortality its fit takes.
struct ModelData {
    void (*fill)(clsMIVOData&, int);
    float M;
};
ModelData DataFor(int32_t meth) {
    switch (meth) {
        case mtNoRecruitment:
            return {FillCohortData, 0.005f};
        case mtRecruitIndex:
            return {FillRecruitIndexData, 0.02f};
        case mtConstantRecruitment:
            return {FillConstRecruitData, 0.05f};
        default:
            return {FillSchaeferData, 0.0f};
    }
}

// Project With Conf. Ints as the window runs it on a fit bootstrapped 1000
// times: each model type under each error model, on the albacore series'
// 23 periods projected 10 steps, and on 150 periods projected 48 steps
// (199 periods banded). The fit and its bootstrap are made once, untimed.
void BM_ProjectWithConfInts(benchmark::State& state) {
    const auto meth = static_cast<int32_t>(state.range(0));
    const auto dataPeriods = static_cast<int32_t>(state.range(2));
    const int32_t steps = dataPeriods == kDataPeriods ? kSteps : kShortSteps;
    mivo::ScriptedServices services;  // answers the road's questions, shows nothing
    clsMIVOData d;
    clsMethManager m;
    const ModelData data = DataFor(meth);
    data.fill(d, dataPeriods);
    mivo::InputParams inputs;
    inputs.errorModel = static_cast<int32_t>(state.range(1));
    inputs.naturalMortality = data.M;
    inputs.z = kPellaTomlinsonZ;
    if (!FitByRoad(services, d, m, meth, inputs)) {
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
    d.NumPts(steps);
    auto s = std::make_unique<clsProjScenario>();
    s->Title("Constant effort");
    s->VecType(0);
    for (int32_t t = dataPeriods + 1; t <= dataPeriods + steps; ++t)
        s->Vector(t, d.Effort(dataPeriods));
    d.AddProjScenario(std::move(s), "Constant effort");
    for (auto _ : state) {
        if (!m.DoProjCI("Constant effort", 0.05f, 0.95f)) state.SkipWithError("cancelled");
        services.projectionGraphs.clear();
        services.progressLog.clear();
    }
    gSettings = saved;
    state.counters["periods/s"] = benchmark::Counter(
        static_cast<double>(dataPeriods + steps + 1) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProjectWithConfInts)
    ->ArgNames({"Model", "FitOp", "Data"})
    ->ArgsProduct({{mtNoRecruitment, mtRecruitIndex, mtConstantRecruitment, mtFox, mtSchaefer,
                    mtPellaTomlinson},
                   {1, 2, 3, 4},
                   {kShortData, kDataPeriods}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
