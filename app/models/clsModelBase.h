#pragma once
// What the four model classes share: the options of a fit, the catch series
// and per-period vectors, the links to the data set, the fitted columns and
// R squared, the building blocks of the objectives (log-model q and
// variance, least-squares variance, gamma shape search), the dispatch of
// the final estimation, and the two callbacks through which the minimiser
// and the root solver reach the model. Each class adds its estimate sets,
// its dynamics and its own objectives.
//
// Symbols, the same in every model file:
//   t        period 1..NAPoints; stocks also at NDPoints = NAPoints + 1
//   N(t)     stock at the start of period t (numbers; biomass B in the
//            production models), Nmid(t) in the middle of it
//   C(t)     total catch that drives the recursion (ObsTCatchRef)
//   Y(t)     catch that is fitted (CatchVector)
//   E(t)     effort; X(t) = E(t) × Nmid(t) for a toggled-in period
//   q        catchability: the expected catch is q × X(t)
//   M        natural mortality per period
//   K, r     unexploited stock or carrying capacity, intrinsic growth rate
//   T        the toggled-in periods among 1..NAPoints
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Array1.h"
#include "BootstrapStopText.h"
#include "ErrorModel.h"
#include "GraphSeams.h"
#include "IMethod.h"
#include "INelMead.h"
#include "IObjectIO.h"
#include "ISolver.h"
#include "ModelCatalogue.h"
#include "ModelRecord.h"
#include "ModelState.h"
#include "PELK_Error.h"

class clsBootStrap;
class clsMIVOData;
class clsMultReg;
class clsNelMead;
namespace mivo::criteria {
class LogVarianceSums;
}

class clsModelBase : public IMethod, public INelMead, public ISolver, public IObjectIO {
  public:
    // Objective values the minimiser compares like any other: a parameter
    // beyond its plausible range, an infeasible or crashed trajectory, and
    // a gamma shape that could not be bracketed.
    static constexpr double kPenaltyOutOfRange = 3.4E+38;
    static constexpr double kPenaltyInfeasible = 1E+20;
    static constexpr float kPenaltyNoGammaShape = 1E+10f;
    // Largest stock parameter an objective evaluates.
    static constexpr double kMaxStock = 1E+20;
    // Per-period vectors have one element more than the periods a fit can
    // use, for the stock after the last period.
    static constexpr int16_t kPeriods = 200;
    // Contour grid sizes the range dialog accepts: one point per axis has
    // no spacing to draw, and the grid costs n² trajectories.
    static constexpr int16_t kMinContEvals = 2, kMaxContEvals = 200;
    // Reports of a failed minimisation: every trial met a penalty, and the
    // gamma shape search failed at the point found.
    static constexpr const char* kNoUsableTrialText =
        "Every trial of the parameters was rejected: at each one the stock died out under the "
        "catches, a parameter left the range the model allows, or no shape of the gamma error "
        "model fitted the catches.";
    static constexpr const char* kNoGammaShapeText =
        "No shape of the gamma error model fits the catches at the point the minimisation found.";

    ~clsModelBase() override;
    clsModelBase& operator=(const clsModelBase&) = delete;

    // The refits of a bootstrap run and the rows of a contour grid run on
    // this many threads: 0 (the default) is one per CPU the process may
    // use (UsableCpus). Every count gives the same results.
    static void WorkerThreads(int32_t n);
    static int32_t WorkerThreads();
    // The threads for a run of that many independent pieces: at least one,
    // at most one per piece.
    static int32_t WorkerThreadsFor(int64_t pieces);

