// The equilibrium yield curve of a fitted production model: the surplus
// production P(B) at 51 biomass levels from 0 to the fitted K, the catch
// that could be taken every period while the biomass stays at B.
#include <algorithm>

#include "Checked.h"
#include "clsProduction.h"

namespace {

constexpr int32_t kCurvePoints = 51;  // B = 0, K/50, 2K/50, ..., K

}  // namespace

void clsProduction::PlotEquilibriumYieldCurve() {
    mivo::ModelGraph g =
        NewModelGraph(kCurvePoints, "Equilibrium Yield Curve", "Biomass", "Yield", kLineGraph);
    const double K = FinalEstRec.K;
    for (int32_t i = 1; i <= kCurvePoints; ++i) {
        const double B = (K / (kCurvePoints - 1)) * (i - 1);
        // A negative production is drawn as no yield.
        g.XData(i) = B;
        g.YData(i) = std::max<double>(FinalProductionFunction(mivo::CheckedSingle(B)), 0.0);
    }
    mivo::Services::ModelGraphs().AddModelGraph(std::move(g));
}
