/*
 * Tests whether R squared is defined before reading its value, so rSqr may hold anything when
 * undefined; exactly 0 gets no remark.
 */
#include "RSquaredText.h"

std::string RSquaredNote(float rSqr, bool defined) {
    if (!defined)
        return "R squared is undefined: every catch in the fit is the same, so there is no "
               "variation in the catches for the model to explain.";
    if (rSqr < 0.0f)
        return "R squared is below 0: the model describes the catches worse than their mean "
               "does.";
    return {};
}
