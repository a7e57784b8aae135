/*
 * Turns a model type number into a new model object by calling the maker in its catalogue row.
 */
#include "ModelFactory.h"

#include "AppError.h"
#include "ModelCatalogue.h"

std::unique_ptr<IMethod> NewModel(int32_t modelType) {
    const ModelTypeRow* row = FindModelType(modelType);
    if (!row)
        mivo::Raise(mivo::rt::InvalidCall, "NewModel",
                    "Unknown model type " + std::to_string(modelType) + ".");
    return row->make();
}
