#pragma once
// Root of a function of one Single variable: a geometric bracketing walk
// and Brent's method in Single precision.
#include <cstdint>
#include <optional>

#include "AppError.h"
#include "FunctionDirection.h"
#include "ISolver.h"
#include "PELK_Error.h"

class clsSolver {
  public:
    static constexpr int32_t ERR_NOT_BRACKETED = mivo::vbObjectError + 2304;
    static constexpr int32_t ERR_MAX_ITERATIONS = mivo::vbObjectError + 2305;

    // Limits of the bracketing walk on entry to BracketRoot, the bracket
    // found on exit.
    void LowerBound(float v) noexcept { lowerBound_ = v; }
    void UpperBound(float v) noexcept { upperBound_ = v; }
    float LowerBound() const noexcept { return lowerBound_; }
    float UpperBound() const noexcept { return upperBound_; }

    // Root tolerance: the returned root lies within about Tol of a sign change.
    void Tol(double v) noexcept { tol_ = v; }

    // Brent's method on [vntXlo, vntXHi]. The end values that BracketRoot
    // left are used in place of evaluations, whatever bounds are passed.
    // Every failure is logged (and shown, see ResetFailureBoxes); when the
    // iterations run out the last iterate is returned, any other failure
    // raises error 94 (invalid use of Null) to the caller.
    float root(ISolver& objCall, float vntXlo, float vntXHi);

    // Walks geometrically from the start by the multiplier (or its inverse)
    // until the function changes sign, and leaves the two last points in
    // LowerBound and UpperBound. A walk that finds no sign change within
    // the limits, within 100 steps, or before x reaches 0 or overflows ends
    // quietly with a same-sign bracket, which the following root reports.
    void BracketRoot(ISolver& objCall, float sngStartingValue, float sngMultiplier,
                     FunctionDirection enuFunctionDirection);

    // The function values at the ends of the next root's bracket, when the
    // caller has them already: root then evaluates only inside.
    void KnownEnds(float fLo, float fHi) {
        cachedLo_ = fLo;
        cachedHi_ = fHi;
    }
    // Tolerance 0.01, 100 iterations, limits +-3.4E+38, no cached ends.
    void Create();

    // A failure box is shown once per error number until this is called
    // (at the start of a command): the models make a new solver for every
    // root, so a loop of failing roots would otherwise open a stream of
    // modal boxes. Every failure is logged regardless.
    static void ResetFailureBoxes();

  private:
    std::optional<float> ZBRENT(float x1, float x2);
    float F(float x) { return callback_->Fn(x); }
    void KeepBracket(float xa, float fa, float xb, float fb);

    static constexpr double kDefaultTol = 0.01;
    static constexpr int16_t kMaxIterations = 100;
    static constexpr float kLimit = 3.4E+38f;  // walk limits, slightly inside the Single range

    // The settings of Create from the start, so a solver used without it
    // still iterates and evaluates both ends.
    PELK_Error err_;
    ISolver* callback_ = nullptr;
    float lowerBound_ = -kLimit;
    float upperBound_ = kLimit;
    double tol_ = kDefaultTol;
    int16_t maxIts_ = kMaxIterations;
    std::optional<float> cachedLo_, cachedHi_;  // F at the bounds, from BracketRoot
};
