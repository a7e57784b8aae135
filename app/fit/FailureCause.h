#pragma once
// Why a fit or a bootstrap run stopped, in the user's terms, from the first
// error of the failure (mivo::RootCause), not the general one a model
// raised in its place.
#include <string>

#include "AppError.h"

// A clause that ends in a full stop: "a value had to be divided by zero.".
std::string FailureCause(const mivo::AppError& e);
