#pragma once
// Shared pieces of the model tests: data sets made from a chosen cohort, an
// independent double-precision version of the numbers dynamics (with and
// without recruits), and the criteria of each error model computed without
// the model's code.
#include <gtest/gtest.h>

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

// The dynamics in double precision, written out from the model equations:
//   N(t+1) = e^(-M)·N(t) - e^(-M/2)·C(t),  Nmid(t) = e^(-M/2)·N(t) - C(t)/2.
struct Trajectory {
    std::vector<double> N, Nmid, X;  // 0-based by period
};
inline Trajectory Project(double N1, double M, const std::vector<double>& C,
                          const std::vector<double>& E) {
    Trajectory tr;
    const double eM = std::exp(-M), eM2 = std::exp(-M / 2.0);
    double N = N1;
    for (size_t t = 0; t < C.size(); ++t) {
        tr.N.push_back(N);
        tr.Nmid.push_back(eM2 * N - C[t] / 2.0);
        tr.X.push_back(E[t] * tr.Nmid.back());
        N = eM * N - eM2 * C[t];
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

}  // namespace modeltest
