/*
 * Fits a weighted linear model in stages. Create sizes the arrays, AddX, Weights and ObsY fill
 * them, and Regress solves for the coefficients and then computes the fitted values. SvdFit works
 * on a weighted, scaled copy of the design, so the stored columns stay as they were given and
 * serve again for the fitted values.
 */
#include "clsMultReg.h"

#include <algorithm>
#include <limits>

#include "Checked.h"
#include "modSvbksb.h"
#include "modSvdcmp.h"

namespace {
const char* const kClass = "clsMultReg";
}  // namespace

void clsMultReg::Create(bool fWithConstant, int16_t iIndep, int16_t iPoints) {
    err_ = PELK_Error();
    success_ = false;
    withConstant_ = fWithConstant;
    n_ = iPoints;
    indep_ = iIndep;
    m_ = static_cast<int16_t>(iIndep + (fWithConstant ? 1 : 0));
    added_ = 0;
    // Tested before the arrays are sized, so no array gets an empty dimension.
    if (n_ < 1 || m_ < 1) mivo::Raise(mivo::rt::SubscriptOutOfRange, kClass);
    design_.Resize(n_, m_, 0.0);
    // Until Weights is called every σ is 0, so SvdFit gives all rows the same factor and the fit
    // is in effect unweighted.
    sigma_.Resize(n_, 0.0);
    y_.Resize(n_, 0.0);
    fitted_.Resize(n_, 0.0);
    coef_.Resize(m_, 0.0);
    // The constant is a column of ones placed last, after the columns that AddX fills.
    if (withConstant_)
        for (int32_t i = 1; i <= n_; ++i) design_(i, m_) = 1.0;
}

void clsMultReg::BeginColumn(int32_t upperBound) {
    if (added_ == std::numeric_limits<int16_t>::max()) mivo::Raise(mivo::rt::Overflow, kClass);
    ++added_;
    if (upperBound != n_ || added_ > indep_)
        mivo::RaiseApp(ERR_ADD_X - mivo::vbObjectError, kClass,
                       "Unable to add X Parameter to Regression.");
}

void clsMultReg::CheckWeightCount(int32_t upperBound) const {
    if (upperBound != n_)
        mivo::RaiseApp(ERR_WEIGHTS_DIMENSION - mivo::vbObjectError, kClass,
                       "Incorrect dimension for Regression Weights.");
}

void clsMultReg::SetWeight(int32_t i, double w) {
    // A weight of 4 gives σ = 0.5 and a row factor of 2, so the squared residual counts 4 times. 0
    // serves as a marker that SvdFit replaces with its small factor.
    sigma_(i) = (w != 0.0) ? mivo::CheckedSqrt(mivo::CheckedDiv(1.0, w)) : 0.0;
}

void clsMultReg::RaiseYDimension() const {
    mivo::RaiseApp(ERR_Y_DIMENSION - mivo::vbObjectError, kClass,
                   "Incorrect dimension for Y Variables");
}

// Call only from a catch block, since it reads the exception being handled.
void clsMultReg::ReportAndRaise() const {
    mivo::AppError e = mivo::CurrentError();
    ErrorHandler(e);
    // Nested, so that the first cause can still be named to the user.
    mivo::RaiseInPlaceOf(ERR_REPORTED, kClass);
}

void clsMultReg::ErrorHandler(mivo::AppError& e) const {
    err_.HandleError(e, kClass, true, true);
}

mivo::Variant clsMultReg::a() const {
    if (withConstant_) return mivo::Variant(coef_(m_));
    return mivo::Variant(false);
}

void clsMultReg::Regress() {
    // Cleared first, so an exception from the fit or the loop below leaves it False.
    success_ = false;
    SvdFit();
    for (int32_t i = 1; i <= n_; ++i) {
        double s = 0.0;
        // Uses the unweighted design and unscaled coefficients, so the results are in the units of
        // y.
        for (int32_t j = 1; j <= m_; ++j) s += design_(i, j) * coef_(j);
        fitted_(i) = mivo::Checked(s);
    }
    success_ = true;
}

void clsMultReg::SvdFit() {
    // With fewer points than columns the matrix is padded with zero rows,
    // which leaves the least-squares problem as it is.
    const int32_t rows = std::max<int32_t>(n_, m_);
    mivo::Array2<double> u(rows, m_, 0.0);
    mivo::Array1<double> b(rows, 0.0);
    for (int32_t i = 1; i <= n_; ++i) {
        const double f = (sigma_(i) != 0.0) ? 1.0 / sigma_(i) : kZeroWeightFactor;
        for (int32_t j = 1; j <= m_; ++j) u(i, j) = mivo::CheckedMul(f, design_(i, j));
        b(i) = mivo::CheckedMul(f, y_(i));
    }

    // Each column is divided by its range, which runs from 0 at least: a
    // column of positive values is scaled by its largest value.
    mivo::Array1<double> scale(m_, 1.0);
    for (int32_t j = 1; j <= m_; ++j) {
        double hi = 0.0, lo = 0.0;
        for (int32_t i = 1; i <= n_; ++i) {
            hi = std::max(hi, u(i, j));
            lo = std::min(lo, u(i, j));
        }
        // Values 2 and 4 give hi = 4, lo = 0 and a scale of 0.25; -1 and 3 also span 4. An
        // all-zero column keeps scale 1, which avoids dividing by zero.
        if (hi > lo) scale(j) = mivo::CheckedDiv(1.0, hi - lo);
        for (int32_t i = 1; i <= n_; ++i) u(i, j) *= scale(j);
    }

    mivo::Array1<double> w(m_, 0.0);
    mivo::Array2<double> v(m_, m_, 0.0);
    modSvdcmp::svdcmp(u, rows, m_, w, v);

    double wMax = 0.0;
    for (int32_t j = 1; j <= m_; ++j) wMax = std::max(wMax, w(j));
    // Relative to the largest value: with singular values 100 and 0.0005 the threshold is 0.001,
    // so the second becomes 0 and svbksb skips it instead of dividing by it.
    const double threshold = kSingularTolerance * wMax;
    for (int32_t j = 1; j <= m_; ++j)
        if (w(j) < threshold) w(j) = 0.0;

    modSvbksb::svbksb(u, w, v, rows, m_, b, coef_);
    // Undoes the column scaling: a solved value of 8 on a column scaled by 0.25 means a
    // coefficient of 2.
    for (int32_t j = 1; j <= m_; ++j) coef_(j) = mivo::Checked(scale(j) * coef_(j));
}
