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

// Why the data the model reads cannot be fitted whatever the error model:
// a value below 0 other than the missing mark (-1), named by its period,
// column and value, with what to do; "" when there is none. The fitted
// catch counts in the periods compared with the model (with effort,
// toggled in); the total catch, the effort and the recruit index in every
// period, as they shape the stock or the periods in use either way. Reads
// the column references BindModel set.
std::string NegativeValueRefused(IMethod& m, const clsMIVOData& d);

// Why the data cannot be fitted under the error model fitOp, known before
// any minimisation, as one message (headline, then the reason and what to
// do); "" when they can. A negative value refuses first (see above). Only
// the periods the criterion compares count: those with effort that are
// toggled in. Every such period with the same catch and the same effort
// leaves nothing to fit. A total catch above the largest stock a fit
// considers (in any period: the stock takes them all) cannot be taken by any
// stock the model describes. A catch of zero or below has no logarithm, and
// no gamma density, so the log and gamma error models cannot take one; the
// message names the first such period, its catch and what to do. Reads the column references
// BindModel set.
std::string CatchesRefused(IMethod& m, const clsMIVOData& d, int32_t fitOp);

// Whether the catches the criterion compares differ: where they are all the
// same, R squared (a share of their variance) is undefined.
bool CatchesVary(IMethod& m, const clsMIVOData& d);
