// What a user waits for, against what the arithmetic needs, on the Schaefer
// series at 23 and 199 periods: the recursion as a plain loop over doubles
// with no checks (the limit), the model's trajectory beside it, one
// objective evaluation under each error model, and bootstraps of 1000
// refits under the log and gamma models on one thread, four and every core,
// with the speedup of every core over one measured side by side.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchCohort.h"
#include "ModelCatalogue.h"
#include "clsMIVOData.h"
#include "clsProduction.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int32_t kReplicates = 1000;

void EveryLength(benchmark::internal::Benchmark* b) {
    b->ArgName("Periods")->Arg(23)->Arg(199);
}

void ErrorModelsAndLengths(benchmark::internal::Benchmark* b) {
    b->ArgNames({"FitOp", "Periods"});
    for (int fitOp : {1, 2, 3})
        for (int n : {23, 199}) b->Args({fitOp, n});
}

std::unique_ptr<clsProduction> Prepared(clsMIVOData& d, int32_t fitOp) {
    auto m = std::make_unique<clsProduction>();
    m->Create(d);
    m->WhichMeth(mtSchaefer);
    m->SetColumnRefs();
    m->FitOp(fitOp);
    m->CalcDiscCatches();
    return m;
}

std::unique_ptr<clsProduction> Fitted(clsMIVOData& d, int32_t fitOp) {
    auto m = Prepared(d, fitOp);
    if (!m->CalcInitEstimates() || !m->CalcFinalEstimates()) return nullptr;
    return m;
}

// The Schaefer recursion with the mid-period catch of the model,
// B(t+1) = (B(t)·(2 - qE) + 2·P(B(t))) / (2 + qE) for the mid-point and
// B(t) + P - C(t) for the stock, and the X(t) sum: no checks, no rounding.
void BM_PlainLoop(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    clsMIVOData d;
    FillSchaeferData(d, n);
    std::vector<double> E(n), C(n), B(n + 1);
    for (int32_t t = 1; t <= n; ++t) {
        E[t - 1] = d.Effort(t);
        C[t - 1] = d.TotCatchWt(t);
    }
    const double K = 10000.0, r = 0.3, q = 0.0005;
    for (auto _ : state) {
        double sumX = 0.0;
        B[0] = K;
        for (int32_t s = 0; s < n; ++s) {
            const double P = r * B[s] * (1.0 - B[s] / K);
            const double qE = q * E[s];
            const double Bend = (B[s] * (2.0 - qE) + 2.0 * P) / (2.0 + qE);
            const double Bm = (Bend + B[s]) / 2.0;
            B[s + 1] = P + B[s] - C[s];
            sumX += E[s] * Bm;
        }
        benchmark::DoNotOptimize(sumX);
        benchmark::DoNotOptimize(B.data());
    }
}
BENCHMARK(BM_PlainLoop)->Apply(EveryLength);

void BM_Trajectory(benchmark::State& state) {
    clsMIVOData d;
    FillSchaeferData(d, static_cast<int32_t>(state.range(0)));
    auto m = Prepared(d, 1);
    m->SetWorkEstimates({10000.0, 0.0005, 0.3, 0.0});
    for (auto _ : state) {
        m->CalcPopTraj();
        benchmark::DoNotOptimize(m->SumX());
    }
}
BENCHMARK(BM_Trajectory)->Apply(EveryLength);

// One objective evaluation near the fit, alternating between two nearby
// trials as the simplex does.
void BM_Evaluation(benchmark::State& state) {
    const auto fitOp = static_cast<int32_t>(state.range(0));
    clsMIVOData d;
    FillSchaeferData(d, static_cast<int32_t>(state.range(1)));
    auto m = Fitted(d, fitOp);
    if (!m) {
        state.SkipWithError("fit failed");
        return;
    }
    m->PlotEvaluations(false);
    mivo::Array1<double> x(2);
    const double K = m->FinalEstimates().K, r = m->FinalEstimates().r;
    int64_t i = 0;
    for (auto _ : state) {
        const double f = 1.0 + ((++i & 1) ? 1e-4 : -1e-4);
        x(1) = K * f;
        x(2) = r / f;
        benchmark::DoNotOptimize(m->MinFunc(x, 2));
    }
}
BENCHMARK(BM_Evaluation)->Apply(ErrorModelsAndLengths);

// The fit of range(1) periods under range(0) that a bootstrap benchmark
// refits kReplicates times; none, with the benchmark skipped, where it fails.
std::unique_ptr<clsProduction> ReadyToBootstrap(clsMIVOData& d, benchmark::State& state) {
    FillSchaeferData(d, static_cast<int32_t>(state.range(1)));
    std::unique_ptr<clsProduction> m;
    try {
        m = Fitted(d, static_cast<int32_t>(state.range(0)));
    } catch (...) {
    }
    if (!m) {
        state.SkipWithError("fit failed");
        return nullptr;
    }
    InitGlobals();
    gNumBootStraps = kReplicates;
    return m;
}

// 1000 refits from the fit on the given number of threads (0: one per
// core), timed on the wall clock.
void BM_Bootstrap1000(benchmark::State& state) {
    clsModelBase::WorkerThreads(static_cast<int32_t>(state.range(2)));
    clsMIVOData d;
    auto m = ReadyToBootstrap(d, state);
    if (!m) return;
    for (auto _ : state) {
        m->CalcBootStraps();
        if (!m->IsBSDone()) state.SkipWithError("bootstrap incomplete");
    }
    clsModelBase::WorkerThreads(0);
}
BENCHMARK(BM_Bootstrap1000)
    ->ArgNames({"FitOp", "Periods", "Threads"})
    ->ArgsProduct({{2, 3}, {23, 199}, {1, 4, 0}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same 1000 refits on one thread and then on one per core, each timed
// on the wall clock: speedup is the one-thread time over the many-thread
// time, efficiency the speedup per core (1 when every core refits as fast
// as one alone). The dispatch, the draws of the resamples and the storing
// of the replicates stay on the calling thread.
void BM_BootstrapScaling(benchmark::State& state) {
    clsMIVOData d;
    auto m = ReadyToBootstrap(d, state);
    if (!m) return;
    clsModelBase::WorkerThreads(0);
    const int32_t cores = clsModelBase::WorkerThreads();
    auto wall = [&](int32_t threads) {
        clsModelBase::WorkerThreads(threads);
        const auto start = std::chrono::steady_clock::now();
        m->CalcBootStraps();
        const std::chrono::duration<double> s = std::chrono::steady_clock::now() - start;
        if (!m->IsBSDone()) state.SkipWithError("bootstrap incomplete");
        return s.count();
    };
    double one = 0.0, many = 0.0;
    for (auto _ : state) {
        one += wall(1);
        const double all = wall(cores);
        many += all;
        state.SetIterationTime(all);
    }
    clsModelBase::WorkerThreads(0);
    const double n = static_cast<double>(state.iterations());
    state.counters["cores"] = cores;
    state.counters["one_ms"] = 1000.0 * one / n;
    state.counters["all_ms"] = 1000.0 * many / n;
    state.counters["speedup"] = one / many;
    state.counters["efficiency"] = one / many / cores;
}
BENCHMARK(BM_BootstrapScaling)
    ->ArgNames({"FitOp", "Periods"})
    ->ArgsProduct({{2, 3}, {23, 199}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
