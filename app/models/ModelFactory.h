#pragma once
// The model class of each ModelType, as the model catalogue lists it.
#include <cstdint>
#include <memory>

#include "IMethod.h"

// A new model object of the class that the model catalogue gives for
// modelType. A code of no model type is error 5. The caller then calls
// Create and sets WhichMeth.
std::unique_ptr<IMethod> NewModel(int32_t modelType);