    // --- IMethod: accessors ---
    float BootStrap(int32_t p, int32_t i) override;
    float SortedBootStrap(int32_t p, int32_t i) override;
    int32_t Excuse() override { return Excuse_; }
    int32_t StartFailure() override { return StartFailure_; }
    bool IsBSDone() override { return IsBSDone_; }
    bool MethDefined() override { return false; }
    std::string MethTitle() override { return methTitle_; }
    float Nt(int16_t t) override { return Per().Nt(t); }
    std::optional<double> Q() override { return Q_; }
    float RSqr() override { return RSqr_; }
    bool UsingNos() override;
    float CatchRef(int16_t t) override { return Per().CatchRef(t); }
    void CatchRef(int16_t t, float v) override { Per().CatchRef(t) = v; }
    float CatchVector(int16_t t) override { return Per().CatchVector(t); }
    void CatchVector(int16_t t, float v) override { Per().CatchVector(t) = v; }
    bool DIYTCatch() override { return DIYTCatch_; }
    void DIYTCatch(bool v) override { DIYTCatch_ = v; }
    int32_t FitOp() override { return FitOp_; }
    // The error model is chosen here, once: its criterion, final
    // estimation, residuals, R² scale and bootstrap kind follow from it.
    void FitOp(int32_t v) override;
    const ErrorModel& Errors() const { return errorModel_; }
    // The catalogue's row of WhichMeth; null for a code of no model type.
    const ModelTypeRow* TypeRow() const;
    // A weighted error model with the variance column present: the fit
    // weights each period by 1 / Var_Abund_Index.
    bool WeightedByVariance() const;
    float InitDep() override { return InitDep_; }
    void InitDep(float v) override { InitDep_ = v; }
    int16_t LAG() override { return Lag; }
    void LAG(int16_t v) override { Lag = v; }
    float Mort() override { return Mort_; }
    void Mort(float v) override { Mort_ = v; }
    int32_t NumBootStraps() override { return NumBootStraps_; }
    void NumBootStraps(const mivo::Variant& v) override;
    float ObsTCatchRef(int16_t t) override { return Per().ObsTCatchRef(t); }
    void ObsTCatchRef(int16_t t, float v) override { Per().ObsTCatchRef(t) = v; }
    void ObsCatchRef(int16_t t, float v) override { Per().ObsCatchRef(t) = v; }
    float ObsCatchRef(int16_t t) override { return Per().ObsCatchRef(t); }
    bool PlotEvaluations() override { return PlotEvaluations_; }
    void PlotEvaluations(bool v) override { PlotEvaluations_ = v; }
    bool SetStartingEsts() override { return SetStartingEsts_; }
    void SetStartingEsts(bool v) override { SetStartingEsts_ = v; }
    int32_t WhichMeth() override { return WhichMeth_; }
    void WhichMeth(int32_t v) override;
    // Classes without a shape parameter ignore the setter and read 0.
    float Z() override { return 0.0f; }
    void Z(float) override {}

    // --- IMethod: shared steps ---
    void CalcThetaVec() override;
    void CalcDiscCatches() override;
    void SetColumnRefs() override;
    void SetRSquared() override;
    void CalcCPUEVectors() override;
    bool CalcFinalEstimates() override;
    void Create(clsMIVOData& data) override;

    // One bootstrap run: NumBootStraps replicates made from the fit,
    // refitted and stored, then sorted; IsBSDone on success. A Cancel ends
    // the run quietly. The working state of the fit is restored afterwards.
    void CalcBootStraps() override;

    // The result graphs of the fit, and the histograms of the bootstrap
    // replicates between the quantile levels low and high, handed to the
    // model-graph sink. Failures are logged (histograms: also shown) and
    // raised as "Unexpected Error.".
    bool BuildModelGraphs() override;
    void CalcBootStrapHistos(float low, float high) override;
    // Read from the stored replicates, so a reloaded fit answers too.
    int32_t RejectedReplicates() override;
    // Whether replicate b holds the marker of a rejected refit in a row the
    // model bootstraps.
    bool RejectedReplicate(int16_t b) const override;
    bool SortedBootStrapRejected(int32_t p, int32_t i) override;

    // --- the fit's block and the model record (clsModelBase_Record.cpp) ---
    // The block from fit.Start(): the model record, the data set's
    // fit-block record (the caller sets LogOrReload; without it nothing is
    // written and the call fails as "Unexpected Error.") and the bootstrap
    // record, each behind the previous one; then fit.TheEnd() := the
    // position after the block and fit.FitOp() := FitOp. A record that
    // fails stops the block: ERR_WRITE_FAILURE, TheEnd unchanged.
    void SaveAsMIVO3(clsFit& fit) override;
    // Reads the block from fit.Start() back into the model, the data set
    // and the bootstrap store; the gamma pair read is also the fitted pair.
    // A record that fails stops the block: ERR_READ_FAILURE.
    void OpenAsMIVO3(clsFit& fit) override;
    // The model record alone at Start (1 when below 1) in the shared target
    // or source file; Start comes back as the position after it.
    void Save(int32_t& Start);
    void Read(int32_t& Start);

    // --- IObjectIO ---
    void FNo(int16_t fno) override { FNo_ = fno; }
    int16_t FNo() const override { return FNo_; }
    IOStatus WriteMe() override;
    IOStatus ReadMe() override;

    // --- callbacks ---
    // The objective at x(1) (and x(2) for the two-parameter models), chosen
    // by FitOp. Errors are logged and reach the minimiser as "Unexpected Error.".
    double MinFunc(mivo::Array1<double>& x, int32_t n) override;
    // The function chosen by SolverMode. Errors go to the solver.
    float Fn(float x) override;

