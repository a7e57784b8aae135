// The no-recruitment model on 199 periods, the most a fit can use: a whole
// fit under each error model (starting regression and final estimation),
// and one objective evaluation, the minimiser's unit of work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "ModelBench.h"
#include "clsMIVOData.h"
#include "clsSingleCohort.h"

namespace {

constexpr int kPeriods = 199;

// A cohort of N1 = 500000 fished with q·E about 0.01 per period and M =
// 0.005, so the stock falls to about 5% of N1; the fitted catches carry 2%
// lognormal noise (without noise the gamma likelihood has no finite maximum).
void FillCohortData(clsMIVOData& d) {
    const double N1 = 500000.0, q = 0.0001, M = 0.005;
    const double eM = std::exp(-M), eM2 = std::exp(-M / 2.0);
    std::mt19937 engine(7);
    std::normal_distribution<double> z(0.0, 1.0);
    d.MinTimeP(1800);
    d.MaxTimeP(1800 + kPeriods - 1);
    d.TimeInts(kPeriods);
    d.AddColumn(Tot_Catch_Nums);
    d.AddColumn(Catch_Nums);
    d.AddColumn(Effort_);
    d.AddColumn(Var_Abund_Index);
    double N = N1;
    for (int32_t t = 1; t <= kPeriods; ++t) {
        const double E = 100.0 * (1.0 + 0.5 * std::sin(0.7 * (t - 1)));
        const double C = q * E * eM2 * N / (1.0 + q * E / 2.0);
        N = eM * N - eM2 * C;
        d.TotCatchNums(t, C);
        d.CatchNums(t, C * std::exp(0.02 * z(engine) - 0.0002));
        d.Effort(t, E);
        d.VarAbundIndex(t, 1.0 + 0.01 * t);
    }
    d.DoColumnConversions();
}

using CountingCohort = Counting<clsSingleCohort>;

std::unique_ptr<CountingCohort> Prepared(clsMIVOData& d, int32_t fitOp) {
    auto m = std::make_unique<CountingCohort>();
    m->Create(d);
    m->WhichMeth(1);
    m->SetColumnRefs();
    m->FitOp(fitOp);
    m->Mort(0.005f);
    m->CalcDiscCatches();
    return m;
}

// A whole fit as the fit manager runs it, up to the fitted columns.
void BM_NoRecruitmentFit(benchmark::State& state) {
    const auto fitOp = static_cast<int32_t>(state.range(0));
    clsMIVOData d;
    FillCohortData(d);
    TimeFits<clsSingleCohort>(state, [&] { return Prepared(d, fitOp); });
}
BENCHMARK(BM_NoRecruitmentFit)
    ->ArgName("FitOp")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond);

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
    for (auto _ : state) {
        m->CalcPopTraj();
        benchmark::DoNotOptimize(m->SumX());
    }
}
BENCHMARK(BM_NoRecruitmentTrajectory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
