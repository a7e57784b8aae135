// Downhill simplex after Nelder and Mead (1965), with reflection 1,
// expansion 2, contraction 0.5 and shrink 0.5 toward the best vertex.
// Where it departs from the textbook form:
//  - the starting simplex is the all-low vertex plus one vertex per
//    parameter moved to its high start value;
//  - an expanded point replaces the worst vertex when it beats the best
//    vertex, not when it beats the reflected point;
//  - only an inside contraction, from the worst vertex after a better
//    reflected point has replaced it;
//  - a reflected point that ties the best vertex is expanded from, except
//    when every vertex ties it and the parameter test is still to be met:
//    then it contracts;
//  - a parameter may be moved in its logarithm (LogScale), its start,
//    range and parameter test staying in its own units;
//  - reflected and expanded points outside the allowed range get NoValue
//    without an evaluation (contractions and shrinks stay inside anyway);
//  - the function test is made in Single precision and, like the parameter
//    test, once passed stays passed for the run; the function test counts
//    only from the pass after the one where it was first met.
#include "clsNelMead.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Checked.h"
#include "MainThreadCalls.h"
#include "UserBoxes.h"

using mivo::CheckedAdd;
using mivo::CheckedDiv;
using mivo::CheckedMul;
using mivo::CheckedSingle;
using mivo::CheckedSub;
using modNelMeadMaths::NoValue;
using modNelMeadMaths::RelDiff;

namespace {

constexpr double kReflect = 2.0;  // r = 2c - worst: reflection coefficient 1
constexpr double kExpand = 2.0;   // e = 2r - c: expansion coefficient 2
constexpr double kHalf = 0.5;     // contraction and shrink
constexpr float kDefaultFTOL = 1E-06f;
constexpr float kDefaultXTOL = 0.0001f;
constexpr int32_t kDefaultAmoebaIts = 500;

// Error numbers whose box has been shown since the last ResetFailureBoxes.
std::set<int32_t>& ShownFailures() {
    static std::set<int32_t> shown;
    return shown;
}

bool FirstShowing(int32_t number) {
    return ShownFailures().insert(number).second;
}

}  // namespace

void clsNelMead::ResetFailureBoxes() {
    ShownFailures().clear();
}

double clsNelMead::Parameter(int32_t lParam) const {
    if (lParam < 1 || lParam > n_) mivo::Raise(mivo::rt::SubscriptOutOfRange, "clsNelMead");
    return Natural(lParam, p_(minOK_ ? best_ : 1, lParam));
}

double clsNelMead::BestSoFar(int32_t lParam) const {
    if (lParam < 1 || lParam > n_) mivo::Raise(mivo::rt::SubscriptOutOfRange, "clsNelMead");
    return Natural(lParam, p_(bestSoFar_, lParam));
}

void clsNelMead::LogScale(int32_t param, bool v) {
    if (param >= 1 && param <= n_) logScale_[static_cast<size_t>(param - 1)] = v;
}

double clsNelMead::Natural(int32_t j, double coordinate) const {
    return logScale_[static_cast<size_t>(j - 1)] ? std::exp(coordinate) : coordinate;
}

double clsNelMead::Coordinate(int32_t j, double natural) const {
    if (!logScale_[static_cast<size_t>(j - 1)]) return natural;
    if (!(natural > 0.0)) mivo::RaiseApp(2983, "_Minimise", "Parameter has gone out of Range");
    return std::log(natural);
}

void clsNelMead::Create(INelMead& objCall, int32_t lDimens) {
    callback_ = &objCall;
    err_ = PELK_Error{};
    n_ = lDimens;
    ftol_ = kDefaultFTOL;
    xtol_ = kDefaultXTOL;
    amoebaIts_ = kDefaultAmoebaIts;
    // With no valid size every array is left empty, so a later run fails
    // cleanly on its first access instead of using stale vertices.
    const int32_t n = lDimens >= 1 ? lDimens : 0;
    p_.Resize(n > 0 ? n + 1 : 0, n);
    y_.Resize(n > 0 ? n + 1 : 0);
    for (auto* a :
         {&trial_, &c_, &r_, &e_, &k_, &startLo_, &startHi_, &rangeLo_, &rangeHi_, &natural_})
        a->Resize(n);
    logScale_.assign(static_cast<size_t>(n), false);
    if (lDimens < 1) mivo::Raise(mivo::rt::SubscriptOutOfRange, "clsNelMead");
    ResetResults();
}

