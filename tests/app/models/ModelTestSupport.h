#pragma once
// Shared pieces of the model tests: data sets made from a chosen cohort
// (the dynamics themselves are in SimulatedSeries.h), and the criteria of
// each error model computed without the model's code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ConvergeType.h"
#include "FitPreparation.h"
#include "SimulatedSeries.h"
#include "TestSupport.h"
#include "clsMIVOData.h"
#include "clsSingleCohort.h"
#include "modMIVOGlobals.h"

namespace modeltest {

// A cohort chosen by the test: N1, q, M and the effort of each period.
struct Cohort {
    double N1 = 0.0, q = 0.0, M = 0.0;
    std::vector<double> E;
};

// The catches a cohort yields when each equals q·E·Nmid exactly: the stock
// above with no recruits, C = q·E·e^(-M/2)·N / (1 + q·E/2).
inline std::vector<double> TrueCatches(const Cohort& c) {
    return ExactNumbers(c.N1, c.q, c.M, c.E, std::vector<double>(c.E.size(), 0.0)).C;
}

// Effort that varies from period to period, so N1 and q are not confounded.
inline std::vector<double> VaryingEffort(int n, double base) {
    std::vector<double> E;
    for (int t = 0; t < n; ++t) E.push_back(base * (1.0 + 0.5 * std::sin(0.7 * t)));
    return E;
}

// Error models 2 and 4 add their options to the same data.
struct Design {
    Cohort cohort;
    std::vector<double> C, Y, var;
};

// 20 periods, q·E about 0.1 per period and M = 0.05: the stock falls to
// about 5% of N1. Variances of the abundance index from 0.5 to 1.45 give
// the weighted fit weights far from 1.
inline Design ShortDesign(double sigma) {
    Design d;
    d.cohort = {10000.0, 0.0005, 0.05, modeltest::VaryingEffort(20, 200.0)};
    d.C = modeltest::AsStored(modeltest::TrueCatches(d.cohort));
    d.Y = sigma > 0 ? modeltest::AsStored(modeltest::WithNoise(d.C, sigma, 2024)) : d.C;
    for (size_t t = 0; t < d.C.size(); ++t) d.var.push_back(static_cast<float>(0.5 + 0.05 * t));
    return d;
}

// A numbers model bound to d and prepared as the fit manager prepares it up
// to the starting estimates; meth, where given, is set before the columns.
template <class Model>
void PrepareModel(Model& m, clsMIVOData& d, int32_t fitOp, float M, std::optional<int32_t> meth) {
    BindModel(m, d, meth);
    FitOptions options;
    options.fitOp = fitOp;
    options.mort = M;
    PrepareFit(m, options);
}

// A new model (by default the no-recruitment one, or a test's subclass of
// a model) prepared so.
template <class Model = clsSingleCohort>
std::unique_ptr<Model> BoundModel(clsMIVOData& d, int32_t fitOp, float M,
                                  std::optional<int32_t> meth = 1) {
    auto m = std::make_unique<Model>();
    PrepareModel(*m, d, fitOp, M, meth);
    return m;
}

// One error model of a fit test: its name, FitOp and the convergence test
// its run ends on.
struct ErrorModelCase {
    const char* name;
    int32_t fitOp;
    int32_t convergeOn = COboth;
};

// The four error models; without noise the gamma likelihood grows without
// bound towards the stock, so only the parameter test can end its run.
inline auto EveryErrorModel() {
    return ::testing::Values(ErrorModelCase{"LeastSquares", 1}, ErrorModelCase{"LogTransform", 2},
                             ErrorModelCase{"Gamma", 3, COParameter},
                             ErrorModelCase{"WeightedLeastSquares", 4});
}

inline std::string ErrorModelName(const ::testing::TestParamInfo<ErrorModelCase>& info) {
    return info.param.name;
}

// The starting and final estimates of a bound model, run with the
// program-wide convergence test set to convergeOn and restored after.
template <class Model>
void FitWithConvergeOn(Model& m, int32_t convergeOn) {
    const int32_t saved = gConvergeOn;
    gConvergeOn = convergeOn;
    EXPECT_TRUE(m.CalcInitEstimates());
    EXPECT_TRUE(m.CalcFinalEstimates());
    gConvergeOn = saved;
}

// Golden-section search for the minimum of f on [a, b]; by default
// iterations enough to shrink the bracket below 1E-12 of its size (each
// shrinks it by 0.618).
inline double GoldenMin(const std::function<double(double)>& f, double a, double b,
                        int iterations = 120) {
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = f(c), fd = f(d);
    for (int i = 0; i < iterations; ++i) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = f(d);
        }
    }
    return (a + b) / 2.0;
}

