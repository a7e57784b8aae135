#pragma once
// The objective that clsNelMead minimises, supplied by the caller.
#include <cstdint>

#include "Array1.h"

class INelMead {
  public:
    virtual ~INelMead() = default;

    // The objective at the trial point x(1..n); n is the number of
    // parameters. Must change neither argument and must not call back into
    // the minimiser that is calling it. An error raised here ends the run
    // unconverged (it is logged, never passed on).
    virtual double MinFunc(mivo::Array1<double>& x, int32_t n) = 0;
};
