#pragma once
// Which of the two convergence tests ends a simplex run.
#include <cstdint>

enum ConvergeType : int32_t {
    COEither = 0,     // the function test or the parameter test
    COFunction = 1,   // the function test only
    COParameter = 2,  // the parameter test only
    COboth = 3,       // both tests
};
