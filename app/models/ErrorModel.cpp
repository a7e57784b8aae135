/*
 * Turns a FitOp code into an object whose fields settle every later choice that depends on the
 * error model. ForFitOp fills in the fields once; the other methods only read them, branching on
 * the kind, or add the code to a base number to find a name. Plain and weighted least squares
 * share one kind, so they part only in the code, the weighted flag and the residual title.
 */
#include "ErrorModel.h"

#include <cmath>

#include "Checked.h"
#include "ModelCatalogue.h"
#include "modMIVOGlobals.h"

namespace {

// String-table texts of the names, by code from 1.
constexpr int32_t kNameText = 1818;     // "LSQ Fit   " ..
// Both name lists must hold their texts consecutively in code order: code 3 reads 307 + 3 - 1 =
// 309 here.
constexpr int32_t kLongNameText = 307;  // "Least Squares (Unweighted)" ..

}  // namespace

ErrorModel ErrorModel::ForFitOp(int32_t fitOp) {
    ErrorModel m;
    // Set ahead of the switch and taken back in its default case. An unknown code is still stored,
    // and kind_ then keeps its LeastSquares default, so code that switches on kind_ tests defined_
    // first.
    m.defined_ = true;
    m.code_ = fitOp;
    switch (fitOp) {
        case emLeastSquares:
            m.kind_ = ErrorKind::LeastSquares;
            m.residTitle_ = 1;
            break;
        case emWeightedLeastSquares:
            m.kind_ = ErrorKind::LeastSquares;
            m.weighted_ = true;
            m.residTitle_ = 2;
            break;
        case emGamma:
            m.kind_ = ErrorKind::Gamma;
            m.residTitle_ = 3;
            break;
        case emLogTransform:
            m.kind_ = ErrorKind::Log;
            // Title numbers do not follow the FitOp codes: log is code 2 but title 4, weighted
            // least squares code 4 but title 2.
            m.residTitle_ = 4;
            break;
        default:
            m.defined_ = false;
            break;
    }
    return m;
}

double ErrorModel::R2Value(double c) const {
    if (!defined_) return 0.0;
    switch (kind_) {
        case ErrorKind::Log:
            return mivo::CheckedLog(c);
        case ErrorKind::Gamma:
            return mivo::CheckedSqrt(c);
        case ErrorKind::LeastSquares:
            break;
    }
    return c;
}

double ErrorModel::GraphResidual(double C, double Cexp, float fittedP) const {
    if (!defined_) return 0.0;
    switch (kind_) {
        case ErrorKind::Log:
            return mivo::CheckedLog(C) - mivo::CheckedLog(Cexp);
        case ErrorKind::Gamma:
            // C and Cexp are ignored here, so the caller must pass a meaningful fittedP under
            // gamma.
            return fittedP;
        case ErrorKind::LeastSquares:
            break;
    }
    // Weighted least squares also lands here: its residual is the plain difference, with no weight
    // applied.
    return mivo::CheckedSingle(C - Cexp);
}

std::string ErrorModel::Name() const {
    return defined_ ? ResText(kNameText + code_ - 1) : std::string();
}

std::string ErrorModel::LongName() const {
    return defined_ ? ResText(kLongNameText + code_ - 1) : std::string();
}

bool ErrorModel::FitsByRegression(int32_t modelType) const {
    const ModelTypeRow* row = FindModelType(modelType);
    // The weighted form counts as least squares too. A model type without a catalogue row answers
    // false.
    return LeastSquares() && row && row->leastSquaresByRegression;
}

StartPolicy ErrorModel::Starts() const {
    StartPolicy p;
    // An undefined model gets the policy with every rule off.
    if (!defined_) return p;
    switch (kind_) {
        case ErrorKind::LeastSquares:
            p.reevaluateAtEstimate = true;
            p.varianceIsCriterion = true;
            break;
        case ErrorKind::Log:
            p.restartEvalCount = true;
            p.fixedKeepsUserStart = true;
            p.boundAtMaxStock = true;
            break;
        case ErrorKind::Gamma:
            p.fixedKeepsUserStart = true;
            p.fixedBoundAtMaxStock = true;
            p.reevaluateAtEstimate = true;
            p.gammaPair = true;
            break;
    }
    return p;
}

double ErrorModel::LikelihoodExcess(double value, double minimum, int32_t n) const {
    if (Gamma()) return value - minimum;
    // A perfect fit leaves no scale to compare with.
    if (!(minimum > 0.0)) return 0.0;
    // Dividing by 2.0 keeps the half for odd n. With n = 20 and a value 10% above the minimum,
    // this is 10 · ln 1.1, about 0.95.
    return n / 2.0 * std::log(value / minimum);
}
