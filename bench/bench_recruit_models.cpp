// The constant-recruitment and recruitment-index models on 199 periods, the
// most a fit can use: a whole fit under each error model (starting
// regression, final estimation, fitted columns), and the trajectory every
// objective evaluation starts with.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchCohort.h"
#include "ModelBench.h"
#include "clsConstRecruit.h"
#include "clsMIVOData.h"
#include "clsRecruitINdex.h"

namespace {

template <class Model>
std::unique_ptr<Counting<Model>> Prepared(clsMIVOData& d, int32_t fitOp, float M) {
    return PreparedModel<Counting<Model>>(d, fitOp, M);
}

// A whole fit as the fit manager runs it, up to the fitted columns.
template <class Model>
void Fit(benchmark::State& state, void (*fill)(clsMIVOData&, int), float M) {
    const auto fitOp = static_cast<int32_t>(state.range(0));
    clsMIVOData d;
    fill(d, kPeriods);
    TimeFits<Model>(state, [&] { return Prepared<Model>(d, fitOp, M); });
}

void BM_ConstRecruitFit(benchmark::State& state) {
    Fit<clsConstRecruit>(state, FillConstRecruitData, 0.05f);
}
BENCHMARK(BM_ConstRecruitFit)->Apply(EveryErrorModel)->Unit(benchmark::kMicrosecond);

void BM_RecruitIndexFit(benchmark::State& state) {
    Fit<clsRecruitINdex>(state, FillRecruitIndexData, 0.02f);
}
BENCHMARK(BM_RecruitIndexFit)->Apply(EveryErrorModel)->Unit(benchmark::kMicrosecond);

// The trajectories alone.
void BM_ConstRecruitTrajectory(benchmark::State& state) {
    clsMIVOData d;
    FillConstRecruitData(d);
    auto m = Prepared<clsConstRecruit>(d, 1, 0.05f);
    m->SetWorkEstimates({500000.0, 0.0002, 0.0});
    TimeTrajectory(state, *m);
}
BENCHMARK(BM_ConstRecruitTrajectory)->Unit(benchmark::kMicrosecond);

void BM_RecruitIndexTrajectory(benchmark::State& state) {
    clsMIVOData d;
    FillRecruitIndexData(d);
    auto m = Prepared<clsRecruitINdex>(d, 1, 0.02f);
    m->SetWorkEstimates({500000.0, 0.0002, 2000.0, std::nullopt});
    TimeTrajectory(state, *m);
}
BENCHMARK(BM_RecruitIndexTrajectory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
