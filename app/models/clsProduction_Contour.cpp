// The contour plot of the production models: K on the x axis, r on the y
// axis, the objective of the fit's error model over the grid.
#include <cmath>
#include <utility>

#include "AppError.h"
#include "Checked.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "clsProduction.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"
#include "modMaths.h"

namespace {

// Growth rates that bound the default r axis; the K axis runs from the
// smallest surviving K at the fast rate to ten times that at the slow rate.
constexpr double kFastR = 1.5;
constexpr double kSlowR = 0.05;
// The first path segments each repaint the window, later only every 50th.
constexpr int32_t kEagerRepaints = 30;
constexpr int32_t kRepaintEvery = 50;

double PowerOfTen(int n) {
    return std::pow(10.0, n);
}

}  // namespace

void clsProduction::SetDefaultContourRanges() {
    EstimateSet work = InitEsts;
    work.r = kFastR;
    FindMinFeasibleK(work);
    ContP1Lo = PowerOfTen(OrderOfMagnitude(work.K));
    // The search at the slow rate goes on from the K just found.
    work.r = kSlowR;
    FindMinFeasibleK(work);
    ContP1Hi = PowerOfTen(OrderOfMagnitude(work.K) + 1);
    if (ContP1Hi < ContP1Lo) std::swap(ContP1Lo, ContP1Hi);
    ContP2Lo = kSlowR;
    ContP2Hi = kFastR;
}

bool clsProduction::SetContourRanges() {
    return AskModelContourRanges(gKText, grText, ContEvals);
}

void clsProduction::SetLSQWeights() {
    // 0 leaves a period out; under the weighted model 1/Var_Abund_Index.
    clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    const bool weighted = WeightedByVariance();
    for (int32_t t = 1; t <= na; ++t) {
        if (!d.ToggledIn(t))
            Reg().Wt(t) = 0.0;
        else
            Reg().Wt(t) = weighted ? mivo::CheckedDiv(1.0, d.VarAbundIndex(t)) : 1.0;
    }
}

bool clsProduction::PlotInitContours() {
    const std::string proc = "_IMethod_PlotInitContours";
    try {
        if (!Errors().Defined()) return true;
        if (Errors().Gamma()) ContourGammaWarmStart(InitEsts.q);
        // The grid's own evaluations draw no path.
        PlotEvaluations_ = false;
        if (Errors().LeastSquares()) {
            ReDimFitArrays();
            SetLSQWeights();
        }
        // The fit's own criterion (the log and gamma ones see K and r as
        // Singles, as in the fit).
        auto objective = [](clsModelBase& m, double K, double r) {
            return static_cast<clsProduction&>(m).Criterion(K, r);
        };
        const ContourBox box{ContP1Lo, ContP1Hi, ContP2Lo, ContP2Hi, ContEvals};
        const ContourSurface s = EvaluateContourGrid(box, objective, Title(proc));
        ShowContourWindow(s, {gKText, grText, "Negative Likelihood Function", YELLOW, LightMagenta},
                          InitEsts.K, InitEsts.r);
        return true;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        if (e.Number() == ERR_USER_CANCELLED) return false;
        mivo::Services::MessageBox().Show(
            WithCause("Unable to Generate Contours", mivo::RootCause()),
            mivo::vbOKOnly | mivo::vbExclamation, mivo::kProgramTitle, "", 0);
        RaiseUnexpected(proc);
    }
}

void clsProduction::PlotEvaluation(double K, double r) {
    // A segment that cannot be shown (window closed, lines used up) ends
    // the drawing for the rest of the fit.
    if (!AddPathSegment(K, r)) PlotEvaluations_ = false;
    if (EvalCount < kEagerRepaints || EvalCount % kRepaintEvery == 0) mivo::Services::DoEvents();
    ++EvalCount;
}
