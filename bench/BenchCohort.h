#pragma once
// The data sets the model benchmarks share: a no-recruitment cohort, a
// Schaefer stock and stocks with constant or indexed recruitment, over 199
// periods, the most a fit can use, or fewer.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>

#include "../tests/app/models/SimulatedSeries.h"
#include "clsMIVOData.h"

namespace {

constexpr int kPeriods = 199;

// Periods 1800 onwards, n of them, and the given columns.
inline void StartBenchData(clsMIVOData& d, std::initializer_list<int32_t> columns,
                           int n = kPeriods) {
    d.MinTimeP(1800);
    d.MaxTimeP(1800 + n - 1);
    d.TimeInts(n);
    for (int32_t col : columns) d.AddColumn(col);
}

// A cohort of N1 = 500000 fished with q·E about 0.01 per period and M =
// 0.005, so the stock falls to about 5% of N1; the fitted catches carry 2%
// lognormal noise (without noise the gamma likelihood has no finite maximum).
inline void FillCohortData(clsMIVOData& d, int n = kPeriods) {
    const double N1 = 500000.0, q = 0.0001, M = 0.005;
    const double eM = std::exp(-M), eM2 = std::exp(-M / 2.0);
    std::mt19937 engine(7);
    std::normal_distribution<double> z(0.0, 1.0);
    StartBenchData(d, {Tot_Catch_Nums, Catch_Nums, Effort_, Var_Abund_Index}, n);
    double N = N1;
    for (int32_t t = 1; t <= n; ++t) {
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

// A Schaefer stock with K = 10000, r = 0.3, q = 0.0005 fished with an effort
// that rises and falls, at most 0.2 a period (below r: heavier effort holds
// the stock so far below the biomass at MSY, for so long, that its path
// magnifies a change beyond what a fit resolves, and the fit is refused).
// Each catch is the one the effort takes at the mean
// of the start and end biomass,
//   B(t+1) = B(t) + r·B(t)·(1 - B(t)/K) - C(t),  C(t) = q·E(t)·(B(t) + B(t+1))/2,
// so C(t) = q·E·(B + P/2)/(1 + q·E/2); the fitted catches carry 5% lognormal
// noise (without noise the gamma likelihood has no finite maximum).
// The first n periods of it (199 by default).
inline void FillSchaeferData(clsMIVOData& d, int n = kPeriods) {
    const double K = 10000.0, r = 0.3, q = 0.0005;
    std::mt19937 engine(11);
    std::normal_distribution<double> z(0.0, 1.0);
    StartBenchData(d, {Tot_Catch_wt, Catch_Wt, Effort_}, n);
    double B = K;
    for (int32_t t = 1; t <= n; ++t) {
        const double E = 250.0 * (1.0 + 0.6 * std::sin(0.05 * (t - 1)));
        const double P = r * B * (1.0 - B / K);
        const double C = q * E * (B + P / 2.0) / (1.0 + q * E / 2.0);
        B = B + P - C;
        d.TotCatchWt(t, C);
        d.CatchWt(t, C * std::exp(0.05 * z(engine) - 0.00125));
        d.Effort(t, E);
    }
    d.DoColumnConversions();
}

// The long series of the model tests (tests/app/models/SimulatedSeries.h):
// a Schaefer stock of K 1000, r 0.3, q 0.001 under effort rising from 20 to
// 250 and falling back, the fitted catches with 10 % lognormal noise, n
// periods. The stock falls to a sixth of K, well below the biomass at MSY.
inline void FillLongSchaeferData(clsMIVOData& d, int n = kPeriods) {
    const series::Effort e = series::Effort::RisingFalling;
    series::FillProductionData(
        d, series::ProductionSeries(series::ProductionStock(5), e, n, series::SeedOf(5, e, n)));
}

// South Atlantic albacore, 1967-1989 (examples/albacore.txt): catch in
// thousand tonnes and longline CPUE entered as the fitted catch under an
// effort of 1, as a user enters an abundance index.
inline void FillAlbacoreData(clsMIVOData& d) {
    static constexpr float kCatch[] = {15.9f, 25.7f, 28.5f, 23.7f, 25.0f, 33.3f, 28.2f, 19.7f,
                                       17.5f, 19.3f, 21.6f, 23.1f, 22.5f, 22.5f, 23.6f, 29.1f,
                                       14.4f, 13.2f, 28.4f, 34.6f, 37.5f, 25.9f, 25.3f};
    static constexpr float kCPUE[] = {61.89f, 78.98f, 55.59f, 44.61f, 56.89f, 38.27f,
                                      33.84f, 36.13f, 41.95f, 36.63f, 36.33f, 38.82f,
                                      34.32f, 37.64f, 34.01f, 32.16f, 26.88f, 36.61f,
                                      30.07f, 30.75f, 23.36f, 22.36f, 21.91f};
    constexpr int n = static_cast<int>(std::size(kCatch));
    StartBenchData(d, {Tot_Catch_wt, Catch_Wt, Effort_}, n);
    for (int32_t t = 1; t <= n; ++t) {
        d.TotCatchWt(t, kCatch[t - 1]);
        d.CatchWt(t, kCPUE[t - 1]);
        d.Effort(t, 1.0f);
    }
    d.DoColumnConversions();
}

inline double RecruitEffort(int32_t t) {
    return 100.0 * (1.0 + 0.5 * std::sin(0.7 * (t - 1)));
}
inline double RecruitIndexValue(int32_t t) {
    return 5.0 + 3.0 * std::sin(1.3 * (t - 1));
}

// The fitted catches carry 2% lognormal noise (without noise the gamma
// likelihood has no finite maximum).
inline double Noisy(double C, std::mt19937& engine) {
    std::normal_distribution<double> z(0.0, 1.0);
    return C * std::exp(0.02 * z(engine) - 0.0002);
}

// K = 500000, recruits (e^M - 1)·K with M = 0.05, q·E about 0.02 per
// period: the stock settles near 70% of K.
inline void FillConstRecruitData(clsMIVOData& d, int n = kPeriods) {
    const double K = 500000.0, q = 0.0002, M = 0.05;
    const double eM = std::exp(-M), eM2 = std::exp(-M / 2.0), R = (std::exp(M) - 1.0) * K;
    std::mt19937 engine(7);
    StartBenchData(d, {Tot_Catch_Nums, Catch_Nums, Effort_, Var_Abund_Index}, n);
    double N = K;
    for (int32_t t = 1; t <= n; ++t) {
        const double E = RecruitEffort(t);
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
inline void FillRecruitIndexData(clsMIVOData& d, int n = kPeriods) {
    const double N1 = 500000.0, q = 0.0002, Lambda = 2000.0, M = 0.02;
    const double eM = std::exp(-M), eM2 = std::exp(-M / 2.0);
    std::mt19937 engine(11);
    StartBenchData(d, {Tot_Catch_Nums, Catch_Nums, Effort_, Var_Abund_Index, Recruit_Index}, n);
    double N = N1;
    for (int32_t t = 1; t <= n; ++t) {
        const double E = RecruitEffort(t), RI = static_cast<float>(RecruitIndexValue(t));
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

}  // namespace
