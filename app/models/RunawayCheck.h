#pragma once
// Whether a fitted stock is an estimate the data determine, or the edge of
// a criterion that keeps falling as the stock grows without bound.
//
// When the catch rates do not fall as the catches say they should, every
// larger stock explains them a little better: N1 (or K) → ∞ and q → 0 with
// q·N1 fixed, and the criterion approaches, from above, the fit of a stock
// the catches do not touch. The minimiser then stops wherever the criterion
// has become too flat to follow, and reports convergence. The probe: the
// criterion at the minimiser's answer with the stock-sized parameters
// kStockFactor times larger (q is profiled out by every objective, so it
// follows). At a true minimum the criterion there is worse; at a runaway it
// is no worse.
//
// The stock-sized parameters: N1 (no recruitment), K (constant recruitment,
// production models), N1 and Lambda together (recruitment index: Lambda
// turns the index into numbers, so both scale with the stock). A growth
// rate r is not a size and keeps its value.
#include <cstdint>
#include <string>

#include "ErrorModel.h"

struct ModelTypeRow;

class RunawayCheck {
  public:
    // How far the probe moves the stock: far enough that at a true minimum
    // the criterion has climbed well clear of rounding, near enough to stay
    // inside the objectives' range for any sensible stock.
    static constexpr double kStockFactor = 100.0;
    // Criterion values closer than this, relative to the fitted one, count
    // as equal: about ten roundings of a Single-precision criterion, and ten
    // times the minimiser's default function tolerance.
    static constexpr double kCriterionMargin = 1E-6;

    // The check of a model type (WhichMeth) under an error model.
    RunawayCheck(int32_t whichMeth, const ErrorModel& errors);

    // Number of minimiser parameters (1 or 2) and whether parameter k
    // (0-based) carries the stock's size.
    int32_t Parameters() const { return nParams_; }
    bool Scaled(int32_t k) const { return k == 0 || (k == 1 && scaleSecond_); }

    // x (Parameters() values) with its stock-sized parameters scaled.
    void LargerStock(const double (&x)[2], double (&out)[2]) const;
    // True when the larger stock lies beyond maxStock, the largest stock
    // the objectives evaluate: an estimate that close to the edge of the
    // range is the edge, not an estimate.
    bool BeyondRange(const double (&x)[2], double maxStock) const;
    // The verdict from the criterion at the estimate and at the larger
    // stock. scale: the size below which differences of the criterion are
    // rounding even where the criterion itself is near 0 (a least-squares
    // fit that is almost exact); 0 where the fitted value sets it.
    static bool RunsAway(double fitted, double atLargerStock, double scale = 0.0);

    // The failure text of a fit whose estimate x runs away.
    std::string Message(const double (&x)[2]) const;

  private:
    const ModelTypeRow* row_;  // null for a code of no model type
    ErrorModel errors_;
    int32_t nParams_ = 1;
    bool scaleSecond_ = false;
};
