#pragma once
// The model class of each ModelType.
#include <cstdint>
#include <memory>

#include "IMethod.h"

// A new model object of the class that serves modelType (1..6): 1
// clsSingleCohort, 2 clsRecruitINdex, 3 clsConstRecruit, 4 to 6
// clsProduction. Any other type is error 5. The caller then calls Create
// and sets WhichMeth.
std::unique_ptr<IMethod> NewModel(int32_t modelType);