void clsNelMead::SetParameter(int32_t param, double dblLo, double dblHi, double dblRangeLo,
                              double dblRangeHi) {
    try {
        if (param < 1 || param > n_)
            mivo::RaiseApp(2982, "_SetParameter", "Parameter out of Bounds");
        rangeLo_(param) = dblRangeLo;
        rangeHi_(param) = dblRangeHi;
        startLo_(param) = dblLo;
        startHi_(param) = dblHi;
    } catch (...) {
        // Which box is the first of the run is the main thread's to decide.
        mivo::OnMainThread([err = err_, e = mivo::CurrentError()]() mutable {
            if (e.Number() == ERR_PARAM_OUT_OF_BOUNDS && FirstShowing(e.Number()))
                err.ShowMessage(e.Description(), mivo::vbExclamation,
                                std::string(mivo::kProgramTitle));
            err.HandleError(e, "clsNelMead_SetParameter", false, true);
        });
    }
}

void clsNelMead::ResetResults() noexcept {
    minOK_ = false;
    minFtolOK_ = false;
    minXtolOK_ = false;
    prevFtolOK_ = false;
    inRange_ = true;
    minFuncVal_ = NoValue;
    stepLimitReached_ = false;
    bestSoFar_ = 1;
    bestSoFarValue_ = NoValue;
}

void clsNelMead::CheckRange(int32_t j, double coordinate) noexcept {
    const double value = Natural(j, coordinate);
    if (!(rangeLo_(j) <= value && value <= rangeHi_(j))) inRange_ = false;
}

double clsNelMead::Evaluate(mivo::Array1<double>& x) {
    if (std::find(logScale_.begin(), logScale_.end(), true) == logScale_.end())
        return callback_->MinFunc(x, n_);
    for (int32_t j = 1; j <= n_; ++j) natural_(j) = Natural(j, x(j));
    return callback_->MinFunc(natural_, n_);
}

void clsNelMead::ReplaceWorst(int32_t worst, const mivo::Array1<double>& pt, double value) {
    for (int32_t j = 1; j <= n_; ++j) p_(worst, j) = pt(j);
    y_(worst) = value;
}

void clsNelMead::Minimise() {
    try {
        ResetResults();
        // Without a successful Create there is no simplex (and no callback).
        if (n_ < 1) mivo::Raise(mivo::rt::SubscriptOutOfRange, "clsNelMead");
        // Vertex 1 is all lows; vertex j + 1 has parameter j at its high.
        for (int32_t i = 1; i <= n_ + 1; ++i) {
            for (int32_t j = 1; j <= n_; ++j) {
                const double v = Coordinate(j, (i == j + 1) ? startHi_(j) : startLo_(j));
                p_(i, j) = v;
                trial_(j) = v;
                CheckRange(j, v);
            }
            if (!inRange_) mivo::RaiseApp(2983, "_Minimise", "Parameter has gone out of Range");
            const double value = Evaluate(trial_);
            y_(i) = value;
        }
        AMOEBA();
    } catch (...) {
        // Never shown: a failing run inside a bootstrap loop would otherwise
        // open one box per replicate. The caller reads MinOK.
        mivo::AppError e = mivo::CurrentError();
        err_.HandleError(e, "clsNelMead_Minimise", false, true);
    }
}