    // --- state read by tests and the fit manager's report ---
    double GammaShape() const { return Gam().Shape(); }
    double GammaRate() const { return Gam().Rate(); }
    bool GammaFailed() const { return Gam().Failed(); }
    bool PopCrashed() const { return PopCrashed_; }
    bool ValidEvalSeen() const { return ValidEvalSeen_; }
    int32_t StartStatus() const { return StartStatus_; }
    float MinPop() const { return MinPop_; }
    double InitSSQ() const { return InitSSQ_; }
    double SumX() const { return SumX_; }
    float SumC() const { return SumC_; }
    float SumCV() const { return SumCV_; }
    float SumE2() const { return SumE2_; }
    float DiscCatch(int16_t t) const { return Per().DiscCatch(t); }
    float Nmid(int16_t t) const { return Per().Nmid(t); }
    double XVec(int16_t t) const { return Per().XVec(t); }
    float ThetaVec(int16_t t) const { return Per().ThetaVec(t); }
    float FittedVec(int16_t t) const { return Per().FittedVec(t); }
    float ResidVec(int16_t t) const { return Per().ResidVec(t); }
    bool BSParam(int32_t p) const { return BSParam_(p) != 0; }
    int32_t NumBSParams() const { return NumBSParams_; }
    bool UsingNumbers() const { return UsingNumbers_; }
    bool Fixed1() const { return Fixed1_; }
    bool Fixed2() const { return Fixed2_; }
    int32_t SolverMode() const { return SolverMode_; }
    clsMIVOData& DataSet() const { return *objDataSet; }
    // Cell (a, b) of the last gamma pseudo-catch matrix: the catch of period
    // b at the distribution-function value of period a.
    float GammaCatchCell(int16_t a, int16_t b) const { return Gam().CatchMatrix(a, b); }

  protected:
    // Rows of the bootstrap store (ParamIndex).
    static constexpr int32_t kRowK = 1, kRowq = 2, kRowr = 3, kRowN = 4, kRowLambda = 5,
                             kRowVar = 6, kRowMSY = 7, kRowReplacementYield = 8;
    // Spread of a starting simplex: the second vertex at 4/3 of the start.
    static constexpr double kSimplexSpread = 4.0 / 3.0;

    clsModelBase(std::string sourceName, std::string methTitle);
    // A worker copy: the whole working state, no windows, no bootstrap
    // store; the data set is shared and only read.
    clsModelBase(const clsModelBase&) = default;
    // The class's worker copy, on which a bootstrap worker refits.
    virtual std::unique_ptr<clsModelBase> NewWorkerCopy() const = 0;

    // Resets the options and flags to the class's defaults; each class
    // calls this first, then sets its own.
    virtual void InitDefaults();

    // The objectives for one parameter vector (p2 only for the two-parameter
    // models); each writes the trial into the working estimates and
    // computes a trajectory unless it rejects the trial first.
    virtual double MinLSQFunction(double p1, double p2) = 0;
    virtual double MinLogFunction(double p1, double p2) = 0;
    virtual double MinGammaFunction(double p1, double p2) = 0;

    // The final estimation under each error model.
    virtual void CalcLSQFinalEstimates() = 0;
    virtual void CalcLnFinalEstimates() = 0;
    virtual void CalcGammaFinalEstimates() = 0;

    // The objective and final estimation of the error model of the fit,
    // picked when FitOp was set.
    double Criterion(double p1, double p2) { return (this->*criterion_)(p1, p2); }
    void ErrorModelFinalEstimates() { (this->*finalEstimates_)(); }

    // The class's part of CalcCPUEVectors: observed and expected CPUE, the
    // expected catch and the population columns.
    virtual void CalcClassCPUEVectors() = 0;

    // The last result graph of BuildModelGraphs: the production models draw
    // their equilibrium yield curve; the depletion models have none.
    virtual void PlotEquilibriumYieldCurve() {}
    // Codes of ModelGraph::GraphType.
    static constexpr int32_t kObservedExpectedGraph = 0, kResidualGraph = 1, kLineGraph = 2,
                             kHistogramGraph = 3;
    // A graph of numPoints points with its titles and type, every series
    // sized and zero.
    static mivo::ModelGraph NewModelGraph(int32_t numPoints, std::string title, std::string xTitle,
                                          std::string yTitle, int32_t graphType,
                                          bool withToggs = false);
    // The residual r(t) that the residual graphs plot for an included period.
    double GraphResidual(int16_t t);
    // The k-th smallest replicate of row p; error 9 when the run left the
    // position empty.
    float SortedReplicate(int32_t p, int16_t k) const;

    // The gamma quantile function of the bootstrap pseudo-catch matrix.
    virtual double GammaCatchFunc(double x);