// Population variance of ln(Y/X): the log model's criterion.
inline double LogCriterion(const std::vector<double>& Y, const std::vector<double>& X) {
    double s1 = 0.0;
    for (size_t t = 0; t < Y.size(); ++t) s1 += std::log(Y[t] / X[t]);
    const double mean = s1 / static_cast<double>(Y.size());
    double s2 = 0.0;
    for (size_t t = 0; t < Y.size(); ++t) s2 += std::pow(std::log(Y[t] / X[t]) - mean, 2);
    return s2 / static_cast<double>(Y.size());
}

// Gamma log-likelihood of Y with shape ν·X(t) and rate λ, as a sum of
// log-densities α·ln λ - ln Γ(α) + (α - 1)·ln y - λ·y.
inline double GammaLogLik(const std::vector<double>& Y, const std::vector<double>& X, double nu,
                          double lambda) {
    double ll = 0.0;
    for (size_t t = 0; t < Y.size(); ++t) {
        const double a = nu * X[t];
        ll += a * std::log(lambda) - std::lgamma(a) + (a - 1.0) * std::log(Y[t]) - lambda * Y[t];
    }
    return ll;
}

// The shape that maximises the gamma likelihood for X, with the rate at its
// maximum λ = ν·ΣX/ΣY, searched on ln ν.
inline double GammaProfileShape(const std::vector<double>& Y, const std::vector<double>& X) {
    double sy = 0.0, sx = 0.0;
    for (size_t t = 0; t < Y.size(); ++t) {
        sy += Y[t];
        sx += X[t];
    }
    auto negLL = [&](double lnNu) {
        const double nu = std::exp(lnNu);
        return -GammaLogLik(Y, X, nu, nu * sx / sy);
    };
    const double meanX = sx / static_cast<double>(X.size());
    // Shapes per period from 1E-3 to 1E+9.
    return std::exp(GoldenMin(negLL, std::log(1e-3 / meanX), std::log(1e9 / meanX)));
}

inline double GammaProfileNegLL(const std::vector<double>& Y, const std::vector<double>& X) {
    double sy = 0.0, sx = 0.0;
    for (size_t t = 0; t < Y.size(); ++t) {
        sy += Y[t];
        sx += X[t];
    }
    const double nu = GammaProfileShape(Y, X);
    return -GammaLogLik(Y, X, nu, nu * sx / sy);
}

// The digamma and trigamma functions: the recurrence up to 6, then their
// asymptotic series (error below 1E-12 there).
inline double Digamma(double x) {
    double r = 0.0;
    for (; x < 6.0; x += 1.0) r -= 1.0 / x;
    const double f = 1.0 / (x * x);
    return r + std::log(x) - 0.5 / x -
           f * (1.0 / 12 - f * (1.0 / 120 - f * (1.0 / 252 - f * (1.0 / 240 - f / 132))));
}
inline double Trigamma(double x) {
    double r = 0.0;
    for (; x < 6.0; x += 1.0) r += 1.0 / (x * x);
    const double f = 1.0 / (x * x);
    return r + 1.0 / x + f / 2.0 + f / x * (1.0 / 6 - f * (1.0 / 30 - f * (1.0 / 42 - f / 30)));
}

// GammaProfileNegLL by Newton's method on ln ν in place of a section search:
// with the rate at its maximum the log-likelihood is concave in ν (its
// second derivative ΣX/ν - ΣX²·ψ'(ν·X) is negative since ψ'(x) > 1/x), so
// Newton from the moment estimate ν = 1/(var ln(Y/X)·mean X) converges in a
// few steps. Minimisers that call the criterion tens of thousands of times
// on long series need it.
inline double GammaProfileNegLLNewton(const std::vector<double>& Y, const std::vector<double>& X) {
    double sy = 0.0, sx = 0.0, sxlny = 0.0;
    for (size_t t = 0; t < Y.size(); ++t) {
        sy += Y[t];
        sx += X[t];
        sxlny += X[t] * std::log(Y[t]);
    }
    const double v = LogCriterion(Y, X);
    double u = std::log(1.0 / (std::max(v, 1e-12) * sx / static_cast<double>(X.size())));
    for (int i = 0; i < 100; ++i) {
        const double nu = std::exp(u);
        // g = dLL/dν = Σ X·(ln ν + ln(ΣX/ΣY) + ln y - ψ(ν·X)); dg/dν below.
        double g = sx * (u + std::log(sx / sy)) + sxlny, dg = sx / nu;
        for (double x : X) {
            g -= x * Digamma(nu * x);
            dg -= x * x * Trigamma(nu * x);
        }
        // Newton on u = ln ν: dLL/du = ν·g, d²LL/du² = ν·g + ν²·dg; where
        // that is not negative, a unit step uphill.
        const double d2 = nu * g + nu * nu * dg;
        const double step =
            std::clamp(d2 < 0.0 ? -(nu * g) / d2 : (g > 0.0 ? 1.0 : -1.0), -2.0, 2.0);
        u += step;
        if (std::fabs(step) < 1e-12) break;
    }
    const double nu = std::exp(u);
    return -GammaLogLik(Y, X, nu, nu * sx / sy);
}

}  // namespace modeltest
