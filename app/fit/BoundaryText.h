#pragma once
// What the report and the printout say below the model parameters where a
// fit's estimates lie on a boundary (FitBoundary) rather than at a minimum
// its data place: a fit no better than one without production, or the stock
// at the crash edge.
#include <string>
#include <vector>

#include "ModelTypes.h"

// One remark per boundary, in that order; none where the estimates lie on
// none.
std::vector<std::string> BoundaryNotes(const FitBoundary& b);