    // --- bootstrap (clsModelBase_BootStrap.cpp) ---
    // Which refit a bootstrap run makes: the error model's kind.
    using BootKind = ErrorKind;
    // The catch of every toggled-in period b at the fitted distribution-
    // function value of every toggled-in period a, into Gam().CatchMatrix.
    void CalcGammaCatchMatrix();
    // A partner period drawn uniformly from 1..NAPoints until one is toggled in.
    int16_t GetValidPtNo();
    // Sorts the rows the model bootstraps.
    void SortBootstraps();
    // The replicate loop; False when the attempts ran out (the user was told).
    bool BootstrapReplicates(BootKind kind);
    // The partner periods of one replicate, drawn from the random stream in
    // the order MakePseudoData uses them.
    std::vector<int16_t> DrawPartners(BootKind kind);
    // Makes the pseudo data of one replicate from its partners: Reg().BootY
    // for the regression refits, else the pseudo-catches in CatchVector.
    void MakePseudoData(BootKind kind, const std::vector<int16_t>& partners);
    // The no-constant regression of Reg().BootY on the PtsX columns weighted by
    // Reg().PtsWt; the BootstrapRegressors() parameters go into P(1..).
    void RegressPseudoData(mivo::Array1<double>& P);
    // A refit by the minimiser: the objective of FitOp over nParams
    // parameters from the simplex start(k), second(k), with the final
    // estimation's settings and the bootstrap's convergence test; then the
    // objective again at the returned point p (rounded to Single with
    // toSingle), so that q, the gamma pair and the trajectory belong to it.
    // False when the minimiser did not converge, met no feasible point,
    // rejects the returned one, or the refit's stock runs away.
    // logScale moves the parameters in their logarithms (SimplexStart).
    // value, where given, receives the criterion at p.
    bool RefitByMinimiser(int32_t nParams, const double (&start)[2], const double (&second)[2],
                          bool toSingle, double (&p)[2], bool logScale = false,
                          double* value = nullptr);
    // Whether the refit's point p, whose criterion is fitted, is a replicate:
    // its stock does not run away, and the objective at p (which leaves q,
    // the gamma pair and the trajectory p's; into *value where given) takes
    // a value.
    bool RefitPointHolds(int32_t nParams, const double (&p)[2], double fitted,
                         double* value = nullptr);
    // Whether a regression refit's derived value can be stored: finite and
    // within the Single range. A slope near 0 makes quotients beyond it.
    static bool StorableEstimate(double v);
    // Stores v into row p of replicate b; reads it back as a Double (0 when empty).
    void StoreBS(int32_t p, int16_t b, double v);
    double StoredBS(int32_t p, int16_t b) const;

    // Per-class parts of a bootstrap. BootstrapRefit refits the pseudo data
    // of replicate b and stores its values; False when the replicate must be
    // made again. Least-squares refits of the depletion models are
    // regressions on the BootstrapRegressors() columns of their regression
    // start, which FillRegressionColumns makes anew from the data set, so a
    // reloaded fit has them too (0 regressors: the class refits
    // pseudo-catches by the minimiser).
    virtual bool BootstrapRefit(BootKind kind, int16_t b) = 0;
    virtual int16_t BootstrapRegressors() const { return 0; }
    // Reg().X1.., Reg().Y and Reg().Wt of every included period, as the regression
    // start makes them.
    virtual void FillRegressionColumns() {}
    // Log pseudo-catches only for toggled-in periods (else every period).
    virtual bool LogPseudoToggledOnly() const { return false; }
    // Whether the pseudo-catches of this kind need the catch sums anew.
    virtual bool PseudoNeedsCatchSums(BootKind kind) const {
        return kind != BootKind::LeastSquares;
    }
    // Whether errors of a refit procedure are shown as well as logged.
    virtual bool ShowRefitErrors(BootKind) const { return false; }
    // Before the replicate loop of a kind (a class whose least-squares
    // refits use the minimiser puts the weights of its objective into Reg().Wt
    // here), and after it with the count of failed attempts.
    virtual void BeforeBootstrapReplicates(BootKind) {}
    virtual void AfterBootstrapReplicates(int32_t /*failures*/) {}

    // The class's part of its model record: how its estimate set, shape
    // parameter and regression vectors are encoded, and the members of
    // FinalEstRec in the record's order.
    virtual ModelRecordForm RecordForm() const = 0;
    virtual std::vector<std::optional<double>> FinalEstFields() const = 0;
    virtual void FinalEstFields(const std::vector<std::optional<double>>& v) = 0;

    // --- building blocks of the objectives and estimations ---
    // Geometric mean of C(t)/X(t) over T; 0 when a ratio is 0 or their
    // product negative.
    double LnFitComputeQ();
    // Population variance of ln(C(t)/X(t)) over the periods of T with X > 0.
    float LnVarForMinimisation();
    // The same in double: from the sums the trajectory took as it went,
    // where given, else from the trajectory.
    double LnVarPrecise(const mivo::criteria::LogVarianceSums* sums);
    // Mean of (C(t) - X(t)·Q)² over T; 0 with fewer than two periods.
    double ComputeLSQVariance();
    // d/dν of the gamma profile log-likelihood over T, in Single steps.
    float ThetaFunc(float nu);
    // Finds the gamma shape for the current trajectory and returns the
    // negative log-likelihood, or 1E+10 with GammaFailed set. In double: a
    // two-parameter simplex needs its last digits, since along a valley of
    // the likelihood, values rounded to Single differ only by rounding and
    // the simplex wanders there until it runs out of steps.
    double GammaMinimisation();
    // The root of the shape score by Halley's method from B, or nothing
    // where it does not converge within the bracketing walk's reach (B over
    // or times reach, and no higher than ceiling).
    std::optional<double> HalleyShape(double B, double reach, double ceiling,
                                      const std::vector<int16_t>& T);
    // The fitted pair at this shape and its negative log-likelihood.
    double GammaLikelihoodAt(double shape, double sumC, const std::vector<int16_t>& T);
    // ΣC over the periods T, in double, for the gamma closed forms.
    double SumOfFittedCatches(const std::vector<int16_t>& T) const;
    // The first shape of the gamma search, from the starting estimates:
    // λ = q₀·ΣX / InitSSQ, then ν = ΣC·λ / ΣX (or, with shapeFromQ, ν = q₀·λ).
    void SetGammaStart(double initQ, bool shapeFromQ = false);
    // The first shape from the moments of the current trajectory.
    void SetGammaMomentStart();
    // Σ (Y(t) - X(t)·q)² over the periods both included and toggled in.
    double SumOfSquaresAt(double q);

