// The fit manager's roads as the window runs them: one whole Schaefer fit on
// the albacore series by the new-fit road (the model made, prepared, fitted
// and its results shown), and the bootstrap command on a Schaefer log fit
// over 199 periods, 1000 replicates and the parameter report with its
// intervals, timed from the command to the report; and the wait from
// Conf. Ints to the levels dialog under the log and gamma models.
#include <benchmark/benchmark.h>

#include "BenchFitRoad.h"
#include "ParamReportBuilder.h"
#include "ScriptedServices.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int32_t kReplicates = 1000;

// One new fit per iteration, from the model's construction to the results
// shown; the scripted services answer the model list and the fit dialog.
void BM_SchaeferFitRoad(benchmark::State& state) {
    mivo::ScriptedServices services;
    clsMIVOData d;
    FillAlbacoreData(d);
    clsMethManager m;
    m.Create(d);
    mivo::InputParams params;
    params.errorModel = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        services.pickAnswers.push_back(gModelNames(mtSchaefer));
        services.inputParamsAnswers.push_back(params);
        m.FitNewModel(false);
        if (!m.MethDefined()) {
            state.SkipWithError("fit failed");
            break;
        }
        // What the road shows piles up in the scripted services otherwise.
        services.graphs.clear();
        services.reports.clear();
        services.statusTexts.clear();
    }
}
BENCHMARK(BM_SchaeferFitRoad)
    ->ArgName("FitOp")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond);

void BM_BootstrapCommandToReport(benchmark::State& state) {
    mivo::ScriptedServices services;  // answers the road's questions, shows nothing
    clsMIVOData d;
    clsMethManager m;
    if (!FitSchaeferLog(services, d, m)) {
        state.SkipWithError("fit failed");
        return;
    }
    const MinimiserSettings saved = gSettings;
    gNumBootStraps = kReplicates;
    for (auto _ : state) {
        m.GenerateBootStraps();
        if (!m.IsBSDone()) state.SkipWithError("bootstrap incomplete");
        benchmark::DoNotOptimize(BuildParamReport(ReportValuesOf(m)));
    }
    gSettings = saved;
    state.counters["replicates/s"] = benchmark::Counter(
        static_cast<double>(kReplicates) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BootstrapCommandToReport)->Iterations(1)->Unit(benchmark::kMillisecond);

// What a user waits from Conf. Ints to the levels dialog: the bootstrap run
// with the default number of replicates on the long 199-period Schaefer
// series of the bootstrap benchmarks, by the wall clock (its refits run on
// worker threads).
void BM_ConfIntsToLevelsDialog(benchmark::State& state) {
    mivo::ScriptedServices services;
    clsMIVOData d;
    clsMethManager m;
    FillLongSchaeferData(d, kPeriods);
    mivo::InputParams inputs;
    inputs.errorModel = static_cast<int32_t>(state.range(0));
    if (!FitByRoad(services, d, m, mtSchaefer, inputs)) {
        state.SkipWithError("fit failed");
        return;
    }
    for (auto _ : state) {
        m.GenerateBootStraps();
        if (!m.IsBSDone()) state.SkipWithError("bootstrap incomplete");
    }
    state.counters["replicates"] = gNumBootStraps;
}
BENCHMARK(BM_ConfIntsToLevelsDialog)
    ->ArgName("FitOp")
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
