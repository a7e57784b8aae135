// The window's bootstrap command through the fit manager: a Schaefer log fit
// over 199 periods made by the new-fit road, then 1000 replicates and the
// parameter report with its intervals, timed from the command to the report.
#include <benchmark/benchmark.h>

#include "BenchFitRoad.h"
#include "ParamReportBuilder.h"
#include "ScriptedServices.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int32_t kReplicates = 1000;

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

}  // namespace

BENCHMARK_MAIN();
