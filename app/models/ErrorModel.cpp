#include "ErrorModel.h"

#include "Checked.h"
#include "ModelTypes.h"

ErrorModel ErrorModel::ForFitOp(int32_t fitOp) {
    ErrorModel m;
    m.defined_ = true;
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
            return fittedP;
        case ErrorKind::LeastSquares:
            break;
    }
    return mivo::CheckedSingle(C - Cexp);
}
