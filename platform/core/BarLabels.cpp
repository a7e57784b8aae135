#include "BarLabels.h"

namespace mivo {

int32_t BarLabelStep(int32_t bars, double barPx, double labelPx) {
    if (bars <= 1) return 1;
    if (!(barPx > 0.0)) return bars;
    // 1, 2, 5 in each decade, so labelled bars fall on round counts.
    static constexpr int32_t kSteps[] = {1, 2, 5};
    for (int32_t decade = 1;; decade *= 10) {
        for (int32_t s : kSteps) {
            const int32_t step = s * decade;
            if (step >= bars || step * barPx >= labelPx) return step < bars ? step : bars;
        }
    }
}

}  // namespace mivo
