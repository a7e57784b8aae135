/*
 * Tests whether a fitted stock is a real minimum by comparing the criterion there with the
 * criterion at a much larger stock. The model type's row, looked up once at construction, settles
 * which parameters are scaled. The caller evaluates the criterion at the point LargerStock gives
 * and hands both values to RunsAway; Message words the refusal.
 */
#include "RunawayCheck.h"

#include <algorithm>
#include <cmath>

#include "Convert.h"
#include "ModelCatalogue.h"
#include "modMIVOGlobals.h"

RunawayCheck::RunawayCheck(int32_t whichMeth, const ErrorModel& errors)
    : row_(FindModelType(whichMeth)), errors_(errors) {
    // The same parameter vectors the minimiser's callback reads.
    if (row_) {
        nParams_ = row_->minimisedParams;
        scaleSecond_ = row_->runawayScaled.size() > 1;
    }
}

void RunawayCheck::LargerStock(const double (&x)[2], double (&out)[2]) const {
    // An unused second entry passes through unchanged, even where the row scales it.
    for (int32_t k = 0; k < 2; ++k) out[k] = Scaled(k) && k < nParams_ ? x[k] * kStockFactor : x[k];
}

bool RunawayCheck::BeyondRange(const double (&x)[2], double maxStock) const {
    // The limit itself is still within range: with maxStock 1E9, 1E7 passes.
    for (int32_t k = 0; k < nParams_; ++k)
        if (Scaled(k) && std::fabs(x[k]) * kStockFactor > maxStock) return true;
    return false;
}

bool RunawayCheck::RunsAway(double fitted, double atLargerStock, double scale) {
    // The absolute value keeps the margin positive for negative criteria: fitted -50 with scale 0
    // allows up to -49.99995. A NaN at the larger stock compares false, so is no runaway.
    return atLargerStock <= fitted + kCriterionMargin * std::max(std::fabs(fitted), scale);
}

std::string RunawayCheck::Message(const double (&x)[2]) const {
    // A code of no model type reads as a production model's.
    std::string what = "the carrying capacity K";
    std::string value = "K = " + mivo::SingleText(static_cast<float>(x[0]));
    if (row_) {
        what = row_->runawaySize;
        value.clear();
        for (size_t k = 0; k < row_->runawayScaled.size() && k < 2; ++k)
            value += std::string(k ? " and " : "") + row_->runawayScaled[k] + " = " +
                     mivo::SingleText(static_cast<float>(x[k]));
    }
    const std::string model = row_ ? mivo::Trim(ModelName(*row_)) : "chosen";
    const std::string errorModel = errors_.Defined() ? errors_.LongName() : "chosen";
    return "These data do not determine " + what + " under the " + model + " model with the " +
           errorModel + " error model: the fit is no worse with the stock " +
           mivo::NumText(kStockFactor) + " times larger than at " + value +
           ", so the criterion keeps falling as the stock grows without bound and there is no "
           "estimate. The catch rates do not fall as the catches should deplete the stock.";
}