    // The steps that follow the starting regression of the depletion
    // models, on their stock parameter S (N1 or K) of the estimate sets.
    // False leaves Excuse set.
    template <class Est>
    bool CompleteRegressionStart(Est& initEsts, Est& workEsts, double Est::*S);
    // The whole start of the two-column models: Y(t) = (q·S)·X1(t) + (-q)·X2(t)
    // on the columns FillRegressionColumns makes, then the completion above.
    template <class Est>
    bool TwoColumnRegressionStart(Est& initEsts, Est& workEsts, double Est::*S);
    // Its regression: q = -P2 and S = P1 / q; False (Excuse 4) when the
    // regression fails or gives q = 0.
    bool TwoColumnRegression(double& q, double& S);
    // The starting estimates give up: Excuse and the reason beside it; False.
    bool GiveUpStart(int32_t excuse, int32_t why);
    // The reason a regression with no catchability (q = 0) gives: the
    // catches are all 0, or the catch rates do not change with them.
    int32_t NoCatchabilityReason() const;

    // The shared pieces of the regression starts.
    // Resizes Reg().X1, Reg().X2 (Reg().X3 with three columns), Reg().Y and Reg().Wt to
    // 1..NAPoints, every element empty.
    void ResizeRegressionVectors(int16_t nColumns, bool weighted);
    // Compacts the filled vectors to the periods both included and toggled
    // in (Reg().PtsX1.., Reg().PtsY, Reg().PtsWt) and regresses Y on nColumns of them without
    // a constant in a new objMultReg; the regression's Success.
    bool RegressStart(int16_t nColumns);
    // The compaction alone; returns the number of points.
    int32_t CompactRegressionColumns(int16_t nColumns);
    // Doubles the stock (doubleStock puts the doubled values into the
    // working estimates) until the trajectory survives, at most 99 times;
    // True when it survives. Sets StartStatus 3 when it doubles.
    bool DoubleUntilSurvives(const std::function<void()>& doubleStock);
    // The smallest starting stock (to within 1%) whose trajectory survives,
    // by bisection between 0 and hi in at most maxSteps steps; setStock puts
    // a trial into the working estimates. The caller restores them after.
    static constexpr int32_t kMinPopSteps = 50;
    // More steps than halving the largest Double down to 0 takes: the
    // bisection ends on its 1% test alone.
    static constexpr int32_t kMinPopStepsUntilPrecise = 2200;
    float BisectMinPop(double hi, int32_t maxSteps, const std::function<void(double)>& setStock);
    // A trial of a single stock parameter in the objectives: the penalty of
    // a stock beyond kMaxStock, of one below MinPop_ (where asked), or of
    // one whose trajectory crashes; none once its trajectory is computed.
    std::optional<float> OneStockTrialPenalty(float stock, bool rejectBelowMinPop,
                                              const std::function<void(double)>& setStock);
    // The input box of a single stock parameter: asks (prompt text id,
    // the start shown at a Single's digits) until a numeric answer whose
    // trajectory survives, then True with that value in the working
    // estimates. A non-numeric answer gives "Invalid Value Entered!" and
    // False; an empty one (Cancel) False alone; a crashing one the underflow
    // message and the box again.
    bool InputStartingStock(int32_t promptText, double start,
                            const std::function<void(double)>& setStock);
    // Whether included period t has a residual under the fit's error model.
    bool HasResidual(int32_t t) const;

