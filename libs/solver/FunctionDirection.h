#pragma once
// How a function changes as its argument grows, for the bracketing walk.
#include <cstdint>

enum FunctionDirection : int32_t {
    UnknownDirection = 0,  // the walk finds it from its first two points
    Increasing = 1,
    Decreasing = 2,
};
