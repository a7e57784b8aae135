#pragma once
// Series made from a chosen stock, shared by the model tests and the
// benchmarks (so it needs neither the test framework nor the models): the
// numbers and surplus-production dynamics written out again in double
// precision, catches that match them exactly, seeded noise, the data sets
// made from them, and a generator of long series under four effort
// patterns.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "clsMIVOData.h"

namespace modeltest {

// The dynamics in double precision, written out from the model equations,
// with R(t) recruits joining at the start of period t (none by default):
//   N(t+1) = e^(-M)·(N(t) + R(t)) - e^(-M/2)·C(t),
//   Nmid(t) = e^(-M/2)·(N(t) + R(t)) - C(t)/2.
struct Trajectory {
    std::vector<double> N, Nmid, X;  // 0-based by period
};
inline Trajectory Project(double N1, double M, const std::vector<double>& C,
                          const std::vector<double>& E, const std::vector<double>& R = {}) {
    Trajectory tr;
    const double eM = std::exp(-M), eM2 = std::exp(-M / 2.0);
    double N = N1;
    for (size_t t = 0; t < C.size(); ++t) {
        tr.N.push_back(N);
        const double withRecruits = N + (R.empty() ? 0.0 : R[t]);
        tr.Nmid.push_back(eM2 * withRecruits - C[t] / 2.0);
        tr.X.push_back(E[t] * tr.Nmid.back());
        N = eM * withRecruits - eM2 * C[t];
    }
    tr.N.push_back(N);
    return tr;
}

// A numbers stock with R(t) recruits joining at the start of period t:
//   N(t+1) = e^-M·(N(t) + R(t)) - e^-M/2·C(t),  Nmid(t) = e^-M/2·(N(t) + R(t)) - C(t)/2,
// and catches that equal q·E·Nmid exactly:
//   C(t) = q·E·e^-M/2·(N(t) + R(t)) / (1 + q·E/2).
struct NumbersStock {
    std::vector<double> N, C;
};
inline NumbersStock ExactNumbers(double N1, double q, double M, const std::vector<double>& E,
                                 const std::vector<double>& R) {
    NumbersStock s;
    const double eM = std::exp(-M), eM2 = std::exp(-M / 2.0);
    double N = N1;
    for (size_t t = 0; t < E.size(); ++t) {
        s.N.push_back(N);
        const double withRecruits = N + R[t];
        s.C.push_back(q * E[t] * eM2 * withRecruits / (1.0 + q * E[t] / 2.0));
        N = eM * withRecruits - eM2 * s.C.back();
    }
    s.N.push_back(N);
    return s;
}

// Multiplicative lognormal noise with mean 1 and the given CV (about σ).
inline std::vector<double> WithNoise(const std::vector<double>& y, double sigma, uint32_t seed) {
    std::mt19937 engine(seed);
    std::normal_distribution<double> z(0.0, 1.0);
    std::vector<double> out;
    for (double v : y) out.push_back(v * std::exp(sigma * z(engine) - sigma * sigma / 2.0));
    return out;
}

// A data set of periods 1..n labelled from firstLabel: total catches C
// (column totCol) drive the stock, the fitted catches Y go into catchCol;
// optional variances of the abundance index for the weighted fit.
inline void FillCatchColumns(clsMIVOData& d, int32_t totCol, int32_t catchCol, int32_t firstLabel,
                             const std::vector<double>& C, const std::vector<double>& Y,
                             const std::vector<double>& E, const std::vector<double>* var) {
    d.MinTimeP(firstLabel);
    d.MaxTimeP(firstLabel + static_cast<int32_t>(C.size()) - 1);
    d.TimeInts(static_cast<int32_t>(C.size()));
    d.AddColumn(totCol);
    d.AddColumn(catchCol);
    d.AddColumn(Effort_);
    if (var) d.AddColumn(Var_Abund_Index);
    for (size_t i = 0; i < C.size(); ++i) {
        const auto t = static_cast<int32_t>(i + 1);
        d.DB(totCol, t, static_cast<float>(C[i]));
        d.DB(catchCol, t, static_cast<float>(Y[i]));
        d.Effort(t, E[i]);
        if (var) d.VarAbundIndex(t, (*var)[i]);
    }
    d.DoColumnConversions();
}

// The same in numbers, labelled from 1990.
inline void FillDataSet(clsMIVOData& d, const std::vector<double>& C, const std::vector<double>& Y,
                        const std::vector<double>& E, const std::vector<double>* var = nullptr) {
    FillCatchColumns(d, Tot_Catch_Nums, Catch_Nums, 1990, C, Y, E, var);
}

// The values stored in the data set's Single cells, as the model sees them.
inline std::vector<double> AsStored(const std::vector<double>& v) {
    std::vector<double> out;
    for (double x : v) out.push_back(static_cast<float>(x));
    return out;
}

}  // namespace modeltest

