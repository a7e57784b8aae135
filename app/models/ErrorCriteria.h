#pragma once
// The criteria of the three error models as functions of their inputs,
// free of model state; the models call them with their fitted catches and
// expected-catch factors. Symbols as in clsModelBase.h:
//   C(t)  fitted catch, X(t) = E(t)·Nmid(t), T the toggled-in periods
//   ν     gamma shape per unit of X: C(t) ~ Gamma(shape ν·X(t), rate λ)
// C and X are 0-based arrays indexed by period - 1. Every function raises
// through the checked helpers (overflow, division by zero, log of a bad
// argument) instead of answering inf or NaN.
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "modMaths.h"

namespace mivo::criteria {

using Periods = std::span<const int16_t>;

// --- log model: ln C(t) = ln q + ln X(t) + ε(t), ε ~ N(0, σ²) ---

// q̂ = exp(mean ln(C/X)), the geometric mean of C(t)/X(t) over T; 0 when a
// ratio is 0 or their product negative (no geometric mean exists).
double LogQ(const float* C, const double* X, Periods T);

// σ̂² = mean of (r - r̄)² with r = ln(C/X) over the periods of T with
// X > 0: the profile objective of the lognormal model. Summed in double
// about the first r (see the definition), answered in Single.
float LogVariance(const float* C, const double* X, Periods T);
// The same in double, for the production models, whose trajectories can
// amplify a change of the parameters far below a Single's resolution.
double LogVariancePrecise(const float* C, const double* X, Periods T);

// The sums of LogVariance, taken one period at a time in period order, for
// a trajectory that adds its periods as it makes them: the logs then run
// beside the trajectory's chain of dependent steps instead of after it.
class LogVarianceSums {
  public:
    void Add(float C, double X) {
        if (!(X > 0.0)) return;
        // Unchecked: a catch of 0 or below gives a log that is not finite,
        // which reaches the sums and is raised by Value.
        const double r = std::log(C / X);
        if (n_ == 0) shift_ = r;
        const double dev = r - shift_;
        s1_ += dev;
        s2_ += dev * dev;
        ++n_;
    }
    // LogVariance of the periods added, in double.
    double Value() const;

  private:
    double shift_ = 0.0, s1_ = 0.0, s2_ = 0.0;
    int32_t n_ = 0;
};

// --- least squares: C(t) = q·X(t) + ε(t) ---

// Σ (C(t) - q·X(t))² / n over T; 0 with fewer than two periods.
double LeastSquaresVariance(const float* C, const double* X, Periods T, double q);

// --- gamma model ---

// λ = ν·ΣX / ΣC, the rate that maximises the likelihood for a given shape.
double GammaRate(double nu, double sumX, double sumC);

// q = ν / λ, the catchability the gamma pair implies.
double GammaQ(double nu, double lambda);

// θ(t) = ln(C(t)·ΣX / (ΣC·X(t))) (0 where the ratio is not positive): the
// part of the shape score that does not depend on ν; into theta[t - 1].
void GammaTheta(const float* C, const double* X, Periods T, double sumX, double sumC, float* theta);

// d/dν of the profile log-likelihood: Σ X(t)·[ln(ν·X(t)) - ψ(ν·X(t)) + θ(t)]
// over T, each step rounded to Single. It falls as ν grows.
float GammaShapeScore(float nu, const double* X, const float* theta, Periods T);

// The parts of the shape score that do not depend on ν, for its closed form
// where every ν·X(t) lies in the range of the asymptotic series
//   ln a - ψ(a) = 1/(2a) + 1/(12a²) - 1/(120a⁴) + 1/(252a⁶)   (a >= 8.5),
// which LnMinusDigamma uses there: then
//   score(ν) = n/(2ν) + S₁/(12ν²) - S₃/(120ν⁴) + S₅/(252ν⁶) + Σ X(t)·θ(t),
// S_k = Σ 1/X(t)^k, one pass over the periods instead of one digamma per
// period for every trial shape of the root search.
struct GammaScoreMoments {
    double n = 0.0, S1 = 0.0, S3 = 0.0, S5 = 0.0, XTheta = 0.0;
    double minX = 0.0, maxX = 0.0;  // the smallest and largest X(t) over T
    bool usable = false;
};
GammaScoreMoments GammaScoreMomentsOf(const double* X, const float* theta, Periods T);
// The largest trial shape at which every ν·X(t) (and ν itself) is within
// the Single range the score works in, with a margin for the rounding of ν
// to Single; the Single range alone when the moments are not usable.
double GammaShapeCeiling(const GammaScoreMoments& m);
// The score at ν from the moments when ν·minX is in the series range (the
// same value as GammaShapeScore to the rounding of its Single steps);
// otherwise the per-period sum.
float GammaShapeScore(float nu, const GammaScoreMoments& m, const double* X, const float* theta,
                      Periods T);

// The shape score in double, without the Single roundings, with its
// derivatives in ν, Σ X(t)²·[1/a − ψ'(a)] and Σ X(t)³·[−1/a² − ψ''(a)],
// a = ν·X(t), for Halley's method on the shape; from the moments (which
// must be usable) where every ν·X(t) is in the series range. A value that
// is not finite is answered as it is, for the caller to refuse.
Derivatives GammaShapeScoreWithDerivatives(double nu, const GammaScoreMoments& m, const double* X,
                                           Periods T);

// ln C(t) of the catches of T, kept from one call to the next and worked
// out again only for a catch that changed: the catches stay the same over
// every evaluation of a fit or a refit. 0 for a catch of 0 or below.
class LogCatches {
  public:
    const double* Of(const float* C, Periods T);

  private:
    std::vector<float> of_;  // the catch each log belongs to; NaN for none
    std::vector<double> ln_;
};

// The negative log-likelihood at (ν, λ):
// -Σ [α·ln λ - ln Γ(α) + (α - 1)·ln C - λ·C], α = ν·X(t), the first and last
// terms summed in closed form; a zero catch keeps its ln Γ term only. lnC
// holds ln C(t) (LogCatches).
double GammaNegLogLikelihood(double nu, double lambda, const float* C, const double* lnC,
                             const double* X, Periods T, double sumX, double sumC);

}  // namespace mivo::criteria
