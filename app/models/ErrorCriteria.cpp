#include "ErrorCriteria.h"

#include <cmath>
#include <limits>

#include "Checked.h"
#include "modGammLn.h"
#include "modMaths.h"

namespace mivo::criteria {

double LogQ(const float* C, const double* X, Periods T) {
    // exp(mean ln(C/X)): the product of the ratios itself would underflow
    // to 0 (or overflow) over a long series.
    double sumLn = 0.0;
    bool zero = false, negative = false;
    for (int16_t t : T) {
        const double ratio = CheckedDiv(C[t - 1], X[t - 1]);
        if (ratio == 0.0) {
            zero = true;
        } else {
            if (ratio < 0.0) negative = !negative;
            sumLn += std::log(std::fabs(ratio));
        }
    }
    const auto n = static_cast<int16_t>(T.size());
    const double meanLn = CheckedDiv(sumLn, n);
    if (zero || negative) return 0.0;
    return CheckedExp(meanLn);
}

float LogVariance(const float* C, const double* X, Periods T) {
    return CheckedSingle(LogVariancePrecise(C, X, T));
}

double LogVariancePrecise(const float* C, const double* X, Periods T) {
    LogVarianceSums sums;
    for (int16_t t : T) sums.Add(C[t - 1], X[t - 1]);
    return sums.Value();
}

double LogVarianceSums::Value() const {
    // r and the sums are kept in double, the sums taken about the first r:
    // in Single, sums of r and r² cancel (r is about ln q, r² about (ln q)²)
    // and hide differences of N1 below a few parts in a thousand, and near a
    // perfect fit every r rounds to the same Single, making the value
    // exactly 0, which the simplex cannot compare.
    const double mean = CheckedDiv(s1_, n_);
    return Checked(CheckedDiv(s2_, n_) - mean * mean);
}

double LeastSquaresVariance(const float* C, const double* X, Periods T, double q) {
    double s = 0.0;
    for (int16_t t : T) {
        const double d = static_cast<double>(C[t - 1]) - X[t - 1] * q;
        s += d * d;
    }
    const auto n = static_cast<int32_t>(T.size());
    return n > 1 ? Checked(s / n) : 0.0;
}

double GammaRate(double nu, double sumX, double sumC) {
    return CheckedDiv(nu * sumX, sumC);
}

double GammaQ(double nu, double lambda) {
    return CheckedDiv(nu, lambda);
}

void GammaTheta(const float* C, const double* X, Periods T, double sumX, double sumC,
                float* theta) {
    for (int16_t t : T) {
        const double ratio = CheckedDiv(static_cast<double>(C[t - 1]) * sumX, sumC * X[t - 1]);
        theta[t - 1] = ratio > 0.0 ? static_cast<float>(std::log(ratio)) : 0.0f;
    }
}

float GammaShapeScore(float nu, const double* X, const float* theta, Periods T) {
    float s = 0.0f;
    for (int16_t t : T) {
        float a = CheckedSingle(static_cast<double>(nu) * X[t - 1]);
        a = CheckedSingle(LnMinusDigamma(a));
        a = a + theta[t - 1];
        s = CheckedSingle(static_cast<double>(a) * X[t - 1] + s);
    }
    return s;
}

namespace {
// Where LnMinusDigamma uses its asymptotic series.
constexpr double kSeriesFrom = 8.5;
}  // namespace

GammaScoreMoments GammaScoreMomentsOf(const double* X, const float* theta, Periods T) {
    GammaScoreMoments m;
    if (T.empty()) return m;
    m.minX = m.maxX = X[T[0] - 1];
    for (int16_t t : T) {
        const double x = X[t - 1];
        if (!(x > 0.0)) return m;
        const double inv = 1.0 / x, inv2 = inv * inv, inv3 = inv2 * inv;
        m.S1 += inv;
        m.S3 += inv3;
        m.S5 += inv3 * inv2;
        m.XTheta += x * theta[t - 1];
        if (x < m.minX) m.minX = x;
        if (x > m.maxX) m.maxX = x;
    }
    m.n = static_cast<double>(T.size());
    m.usable = std::isfinite(m.S5) && std::isfinite(m.XTheta);
    return m;
}

double GammaShapeCeiling(const GammaScoreMoments& m) {
    // Single's rounding of ν moves it by at most 6E-08 of itself.
    constexpr double kRoundingMargin = 1.0 - 1E-06;
    const double most = std::numeric_limits<float>::max() * kRoundingMargin;
    return m.usable && m.maxX > 1.0 ? most / m.maxX : most;
}

float GammaShapeScore(float nu, const GammaScoreMoments& m, const double* X, const float* theta,
                      Periods T) {
    const double v = nu;
    if (!m.usable || !(v * m.minX >= kSeriesFrom)) return GammaShapeScore(nu, X, theta, T);
    // The per-period form raises when a shape ν·X(t) overflows a Single.
    CheckedSingle(v * m.maxX);
    const double z = 1.0 / (v * v);
    const double s =
        m.n * 0.5 / v + z * (m.S1 / 12.0 - z * (m.S3 / 120.0 - z * (m.S5 / 252.0))) + m.XTheta;
    return CheckedSingle(s);
}

Derivatives GammaShapeScoreWithDerivatives(double nu, const GammaScoreMoments& m, const double* X,
                                           Periods T) {
    if (nu * m.minX >= kSeriesFrom) {
        // The closed form of GammaShapeScore and its derivatives in ν.
        const double inv = 1.0 / nu, z = inv * inv;
        return {m.n * 0.5 * inv + z * (m.S1 / 12.0 - z * (m.S3 / 120.0 - z * (m.S5 / 252.0))) +
                    m.XTheta,
                -z * (m.n * 0.5 + inv * (m.S1 / 6.0 - z * (m.S3 / 30.0 - z * (m.S5 / 42.0)))),
                z * inv * (m.n + inv * (m.S1 * 0.5 - z * (m.S3 / 6.0 - z * (m.S5 / 6.0))))};
    }
    // Σ X(t)·θ(t) is the moments' own: one product less per period.
    Derivatives s{m.XTheta, 0.0, 0.0};
    for (int16_t t : T) {
        const double x = X[t - 1], x2 = x * x;
        const Derivatives g = LnMinusDigammaWithDerivatives(nu * x);
        s.value += g.value * x;
        s.slope += g.slope * x2;
        s.curvature += g.curvature * (x2 * x);
    }
    return s;
}

const double* LogCatches::Of(const float* C, Periods T) {
    for (int16_t t : T) {
        const auto i = static_cast<size_t>(t - 1);
        if (i >= of_.size()) {
            of_.resize(i + 1, std::numeric_limits<float>::quiet_NaN());
            ln_.resize(i + 1, 0.0);
        }
        if (of_[i] == C[i]) continue;
        of_[i] = C[i];
        ln_[i] = C[i] > 0.0f ? std::log(static_cast<double>(C[i])) : 0.0;
    }
    return ln_.data();
}

double GammaNegLogLikelihood(double nu, double lambda, const float* C, const double* lnC,
                             const double* X, Periods T, double sumX, double sumC) {
    double LL = CheckedLog(lambda) * nu * sumX - sumC * lambda;
    for (int16_t t : T) {
        const double alpha = X[t - 1] * nu;
        LL -= GammLn(alpha);
        if (C[t - 1] > 0.0f) LL += (alpha - 1.0) * lnC[t - 1];
    }
    return Checked(-LL);
}

}  // namespace mivo::criteria