namespace prodtest {

// A stock chosen by the test. form: 4 Fox, 5 Schaefer, 6 Pella-Tomlinson.
struct Stock {
    int32_t form = 5;
    double K = 0.0, r = 0.0, q = 0.0, Z = 1.0, initDep = 1.0;
    int lag = 0;
};

// P(B) = r·B·ln(K/B), r·B·(1 - B/K) or r·B·(1 - (B/K)^Z); 0 for B <= 0.
inline double Production(const Stock& s, double B) {
    if (B <= 0.0) return 0.0;
    switch (s.form) {
        case 4:
            return s.r * B * std::log(s.K / B);
        case 5:
            return s.r * B * (1.0 - B / s.K);
        case 6:
            return s.r * B * (1.0 - std::pow(B / s.K, s.Z));
        default:
            return 0.0;
    }
}

// dP/dB, which carries a change of the biomass from one period to the next:
// r·(ln(K/B) - 1), r·(1 - 2B/K) or r·(1 - (Z + 1)·(B/K)^Z).
inline double ProductionSlope(const Stock& s, double B) {
    switch (s.form) {
        case 4:
            return s.r * (std::log(s.K / B) - 1.0);
        case 5:
            return s.r * (1.0 - 2.0 * B / s.K);
        case 6:
            return s.r * (1.0 - (s.Z + 1.0) * std::pow(B / s.K, s.Z));
        default:
            return 0.0;
    }
}

// B(t+1) = B(t) + P(B(t - lag)) - C(t) from B(1) = initDep·K, and
// X(t) = E(t)·(B(t) + B(t+1))/2. A biomass below 0 ends the trajectory.
struct Path {
    std::vector<double> B, X;  // 0-based by period; B has one more element
    bool crashed = false;
};
inline Path Simulate(const Stock& s, const std::vector<double>& C, const std::vector<double>& E) {
    Path p;
    p.B.push_back(s.initDep * s.K);
    for (size_t t = 0; t < C.size(); ++t) {
        const long l = static_cast<long>(t) - s.lag;
        const double Bl = l >= 1 ? p.B[static_cast<size_t>(l)] : p.B[0];
        const double next = p.B[t] + Production(s, Bl) - C[t];
        if (next < 0.0) {
            p.crashed = true;
            return p;
        }
        p.B.push_back(next);
        p.X.push_back(E[t] * (p.B[t] + next) / 2.0);
    }
    return p;
}

// The catches a stock yields when each equals q·E·(B(t) + B(t+1))/2 exactly:
// with B(t+1) = B(t) + P - C that is C = q·E·(2·B(t) + P) / (2 + q·E).
inline std::vector<double> TrueCatches(const Stock& s, const std::vector<double>& E) {
    std::vector<double> C, B{s.initDep * s.K};
    for (size_t t = 0; t < E.size(); ++t) {
        const long l = static_cast<long>(t) - s.lag;
        const double P = Production(s, l >= 1 ? B[static_cast<size_t>(l)] : B[0]);
        const double qE = s.q * E[t];
        C.push_back(qE * (2.0 * B[t] + P) / (2.0 + qE));
        B.push_back(B[t] + P - C.back());
    }
    return C;
}

// A data set in weight, labelled from 1960 (see FillCatchColumns).
inline void FillWeightData(clsMIVOData& d, const std::vector<double>& C,
                           const std::vector<double>& Y, const std::vector<double>& E,
                           const std::vector<double>* var = nullptr) {
    modeltest::FillCatchColumns(d, Tot_Catch_wt, Catch_Wt, 1960, C, Y, E, var);
}

}  // namespace prodtest

