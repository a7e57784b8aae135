// Root finding by Brent's method (Brent 1973, "Algorithms for Minimization
// without Derivatives", ch. 4), preceded by a geometric bracketing walk.
// Where it departs from the textbook form:
//  - every quantity is a Single, except the tolerance tol1, which is formed
//    in Double and rounded;
//  - end values left by the walk are reused instead of evaluating again;
//  - the walk is one-way: after its first two points it only moves toward
//    the sign change, and is bounded by 100 steps and the Single range.
#include "clsSolver.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Checked.h"
#include "MainThreadCalls.h"

namespace {

constexpr double kMachineTerm = 6E-08;  // relative part of the convergence tolerance
constexpr int kMaxWalkSteps = 100;

std::set<int32_t>& ShownFailures() {
    static std::set<int32_t> shown;
    return shown;
}

bool FirstShowing(int32_t number) {
    return ShownFailures().insert(number).second;
}

int Sgn(float v) {
    return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
}

bool SameSign(float a, float b) {
    return (a > 0.0f && b > 0.0f) || (a < 0.0f && b < 0.0f);
}

// Single arithmetic that overflowed raises, as the old runtime did.
float Sgl(float v) {
    if (!std::isfinite(v)) mivo::Raise(mivo::rt::Overflow, "ZBRENT");
    return v;
}

}  // namespace

void clsSolver::ResetFailureBoxes() {
    ShownFailures().clear();
}

void clsSolver::Create() {
    tol_ = kDefaultTol;
    maxIts_ = kMaxIterations;
    lowerBound_ = -kLimit;
    upperBound_ = kLimit;
    cachedLo_.reset();
    cachedHi_.reset();
}

float clsSolver::root(ISolver& objCall, float vntXlo, float vntXHi) {
    callback_ = &objCall;
    const std::optional<float> x = ZBRENT(vntXlo, vntXHi);
    // The failure was reported inside; the caller's own handler takes over.
    if (!x) mivo::Raise(mivo::rt::InvalidUseOfNull, "MIVO_Solver");
    cachedLo_.reset();
    cachedHi_.reset();
    return *x;
}

void clsSolver::KeepBracket(float xa, float fa, float xb, float fb) {
    if (xb < xa) {
        std::swap(xa, xb);
        std::swap(fa, fb);
    }
    lowerBound_ = xa;
    cachedLo_ = fa;
    upperBound_ = xb;
    cachedHi_ = fb;
}

void clsSolver::BracketRoot(ISolver& objCall, float sngStartingValue, float sngMultiplier,
                            FunctionDirection enuFunctionDirection) {
    callback_ = &objCall;
    // A point at 0 or beyond the Single range is never evaluated: the walk
    // stops there with the last point as both ends, so root reports it.
    auto usable = [](float v) { return v != 0.0f && std::isfinite(v); };

    float x = sngStartingValue;
    float m = sngMultiplier;
    float f = F(x);
    FunctionDirection direction = enuFunctionDirection;

    if (direction == UnknownDirection) {
        const float x1 = x * m;
        if (!usable(x1)) return KeepBracket(x, f, x, f);
        const float f1 = F(x1);
        if (Sgn(f1) != Sgn(f)) return KeepBracket(x, f, x1, f1);
        direction = f1 > f ? Increasing : Decreasing;
        // Start from whichever point lies nearer the sign change.
        if ((direction == Increasing) != (f > 0.0f)) {
            x = x1;
            f = f1;
        }
    }
    // Walk downward when the root lies below the start.
    if ((direction == Increasing) != (f < 0.0f)) {
        if (m == 0.0f) mivo::Raise(mivo::rt::DivisionByZero, "clsSolver");
        m = 1.0f / m;
    }

    float fOld = f;
    for (int step = 1;; ++step) {
        const float next = x * m;
        if (!usable(next)) return KeepBracket(x, f, x, f);
        fOld = f;
        x = next;
        f = F(x);
        if (Sgn(f) != Sgn(fOld) || x < lowerBound_ || x > upperBound_ || step == kMaxWalkSteps)
            break;
    }
    KeepBracket(x, f, x / m, fOld);
}

std::optional<float> clsSolver::ZBRENT(float x1, float x2) {
    float b = x2;
    try {
        float a = x1;
        float fa = cachedLo_ ? *cachedLo_ : F(a);
        if (fa == 0.0f) return a;
        float fb = cachedHi_ ? *cachedHi_ : F(b);
        if (fb == 0.0f) return b;
        // A sign test rather than fa * fb > 0, whose Single product
        // underflows to 0 for small same-sign values and overflows for large ones.
        if (SameSign(fa, fb)) mivo::RaiseApp(2304, "ZBRENT", "ZBRENT - Root must be bracketed");

        float c = 0.0f, fc = fb, d = 0.0f, e = 0.0f;
        for (int32_t iter = 1; iter <= maxIts_; ++iter) {
            if (SameSign(fb, fc)) {
                // Rename so that the root lies between b and c.
                c = a;
                fc = fa;
                d = Sgl(b - a);
                e = d;
            }
            if (std::fabs(fc) < std::fabs(fb)) {
                // b is the best estimate so far.
                a = b;
                b = c;
                c = a;
                fa = fb;
                fb = fc;
                fc = fa;
            }
            const float tol1 = mivo::CheckedSingle(0.5 * tol_ + kMachineTerm * std::fabs(b));
            const float xm = Sgl((c - b) * 0.5f);
            if (std::fabs(xm) <= tol1 || fb == 0.0f) return b;

            if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
                // Inverse quadratic interpolation, or the secant when a = c.
                const float s = fb / fa;
                float p, q;
                if (a == c) {
                    p = Sgl(2.0f * xm * s);
                    q = 1.0f - s;
                } else {
                    q = Sgl(fa / fc);
                    const float r = Sgl(fb / fc);
                    p = Sgl(s * (Sgl(2.0f * xm * q * (q - r)) - Sgl((b - a) * (r - 1.0f))));
                    q = Sgl((q - 1.0f) * (r - 1.0f) * (s - 1.0f));
                }
                if (p > 0.0f) q = -q;
                p = std::fabs(p);
                const float min1 = Sgl(3.0f * xm * q - std::fabs(Sgl(tol1 * q)));
                const float min2 = Sgl(std::fabs(e * q));
                if (Sgl(2.0f * p) < std::min(min1, min2)) {
                    e = d;
                    d = Sgl(p / q);
                } else {
                    d = xm;  // interpolation rejected: bisect
                    e = d;
                }
            } else {
                d = xm;  // bounds shrinking too slowly: bisect
                e = d;
            }
            a = b;
            fa = fb;
            if (std::fabs(d) > tol1)
                b = Sgl(b + d);
            else
                b = Sgl(b + std::fabs(tol1) * static_cast<float>(Sgn(xm)));
            fb = F(b);
        }
        mivo::RaiseApp(2305, "ZBRENT", "ZBRENT - Exceeding Maximum Iterations");
    } catch (...) {
        const mivo::AppError err = mivo::CurrentError();
        const int32_t number = err.Number();
        // Which box is the first of the run is the main thread's to decide.
        mivo::OnMainThread([reporter = err_, e = err]() mutable {
            reporter.HandleError(e, std::nullopt, FirstShowing(e.Number()), true);
        });
        // Out of iterations: the last iterate, evaluated but not tested.
        if (number == ERR_MAX_ITERATIONS) return b;
        return std::nullopt;
    }
}
