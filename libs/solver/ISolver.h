#pragma once
// The function whose root clsSolver finds, supplied by the caller.

class ISolver {
  public:
    virtual ~ISolver() = default;

    // The function at x. Must not call back into the solver that is calling
    // it. An error raised here is reported by the solver (see clsSolver).
    virtual float Fn(float x) = 0;
};
