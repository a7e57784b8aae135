// Reads arbitrary bytes as a .mv3 file through the program's own open
// (OpenMivo3), then reloads every logged fit's block. A file that opens must
// always save (SaveAsMIVO3) and open again to the same data set, scenarios
// and fits: reading may refuse a file, but never crash, hang, change what it
// read or leave a set that cannot be saved.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "Mv3FileHarness.h"
#include "ScriptedServices.h"
#include "clsMIVOData.h"
#include "modDataSetFile.h"
#include "modObjIO.h"

namespace fs = std::filesystem;

namespace {

using fuzzsupport::WorkDir;
using fuzzsupport::WriteFile;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Check(bool ok, const char* what) {
    fuzzsupport::Check(ok, what, "round trip changed ");
}

// Everything a save must carry over unchanged. The conversions of the
// second read may derive a column more than the first did (a column derived
// the first time is a source the second time); none may go.
void CheckSame(clsMIVOData& a, clsMIVOData& b) {
    Check(a.DSDesc() == b.DSDesc(), "the description");
    Check(a.MinTimeP() == b.MinTimeP() && a.MaxTimeP() == b.MaxTimeP(), "the periods");
    Check(a.NumPts() == b.NumPts() && a.NumLoggedRuns() == b.NumLoggedRuns(), "the header counts");
    Check(a.NNtPoints() == b.NNtPoints(), "NNtPoints");
    for (int32_t c = 1; c <= 9; ++c) {
        if (!a.ColPresent(c)) continue;
        Check(b.ColPresent(c), "a column flag");
        Check(a.ColFormat(c) == b.ColFormat(c), "a column format");
        for (int32_t t = 1; t <= 200; ++t) {
            const float x = a.DB(c, t), y = b.DB(c, t);
            Check(std::memcmp(&x, &y, sizeof x) == 0, "a cell");
        }
    }
    for (int32_t t = 1; t <= 200; ++t)
        Check(a.Included(t) == b.Included(t) && a.ToggledIn(t) == b.ToggledIn(t), "a period flag");
    Check(a.NumProjScenarios() == b.NumProjScenarios(), "the scenario count");
    for (int32_t i = 1; i <= a.NumProjScenarios(); ++i) {
        clsProjScenario* s = a.ProjScenario(i);
        clsProjScenario* r = b.ProjScenario(i);
        Check(s->Title() == r->Title() && s->VecType() == r->VecType(), "a scenario");
        for (int32_t k = 1; k <= 201; ++k) Check(s->Vector(k) == r->Vector(k), "a scenario cell");
    }
    Check(a.NumLoggedFits() == b.NumLoggedFits(), "the fit count");
    for (int32_t i = 1; i <= a.NumLoggedFits(); ++i) {
        const clsFit& f = a.LoggedFit(i);
        const clsFit& g = b.LoggedFit(i);
        Check(f.FitName() == g.FitName() && f.MethType() == g.MethType() &&
                  f.FitOp() == g.FitOp() && f.TheDate() == g.TheDate() &&
                  f.TheTime() == g.TheTime() && f.Deleted() == g.Deleted() &&
                  f.TheEnd() - f.Start() == g.TheEnd() - g.Start(),
              "a logged fit");
    }
}

void WriteSeeds(const fs::path& dir) {
    mivo::ScriptedServices services;
    gSource.clear();
    gTarget.clear();
    {
        clsMIVOData d;
        d.DSFName((dir / "empty.mv3").string());
        SaveAsMIVO3(d);
    }
    clsMIVOData d;
    d.DSFName((dir / "fits.mv3").string());
    d.DSDesc("Seed");
    d.MinTimeP(1990);
    d.MaxTimeP(1995);
    for (int32_t c : {Tot_Catch_Nums, Mean_Wt, Effort_}) d.AddColumn(c);
    for (int32_t t = 1; t <= 6; ++t) {
        d.TotCatchNums(t, 100.0 * t);
        d.MeanWt(t, 1.5);
        d.Effort(t, t == 4 ? -1.0 : 2.0);
    }
    d.DoColumnConversions();
    auto s = std::make_unique<clsProjScenario>();
    s->Title("Base");
    s->Vector(7, 3.0);
    d.AddProjScenario(std::move(s), "Base");
    SaveAsMIVO3(d);
    mv3harness::StandInModel m;
    m.q = 0.5;
    m.bootStrap.BS(2, 1, 0.25);
    mv3harness::LogCurrentFit(d, m, "One");
    mv3harness::StandInModel m2;
    mv3harness::LogCurrentFit(d, m2, "Two");
}

void Clean() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(WorkDir(), ec)) fs::remove_all(e.path(), ec);
    gSource.clear();
    gTarget.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Temporary files and error logs go to a private folder, emptied after
    // every input and removed at exit.
    fuzzsupport::MakeWorkDir("fuzz_mv3_");
    if (const char* seeds = std::getenv("MIVO_FUZZ_SEED_DIR")) {
        WriteSeeds(seeds);
        Clean();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    mivo::ScriptedServices services;  // every box answers its default button
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    const fs::path file = WorkDir() / "input.mv3";
    WriteFile(file, input);

    clsMIVOData data;
    bool opened = true;
    try {
        OpenMivo3(data, file.string());
    } catch (const mivo::AppError&) {
        opened = false;
    }
    Check(ReadFile(file) == input, "the file it opened");

    if (opened) {
        // Save to a new file and open that: the same set must come back.
        // Anything that opens can be saved: the user never holds a set that
        // can only be lost.
        clsMIVOData again;
        const std::string copy = (WorkDir() / "resaved.mv3").string();
        data.DSFName(copy);
        try {
            SaveAsMIVO3(data);
        } catch (const mivo::AppError& e) {
            std::fprintf(stderr, "saving: error %d %s\n", e.Number(), e.Description().c_str());
            fuzzsupport::Check(false, "what opened does not save");
        }
        try {
            OpenMivo3(again, copy);
        } catch (const mivo::AppError& e) {
            std::fprintf(stderr, "reopening: error %d %s\n", e.Number(), e.Description().c_str());
            for (const auto& m : services.messages)
                std::fprintf(stderr, "shown: %s\n", m.text.c_str());
            Check(false, "whether the file opens");
        }
        CheckSame(data, again);
        // Each fit's block, whatever it holds, reloads or is refused.
        for (int32_t i = 1; i <= data.NumLoggedFits(); ++i) {
            mv3harness::StandInModel model;
            try {
                mv3harness::ReloadFit(data, data.LoggedFit(i), model);
            } catch (const mivo::AppError&) {
            }
        }
    }
    Clean();
    return 0;
}
