#pragma once
// The criteria of the surplus-production fits computed without the model's
// code, minimisers over K and r that share no code with the model, and the
// published albacore series (the dynamics and the simulated data sets are
// in SimulatedSeries.h).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "ErrorModel.h"
#include "ModelTestSupport.h"
#include "clsModelBase.h"

namespace prodtest {

// A fit the program reports as a success must lie within this many
// log-likelihood units of the criterion's own minimum. For the variance
// criteria (least squares, weighted, log) the profile log-likelihood is
// -n/2·ln(criterion), so this is a relative excess of 4E-3/n (2E-5 at 199
// periods); for the gamma fit it is the negative log-likelihood itself. A
// difference of 2E-3 is 1/960 of the 1.92 that bounds a 95 % profile
// interval: the parameters it allows lie within about 0.07 standard errors
// of the minimum.
constexpr double kLikelihoodTol = 2e-3;

// A trajectory that magnifies a change by more than this turns a change in
// the last digit of a Single into more than the biomass: only there may a
// production fit be refused.
constexpr double kMostResolvedGrowth = 16777216.0;  // 2^24

// Names of the ModelTypes 1..6 and the error models 1..4, for test names
// and printed lines.
inline const char* ModelName(int32_t model) {
    static const char* const names[] = {"NoRecruitment", "RecruitIndex", "ConstRecruit",
                                        "Fox",           "Schaefer",     "PellaTomlinson"};
    return names[model - 1];
}
inline const char* ErrorName(int32_t fitOp) {
    static const char* const names[] = {"LeastSquares", "Log", "Gamma", "Weighted"};
    return names[fitOp - 1];
}

// South Atlantic albacore 1967-1989 (examples/albacore.txt): catches in
// thousand tonnes and the longline CPUE, which the program enters as an
// abundance index (effort 1, the index as the fitted catch in weight).
inline const std::vector<double> kAlbacoreCatch = {15.9, 25.7, 28.5, 23.7, 25.0, 33.3, 28.2, 19.7,
                                                   17.5, 19.3, 21.6, 23.1, 22.5, 22.5, 23.6, 29.1,
                                                   14.4, 13.2, 28.4, 34.6, 37.5, 25.9, 25.3};
inline const std::vector<double> kAlbacoreCPUE = {
    61.89, 78.98, 55.59, 44.61, 56.89, 38.27, 33.84, 36.13, 41.95, 36.63, 36.33, 38.82,
    34.32, 37.64, 34.01, 32.16, 26.88, 36.61, 30.07, 30.75, 23.36, 22.36, 21.91};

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

// The criterion of fitOp for a series' fitted catches and the expected-catch
// bases X, with q profiled out (the weighted fit weighs each period by
// 1/var); infinite where the stock crashed.
inline double SeriesCriterion(int32_t fitOp, const series::Series& x,
                              const std::vector<double>& X) {
    for (double v : X)
        if (!(v > 0.0)) return std::numeric_limits<double>::infinity();
    if (fitOp == emGamma) return modeltest::GammaProfileNegLLNewton(x.Y, X);
    std::vector<double> w(X.size(), 1.0);
    if (fitOp == emWeightedLeastSquares)
        for (size_t t = 0; t < w.size(); ++t) w[t] = 1.0 / x.var[t];
    return Criterion(fitOp, x.Y, X, w);
}

// The production models step their biomass in double: below the biomass at
// MSY a step multiplies an error by up to 1 + r·(1 - 2B/K), so over 199
// periods of the fast stock a rounding of 1E-16 grows to about 1E-9 at
// most. Stepped in Single, the same growth left the criterion wrong by up
// to 1E-4 and more, which is what this catches.
constexpr double kProductionAgreementTol = 1e-8;

// A model's own criterion at (p1, p2), or at p1 alone.
inline double ModelCriterion(clsModelBase& m, int params, double p1, double p2) {
    mivo::Array1<double> x(params);
    x(1) = p1;
    if (params == 2) x(2) = p2;
    return m.MinFunc(x, params);
}

// Distance of a criterion value above the minimum in log-likelihood units.
inline double LikelihoodExcess(int32_t fitOp, int n, double value, double minimum) {
    if (fitOp == emGamma) return value - minimum;
    return n / 2.0 * std::log(value / minimum);
}

// The log model's criterion of the catches Y for K and r, the stock of
// the given form driven by the series' catches and effort; infinite where
// it crashes.
inline double LogCriterionAt(const Stock& form, const series::Series& x,
                             const std::vector<double>& Y, double K, double r) {
    Stock s = form;
    s.K = K;
    s.r = r;
    const Path path = Simulate(s, x.C, x.E);
    if (path.crashed) return std::numeric_limits<double>::infinity();
    for (double v : path.X)
        if (!(v > 0.0)) return std::numeric_limits<double>::infinity();
    return modeltest::LogCriterion(Y, path.X);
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

// A minimiser of f over a few parameters, in the logarithms of them: the
// simplex of Nelder and Mead in double precision, restarted from its best
// point with a fresh simplex until a restart gains less than 1E-13 of the
// value. Over long series the valley of K and r is so narrow that scans
// on a grid straddle it; a simplex started in it follows it.
struct LocalMinimum {
    std::vector<double> p;  // the parameters themselves
    double value = std::numeric_limits<double>::infinity();
};
inline LocalMinimum NelderMeadLn(const std::function<double(const std::vector<double>&)>& f,
                                 const std::vector<double>& start, double step = 0.05,
                                 int maxEvals = 20000) {
    const size_t n = start.size();
    auto at = [&](const std::vector<double>& u) {
        std::vector<double> p;
        for (double v : u) p.push_back(std::exp(v));
        return f(p);
    };
    std::vector<double> best;
    for (double v : start) best.push_back(std::log(v));
    double bestValue = at(best);
    int evals = 0;
    for (int restart = 0; restart < 50 && evals < maxEvals; ++restart) {
        std::vector<std::vector<double>> x(n + 1, best);
        std::vector<double> fx(n + 1, bestValue);
        for (size_t i = 0; i < n; ++i) {
            x[i + 1][i] += step;
            fx[i + 1] = at(x[i + 1]);
            ++evals;
        }
        for (int it = 0; it < 4000 && evals < maxEvals; ++it) {
            std::vector<size_t> order(n + 1);
            for (size_t i = 0; i <= n; ++i) order[i] = i;
            std::sort(order.begin(), order.end(),
                      [&](size_t a, size_t b) { return fx[a] < fx[b]; });
            const size_t lo = order[0], hi = order[n], next = order[n - 1];
            double spread = 0.0;
            for (size_t i = 0; i <= n; ++i)
                for (size_t k = 0; k < n; ++k)
                    spread = std::max(spread, std::fabs(x[i][k] - x[lo][k]));
            if (spread < 1e-11) break;
            std::vector<double> c(n, 0.0);
            for (size_t i = 0; i <= n; ++i)
                if (i != hi)
                    for (size_t k = 0; k < n; ++k) c[k] += x[i][k] / n;
            auto along = [&](double t) {
                std::vector<double> y(n);
                for (size_t k = 0; k < n; ++k) y[k] = c[k] + t * (x[hi][k] - c[k]);
                return y;
            };
            const std::vector<double> xr = along(-1.0);
            const double fr = at(xr);
            ++evals;
            if (fr < fx[lo]) {
                const std::vector<double> xe = along(-2.0);
                const double fe = at(xe);
                ++evals;
                if (fe < fr) {
                    x[hi] = xe;
                    fx[hi] = fe;
                } else {
                    x[hi] = xr;
                    fx[hi] = fr;
                }
            } else if (fr < fx[next]) {
                x[hi] = xr;
                fx[hi] = fr;
            } else {
                const std::vector<double> xc = along(fr < fx[hi] ? -0.5 : 0.5);
                const double fc = at(xc);
                ++evals;
                if (fc < std::min(fr, fx[hi])) {
                    x[hi] = xc;
                    fx[hi] = fc;
                } else {
                    for (size_t i = 0; i <= n; ++i) {
                        if (i == lo) continue;
                        for (size_t k = 0; k < n; ++k)
                            x[i][k] = x[lo][k] + 0.5 * (x[i][k] - x[lo][k]);
                        fx[i] = at(x[i]);
                        ++evals;
                    }
                }
            }
        }
        const size_t lo = static_cast<size_t>(std::min_element(fx.begin(), fx.end()) - fx.begin());
        const double gain = bestValue - fx[lo];
        if (fx[lo] < bestValue) {
            best = x[lo];
            bestValue = fx[lo];
        }
        if (!(gain > 1e-13 * std::fabs(bestValue))) break;
    }
    LocalMinimum m;
    for (double v : best) m.p.push_back(std::exp(v));
    m.value = bestValue;
    return m;
}

}  // namespace prodtest