    // A failure of the minimiser, the solver or the incomplete gamma shows
    // its box once per fit or bootstrap run, however often it recurs there.
    static void ResetFailureDisplays();
    // A new minimiser on this model with the program-wide settings.
    std::unique_ptr<clsNelMead> NewMinimiser(int32_t nParams);
    // The starting simplex of a minimisation over one or two parameters:
    // vertex 1 at lo, vertex k + 1 with parameter k at hi[k] (equal for a
    // parameter held fixed), each parameter kept within its range.
    struct SimplexStart {
        int32_t n = 1;
        double lo[2] = {0.0, 0.0}, hi[2] = {0.0, 0.0};
        double rangeLo[2] = {0.0, 0.0}, rangeHi[2] = {0.0, 0.0};
        // Moved in its logarithm, where it starts above 0 (clsNelMead::LogScale).
        bool logScale[2] = {false, false};
    };
    // The simplex of the bootstrap's refits by the minimiser: from
    // start(k), second(k), each parameter at most kMaxStock.
    static SimplexStart RefitSimplex(int32_t nParams, const double (&start)[2],
                                     const double (&second)[2], bool logScale);
    // Where a minimisation ended. A simplex can collapse on a point that is
    // no minimum (on the edge where the stock crashes, or across a long
    // curved valley) and still pass both tests, or stop on the step limit
    // on its way: so each run is followed by a fresh simplex from its best
    // point, until a converged run is one that a fresh simplex cannot
    // lower.
    struct RestPoint {
        bool atRest = false;
        // The lowest point met, also where it is not at rest.
        double x[2] = {0.0, 0.0};
        double value = 0.0;
        int32_t runs = 0;
        // A single run that stopped on the step limit.
        bool stepLimit = false;
        // A run that could not start: a start outside its parameter's range.
        bool startOutOfRange = false;
        // Every restart was made and the criterion still fell; the lowest
        // run had stopped on the step limit (Maximum Iterations) or had
        // converged.
        bool restartsRanOut = false;
        bool lowestOnStepLimit = false;
        // Why it is not at rest, for the failure message.
        std::string report;
    };
    // With oneRunIts, the first run alone, of at most that many iterations:
    // at rest where it converged, else stopped on the step limit or failed.
    RestPoint MinimiseToRest(const SimplexStart& start, int32_t convergeOn, int32_t oneRunIts = 0);
    // The simplex over a single stock parameter from start (second vertex
    // start·kSimplexSpread, bounds 0..kMaxStock); a run that does not
    // converge, or never met a feasible trial, raises the minimiser's
    // report under proc, and one whose stock runs away the runaway text.
    RestPoint MinimiseStock(double start, const std::string& proc);
    // Excuse := 3 and ERR_MINIMISATION_FAILED with the minimiser's report.
    [[noreturn]] void RaiseMinimisationFailed(const std::string& report, const std::string& proc);
    // Whether the minimiser's answer x, whose criterion is fitted, is the
    // edge of a criterion that keeps falling as the stock grows (see
    // RunawayCheck.h): one objective evaluation at a larger stock (a
    // second where the gamma shape search needs another start), after
    // which the gamma pair, q and the flags are as they were and the
    // working estimates and trajectory are the probe's. The failure text
    // goes into *message when given. (clsModelBase_Runaway.cpp)
    bool StockRunsAway(const double (&x)[2], double fitted, std::string* message = nullptr);
    // The final estimations' form: a runaway answer is a failed
    // minimisation under proc, with the text that names the parameter.
    void RefuseRunaway(const double (&x)[2], double fitted, const std::string& proc);
    // The size of the least-squares criterion the check compares against
    // (0 under the other error models).
    double LeastSquaresScale();

    // The toggled-in periods among 1..NAPoints, read from the data set.
    const std::vector<int16_t>& ToggledPeriods();
    // Error 9 unless NDPoints lies within the per-period vectors, so the
    // hot loops can index without checks.
    void CheckPeriodCount() const;

    // Marker shapeNo of the contour window at (x, y), while the path is
    // drawn. With setPathStart the point also becomes the start of the next
    // path segment; with stopOnFailure a marker that cannot be shown ends
    // the drawing, and pending window events run after it. Does nothing
    // without a window.
    void MarkPath(int32_t shapeNo, double x, double y, bool setPathStart, bool stopOnFailure);

    // --- contour plot of the objective over the two main parameters ---
    struct ContourBox {
        double p1Lo = 0.0, p1Hi = 0.0, p2Lo = 0.0, p2Hi = 0.0;
        int16_t n = 0;  // grid points per axis
    };
    // How each class dresses its contour window.
    struct ContourLook {
        std::string xTitle, yTitle, plotName;
        GrColor startColor = BLACK, finalColor = BLACK;
    };
    // The contour-range dialog on box, named name1 and name2: True and box
    // replaced when the user accepts sound entries; a bad entry is refused
    // with a message and asked again. False (box unchanged) on Cancel.
    static bool AskContourRanges(ContourBox& box, const std::string& name1,
                                 const std::string& name2);
    // The dialog on the model's own ranges (ContP1Lo.., contEvals).
    bool AskModelContourRanges(const std::string& name1, const std::string& name2,
                               int16_t& contEvals);
    // z(i, j) = objective(model, x(i), y(j)) over the n × n grid of box, the
    // first parameter on x, model this one or a worker copy of it. Cells
    // the objective rejects (1E+20 and above) take the value a ninth of the
    // range above the highest feasible one. Rows are evaluated on the
    // worker threads, each from the state the grid starts from, so that
    // the surface does not depend on the order of the rows; the model is
    // left as the last row leaves it. Progress by rows; Cancel raises
    // ERR_USER_CANCELLED and a grid without a feasible cell
    // ERR_CONTOURS_FAILED, each with source as the source.
    struct ContourSurface {
        mivo::Array1<double> x, y;
        mivo::Array2<double> z;
    };
    using ContourObjective = std::function<double(clsModelBase&, double, double)>;
    ContourSurface EvaluateContourGrid(const ContourBox& box, const ContourObjective& objective,
                                       const std::string& source);
    // Sets up and shows objContour with the surface, then starts the path at
    // (x0, y0).
    void ShowContourWindow(const ContourSurface& s, const ContourLook& look, double x0, double y0);
    // The shape search of the grid's gamma evaluations starts from the
    // starting q and the squared efforts: λ = q·ΣX/ΣE², ν = ΣC·λ/ΣX; the
    // final estimation's start when those give no positive shape.
    void ContourGammaWarmStart(double initQ);
    // One segment of the minimiser's path, from the previous point to (x, y),
    // both as tried: the window shows what of it lies inside the plot. The
    // production models stop drawing when a segment cannot be shown.
    virtual void PlotEvaluation(double x, double y);
    // Draws the path segment; the window's answer.
    bool AddPathSegment(double x, double y);

