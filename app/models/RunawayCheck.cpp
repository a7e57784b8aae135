#include "RunawayCheck.h"

#include <algorithm>
#include <cmath>

#include "Convert.h"
#include "ModelTypes.h"
#include "modMIVOGlobals.h"

namespace {

// String-table texts of the names in the message.
constexpr int32_t kModelNameText = 1812;      // "NO RECRUITMENT" .. by ModelType
constexpr int32_t kErrorModelLongText = 307;  // "Least Squares (Unweighted)" .. by ErrorModelType

}  // namespace

RunawayCheck::RunawayCheck(int32_t whichMeth, int32_t fitOp)
    : whichMeth_(whichMeth), fitOp_(fitOp) {
    // The same parameter vectors the minimiser's callback reads.
    switch (whichMeth) {
        case mtFox:
        case mtSchaefer:
        case mtPellaTomlinson:
            nParams_ = 2;  // K and r: only K is a size
            break;
        case mtRecruitIndex:
            nParams_ = 2;
            scaleSecond_ = true;
            break;
        default:
            break;
    }
}

void RunawayCheck::LargerStock(const double (&x)[2], double (&out)[2]) const {
    for (int32_t k = 0; k < 2; ++k) out[k] = Scaled(k) && k < nParams_ ? x[k] * kStockFactor : x[k];
}

bool RunawayCheck::BeyondRange(const double (&x)[2], double maxStock) const {
    for (int32_t k = 0; k < nParams_; ++k)
        if (Scaled(k) && std::fabs(x[k]) * kStockFactor > maxStock) return true;
    return false;
}

bool RunawayCheck::RunsAway(double fitted, double atLargerStock, double scale) {
    return atLargerStock <= fitted + kCriterionMargin * std::max(std::fabs(fitted), scale);
}

std::string RunawayCheck::Message(const double (&x)[2]) const {
    std::string what, value;
    switch (whichMeth_) {
        case mtNoRecruitment:
            what = "the initial stock N1";
            value = "N1 = " + mivo::SingleText(static_cast<float>(x[0]));
            break;
        case mtRecruitIndex:
            what = "the initial stock N1 and the recruitment multiplier Lambda";
            value = "N1 = " + mivo::SingleText(static_cast<float>(x[0])) +
                    " and Lambda = " + mivo::SingleText(static_cast<float>(x[1]));
            break;
        case mtConstantRecruitment:
            what = "the unexploited stock K";
            value = "K = " + mivo::SingleText(static_cast<float>(x[0]));
            break;
        default:
            what = "the carrying capacity K";
            value = "K = " + mivo::SingleText(static_cast<float>(x[0]));
            break;
    }
    const bool knownModel = whichMeth_ >= mtNoRecruitment && whichMeth_ <= mtPellaTomlinson;
    const bool knownError = fitOp_ >= emLeastSquares && fitOp_ <= emWeightedLeastSquares;
    const std::string model =
        knownModel ? mivo::Trim(ResText(kModelNameText + whichMeth_ - 1)) : "chosen";
    const std::string errorModel =
        knownError ? ResText(kErrorModelLongText + fitOp_ - 1) : "chosen";
    return "These data do not determine " + what + " under the " + model + " model with the " +
           errorModel + " error model: the fit is no worse with the stock " +
           mivo::NumText(kStockFactor) + " times larger than at " + value +
           ", so the criterion keeps falling as the stock grows without bound and there is no "
           "estimate. The catch rates do not fall as the catches should deplete the stock.";
}
