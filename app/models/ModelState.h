#pragma once
// The working state a model keeps between its steps, grouped by concept;
// clsModelBase holds one of each behind its accessors Per(), Reg() and
// Gam(). Symbols as in clsModelBase.h.
#include <cstdint>
#include <optional>

#include "Array1.h"
#include "ErrorCriteria.h"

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
struct GammaState {
    double Shape = 0.0, Rate = 0.0;
    double ShapeFinal = 0.0, RateFinal = 0.0;
    // The last shape search could not bracket its root.
    bool Failed = false;
    // The ν-free parts of the shape score while a shape search runs (not
    // usable outside it).
    mivo::criteria::GammaScoreMoments Moments;
    // ln C(t) of the fitted catches the likelihood last read.
    mivo::criteria::LogCatches LnCatches;
    // Pseudo-catch matrix (1..n, 1..n) and the cell being searched.
    mivo::Array2<float> CatchMatrix;
    int16_t Row = 0, Col = 0;
};
