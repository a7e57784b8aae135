/*
 * Turns the two boundary flags of a fit into remarks for the user; each flag is tested on its own,
 * so a fit can give none, one or both.
 */
#include "BoundaryText.h"

std::vector<std::string> BoundaryNotes(const FitBoundary& b) {
    std::vector<std::string> notes;
    if (b.noProductionFitsAsWell)
        notes.push_back(
            "The data do not tell this stock from one without surplus production: with r at 0 the "
            "fit is as good, so r, MSY and the yields are not determined by the data.");
    if (b.atCrashEdge)
        notes.push_back(
            "At these estimates the stock only just survives the catches: a smaller K or a larger "
            "r crashes it.");
    return notes;
}
