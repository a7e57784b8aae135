// The no-recruitment model on 199 periods, the most a fit can use: a whole
// fit under each error model (starting regression and final estimation),
// and one objective evaluation, the minimiser's unit of work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "BenchCohort.h"
#include "ModelBench.h"
#include "clsMIVOData.h"
#include "clsSingleCohort.h"

namespace {

using CountingCohort = Counting<clsSingleCohort>;

std::unique_ptr<CountingCohort> Prepared(clsMIVOData& d, int32_t fitOp) {
    return PreparedModel<CountingCohort>(d, fitOp, 0.005f, 1);
}

// A whole fit as the fit manager runs it, up to the fitted columns.
void BM_NoRecruitmentFit(benchmark::State& state) {
    const auto fitOp = static_cast<int32_t>(state.range(0));
    clsMIVOData d;
    FillCohortData(d);
    TimeFits<clsSingleCohort>(state, [&] { return Prepared(d, fitOp); });
}
BENCHMARK(BM_NoRecruitmentFit)->Apply(EveryErrorModel)->Unit(benchmark::kMicrosecond);

// One objective evaluation near the fitted N1: a trajectory and the log
// variance, or a trajectory and the gamma shape search from a warm start.
void BM_NoRecruitmentObjective(benchmark::State& state) {
    const auto fitOp = static_cast<int32_t>(state.range(0));
    clsMIVOData d;
    FillCohortData(d);
    auto m = Prepared(d, fitOp);
    if (!m->CalcInitEstimates() || !m->CalcFinalEstimates()) state.SkipWithError("fit failed");
    mivo::Array1<double> x(1);
    const double N1 = m->FinalEstimates().N1;
    int64_t i = 0;
    for (auto _ : state) {
        // Alternate between two nearby trials, as the simplex does.
        x(1) = N1 * (1.0 + ((++i & 1) ? 1e-4 : -1e-4));
        benchmark::DoNotOptimize(m->MinFunc(x, 1));
    }
}
BENCHMARK(BM_NoRecruitmentObjective)
    ->ArgName("FitOp")
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond);

// The trajectory alone, which every objective evaluation starts with.
void BM_NoRecruitmentTrajectory(benchmark::State& state) {
    clsMIVOData d;
    FillCohortData(d);
    auto m = Prepared(d, 1);
    m->SetWorkEstimates({500000.0, 0.0001, 0.0});
    TimeTrajectory(state, *m);
}
BENCHMARK(BM_NoRecruitmentTrajectory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
