#pragma once
// What the model benchmarks share: a model that counts the minimiser's
// calls, a model prepared as the fit manager prepares it, and a whole fit
// timed under the error model given as the benchmark's argument.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "Array1.h"
#include "clsMIVOData.h"

namespace benchfit {

template <class Model>
class Counting : public Model {
  public:
    int64_t evaluations = 0;
    double MinFunc(mivo::Array1<double>& x, int32_t n) override {
        ++evaluations;
        return Model::MinFunc(x, n);
    }
};

// Bound to d with its column references, the error model and M set and the
// discounted catches made, as before the starting estimates.
template <class Model>
std::unique_ptr<Counting<Model>> Prepared(clsMIVOData& d, int32_t fitOp, float M) {
    auto m = std::make_unique<Counting<Model>>();
    m->Create(d);
    m->SetColumnRefs();
    m->FitOp(fitOp);
    m->Mort(M);
    m->CalcDiscCatches();
    return m;
}

// A whole fit as the fit manager runs it, up to the fitted columns, on the
// data fill makes; state.range(0) is the error model.
template <class Model>
void TimeFit(benchmark::State& state, void (*fill)(clsMIVOData&), float M) {
    const auto fitOp = static_cast<int32_t>(state.range(0));
    clsMIVOData d;
    fill(d);
    int64_t evaluations = 0, fits = 0;
    for (auto _ : state) {
        auto m = Prepared<Model>(d, fitOp, M);
        if (!m->CalcInitEstimates() || !m->CalcFinalEstimates()) {
            state.SkipWithError("fit failed");
            break;
        }
        m->CalcCPUEVectors();
        m->SetRSquared();
        benchmark::DoNotOptimize(m->RSqr());
        evaluations += m->evaluations;
        ++fits;
    }
    if (fits > 0)
        state.counters["evaluations/fit"] =
            static_cast<double>(evaluations) / static_cast<double>(fits);
}

}  // namespace benchfit
