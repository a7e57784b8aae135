#pragma once
// Weighted least-squares fit of y on a few independent variables, optionally
// with a constant, solved by singular value decomposition so that a
// rank-deficient design still gives an answer (Press et al., Numerical
// Recipes 1986, "svdfit"). Rows are weighted by 1/σ, columns scaled by their
// range before the decomposition and the coefficients unscaled after it;
// singular values below 1E-05 of the largest count as zero.
#include <cstdint>
#include <type_traits>

#include "AppError.h"
#include "Array1.h"
#include "PELK_Error.h"
#include "Variant.h"

class clsMultReg {
  public:
    // "Unable to add X Parameter to Regression."
    static constexpr int32_t ERR_ADD_X = mivo::vbObjectError + 2326;
    // "Incorrect dimension for Regression Weights."
    static constexpr int32_t ERR_WEIGHTS_DIMENSION = mivo::vbObjectError + 2327;
    // "Incorrect dimension for Y Variables"
    static constexpr int32_t ERR_Y_DIMENSION = mivo::vbObjectError + 2328;
    // What AddX and Weights raise after showing and logging their error.
    static constexpr int32_t ERR_REPORTED = 9999;

    // Relative threshold below which a singular value is set to zero.
    static constexpr double kSingularTolerance = 1E-05;
    // Row factor of a point of weight 0: kept, with a negligible weight.
    static constexpr double kZeroWeightFactor = 1E-07;

    // Starts a new regression of iPoints points on iIndep columns (plus the
    // constant, the last column, when fWithConstant). Every array is cleared.
    // No points or no columns is error 9.
    void Create(bool fWithConstant, int16_t iIndep, int16_t iPoints);

    // The next column of the design. An array whose upper bound is not the
    // number of points, or one column too many: error 2326, shown and logged,
    // then error 9999.
    template <typename T>
    requires std::is_arithmetic_v<T>
    void AddX(const mivo::Array1<T>& varray) {
        try {
            BeginColumn(varray.UBound());
            for (int32_t i = 1; i <= n_; ++i) design_(i, added_) = static_cast<double>(varray(i));
        } catch (...) {
            ReportAndRaise();
        }
    }

    // One weight (1/variance) per point; σ = √(1/w), 0 for a weight of 0.
    // A wrong upper bound (error 2327) or a negative weight: shown and
    // logged, then error 9999.
    template <typename T>
    requires std::is_arithmetic_v<T>
    void Weights(const mivo::Array1<T>& values) {
        try {
            CheckWeightCount(values.UBound());
            for (int32_t i = 1; i <= n_; ++i) SetWeight(i, static_cast<double>(values(i)));
        } catch (...) {
            ReportAndRaise();
        }
    }

    // Copies elements 1..upper bound into y, then raises error 2328 (not
    // reported) when the upper bound is not the number of points; a longer
    // array fails at element n + 1 with error 9.
    template <typename T>
    requires std::is_arithmetic_v<T>
    void ObsY(const mivo::Array1<T>& values) {
        for (int32_t i = 1; i <= values.UBound(); ++i) y_(i) = static_cast<double>(values(i));
        if (values.UBound() != n_) RaiseYDimension();
    }

    // Fits, then fills the fitted values. Errors go to the caller with
    // Success False.
    void Regress();

    bool Success() const noexcept { return success_; }
    double Parameter(int16_t iI) const { return coef_(iI); }
    double ExpY(int16_t iI) const { return fitted_(iI); }
    // The constant (the last coefficient), or False without one.
    mivo::Variant a() const;

  private:
    void BeginColumn(int32_t upperBound);
    void CheckWeightCount(int32_t upperBound) const;
    void SetWeight(int32_t i, double w);
    [[noreturn]] void RaiseYDimension() const;
    [[noreturn]] void ReportAndRaise() const;
    void ErrorHandler(mivo::AppError& e) const;
    void SvdFit();

    PELK_Error err_;
    bool withConstant_ = false;
    int16_t indep_ = 0;
    int16_t m_ = 0;
    int16_t n_ = 0;
    int16_t added_ = 0;
    mivo::Array2<double> design_;
    mivo::Array1<double> sigma_, y_, fitted_, coef_;
    bool success_ = false;
};
