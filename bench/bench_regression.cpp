// The regressions and the incomplete gamma function at the sizes the models
// use them: 199 periods, three columns.
#include <benchmark/benchmark.h>

#include <cmath>

#include "Array1.h"
#include "clsMultReg.h"
#include "clsRegression.h"
#include "modMaths.h"

namespace {

constexpr int16_t kPeriods = 199;

struct Columns {
    mivo::Array1<double> x1{kPeriods}, x2{kPeriods}, x3{kPeriods}, y{kPeriods}, w{kPeriods};
    Columns() {
        for (int32_t t = 1; t <= kPeriods; ++t) {
            const double effort = 100.0 + 40.0 * std::sin(0.3 * t);
            x1(t) = effort * std::exp(-0.2 * (t - 0.5));
            x2(t) = effort * (5000.0 - 20.0 * t);
            x3(t) = effort * t;
            y(t) = 3.0e4 * x1(t) - 1.0e-3 * x2(t) + 0.5 * x3(t) + 50.0 * std::cos(1.7 * t);
            w(t) = 1.0 / (1.0 + 0.01 * t);
        }
    }
};

void BM_MultRegSvd199x3(benchmark::State& state) {
    const Columns c;
    for (auto _ : state) {
        clsMultReg r;
        r.Create(false, 3, kPeriods);
        r.AddX(c.x1);
        r.AddX(c.x2);
        r.AddX(c.x3);
        r.ObsY(c.y);
        r.Weights(c.w);
        r.Regress();
        benchmark::DoNotOptimize(r.Parameter(1));
    }
}
BENCHMARK(BM_MultRegSvd199x3);

void BM_StraightLine199(benchmark::State& state) {
    const Columns c;
    clsRegression r;
    for (auto _ : state) {
        // As the production model calls it at every objective evaluation.
        r.Create(kPeriods);
        r.Weights(c.w);
        r.X(c.x1);
        r.Y(c.y);
        benchmark::DoNotOptimize(r.Fit());
        benchmark::DoNotOptimize(r.NoConstantVarY());
    }
}
BENCHMARK(BM_StraightLine199);

void BM_GammP(benchmark::State& state) {
    // Shape 40 at the series side and the fraction side of x = a + 1.
    const double x = static_cast<double>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(GammP(40.0, x));
}
BENCHMARK(BM_GammP)->Arg(35)->Arg(45);

}  // namespace

BENCHMARK_MAIN();
