#pragma once
// The working state a model keeps between its steps, grouped by concept;
// clsModelBase holds one of each behind its accessors Per(), Reg() and
// Gam(). Symbols as in clsModelBase.h.
#include <cstdint>
#include <memory>
#include <optional>

#include "Array1.h"
#include "ErrorCriteria.h"

// A helper object the model owns alone. A worker copy of the model (a
// bootstrap refit on another thread) gets a copy of it (Copied) or none
// (Empty: windows, the bootstrap store, the placeholder data set).
enum class OnWorkerCopy { Empty, Copied };
template <class T, OnWorkerCopy Policy>
class OwnedPart : public std::unique_ptr<T> {
  public:
    OwnedPart() = default;
    OwnedPart(std::unique_ptr<T>&& p) : std::unique_ptr<T>(std::move(p)) {}
    OwnedPart(const OwnedPart& o) : std::unique_ptr<T>(CopyOf(o)) {}
    OwnedPart& operator=(const OwnedPart&) = delete;
    OwnedPart& operator=(std::unique_ptr<T>&& p) {
        std::unique_ptr<T>::operator=(std::move(p));
        return *this;
    }

  private:
    static std::unique_ptr<T> CopyOf(const OwnedPart& o) {
        if constexpr (Policy == OnWorkerCopy::Copied) {
            if (o) return std::make_unique<T>(*o);
        }
        return nullptr;
    }
};

// The per-period vectors, 1..kPeriods (one element more than the periods a
// fit can use, for the stock after the last period).
struct PeriodVectors {
    // C(t) of the recursion as entered and as used, the fitted catch Y(t)
    // (replaced by pseudo-catches during a bootstrap), and the observed
    // catch column.
    mivo::Array1<float> CatchVector, ObsTCatchRef, ObsCatchRef, CatchRef;
    // The discounted catch sums, N(t) and Nmid(t).
    mivo::Array1<float> DiscCatch, Nt, Nmid;
    // X(t) = E(t)·Nmid(t) of the toggled-in periods.
    mivo::Array1<double> XVec;
    // θ(t) of the gamma shape score, the fitted values and residuals of the
    // final estimation, and the population and expected-catch columns.
    mivo::Array1<float> ThetaVec, FittedVec, ResidVec, PopVec, ExpCatchVec;
};

// The regression work of the starts, the least-squares fits and their
// bootstraps.
struct RegressionWork {
    // Work vectors 1..NAPoints; an element of a period that is not included
    // stays empty. WtIsInteger: the weights are the unweighted 1s.
    mivo::Array1<std::optional<double>> Wt, X1, X2, X3, Y;
    bool WtIsInteger = true;
    // Their compacted copies: the periods both included and toggled in.
    mivo::Array1<double> PtsX1, PtsX2, PtsX3, PtsY, PtsWt;
    // The pseudo observations of a least-squares replicate (1..m).
    mivo::Array1<double> BootY;
};

// The gamma error model's state: the working pair (ν, λ) that the shape
// search moves, the pair of the fit, and the bootstrap's pseudo-catch matrix.
class GammaState {
  public:
    // The working pair and whether the last shape search failed to bracket
    // its root: what an evaluation moves and a snapshot puts back.
    struct Working {
        double shape = 0.0, rate = 0.0;
        bool failed = false;
    };

    double Shape() const { return w_.shape; }
    double Rate() const { return w_.rate; }
    bool Failed() const { return w_.failed; }
    double ShapeFinal() const { return shapeFinal_; }
    double RateFinal() const { return rateFinal_; }
    Working Pair() const { return w_; }

    void SetPair(double shape, double rate) {
        w_.shape = shape;
        w_.rate = rate;
    }
    void MarkFailed(bool failed = true) { w_.failed = failed; }
    void Restore(const Working& w) { w_ = w; }
    // The working pair becomes the fit's, which later evaluations (bootstrap
    // refits) leave alone; ResumeFinal starts the working pair from it.
    void KeepAsFinal() {
        shapeFinal_ = w_.shape;
        rateFinal_ = w_.rate;
    }
    void ResumeFinal() { SetPair(shapeFinal_, rateFinal_); }

    // The score's slope over the bracket of the last shape search; 0 for none.
    double ScoreSlope = 0.0;
    // The ν-free parts of the shape score while a shape search runs (not
    // usable outside it).
    mivo::criteria::GammaScoreMoments Moments;
    // ln C(t) of the fitted catches the likelihood last read.
    mivo::criteria::LogCatches LnCatches;
    // Pseudo-catch matrix (1..n, 1..n) and the cell being searched.
    mivo::Array2<float> CatchMatrix;
    int16_t Row = 0, Col = 0;

  private:
    Working w_;
    double shapeFinal_ = 0.0, rateFinal_ = 0.0;
};

// What an evaluation or a bootstrap refit overwrites and the fit reads
// after it: taken before, put back after (clsModelBase::TakeSnapshot).
struct FitSnapshot {
    GammaState::Working gamma;
    std::optional<double> q;
    bool validEvalSeen = false, plotEvaluations = false;
    // The fitted catches and the regression work vectors: only in the
    // snapshot of a bootstrap run, since a single evaluation leaves them.
    struct Series {
        mivo::Array1<float> catches;
        mivo::Array1<std::optional<double>> Wt, X1, X2, X3, Y;
    };
    std::optional<Series> series;
};
