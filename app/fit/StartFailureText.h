#pragma once
// What the user reads when the starting estimates of a fit give up: the
// outcome's fixed text, then what in the data or the inputs caused it and
// what to change; and what follows "Please try another model." when a
// least-squares depletion fit can go no further.
#include <cstdint>
#include <string>

// The fit as the starting estimates saw it.
struct StartInputs {
    int32_t modelType = 0;
    float mortality = 0.0f;          // natural mortality per period
    float initialProportion = 0.0f;  // share of the unexploited stock at the start
};

// The ExcuseCode's text followed by the reason of the StartFailureCode.
std::string StartFailureText(int32_t excuse, int32_t why, const StartInputs& in);
// The reason after "Please try another model.": what to fit instead.
std::string TryAnotherReason(int32_t why, const StartInputs& in);
