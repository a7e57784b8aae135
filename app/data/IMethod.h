#pragma once
// The one interface through which the fit manager drives the current fit:
// the options of a fit, the link to the data set, the starting and final
// estimates, the fitted columns and R squared, bootstraps, projections,
// result graphs, and the model's block in the data-set file. The members
// keep the slot order of the design; a getter and its setter are an
// overload pair, indexed ones taking the period first.
//
// Periods t are 1..200; any other index is error 9.
#include <cstdint>
#include <optional>
#include <string>

#include "Array1.h"
#include "ModelTypes.h"
#include "Variant.h"

class clsMIVOData;
class clsFit;

class IMethod {
  public:
    virtual ~IMethod() = default;

    // 0, 1: replicate i of parameter row p (ParamIndex) of the bootstrap
    // store, and the i-th smallest replicate of that row.
    virtual float BootStrap(int32_t p, int32_t i) = 0;
    virtual float SortedBootStrap(int32_t p, int32_t i) = 0;
    // 2: the ExcuseCode of the last failure.
    virtual int32_t Excuse() = 0;
    // Beside Excuse: the StartFailureCode of starting estimates that gave up.
    virtual int32_t StartFailure() { return sfNone; }
    // 3: bootstraps computed.
    virtual bool IsBSDone() = 0;
    // 4: always False.
    virtual bool MethDefined() = 0;
    // 5: the class title.
    virtual std::string MethTitle() = 0;
    // 6: stock at the start of period t.
    virtual float Nt(int16_t t) = 0;
    // 7: final catchability; empty before a fit.
    virtual std::optional<double> Q() = 0;
    // 8: R squared of the fit.
    virtual float RSqr() = 0;
    // 9: True when WhichMeth is 1, 3 or 2.
    virtual bool UsingNos() = 0;
    // 10-13: the discounted catch series and the fitted catch series.
    virtual float CatchRef(int16_t t) = 0;
    virtual void CatchRef(int16_t t, float v) = 0;
    virtual float CatchVector(int16_t t) = 0;
    virtual void CatchVector(int16_t t, float v) = 0;
    // 14, 15: derive the catches beyond OrigNAPoints from effort.
    virtual bool DIYTCatch() = 0;
    virtual void DIYTCatch(bool v) = 0;
    // 16: final parameters and derived values from index 1 (recomputes the
    // trajectory from the final estimates).
    virtual mivo::Array1<double> FinalEsts() = 0;
    // 17, 18: ErrorModelType.
    virtual int32_t FitOp() = 0;
    virtual void FitOp(int32_t v) = 0;
    // 19, 20: initial proportion of the unexploited stock.
    virtual float InitDep() = 0;
    virtual void InitDep(float v) = 0;
    // 21, 22: time lag in periods.
    virtual int16_t LAG() = 0;
    virtual void LAG(int16_t v) = 0;
    // 23, 24: natural mortality M per period.
    virtual float Mort() = 0;
    virtual void Mort(float v) = 0;
    // 25, 26: bootstrap replicates; the setter converts to a Long (half to
    // even; a text that is not a number is error 13).
    virtual int32_t NumBootStraps() = 0;
    virtual void NumBootStraps(const mivo::Variant& v) = 0;
    // 27, 28: total removals that drive the recursion.
    virtual float ObsTCatchRef(int16_t t) = 0;
    virtual void ObsTCatchRef(int16_t t, float v) = 0;
    // 29, 30: observed catch series.
    virtual void ObsCatchRef(int16_t t, float v) = 0;
    virtual float ObsCatchRef(int16_t t) = 0;
    // 31, 32: draw the minimiser's path on the contour plot.
    virtual bool PlotEvaluations() = 0;
    virtual void PlotEvaluations(bool v) = 0;
    // 33, 34: the user supplies the starting estimates.
    virtual bool SetStartingEsts() = 0;
    virtual void SetStartingEsts(bool v) = 0;
    // 35, 36: ModelType; the setter stores only while the value is 5, 4 or 6.
    virtual int32_t WhichMeth() = 0;
    virtual void WhichMeth(int32_t v) = 0;
    // 37, 38: shape parameter of the Pella-Tomlinson model.
    virtual float Z() = 0;
    virtual void Z(float v) = 0;

    // 39-46: the calculation steps of a fit.
    virtual void CalcThetaVec() = 0;
    virtual void CalcDiscCatches() = 0;
    virtual void SetColumnRefs() = 0;
    virtual void CalcPopTraj() = 0;
    virtual void CalcMinPop() = 0;
    virtual void SetRSquared() = 0;
    // False leaves Excuse set.
    virtual bool CalcInitEstimates() = 0;
    virtual void CalcCPUEVectors() = 0;
    // 47: the fit under FitOp; False after a failure that was reported.
    virtual bool CalcFinalEstimates() = 0;
    // 48: bootstrap replicates; sets IsBSDone.
    virtual void CalcBootStraps() = 0;
    // 49-52: contour ranges, starting values from the user, result graphs,
    // the contour plot. False where the model has none or the user cancelled.
    virtual bool SetContourRanges() = 0;
    virtual bool InputStartingEsts() = 0;
    virtual bool BuildModelGraphs() = 0;
    virtual bool PlotInitContours() = 0;
    // 53: bootstrap histograms between two quantiles.
    virtual void CalcBootStrapHistos(float low, float high) = 0;
    // 54-56: working estimates := final ones (55 also restores Q), or a
    // bootstrap replicate.
    virtual void CopyFinalToWorkEsts() = 0;
    virtual void CopyQANDFinalToWorkEsts() = 0;
    virtual void CopyBStrapsToWorkEsts(int16_t b) = 0;
    // 57, 58: the fit's block in the data-set file at the record's Start.
    virtual void SaveAsMIVO3(clsFit& fit) = 0;
    virtual void OpenAsMIVO3(clsFit& fit) = 0;
    // 59: reset to the class defaults and bind the data set, which must
    // outlive the model.
    virtual void Create(clsMIVOData& data) = 0;

    // A rejected refit is kept among the replicates with a stock marker
    // (1E+20, or 3.4E+38) that is no estimate. How many of replicates
    // 1..NumBootStraps hold one, whether replicate b is one, and whether the
    // i-th smallest replicate of row p after the last sort is one of them.
    virtual int32_t RejectedReplicates() = 0;
    virtual bool RejectedReplicate(int16_t b) const = 0;
    virtual bool SortedBootStrapRejected(int32_t p, int32_t i) = 0;

    // Where the final estimates lie on a boundary (FitBoundary), worked out
    // from them and the data, so a reloaded fit answers as the fit did.
    // What the model moves to tell is put back; the working estimates and
    // their trajectory are the final ones after it. None by default.
    virtual FitBoundary EstimatesOnBoundary() { return {}; }
};
