// Histograms of the bootstrap replicates: for every bootstrapped parameter,
// the replicates between two quantile levels counted in 50 bins of equal
// width from the lower to the upper percentile. Rejected refits are left
// out: their stored markers are no estimates.
#include <cmath>
#include <optional>
#include <vector>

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

            // The estimates between the levels, in ascending order; the bins
            // run from the first to the last. With none between the levels
            // (equal levels), the levels' own positions give the bins.
            auto estimate = [&](int32_t k) -> std::optional<double> {
                const auto pos = static_cast<int16_t>(k);
                if (SortedBootStrapRejected(p, pos)) return std::nullopt;
                return SortedReplicate(p, pos);
            };
            std::vector<double> counted;
            for (int32_t k = kLo; k <= kHi; ++k)
                if (const std::optional<double> v = estimate(k)) counted.push_back(*v);
            const std::optional<double> first =
                counted.empty() ? estimate(kLo) : std::optional<double>(counted.front());
            const std::optional<double> last =
                counted.empty() ? estimate(kHi) : std::optional<double>(counted.back());
            const double a = first.value_or(last.value_or(0.0));
            const double b = last.value_or(a);
            double w = (b - a) / kBins;
            if (w == 0.0) w = kUnitBinWidth;
            w += w * kBinWidening;

            // Bin i holds a + (i - 1)·w <= v < a + i·w.
            mivo::Array1<double> edge(kBins), count(kBins);
            for (int16_t i = 1; i <= kBins; ++i) edge(i) = a + (i - 1) * w;
            for (const double v : counted) {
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
