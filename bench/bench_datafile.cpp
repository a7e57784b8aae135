// Saving and opening a data-set file whose index holds many logged fits:
// the header, the data set's record and a scenario, then one 88-byte index
// record per fit, each written or read through the object driver.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "clsFit.h"
#include "clsMIVOData.h"
#include "modObjIO.h"

namespace {

namespace fs = std::filesystem;

std::string NewFileName() {
    // mkstemp replaces the X's in place and creates the file, so the name is already taken on disk
    // when it is returned. The descriptor is closed because callers need only the name.
    std::string tmpl = (fs::temp_directory_path() / "bench_datafile_XXXXXX").string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd >= 0) ::close(fd);
    return tmpl;
}

// Ten periods in four columns, one scenario, and n logged fits.
std::unique_ptr<clsMIVOData> MakeDataSet(int n) {
    auto d = std::make_unique<clsMIVOData>();
    d->MinTimeP(1990);
    d->MaxTimeP(1999);
    for (int32_t c : {Tot_Catch_Nums, Mean_Wt, Effort_, Catch_Nums}) d->AddColumn(c);
    // Periods count from 1: t = 1 is 1990 and t = 10 is 1999.
    for (int32_t t = 1; t <= 10; ++t) {
        d->TotCatchNums(t, 1000.0 - t);
        d->MeanWt(t, 1.5);
        d->Effort(t, 2.0 + t);
        d->CatchNums(t, 900.0 - t);
    }
    auto s = std::make_unique<clsProjScenario>();
    s->Title("Base");
    // The scenario covers periods 11 to 20, the ten that follow the data.
    for (int32_t t = 11; t <= 20; ++t) s->Vector(t, 5.0);
    d->AddProjScenario(std::move(s), "Base");
    for (int i = 1; i <= n; ++i) {
        auto f = std::make_unique<clsFit>();
        f->Create("Fit number " + std::to_string(i));
        // The remainders vary the fits within fixed ranges: types 1 to 6 and error models 1 to 4.
        // Fit 5 gets type 6 and error model 2, fit 6 type 1 and error model 3.
        f->MethType(1 + i % 6);
        f->FitOp(1 + i % 4);
        // Each fit ends where the next starts: fit 1 runs from 140000 to 180000, fit 2 from 180000
        // to 220000.
        f->Start(100000 + 40000 * i);
        f->TheEnd(100000 + 40000 * (i + 1));
        d->AddLoggedFit(std::move(f));
    }
    return d;
}

// Save is given only a position, so gTarget must name the file first. One pos runs through all the
// saves, the data set first and then its fits in order, which is the order the reading loop relies
// on.
void SaveIndex(clsMIVOData& d, const std::string& file) {
    gTarget = file;
    int32_t pos = 0;
    d.Save(pos);
    for (int32_t i = 1; i <= d.NumLoggedFits(); ++i) d.LoggedFit(i).Save(pos);
}

void BM_SaveFileWithLoggedFits(benchmark::State& state) {
    const auto d = MakeDataSet(static_cast<int>(state.range(0)));
    const std::string file = NewFileName();
    for (auto _ : state) SaveIndex(*d, file);
    // An item is one logged fit, so the reported rate is fits per second and can be compared
    // across the three sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    fs::remove(file);
}

void BM_OpenFileWithLoggedFits(benchmark::State& state) {
    const std::string file = NewFileName();
    SaveIndex(*MakeDataSet(static_cast<int>(state.range(0))), file);
    for (auto _ : state) {
        // A new data set for each pass, or the fits of earlier passes would pile up in it.
        clsMIVOData d;
        gSource = file;
        // Reading starts at position 1, whereas saving starts from 0.
        int32_t pos = 1;
        d.Read(pos);
        // The bound comes from the data set just read, so Read must come before the loop.
        for (int32_t k = 1; k <= d.M2KLoggedFits(); ++k) {
            auto f = std::make_unique<clsFit>();
            f->Read(pos);
            d.AddLoggedFit(std::move(f));
        }
        benchmark::DoNotOptimize(d.NumLoggedFits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    fs::remove(file);
}

}  // namespace

BENCHMARK(BM_SaveFileWithLoggedFits)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFileWithLoggedFits)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
