#pragma once
// How the catches scatter about their expected values, chosen once from
// FitOp when it is set, and kept as an object that answers the later
// questions: which criterion and final estimation a fit runs (the model
// keeps the calls beside it), the value whose variance R squared compares,
// the residual the graphs plot, the residual title, and the refit kind of
// a bootstrap.
#include <cstdint>

// The three families of criterion; least squares comes plain or weighted.
enum class ErrorKind { LeastSquares, Log, Gamma };

class ErrorModel {
  public:
    // The model of a FitOp code (ErrorModelType). Another code gives a model
    // that defines nothing: no criterion (0), no estimation, an R² of 0.
    static ErrorModel ForFitOp(int32_t fitOp);

    bool Defined() const { return defined_; }
    ErrorKind Kind() const { return kind_; }
    bool LeastSquares() const { return defined_ && kind_ == ErrorKind::LeastSquares; }
    bool Weighted() const { return weighted_; }
    bool Log() const { return defined_ && kind_ == ErrorKind::Log; }
    bool Gamma() const { return defined_ && kind_ == ErrorKind::Gamma; }
    // The refit a bootstrap run makes.
    ErrorKind BootKind() const { return kind_; }

    // The scale on which R squared compares observed and fitted catches:
    // R² = 1 - Var(g(C) - g(Ĉ)) / Var(g(C)) with g(C) = C, ln C or √C.
    double R2Value(double c) const;
    // The residual the graphs plot for a period with catch C and expected
    // catch Cexp: C - Cexp held as a Single, ln C - ln Cexp, or under gamma
    // the fitted distribution-function value F(C) kept by the fit.
    double GraphResidual(double C, double Cexp, float fittedP) const;
    // Index into gResidTitles of the residual prefix; 0 when undefined.
    int32_t ResidTitleIndex() const { return residTitle_; }

  private:
    ErrorKind kind_ = ErrorKind::LeastSquares;
    bool defined_ = false;
    bool weighted_ = false;
    int32_t residTitle_ = 0;
};
