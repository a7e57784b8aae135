// The constant-recruitment and recruitment-index models on 199 periods, the
// most a fit can use: a whole fit under each error model (starting
// regression, final estimation, fitted columns), and the trajectory every
// objective evaluation starts with.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "BenchCohort.h"
#include "ModelBench.h"
#include "clsConstRecruit.h"
#include "clsMIVOData.h"
#include "clsRecruitINdex.h"

namespace {

double Effort(int32_t t) {
    return 100.0 * (1.0 + 0.5 * std::sin(0.7 * (t - 1)));
}
double Index(int32_t t) {
    return 5.0 + 3.0 * std::sin(1.3 * (t - 1));
}

// The fitted catches carry 2% lognormal noise (without noise the gamma
// likelihood has no finite maximum).
double Noisy(double C, std::mt19937& engine) {
    std::normal_distribution<double> z(0.0, 1.0);
    return C * std::exp(0.02 * z(engine) - 0.0002);
}

// K = 500000, recruits (e^M - 1)·K with M = 0.05, q·E about 0.02 per
// period: the stock settles near 70% of K.
void FillConstRecruitData(clsMIVOData& d) {
    const double K = 500000.0, q = 0.0002, M = 0.05;
    const double eM = std::exp(-M), eM2 = std::exp(-M / 2.0), R = (std::exp(M) - 1.0) * K;
    std::mt19937 engine(7);
    StartBenchData(d, {Tot_Catch_Nums, Catch_Nums, Effort_, Var_Abund_Index});
    double N = K;
    for (int32_t t = 1; t <= kPeriods; ++t) {
        const double E = Effort(t);
        const double C = q * E * eM2 * (R + N) / (1.0 + q * E / 2.0);
        N = eM * (R + N) - eM2 * C;
        d.TotCatchNums(t, C);
        d.CatchNums(t, Noisy(C, engine));
        d.Effort(t, E);
        d.VarAbundIndex(t, 1.0 + 0.01 * t);
    }
    d.DoColumnConversions();
}

// N1 = 500000, recruits 2000·RI(t) with RI between 2 and 8, M = 0.02 and
// q·E about 0.02 per period.
void FillRecruitIndexData(clsMIVOData& d) {
    const double N1 = 500000.0, q = 0.0002, Lambda = 2000.0, M = 0.02;
    const double eM = std::exp(-M), eM2 = std::exp(-M / 2.0);
    std::mt19937 engine(11);
    StartBenchData(d, {Tot_Catch_Nums, Catch_Nums, Effort_, Var_Abund_Index, Recruit_Index});
    double N = N1;
    for (int32_t t = 1; t <= kPeriods; ++t) {
        const double E = Effort(t), RI = static_cast<float>(Index(t));
        const double withRecruits = N + Lambda * RI;
        const double C = q * E * eM2 * withRecruits / (1.0 + q * E / 2.0);
        N = eM * withRecruits - eM2 * C;
        d.TotCatchNums(t, C);
        d.CatchNums(t, Noisy(C, engine));
        d.Effort(t, E);
        d.VarAbundIndex(t, 1.0 + 0.01 * t);
        d.RecruitIndex(t, RI);
    }
    d.DoColumnConversions();
}

template <class Model>
std::unique_ptr<Counting<Model>> Prepared(clsMIVOData& d, int32_t fitOp, float M) {
    return PreparedModel<Counting<Model>>(d, fitOp, M);
}

// A whole fit as the fit manager runs it, up to the fitted columns.
template <class Model>
void Fit(benchmark::State& state, void (*fill)(clsMIVOData&), float M) {
    const auto fitOp = static_cast<int32_t>(state.range(0));
    clsMIVOData d;
    fill(d);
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
