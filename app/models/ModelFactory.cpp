#include "ModelFactory.h"

#include "AppError.h"
#include "clsConstRecruit.h"
#include "clsProduction.h"
#include "clsRecruitINdex.h"
#include "clsSingleCohort.h"

std::unique_ptr<IMethod> NewModel(int32_t modelType) {
    switch (modelType) {
        case mtNoRecruitment:
            return std::make_unique<clsSingleCohort>();
        case mtRecruitIndex:
            return std::make_unique<clsRecruitINdex>();
        case mtConstantRecruitment:
            return std::make_unique<clsConstRecruit>();
        case mtFox:
        case mtSchaefer:
        case mtPellaTomlinson:
            return std::make_unique<clsProduction>();
        default:
            mivo::Raise(mivo::rt::InvalidCall, "NewModel",
                        "Unknown model type " + std::to_string(modelType) + ".");
    }
}