namespace series {

// The effort of a series between lo and hi (20 and 250 unless given):
// rising, falling, rising to hi at the middle and falling back, flat at
// the mean of lo and hi, or rising and falling twice. Straight lines
// between those points.
enum class Effort { Rising, Falling, RisingFalling, Flat, TwoCycles };

inline const char* EffortName(Effort e) {
    static const char* const names[] = {"Rising", "Falling", "RisingFalling", "Flat", "TwoCycles"};
    return names[static_cast<int>(e)];
}

inline std::vector<double> EffortSeries(Effort e, int n, double lo = 20.0, double hi = 250.0) {
    std::vector<double> E;
    for (int t = 0; t < n; ++t) {
        const double x = n > 1 ? static_cast<double>(t) / (n - 1) : 0.0;  // 0 .. 1
        switch (e) {
            case Effort::Rising:
                E.push_back(lo + (hi - lo) * x);
                break;
            case Effort::Falling:
                E.push_back(hi - (hi - lo) * x);
                break;
            case Effort::RisingFalling:
                E.push_back(lo + (hi - lo) * (1.0 - std::fabs(2.0 * x - 1.0)));
                break;
            case Effort::Flat:
                E.push_back((lo + hi) / 2.0);
                break;
            case Effort::TwoCycles: {
                const double y = std::fmod(2.0 * x, 1.0 + 1e-12);  // 0 .. 1 twice
                E.push_back(lo + (hi - lo) * (1.0 - std::fabs(2.0 * y - 1.0)));
                break;
            }
        }
    }
    return modeltest::AsStored(E);
}

// The noise on the fitted catches (and so on the index Y/E): lognormal
// with a CV of 10 %.
constexpr double kIndexCV = 0.1;

// One seed per series, so that no two cases share their noise.
inline uint32_t SeedOf(int32_t model, Effort e, int n, uint32_t replicate = 0) {
    return 7919u * static_cast<uint32_t>(model) + 104729u * static_cast<uint32_t>(e) +
           31u * static_cast<uint32_t>(n) + 1000003u * replicate + 17u;
}

// A series as a data set holds it: the effort, the total catches that drive
// the stock, the fitted catches with noise, the variance of the index of
// each period (that of the noise, for the weighted fit), and for the
// recruitment-index model the index. Every value as stored in a Single.
struct Series {
    std::vector<double> E, C, Y, var, RI;
};

inline void AddNoise(Series& s, uint32_t seed, double cv) {
    s.Y = modeltest::AsStored(modeltest::WithNoise(s.C, cv, seed));
    s.var.clear();
    for (double c : s.C) s.var.push_back(static_cast<float>(cv * cv * c * c));
}

// The surplus-production stock of the series, for ModelType form 4, 5 or
// 6: K 1000, r 0.3, q 0.001 (Pella-Tomlinson with Z 2). The heaviest effort
// takes 0.25 a period, below r: no form crashes, and under rising or
// rising-then-falling effort the stock falls to between a sixth and two
// fifths of K.
inline prodtest::Stock ProductionStock(int32_t form) {
    return {form, 1000.0, 0.3, 0.001, form == 6 ? 2.0 : 1.0};
}

// A fast stock fished hard: K 5000, r 0.6, q 0.001 (Pella-Tomlinson with
// Z 2), under effort between 0.1 and 0.8 of r/q. It spends long stretches
// below the biomass at MSY, where removing the observed catches amplifies
// any change of the trajectory, over 199 periods by 10^3 to 10^7.
inline prodtest::Stock FastStock(int32_t form) {
    return {form, 5000.0, 0.6, 0.001, form == 6 ? 2.0 : 1.0};
}
constexpr double kFastEffortLo = 0.1 * 0.6 / 0.001, kFastEffortHi = 0.8 * 0.6 / 0.001;
constexpr double kOverfishedEffortLo = 0.5 * 0.6 / 0.001;
// Their index carries more noise: lognormal with a CV of 25 %.
constexpr double kFastIndexCV = 0.25;

// The catches the stock yields, each q·E·(B(t) + B(t+1))/2, and fitted
// catches with noise of CV cv; the effort between lo and hi.
inline Series ProductionSeries(const prodtest::Stock& s, Effort e, int n, uint32_t seed,
                               double cv = kIndexCV, double lo = 20.0, double hi = 250.0) {
    Series x;
    x.E = EffortSeries(e, n, lo, hi);
    x.C = modeltest::AsStored(prodtest::TrueCatches(s, x.E));
    AddNoise(x, seed, cv);
    return x;
}

// A stock that grew nothing, K 1000, r 0, q 0.001, under effort between 2
// and 8 (q·E 0.002 to 0.008 a period): its 120 periods take about 45 % of
// it, and its fits lie where r goes to 0.
inline Series NoGrowthSeries(Effort e) {
    const prodtest::Stock s{5, 1000.0, 0.0, 0.001, 1.0};  // with r 0 the form does nothing
    return ProductionSeries(s, e, 120, 137u, kIndexCV, 2.0, 8.0);
}

// The same stock that grew nothing over 25 periods under constant effort
// (q·E 0.04 a period): its catches fall with it to 37 % of K, and its data
// cannot tell it from a stock that grew a little.
inline Series ShortNoGrowthSeries() {
    const prodtest::Stock s{5, 1000.0, 0.0, 0.001, 1.0};
    return ProductionSeries(s, Effort::Flat, 25, 4801u, kIndexCV, 40.0, 40.0);
}

// A Schaefer stock of K 1000, q 0.001, fished ever harder over 199
// periods, effort rising from 0.1 to 0.8 of r/q, its catches with a CV of
// 25 %: its data hardly show the stock's growth, and Fox fits end at r
// 0.001 to 0.004 with K 8 to 21 times the stock's.
inline Series RisingEffortSeries(double r, uint32_t seed) {
    const prodtest::Stock s{5, 1000.0, r, 0.001, 1.0};
    return ProductionSeries(s, Effort::Rising, 199, seed, 0.25, 0.1 * r / s.q, 0.8 * r / s.q);
}

// The same stock as a series of catches and an abundance index: the index
// Y/E carries the noise, the effort column is 1 in every period, and the
// variance is the index's.
inline Series AsIndex(const Series& withEffort, double cv) {
    Series x = withEffort;
    for (size_t t = 0; t < x.E.size(); ++t) {
        const double catchRate = withEffort.C[t] / withEffort.E[t];
        x.Y[t] = static_cast<float>(withEffort.Y[t] / withEffort.E[t]);
        x.var[t] = static_cast<float>(cv * cv * catchRate * catchRate);
        x.E[t] = 1.0;
    }
    return x;
}

inline void FillProductionData(clsMIVOData& d, const Series& x) {
    prodtest::FillWeightData(d, x.C, x.Y, x.E, &x.var);
}

// A numbers stock of the depletion models, ModelType 1 (no recruitment), 2
// (recruits Lambda·RI(t)) or 3 (recruits (e^M - 1)·K, starting at K).
struct NumbersStock {
    int32_t type = 1;
    double N1 = 0.0, K = 0.0, Lambda = 0.0, q = 0.0;
    float M = 0.0f;