    // Shared result loops of the final estimations, over the included periods.
    // Least squares of the depletion models: the regression's fitted catch
    // and the weighted residual, from nColumns regressors.
    void RegressionFittedValues(int16_t nColumns);
    // Log model: ln(q·X) and ln C minus it; with labels, Reg().Y := ln C
    // and the period labels go into *labels.
    void LogFittedValues(double q, mivo::Array1<std::optional<double>>* labels);
    // ln X(t), the log of the expected catch over q, of an included period:
    // ln E + ln Nmid where the criterion's X is E·Nmid.
    virtual double LnExpectedCatchBase(int32_t t) const;
    // Gamma model of the numbers models: the fitted distribution function at
    // the observed catch; a toggled-out period gets 1 when its catch exceeds
    // E·q·S(t) (S the mid-period stock, or the start stock when
    // !midStockForToggledOut), else 0. The labels go into *labels.
    void GammaResiduals(bool midStockForToggledOut, mivo::Array1<std::optional<double>>& labels);
    // The class's CPUE columns from its mid-period stock of period t: the
    // numbers columns, or the weight columns for the production models.
    void FillCPUEColumns(const std::function<double(int32_t)>& midStock, bool numbersModel);

    // Handler forms. Each is called inside a catch block: it reports the
    // error in flight under sourceName_ + proc and raises.
    // Logged (and shown when asked), then "Unexpected Error." with the error
    // in flight nested inside it.
    [[noreturn]] void RaiseUnexpected(const std::string& proc, bool show = false);
    // Logged (and shown when asked), then the same number again with the
    // title as source.
    [[noreturn]] void RaiseAgain(const std::string& proc, bool show = false);
    std::string Title(const std::string& proc) const { return sourceName_ + proc; }

    // What evaluations and refits overwrite and the fit reads after them;
    // withSeries adds the fitted catches and the regression vectors.
    FitSnapshot TakeSnapshot(bool withSeries) const;
    void RestoreSnapshot(const FitSnapshot& s);
    // Where a worker copy's evaluations start: the snapshot and the slope
    // of the last shape search, which steers the next search's first step.
    struct WorkStart {
        FitSnapshot fit;
        double scoreSlope = 0.0;
    };
    WorkStart TakeWorkStart(bool withSeries) const;
    void RestoreWorkStart(const WorkStart& s);

    // --- state ---
    std::string sourceName_;
    std::string methTitle_;
    clsMIVOData* objDataSet = nullptr;
    OwnedPart<clsMIVOData, OnWorkerCopy::Empty>
        placeholder_;  // until Create binds the caller's set
    OwnedPart<clsMultReg, OnWorkerCopy::Copied> objMultReg;
    // The bootstrap store, made by the first run or read that fills it: a
    // fit that is never bootstrapped costs no store.
    OwnedPart<clsBootStrap, OnWorkerCopy::Empty> objBootStrap;
    const clsBootStrap& Store() const;
    clsBootStrap& StoreToFill();
    OwnedPart<mivo::IContourWindow, OnWorkerCopy::Empty> objContour;
    PELK_Error objError;

    // The per-period vectors, the regression work and the gamma state.
    PeriodVectors& Per() { return per_; }
    const PeriodVectors& Per() const { return per_; }
    RegressionWork& Reg() { return reg_; }
    const RegressionWork& Reg() const { return reg_; }
    GammaState& Gam() { return gamma_; }
    const GammaState& Gam() const { return gamma_; }

    mivo::Array1<uint8_t> BSParam_;  // 1 for the rows the model fills

