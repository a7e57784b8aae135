#include "BoundaryText.h"

std::vector<std::string> BoundaryNotes(const FitBoundary& b) {
    std::vector<std::string> notes;
    if (b.rAtLowerLimit)
        notes.push_back(
            "The data show no surplus production: r lies at its lower limit, and MSY and the "
            "yields follow from that limit, not from the data.");
    if (b.atCrashEdge)
        notes.push_back(
            "At these estimates the stock only just survives the catches: a smaller K or a larger "
            "r crashes it.");
    return notes;
}