    double Start() const { return type == 3 ? K : N1; }
    std::vector<double> Recruits(const std::vector<double>& RI, size_t n) const {
        switch (type) {
            case 2: {
                std::vector<double> R;
                for (double ri : RI) R.push_back(Lambda * ri);
                return R;
            }
            case 3:
                return std::vector<double>(n, (std::exp(static_cast<double>(M)) - 1.0) * K);
            default:
                return std::vector<double>(n, 0.0);
        }
    }
};

// The stock of each depletion model for a series of n periods under the
// effort E:
//   1: N1 10^6 with M 0.5/n and q 2/ΣE, so that natural and fishing
//      mortality over the whole series take all but e^-2.5 (8 %) of it,
//      whatever its length;
//   2: N1 10^5, M 0.1, q 0.001, Lambda 2000 on an index of about 5;
//   3: K 10^5, M 0.1, q 0.001.
inline NumbersStock DepletionStock(int32_t type, const std::vector<double>& E) {
    NumbersStock s;
    s.type = type;
    switch (type) {
        case 1: {
            double sumE = 0.0;
            for (double e : E) sumE += e;
            s.N1 = 1e6;
            s.M = static_cast<float>(0.5 / static_cast<double>(E.size()));
            s.q = 2.0 / sumE;
            break;
        }
        case 2:
            s.N1 = 1e5;
            s.Lambda = 2000.0;
            s.M = 0.1f;
            s.q = 0.001;
            break;
        default:
            s.K = 1e5;
            s.M = 0.1f;
            s.q = 0.001;
            break;
    }
    return s;
}

// A recruitment index about 5, lognormal with a CV of about 40 %, seeded.
inline std::vector<double> RecruitmentIndex(int n, uint32_t seed) {
    return modeltest::AsStored(modeltest::WithNoise(std::vector<double>(n, 5.0), 0.4, seed));
}

// The catches each equal to q·E·Nmid, and fitted catches with noise of CV
// cv; s is the stock DepletionStock gives for the effort.
inline Series DepletionSeries(int32_t type, Effort e, int n, uint32_t seed, NumbersStock& s,
                              double cv = kIndexCV) {
    Series x;
    x.E = EffortSeries(e, n);
    s = DepletionStock(type, x.E);
    if (type == 2) x.RI = RecruitmentIndex(n, seed + 1u);
    x.C = modeltest::AsStored(
        modeltest::ExactNumbers(s.Start(), s.q, s.M, x.E, s.Recruits(x.RI, x.E.size())).C);
    AddNoise(x, seed, cv);
    return x;
}

inline void FillDepletionData(clsMIVOData& d, const Series& x) {
    modeltest::FillDataSet(d, x.C, x.Y, x.E, &x.var);
    if (x.RI.empty()) return;
    d.AddColumn(Recruit_Index);
    for (size_t i = 0; i < x.RI.size(); ++i) d.RecruitIndex(static_cast<int32_t>(i + 1), x.RI[i]);
}

}  // namespace series
