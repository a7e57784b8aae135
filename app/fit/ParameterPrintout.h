#pragma once
// The printed parameter report of a fit as lines of text, apart from the
// printer: the data set's name and description, the model, the error model
// and R squared, the input and model parameters (with the remarks on
// estimates that lie on a boundary) and, when bootstraps exist, the
// confidence intervals. A value line is a label, a tab, the value.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Array1.h"
#include "ConfidenceLimits.h"
#include "ModelTypes.h"

struct PrintedLine {
    std::string text;
    bool bold = false;
    bool operator==(const PrintedLine&) const = default;
};

// What the report is made of: the model's own values, not the fit
// manager's copies, except for the intervals and what the manager worked
// out from the model when the fit was made or reloaded (whether the
// catches vary, the boundaries).
struct PrintoutSource {
    std::string fileName, description;
    int32_t modelType = 0;   // a ModelType of the model catalogue
    int32_t errorModel = 0;  // an ErrorModelType (FitOp)
    float rSqr = 0.0f;
    bool rSqrDefined = true;  // False where the catches the fit compares are all the same
    FitBoundary boundary;     // where the estimates lie on a boundary
    float initDep = 0.0f, mort = 0.0f, z = 0.0f;
    int16_t lag = 0;
    mivo::Array1<double> finalEsts;  // from index 1
    bool bsDone = false;
    float ciLow = 0.0f, ciHigh = 0.0f;
    // Lower and upper limit of a ParamIndex row; asked only when bsDone.
    std::function<CILimits(int32_t)> limits;
    // The replicates and how many of them are rejected refits.
    int32_t replicates = 0, rejected = 0;
};

// The lines in print order. A model type or error model outside its range
// is error 9.
std::vector<PrintedLine> BuildParameterPrintout(const PrintoutSource& s);

// Prints the lines as one document: bold switched on and off around the
// bold lines, one tab stop past the widest label. Printer errors reach the
// caller with bold off and the document cancelled, so nothing half-made
// is printed.
void PrintLines(const std::vector<PrintedLine>& lines, const std::string& docName,
                const std::string& what);
