#pragma once
// Least-squares straight line y = A + B·x through n points, unweighted or with
// a weight (1/variance) per point, with the standard errors of A and B, the
// chi-square, the residual variance and, in the same pass, the weighted line
// through the origin y = B0·x. Method: Press et al., Numerical Recipes (1986),
// "fit", whose slope sums about the weighted mean x̄ avoid the cancellation of
// the normal equations.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "AppError.h"
#include "Array1.h"
#include "PELK_Error.h"

class clsRegression {
  public:
    // "Cannot Regress with Zero Points."
    static constexpr int32_t ERR_ZERO_POINTS = mivo::vbObjectError + 2281;

    // Sizes x, y and w to 1..n and clears them. The results and the weighted
    // flag stay. n < 1 is error 9 (n is taken first, so Fit then reports
    // zero points).
    void Create(int32_t lNoPoints);

    // Elements 1..n of the array, as Doubles; a shorter array is error 9
    // after the elements it has were copied. Setting Weights makes every
    // later fit of this object weighted.
    template <typename T>
    requires std::is_arithmetic_v<T>
    void X(const mivo::Array1<T>& v) { CopyPoints(x_, v); }
    template <typename T>
    requires std::is_arithmetic_v<T>
    void Y(const mivo::Array1<T>& v) { CopyPoints(y_, v); }
    template <typename T>
    requires std::is_arithmetic_v<T>
    void Weights(const mivo::Array1<T>& v) {
        weighted_ = true;
        CopyPoints(w_, v);
    }

    // Computes every result. False after a failure, which is logged (never
    // shown); results computed before the failure hold their new values,
    // the others their previous ones.
    bool Fit();

    double A() const noexcept { return a_; }
    double B() const noexcept { return b_; }
    double SigA() const noexcept { return sigA_; }
    double SigB() const noexcept { return sigB_; }
    double Chi2() const noexcept { return chi2_; }
    // Residual sum of squares about the line (weighted when weighted) / n.
    double VarY() const noexcept { return varY_; }
    // The line through the origin; its residual variance is divided by the
    // sum of the weights, unlike VarY.
    double NoConstantB() const noexcept { return noConstantB_; }
    double NoConstantVarY() const noexcept { return noConstantVarY_; }
    double NoConstantSEb() const noexcept { return noConstantSEb_; }

  private:
    template <typename T>
    void CopyPoints(mivo::Array1<double>& dst, const mivo::Array1<T>& src) {
        // The objectives hand over whole arrays on every evaluation: one
        // check of the bounds then serves every element.
        if (src.LBound() <= 1 && src.UBound() >= n_ && dst.LBound() == 1 && dst.Count() >= n_) {
            const T* from = src.data() + (1 - src.LBound());
            double* to = dst.data();
            for (int32_t i = 0; i < n_; ++i) to[i] = static_cast<double>(from[i]);
            return;
        }
        for (int32_t i = 1; i <= n_; ++i) dst(i) = static_cast<double>(src(i));
    }
    void ErrorHandler(mivo::AppError& e) const;

    PELK_Error err_;
    int32_t n_ = 0;
    mivo::Array1<double> x_, y_, w_;
    bool weighted_ = false;
    // σ = √(1/w) of each point, and the weight it belongs to (NaN: none yet).
    std::vector<double> sigma_, sigmaOf_;
    double a_ = 0.0, b_ = 0.0, sigA_ = 0.0, sigB_ = 0.0, chi2_ = 0.0, varY_ = 0.0;
    double noConstantB_ = 0.0, noConstantVarY_ = 0.0, noConstantSEb_ = 0.0;
};
