// Histograms of the bootstrap replicates: for every bootstrapped parameter,
// the replicates between two quantile levels counted in 50 bins of equal
// width from the lower to the upper percentile.
#include <cmath>

#include "Convert.h"
#include "clsBootStrap.h"
#include "clsModelBase.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int16_t kBins = 50;
// The bins are widened by this fraction so that the upper percentile falls
// in the last bin and not one beyond it.
constexpr double kBinWidening = 1E-05;
// Width of the bins when every counted replicate is the same value.
constexpr double kUnitBinWidth = 1.0;

}  // namespace

float clsModelBase::SortedReplicate(int32_t p, int16_t k) const {
    // A position the run never filled has no value to count.
    const std::optional<float> v = Store().SortedBS(p, k);
    if (!v) mivo::Raise(mivo::rt::SubscriptOutOfRange, "");
    return *v;
}

void clsModelBase::CalcBootStrapHistos(float low, float high) {
    try {
        SortBootstraps();

        // Sorted positions from the single-precision levels: 0.95 held as a
        // Single is just below 0.95, so 0.95 of 500 is position 474.
        const int32_t N = NumBootStraps_;
        const int16_t kLo = mivo::CInt(std::trunc(static_cast<double>(low) * N) + 1.0);
        const int16_t kHi = mivo::CInt(std::trunc(static_cast<double>(high) * N));

        for (int32_t p = 1; p <= NumParamRows; ++p) {
            if (!BSParam(p)) continue;
            const std::string title = gParamNames(p) + "(" + mivo::SingleText(low) + ".." +
                                      mivo::SingleText(high) + "), n = " + std::to_string(N);

            const double a = SortedReplicate(p, kLo);
            const double b = SortedReplicate(p, kHi);
            double w = (b - a) / kBins;
            if (w == 0.0) w = kUnitBinWidth;
            w += w * kBinWidening;

            // Bin i holds a + (i - 1)·w <= v < a + i·w.
            mivo::Array1<double> edge(kBins), count(kBins);
            for (int16_t i = 1; i <= kBins; ++i) edge(i) = a + (i - 1) * w;
            for (int32_t k = kLo; k <= kHi; ++k) {
                const double v = SortedReplicate(p, static_cast<int16_t>(k));
                const int16_t bin = mivo::CInt(std::trunc((v - a) / w) + 1.0);
                count(bin) += 1.0;
            }

            mivo::ModelGraph g =
                NewModelGraph(kBins, title, gParamNames(p), gNumbersText, kHistogramGraph);
            g.XData = edge;
            g.YData = count;
            mivo::Services::ModelGraphs().AddModelGraph(std::move(g));
        }
    } catch (...) {
        RaiseUnexpected("_IMethod_CalcBootStrapHistos", true);
    }
}