    bool UsingNumbers_ = true;
    bool PopCrashed_ = false;
    bool DIYTCatch_ = false;
    bool SetStartingEsts_ = false;
    bool IsBSDone_ = false;
    bool PlotEvaluations_ = false;
    bool ValidEvalSeen_ = false;
    // The first cause of the last error the objective met (MinFunc), which
    // ends a minimisation: what its failure is reported as.
    std::optional<mivo::AppError> objectiveFault_;
    // Why the last bootstrap refit gave no replicate, where RefitByMinimiser
    // or RefitPointHolds found out.
    RefitRejection refitRejection_ = RefitRejection::None;
    bool Fixed1_ = false, Fixed2_ = false;
    int16_t Fixed3 = 0;
    double InitSSQ_ = 0.0;
    float SumC_ = 0.0f, SumCV_ = 0.0f, SumE2_ = 0.0f;
    double SumX_ = 0.0;
    float MinPop_ = 0.0f;
    float RSqr_ = 0.0f;
    std::optional<double> Q_;
    float InitDep_ = 0.0f, Mort_ = 0.0f;
    int16_t Lag = 0;
    int32_t FitOp_ = 0, WhichMeth_ = 0, Excuse_ = 0, NumBootStraps_ = 0;
    int32_t NumBSParams_ = 0;
    int32_t StartStatus_ = 0;
    int32_t StartFailure_ = sfNone;
    int32_t SolverMode_ = smGammaShapeScore;
    int32_t Spare1 = 0, Spare2 = 0;                       // stored in the model record only
    int16_t FNo_ = 0;                                     // the driver's file number
    int32_t FilePos = 1;                                  // the model record's position
    double PathX[2] = {0.0, 0.0}, PathY[2] = {0.0, 0.0};  // newest path point first
    // Contour axis ranges; defaults from the starting estimates.
    double ContP1Lo = 0.0, ContP1Hi = 0.0, ContP2Lo = 0.0, ContP2Hi = 0.0;

  private:
    class BootstrapRun;
    class ReplicateWorkers;
    // Where StoreBS writes while a worker copy refits: the row and value of
    // each store, in order, for the main thread to put into the store.
    std::vector<std::pair<int32_t, double>>* replicateCells_ = nullptr;
    ModelRecord MakeRecord();
    void TakeRecord(const ModelRecord& r);
    // Error 5 unless the data set's LogOrReload is set.
    void CheckFitBlockForm() const;
    // Handler of the block and record procedures: a failed record passes on
    // as ERR_READ_FAILURE or ERR_WRITE_FAILURE, anything else as
    // "Unexpected Error."; logged either way.
    [[noreturn]] void RaiseRecordFailure(const std::string& proc);
    // Save and Read: the record written or read at Start (at least 1), and
    // Start moved past it.
    void ProcessRecordAt(int32_t& Start, bool reading, const std::string& proc);

    // Refuses a catch series the per-period vectors cannot hold or that
    // has a gap, naming the period.
    void CheckCatchSeries() const;
    double ComputeObsCatchVarForR2(bool bObserved);

    std::vector<int16_t> toggled_;  // scratch of ToggledPeriods

    PeriodVectors per_;
    RegressionWork reg_;
    GammaState gamma_;

    // The error model of FitOp_ and the calls it picks.
    ErrorModel errorModel_ = ErrorModel::ForFitOp(0);
    double (clsModelBase::*criterion_)(double, double) = &clsModelBase::NoCriterion;
    void (clsModelBase::*finalEstimates_)() = &clsModelBase::NoFinalEstimates;
    double NoCriterion(double, double) { return 0.0; }
    void NoFinalEstimates() {}
    // The gamma estimation, then the fitted pair kept: later evaluations
    // (bootstrap refits) move the working pair, the logged fit keeps this one.
    void GammaFinalEstimatesKept();
};

template <class Est>
bool clsModelBase::TwoColumnRegressionStart(Est& initEsts, Est& workEsts, double Est::*S) {
    if (!TwoColumnRegression(initEsts.q, initEsts.*S)) return false;
    return CompleteRegressionStart(initEsts, workEsts, S);
}

template <class Est>
bool clsModelBase::CompleteRegressionStart(Est& initEsts, Est& workEsts, double Est::*S) {
    // The gamma fit starts its shape search from the residual sum of
    // squares at the regression's own estimates.
    workEsts = initEsts;
    CalcPopTraj();
    InitSSQ_ = SumOfSquaresAt(initEsts.q);

    if (initEsts.*S < 0.0) {
        if (errorModel_.LeastSquares()) return GiveUpStart(ecPopUnderflow, sfNone);
        // Any positive stock will do for the minimiser: the catches taken.
        initEsts.*S = SumC_;
        StartStatus_ = 3;
    }
    workEsts = initEsts;
    CalcPopTraj();

    // Double the stock until the catches can be taken.
    if (!DoubleUntilSurvives([&] { workEsts.*S = 2.0 * (workEsts.*S); }))
        return GiveUpStart(ecNoStartingEstimates, sfStockNeverSurvives);
    if (workEsts.q < 0.0) workEsts.q = LnFitComputeQ();
    initEsts = workEsts;
    CalcMinPop();
    return true;
}