void clsNelMead::AMOEBA() {
    const int32_t mpts = n_ + 1;
    const int32_t maxSteps = std::max<int32_t>(amoebaIts_, 0);
    int32_t steps = 0;
    iterations_ = 0;
    inRange_ = true;

    for (;;) {
        // Rank with strict comparisons, so ties keep the earlier choice.
        int32_t best = 1, worst, second;
        if (y_(1) > y_(2)) {
            worst = 1;
            second = 2;
        } else {
            worst = 2;
            second = 1;
        }
        for (int32_t i = 1; i <= mpts; ++i) {
            if (y_(i) < y_(best)) best = i;
            if (y_(i) > y_(worst)) {
                second = worst;
                worst = i;
            } else if (y_(i) > y_(second) && i != worst) {
                second = i;
            }
        }
        bestSoFar_ = best;
        bestSoFarValue_ = y_(best);

        // Function test; 0 / 0 (best and worst both 0) is a fault.
        const double spreadF = CheckedMul(2.0, std::fabs(CheckedSub(y_(worst), y_(best))));
        const float rtol = CheckedSingle(
            CheckedDiv(spreadF, CheckedAdd(std::fabs(y_(worst)), std::fabs(y_(best)))));
        prevFtolOK_ = minFtolOK_;
        if (rtol < ftol_) minFtolOK_ = true;

        // Parameter test: the widest relative spread of any coordinate.
        if (convergeOn_ == COEither || convergeOn_ == COParameter || convergeOn_ == COboth) {
            float spread = 0.0f;
            for (int32_t j = 1; j <= n_; ++j) {
                double hi = p_(1, j), lo = p_(1, j);
                for (int32_t i = 1; i <= mpts; ++i) {
                    if (p_(i, j) > hi) hi = p_(i, j);
                    if (p_(i, j) < lo) lo = p_(i, j);
                }
                const double d = RelDiff(Natural(j, hi), Natural(j, lo));
                if (d > spread) spread = CheckedSingle(d);
            }
            if (spread < xtol_) minXtolOK_ = true;
        }

        bool converged = false;
        const bool ftolMet = prevFtolOK_ && minFtolOK_;
        switch (convergeOn_) {
            case COFunction:
                converged = ftolMet;
                break;
            case COParameter:
                converged = minXtolOK_;
                break;
            case COboth:
                converged = ftolMet && minXtolOK_;
                break;
            case COEither:
                converged = ftolMet || minXtolOK_;
                break;
            default:
                break;  // any other value never converges
        }
        if (converged) {
            minOK_ = true;
            minFuncVal_ = y_(best);
            best_ = best;
            return;
        }

        if (steps == maxSteps) {
            stepLimitReached_ = true;
            // A run meant to stop short (a start the caller carries on) ends
            // without an error to log.
            if (quietStepLimit_) return;
            mivo::RaiseApp(2984, "_AMOEBA", "Maximum Iterations Exceeded");
        }
        ++steps;
        iterations_ = steps;

        for (int32_t j = 1; j <= n_; ++j) {
            double sum = 0.0;
            for (int32_t i = 1; i <= mpts; ++i)
                if (i != worst) sum = CheckedAdd(sum, p_(i, j));
            c_(j) = sum / n_;
        }

        // Reflection; coordinates after the first one out of range are left alone.
        inRange_ = true;
        for (int32_t j = 1; j <= n_; ++j) {
            r_(j) = CheckedSub(CheckedMul(kReflect, c_(j)), p_(worst, j));
            CheckRange(j, r_(j));
            if (!inRange_) break;
        }
        const double fr = inRange_ ? Evaluate(r_) : NoValue;

        // A reflection that only ties a flat simplex gains nothing: taken,
        // the next step reflects it straight back, and a run that still
        // waits on the parameter test swings between the two points until
        // the step limit. It contracts instead, as in the textbook form.
        const bool waitsOnSpread =
            !minXtolOK_ && (convergeOn_ == COboth || convergeOn_ == COParameter);
        const bool flatTie = fr == y_(best) && y_(best) == y_(worst) && waitsOnSpread;

        if (fr <= y_(best) && !flatTie) {
            for (int32_t j = 1; j <= n_; ++j) {
                e_(j) = CheckedSub(CheckedMul(kExpand, r_(j)), c_(j));
                CheckRange(j, e_(j));
                if (!inRange_) break;
            }
            const double fe = inRange_ ? Evaluate(e_) : NoValue;
            if (fe < y_(best))
                ReplaceWorst(worst, e_, fe);
            else
                ReplaceWorst(worst, r_, fr);
        } else if (fr < y_(second)) {
            ReplaceWorst(worst, r_, fr);
        } else {
            if (fr < y_(worst)) ReplaceWorst(worst, r_, fr);
            for (int32_t j = 1; j <= n_; ++j) k_(j) = kHalf * p_(worst, j) + kHalf * c_(j);
            const double fk = Evaluate(k_);
            if (fk < y_(worst)) {
                ReplaceWorst(worst, k_, fk);
            } else {
                for (int32_t i = 1; i <= mpts; ++i) {
                    if (i == best) continue;
                    for (int32_t j = 1; j <= n_; ++j) {
                        p_(i, j) = CheckedAdd(p_(i, j), p_(best, j)) * kHalf;
                        trial_(j) = p_(i, j);
                    }
                    const double value = Evaluate(trial_);
                    y_(i) = value;
                }
            }
        }
    }
}
