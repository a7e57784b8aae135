// The simplex minimiser on Rosenbrock's function (plus 1, so the relative
// function test can be met) from the classic start (-1.2, 1), under the
// program's default settings. Reports objective evaluations per run.
#include <benchmark/benchmark.h>

#include <cmath>

#include "clsNelMead.h"

namespace {

class Rosenbrock : public INelMead {
  public:
    double MinFunc(mivo::Array1<double>& x, int32_t) override {
        ++evaluations;
        const double a = x(2) - x(1) * x(1), b = 1.0 - x(1);
        return 100.0 * a * a + b * b + 1.0;
    }
    int64_t evaluations = 0;
};

void BM_NelMeadRosenbrock(benchmark::State& state) {
    Rosenbrock f;
    int64_t runs = 0;
    bool ok = true;
    for (auto _ : state) {
        clsNelMead nm;
        nm.Create(f, 2);
        nm.SetParameter(1, -1.2, -1.0, -10.0, 10.0);
        nm.SetParameter(2, 1.0, 1.2, -10.0, 10.0);
        nm.AmoebaIts(500);
        nm.XTOL(1E-04f);
        nm.FTOL(1E-07f);
        nm.ConvergeOn(COboth);
        nm.Minimise();
        ok = ok && nm.MinOK();
        benchmark::DoNotOptimize(nm.MinFuncVal());
        ++runs;
    }
    if (!ok) state.SkipWithError("the minimiser did not converge");
    state.counters["evaluations"] =
        benchmark::Counter(static_cast<double>(f.evaluations) / static_cast<double>(runs));
}
BENCHMARK(BM_NelMeadRosenbrock);

}  // namespace

BENCHMARK_MAIN();
