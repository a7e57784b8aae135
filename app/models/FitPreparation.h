#pragma once
// How a fit prepares its model up to the starting estimates, shared by the
// fit manager, the model tests and the benchmarks so that they all fit the
// model the program fits.
#include <cstdint>
#include <optional>
#include <string>

#include "ErrorModel.h"

class IMethod;
class clsMIVOData;

// The options a fit hands to its model; an option left empty keeps the
// model's class default.
struct FitOptions {
    int32_t fitOp = ErrorModel::kDefault;
    std::optional<float> z;
    std::optional<int16_t> lag;
    std::optional<float> initDep;
    std::optional<float> mort;
    std::optional<bool> setStartingEsts;
    std::optional<bool> plotEvaluations;
};

// Binds the model to the data set (Create), sets its type where given and
// its column references.
void BindModel(IMethod& m, clsMIVOData& d, std::optional<int32_t> whichMeth);

// Hands the options to the model, in the order of the fields above, then
// computes the discounted catches the starting estimates begin from.
void PrepareFit(IMethod& m, const FitOptions& o);

// Why the error model fitOp cannot fit the catches the model fits, known
// before any minimisation; "" when it can. A catch of zero or below has no
// logarithm, so the log error model cannot take one, and the gamma error
// model gives no probability to a catch below zero. Only periods with
// effort count: the fitted values and residuals cover those whether toggled
// in or out, and a period without effort is left out of the fit. Names the
// first such period, its catch and what to do. Reads the column references
// BindModel set.
std::string CatchesRefused(IMethod& m, const clsMIVOData& d, int32_t fitOp);
