// The contour plot of the recruitment-index model: N1 on the x axis, Lambda
// on the y axis, the log or gamma objective over the grid. The least-squares
// fits take the starting regression as their answer and run no minimiser,
// so there is no surface to draw for them.
#include <cmath>

#include "AppError.h"
#include "clsRecruitINdex.h"
#include "modMaths.h"

namespace {

// Each axis spans one decade from the power of ten of its starting value.
constexpr double kDecade = 10.0;

double V(const std::optional<double>& v) {
    return v.value_or(0.0);
}

}  // namespace

void clsRecruitINdex::SetDefaultContourRanges() {
    ContP1Lo = std::pow(10.0, OrderOfMagnitude(V(InitEsts.N1)));
    ContP1Hi = kDecade * ContP1Lo;
    ContP2Lo = std::pow(10.0, OrderOfMagnitude(V(InitEsts.Lambda)));
    ContP2Hi = kDecade * ContP2Lo;
}

bool clsRecruitINdex::SetContourRanges() {
    return AskModelContourRanges("N1", "Lambda", ContEvals);
}

bool clsRecruitINdex::PlotInitContours() {
    if (Errors().Gamma()) ContourGammaWarmStart(V(InitEsts.q));
    if (!Errors().Log() && !Errors().Gamma()) return true;
    // The grid's own evaluations draw no path.
    PlotEvaluations_ = false;
    auto objective = [](clsModelBase& w, double N1, double Lambda) {
        auto& m = static_cast<clsRecruitINdex&>(w);
        const double z = m.Criterion(N1, Lambda);
        if (m.Errors().Log()) return z;
        // A shape that could not be found is no value of the surface.
        return (z < kPenaltyInfeasible && m.Gam().Failed()) ? kPenaltyInfeasible : z;
    };
    const ContourBox box{ContP1Lo, ContP1Hi, ContP2Lo, ContP2Hi, ContEvals};
    ContourSurface s;
    try {
        s = EvaluateContourGrid(box, objective, "RIM - PlotInitContours");
    } catch (const mivo::AppError& e) {
        if (e.Number() == ERR_USER_CANCELLED) return false;
        throw;
    }
    // A new window for every plot; the one before is closed, not orphaned.
    if (objContour) objContour->CloseGraph();
    objContour = mivo::Services::NewContourWindow();
    ShowContourWindow(s, {"N1", "Lambda", "Contour Plot", BLACK, BLACK}, V(InitEsts.N1),
                      V(InitEsts.Lambda));
    return true;
}
