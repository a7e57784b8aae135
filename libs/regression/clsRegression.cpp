#include "clsRegression.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Checked.h"

namespace {
const char* const kClass = "clsRegression";
}  // namespace

using mivo::Checked;
using mivo::CheckedDiv;
using mivo::CheckedSqrt;

void clsRegression::Create(int32_t lNoPoints) {
    n_ = lNoPoints;
    if (n_ < 1) mivo::Raise(mivo::rt::SubscriptOutOfRange, kClass);
    x_.Resize(n_, 0.0);
    y_.Resize(n_, 0.0);
    w_.Resize(n_, 0.0);
}

bool clsRegression::Fit() {
    try {
        if (n_ < 1)
            mivo::RaiseApp(ERR_ZERO_POINTS - mivo::vbObjectError, kClass,
                           "Cannot Regress with Zero Points.");
        const double* x = x_.data();
        const double* y = y_.data();
        const double* w = w_.data();
        const double n = static_cast<double>(n_);

        double ss = 0.0, sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
        if (weighted_) {
            for (int32_t i = 0; i < n_; ++i) {
                ss += w[i];
                sx += w[i] * x[i];
                sy += w[i] * y[i];
                sxx += w[i] * x[i] * x[i];
                syy += w[i] * y[i] * y[i];
                sxy += w[i] * x[i] * y[i];
            }
        } else {
            ss = n;
            for (int32_t i = 0; i < n_; ++i) {
                sx += x[i];
                sy += y[i];
                sxx += x[i] * x[i];
                syy += y[i] * y[i];
                sxy += x[i] * y[i];
            }
        }
        for (double s : {ss, sx, sy, sxx, syy, sxy}) Checked(s);
        const double xMean = CheckedDiv(sx, ss);

        // Slope about x̄, each point scaled by its standard deviation
        // σ = √(1/w); points of weight 0 (or below) take no part.
        double st2 = 0.0, bSum = 0.0;
        if (weighted_) {
            // The weights rarely change from one fit of this object to the
            // next (an objective refits the same periods at every
            // evaluation): each σ is worked out again only for a new weight.
            const auto count = static_cast<size_t>(n_);
            if (sigmaOf_.size() != count) {
                sigmaOf_.assign(count, std::numeric_limits<double>::quiet_NaN());
                sigma_.assign(count, 0.0);
            }
            for (int32_t i = 0; i < n_; ++i) {
                if (!(w[i] > 0.0)) continue;
                const auto k = static_cast<size_t>(i);
                if (sigmaOf_[k] != w[i]) {
                    sigmaOf_[k] = w[i];
                    sigma_[k] = std::sqrt(1.0 / w[i]);
                }
                const double sigma = sigma_[k];
                const double t = (x[i] - xMean) / sigma;
                st2 += t * t;
                bSum += t * y[i] / sigma;
            }
        } else {
            for (int32_t i = 0; i < n_; ++i) {
                const double t = x[i] - xMean;
                st2 += t * t;
                bSum += t * y[i];
            }
        }
        Checked(st2);
        Checked(bSum);
        b_ = CheckedDiv(bSum, st2);
        a_ = CheckedDiv(sy - sx * b_, ss);
        sigA_ = CheckedSqrt(CheckedDiv(1.0 + CheckedDiv(sx * sx, ss * st2), ss));
        sigB_ = CheckedSqrt(CheckedDiv(1.0, st2));

        double chi2 = 0.0;
        if (weighted_) {
            for (int32_t i = 0; i < n_; ++i) {
                if (w[i] == 0.0) continue;
                const double r = y[i] - a_ - b_ * x[i];
                chi2 += w[i] * r * r;
            }
            chi2_ = Checked(chi2);
        } else {
            for (int32_t i = 0; i < n_; ++i) {
                const double r = y[i] - a_ - b_ * x[i];
                chi2 += r * r;
            }
            chi2_ = Checked(chi2);
            // Without weights the standard errors take the scatter about the
            // line as the points' common standard deviation.
            const double sigDat = CheckedSqrt(CheckedDiv(chi2_, n - 2.0));
            sigA_ *= sigDat;
            sigB_ *= sigDat;
        }

        varY_ = CheckedDiv(
            b_ * b_ * sxx + syy - 2.0 * (sy * a_ + sxy * b_) + a_ * a_ * ss + 2.0 * a_ * b_ * sx,
            n);

        noConstantB_ = CheckedDiv(sxy, sxx);
        noConstantVarY_ = CheckedDiv(syy - CheckedDiv(sxy * sxy, sxx), ss);
        // Points exactly on a line through the origin can leave the variance
        // a rounding step below 0; that is a perfect fit, not a failure.
        noConstantSEb_ = CheckedSqrt(CheckedDiv(std::max(noConstantVarY_, 0.0), sxx));
        return true;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        ErrorHandler(e);
        return false;
    }
}

void clsRegression::ErrorHandler(mivo::AppError& e) const {
    err_.HandleError(e, kClass, false, true);
}
