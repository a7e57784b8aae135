// The equilibrium yield curve of a fitted production model: the surplus
// production P(B) at 51 biomass levels from 0 to the fitted K, the catch
// that could be taken every period while the biomass stays at B.
#include <algorithm>
#include <cmath>

#include "Checked.h"
#include "clsProduction.h"
#include "modMaths.h"

namespace {

constexpr int32_t kLineGraph = 2;     // ModelGraph::GraphType of a line graph
constexpr int32_t kCurvePoints = 51;  // B = 0, K/50, 2K/50, ..., K

}  // namespace

float clsProduction::FinalProductionFunction(float B) {
    // P(B) with the final K and r:
    //   Fox       r·B·(ln K - ln B)
    //   Schaefer  r·B·(1 - B/K)
    //   Pella-T.  r·B·(1 - (B/K)^Z)
    // A formula that fails (ln 0 under Fox at B = 0) answers 0.
    try {
        const double K = FinalEstRec.K, r = FinalEstRec.r, b = B;
        switch (WhichMeth_) {
            case mtFox:
                return mivo::CheckedSingle(r * b * (mivo::CheckedLog(K) - mivo::CheckedLog(b)));
            case mtSchaefer:
                return mivo::CheckedSingle(r * b * (1.0 - mivo::CheckedDiv(b, K)));
            case mtPellaTomlinson:
                return mivo::CheckedSingle(r * b * (1.0 - Power(mivo::CheckedDiv(b, K), Z_)));
            default:
                return 0.0f;
        }
    } catch (...) {
        return 0.0f;
    }
}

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
