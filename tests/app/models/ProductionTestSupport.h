#pragma once
// The surplus-production dynamics written out again in double precision
// from the model equations, data sets in weight made from a chosen stock,
// and a minimiser over K and r that shares no code with the model.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "ModelTestSupport.h"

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

// The criterion of each error model for the expected-catch bases X, with q
// profiled out: 1 and 4 the weighted residual variance about the line
// through the origin, 2 the variance of ln(Y/X), 3 the gamma negative
// log-likelihood at its best shape.
inline double Criterion(int32_t fitOp, const std::vector<double>& Y, const std::vector<double>& X,
                        const std::vector<double>& w) {
    switch (fitOp) {
        case 2:
            return modeltest::LogCriterion(Y, X);
        case 3:
            return modeltest::GammaProfileNegLL(Y, X);
        default: {
            double sw = 0, sxy = 0, sxx = 0;
            for (size_t t = 0; t < Y.size(); ++t) {
                sw += w[t];
                sxy += w[t] * X[t] * Y[t];
                sxx += w[t] * X[t] * X[t];
            }
            const double b = sxy / sxx;
            double s = 0;
            for (size_t t = 0; t < Y.size(); ++t) s += w[t] * std::pow(Y[t] - b * X[t], 2);
            return s / sw;
        }
    }
}

// The q that goes with the criterion: the weighted slope through the origin,
// the geometric mean of Y/X, or ΣY/ΣX for the gamma fit.
inline double ProfiledQ(int32_t fitOp, const std::vector<double>& Y, const std::vector<double>& X,
                        const std::vector<double>& w) {
    double a = 0, b = 0;
    for (size_t t = 0; t < Y.size(); ++t) {
        if (fitOp == 2) {
            a += std::log(Y[t] / X[t]);
            b += 1.0;
        } else if (fitOp == 3) {
            a += Y[t];
            b += X[t];
        } else {
            a += w[t] * X[t] * Y[t];
            b += w[t] * X[t] * X[t];
        }
    }
    return fitOp == 2 ? std::exp(a / b) : a / b;
}

// Minimum of f(K, r): the profile over ln K, min over r of f(K, r), on a
// grid, then a golden section within a grid cell either side of its best
// point. The inner minimum over r likewise: a fine scan, then a section
// within a cell of its best point. Sections alone are led astray: for a
// fixed K the criterion need not have a single valley in r, and the valley
// in (K, r) is narrow and curved.
struct KR {
    double K = 0.0, r = 0.0, value = 0.0;
};
inline double ScanThenGolden(const std::function<double(double)>& f, double lo, double hi,
                             int points) {
    // 60 steps shrink a bracket by 0.618^60, about 3E-13.
    constexpr int kIts = 60;
    const double step = (hi - lo) / points;
    int best = 0;
    double bestValue = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= points; ++i) {
        const double v = f(lo + i * step);
        if (v < bestValue) {
            bestValue = v;
            best = i;
        }
    }
    return modeltest::GoldenMin(f, std::max(lo, lo + (best - 1) * step),
                                std::min(hi, lo + (best + 1) * step), kIts);
}
inline KR MinimiseKR(const std::function<double(double, double)>& f, double kLo, double kHi,
                     double rLo, double rHi) {
    constexpr int kPointsK = 40, kPointsR = 150;
    auto bestR = [&](double K) {
        return ScanThenGolden([&](double r) { return f(K, r); }, rLo, rHi, kPointsR);
    };
    KR m;
    m.K = std::exp(ScanThenGolden(
        [&](double lk) {
            const double K = std::exp(lk);
            return f(K, bestR(K));
        },
        std::log(kLo), std::log(kHi), kPointsK));
    m.r = bestR(m.K);
    m.value = f(m.K, m.r);
    return m;
}

}  // namespace prodtest
