#pragma once
// How the catches scatter about their expected values, chosen once from
// FitOp when it is set, and kept as an object that answers the later
// questions: which criterion and final estimation a fit runs (the model
// keeps the calls beside it), the value whose variance R squared compares,
// the residual the graphs plot, the residual title, and the refit kind of
// a bootstrap, its name, whether a model type fits it by regression, and
// how the production model starts its minimisations.
#include <cstdint>
#include <string>

// How the catches scatter about their expected values (FitOp).
enum ErrorModelType : int32_t {
    emLeastSquares = 1,          // least squares on the catches
    emLogTransform = 2,          // least squares on the log catches
    emGamma = 3,                 // gamma likelihood
    emWeightedLeastSquares = 4,  // least squares weighted by 1 / Var_Abund_Index
};

// How the production model starts and ends each of its minimisations under
// an error model (see clsProduction::RunStarts).
struct StartPolicy {
    bool restartEvalCount = false;      // each start counts its evaluations from 0
    bool fixedKeepsUserStart = false;   // a fixed parameter stays at the user's start
    bool boundAtMaxStock = false;       // both parameters bounded by the largest stock
    bool fixedBoundAtMaxStock = false;  // a fixed parameter bounded by the largest stock
    // The criterion runs again at the returned point, so that q (and the
    // gamma pair) belong to it and not to the minimiser's last trial.
    bool reevaluateAtEstimate = false;
    // q is shape / rate of the gamma pair kept from the best start, whose
    // shape search may fail at the point; the variance is 1 / rate.
    bool gammaPair = false;
    bool varianceIsCriterion = false;  // the variance is the criterion's minimum
};

// The three families of criterion; least squares comes plain or weighted.
enum class ErrorKind { LeastSquares, Log, Gamma };

class ErrorModel {
  public:
    // The model of a FitOp code (ErrorModelType). Another code gives a model
    // that defines nothing: no criterion (0), no estimation, an R² of 0.
    static ErrorModel ForFitOp(int32_t fitOp);
    // The codes are 1..Count(); the default of a new fit is plain least
    // squares.
    static constexpr int32_t Count() { return 4; }
    static constexpr int32_t kDefault = emLeastSquares;

    // The FitOp code it was made from.
    int32_t Code() const { return code_; }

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

    // The short name (gErrorModelNames) and the dialog's longer one; ""
    // when undefined.
    std::string Name() const;
    std::string LongName() const;
    // A model type whose least-squares fit is a regression fits this error
    // model by regression alone, with no minimiser.
    bool FitsByRegression(int32_t modelType) const;
    // The production model's start rules under this error model.
    StartPolicy Starts() const;
    // How far the criterion value lies above minimum, in log-likelihood
    // units, over n periods: the gamma criterion is the negative
    // log-likelihood itself; a variance criterion's profile log-likelihood
    // is -n/2·ln(value). 0 where the minimum is 0.
    double LikelihoodExcess(double value, double minimum, int32_t n) const;

  private:
    int32_t code_ = 0;
    ErrorKind kind_ = ErrorKind::LeastSquares;
    bool defined_ = false;
    bool weighted_ = false;
    int32_t residTitle_ = 0;
};
