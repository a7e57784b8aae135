#pragma once
// What the user reads when a data set has too few periods for a model: the
// fixed headline, then how many periods the fit can use and why the others
// are out, and what to do.
#include <cstdint>
#include <string>

class clsMIVOData;

// d as the model's column references left it (Included, ToggledIn); the
// catch column is the model's total catch, in weight or in numbers.
std::string NotEnoughPointsText(const clsMIVOData& d, int32_t modelType);
