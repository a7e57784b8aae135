#pragma once
// Downhill-simplex minimiser of a function of n real parameters, with a box
// range that every reflected or expanded trial point must respect and two
// sticky convergence tests. Failures are logged and never raised: the
// caller decides by MinOK.
#include <cstdint>
#include <vector>

#include "AppError.h"
#include "Array1.h"
#include "ConvergeType.h"
#include "INelMead.h"
#include "PELK_Error.h"
#include "modNelMeadMaths.h"

class clsNelMead {
  public:
    static constexpr int32_t ERR_PARAM_OUT_OF_BOUNDS = mivo::vbObjectError + 2982;
    static constexpr int32_t ERR_OUT_OF_RANGE = mivo::vbObjectError + 2983;
    static constexpr int32_t ERR_MAX_ITERATIONS = mivo::vbObjectError + 2984;

    // Value of the best vertex after a converged run; NoValue otherwise.
    double MinFuncVal() const noexcept { return minFuncVal_; }
    // Whether the function or parameter test was passed during the last run.
    bool MinFTOLOK() const noexcept { return minFtolOK_; }
    bool MinXTOLOK() const noexcept { return minXtolOK_; }
    bool MinOK() const noexcept { return minOK_; }
    // Simplex steps taken in the last run.
    int32_t IterationsOnConvergence() const noexcept { return iterations_; }
    // Whether the last run ended on the step limit (error 2984).
    bool StepLimitReached() const noexcept { return stepLimitReached_; }
    // Whether reaching the step limit ends the run quietly rather than as an
    // error that is logged; the run still reports StepLimitReached.
    void QuietStepLimit(bool v) noexcept { quietStepLimit_ = v; }
    // The best vertex at the last ranking of the last run, converged or not:
    // where a caller carries a run on that stopped on the step limit. NoValue
    // and the first vertex before any ranking.
    double BestSoFarValue() const noexcept { return bestSoFarValue_; }
    // Outside 1..n: error 9, raised.
    double BestSoFar(int32_t lParam) const;

    ConvergeType ConvergeOn() const noexcept { return convergeOn_; }
    void ConvergeOn(ConvergeType v) noexcept { convergeOn_ = v; }
    void FTOL(float v) noexcept { ftol_ = v; }
    void XTOL(float v) noexcept { xtol_ = v; }
    // A negative step limit acts as 0.
    int32_t AmoebaIts() const noexcept { return amoebaIts_; }
    void AmoebaIts(int32_t v) noexcept { amoebaIts_ = v; }

    // Coordinate lParam of the best vertex after a converged run, else of
    // the first vertex. Outside 1..n: error 9, raised.
    double Parameter(int32_t lParam) const;

    // Keeps the callback (which must outlive every Minimise), sizes the
    // simplex for lDimens parameters and restores the default settings
    // (ConvergeOn excepted). lDimens < 1 is error 9, raised.
    void Create(INelMead& objCall, int32_t lDimens);

    // Start low and high span the starting simplex; the range bounds are
    // inclusive. A parameter outside 1..n is reported, nothing is stored.
    void SetParameter(int32_t param, double dblLo, double dblHi, double dblRangeLo,
                      double dblRangeHi);

    // Whether the simplex moves parameter param in its logarithm (false
    // after Create). Starts, ranges, the parameter test, the points handed
    // to MinFunc and the answers stay in the parameter's own units; such a
    // parameter must start above 0 and stays there. A valley along which
    // two positive parameters trade against each other in proportion is
    // nearly straight in their logarithms, and the simplex follows it
    // there. A parameter outside 1..n is ignored.
    void LogScale(int32_t param, bool v);

    // Runs from the stored start values; returns normally in every case.
    void Minimise();

    // A failure box is shown once per error number until this is called
    // (at the start of a command), so a loop of failing runs cannot open a
    // stream of modal boxes. Every failure is logged regardless.
    static void ResetFailureBoxes();

  private:
    void ResetResults() noexcept;
    void AMOEBA();
    void CheckRange(int32_t j, double coordinate) noexcept;
    double Evaluate(mivo::Array1<double>& x);
    // Coordinate j of the simplex in the parameter's own units, and back.
    double Natural(int32_t j, double coordinate) const;
    double Coordinate(int32_t j, double natural) const;
    void ReplaceWorst(int32_t worst, const mivo::Array1<double>& pt, double value);

    INelMead* callback_ = nullptr;
    PELK_Error err_;
    int32_t n_ = 0;
    mivo::Array2<double> p_;              // vertex i, coordinate j
    mivo::Array1<double> y_;              // value of each vertex
    mivo::Array1<double> trial_;          // point handed to MinFunc while building or shrinking
    mivo::Array1<double> c_, r_, e_, k_;  // centroid, reflected, expanded, contracted
    mivo::Array1<double> startLo_, startHi_, rangeLo_, rangeHi_;
    mivo::Array1<double> natural_;  // the point MinFunc sees, in the parameters' own units
    std::vector<bool> logScale_;    // by parameter, 0-based

    float ftol_ = 0.0f;
    float xtol_ = 0.0f;
    int32_t amoebaIts_ = 0;
    ConvergeType convergeOn_ = COEither;

    bool minOK_ = false;
    bool minFtolOK_ = false;
    bool minXtolOK_ = false;
    bool prevFtolOK_ = false;  // MinFTOLOK at the previous pass
    bool inRange_ = true;
    double minFuncVal_ = modNelMeadMaths::NoValue;
    int32_t iterations_ = 0;
    int32_t best_ = 1;       // best vertex of the converged run
    int32_t bestSoFar_ = 1;  // best vertex at the last ranking
    double bestSoFarValue_ = modNelMeadMaths::NoValue;
    bool stepLimitReached_ = false;
    bool quietStepLimit_ = false;
};
