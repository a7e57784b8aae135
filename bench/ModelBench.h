#pragma once
// What the model benchmarks share: a model that counts the minimiser's
// calls, and whole fits timed as the fit manager runs them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "Array1.h"
#include "ErrorModel.h"
#include "FitPreparation.h"
#include "clsMIVOData.h"

template <class Model>
class Counting : public Model {
  public:
    int64_t evaluations = 0;
    double MinFunc(mivo::Array1<double>& x, int32_t n) override {
        ++evaluations;
        return Model::MinFunc(x, n);
    }
};

// A numbers model bound to d and prepared as the fit manager prepares it up
// to the starting estimates; meth, where given, is set before the columns.
template <class Model>
std::unique_ptr<Model> PreparedModel(clsMIVOData& d, int32_t fitOp, float M,
                                     std::optional<int32_t> meth = std::nullopt) {
    auto m = std::make_unique<Model>();
    BindModel(*m, d, meth);
    FitOptions options;
    options.fitOp = fitOp;
    options.mort = M;
    PrepareFit(*m, options);
    return m;
}

// The arguments of a fit benchmark run under each error model: every FitOp.
inline void EveryErrorModel(benchmark::internal::Benchmark* b) {
    b->ArgName("FitOp");
    for (int32_t fitOp = 1; fitOp <= ErrorModel::Count(); ++fitOp) b->Arg(fitOp);
}

// Times the trajectory alone, which every objective evaluation starts
// with, at the model's working estimates.
template <class Model>
void TimeTrajectory(benchmark::State& state, Model& m) {
    for (auto _ : state) {
        m.CalcPopTraj();
        benchmark::DoNotOptimize(m.SumX());
    }
}

// Times one fit per iteration, from the model prepare() hands back to the
// fitted columns, and reports the minimiser's calls per fit. Returns the
// last model fitted (none when the first fit failed).
template <class Model, class Prepare>
std::unique_ptr<Counting<Model>> TimeFits(benchmark::State& state, Prepare prepare) {
    int64_t evaluations = 0, fits = 0;
    std::unique_ptr<Counting<Model>> last;
    for (auto _ : state) {
        std::unique_ptr<Counting<Model>> m = prepare();
        if (!m->CalcInitEstimates() || !m->CalcFinalEstimates()) {
            state.SkipWithError("fit failed");
            break;
        }
        m->CalcCPUEVectors();
        m->SetRSquared();
        benchmark::DoNotOptimize(m->RSqr());
        evaluations += m->evaluations;
        ++fits;
        last = std::move(m);
    }
    if (fits > 0)
        state.counters["evaluations/fit"] =
            static_cast<double>(evaluations) / static_cast<double>(fits);
    return last;
}
