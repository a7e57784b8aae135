// Imports arbitrary text through a wizard whose answer the input's first
// bytes choose. An import either fails and leaves the data set exactly as
// new, or gives a set whose time range fits and whose cells are numbers;
// such a set exports, and the export imports again to the cells as
// written (seven significant digits).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "AppError.h"
#include "Convert.h"
#include "FuzzSupport.h"
#include "ScriptedServices.h"
#include "clsMIVOData.h"

namespace fs = std::filesystem;

namespace {

using fuzzsupport::Check;
using fuzzsupport::CheckNew;
using fuzzsupport::WorkDir;
using fuzzsupport::WriteFile;

constexpr size_t kControlBytes = 4;

// Answers from four control bytes: the first period (16 bits), the number
// of periods, and a mapping seed (255: Cancel). The periods are in file
// column 0; file column i goes to data column (seed + 7 i) mod 16, 0 being
// none.
class FuzzWizard final : public mivo::ITextImportWizard {
  public:
    explicit FuzzWizard(const uint8_t* c)
        : first_(static_cast<int16_t>(c[0] | (c[1] << 8))), periods_(c[2]), seed_(c[3]) {}
    std::optional<mivo::TextImportAnswer> Run(const mivo::TextImportRequest& r) override {
        if (seed_ == 255) return std::nullopt;
        mivo::TextImportAnswer a;
        a.minTimeP = first_;
        a.maxTimeP = static_cast<int16_t>(first_ + periods_ - 1);
        a.timingColumn = 0;
        for (size_t i = 0; i < r.headings.size(); ++i)
            a.userColRef.push_back(static_cast<int32_t>((seed_ + 7 * i) % 16));
        return a;
    }

  private:
    int16_t first_;
    int periods_;
    int seed_;
};

// Maps every file column after the first to the data column it came from.
class RoundTripWizard final : public mivo::ITextImportWizard {
  public:
    RoundTripWizard(const clsMIVOData& d) : d_(d) {}
    std::optional<mivo::TextImportAnswer> Run(const mivo::TextImportRequest&) override {
        mivo::TextImportAnswer a;
        a.minTimeP = static_cast<int16_t>(d_.MinTimeP());
        a.maxTimeP = static_cast<int16_t>(d_.MaxTimeP());
        a.timingColumn = 0;
        a.userColRef.push_back(0);
        for (int32_t c = 1; c <= 15; ++c)
            if (d_.ColPresent(c)) a.userColRef.push_back(c);
        return a;
    }

  private:
    const clsMIVOData& d_;
};

void InstallWizard(mivo::ITextImportWizard& w) {
    mivo::ServiceTable t = mivo::Services::Current();
    t.textImport = &w;
    mivo::Services::Install(t);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::MakeWorkDir("fuzz_textimport_");
    if (const char* seeds = std::getenv("MIVO_FUZZ_SEED_DIR")) {
        // 1990 (0x07C6), 3 periods, columns 0, 7 (Abund_Index), 14 (Pop_Wt).
        WriteFile(fs::path(seeds) / "seed.txt",
                  std::string("\xC6\x07\x03\x00", 4) +
                      "Survey\r\nYear Index Pop\r\n1990 1.5 -1\r\n1991 2 3e2\r\n1992 0.25 7\r\n");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < kControlBytes) return 0;
    mivo::ScriptedServices services;  // boxes answer their default button
    FuzzWizard wizard(bytes);
    InstallWizard(wizard);
    const fs::path file = WorkDir() / "input.txt";
    WriteFile(file, std::string(reinterpret_cast<const char*>(bytes) + kControlBytes,
                                size - kControlBytes));

    clsMIVOData data;
    try {
        data.ImportASCIIFile(file.string());
    } catch (const mivo::AppError&) {
        CheckNew(data);
        return 0;
    }
    const int32_t n = data.TimeInts();
    Check(n >= 1 && n <= 200 && n == data.MaxTimeP() - data.MinTimeP() + 1, "the time range");
    for (int32_t c = 1; c <= 15; ++c)
        if (data.ColPresent(c))
            for (int32_t t = 1; t <= 200; ++t) Check(std::isfinite(data.DB(c, t)), "a finite cell");

    const std::string exported = (WorkDir() / "export.txt").string();
    data.ExportToASCIIFile(exported);
    RoundTripWizard again(data);
    InstallWizard(again);
    clsMIVOData back;
    back.ImportASCIIFile(exported);
    for (int32_t c = 1; c <= 15; ++c) {
        if (!data.ColPresent(c)) continue;
        for (int32_t t = 1; t <= n; ++t) {
            const float written = mivo::CSng(mivo::CDbl(mivo::SingleText(data.DB(c, t))));
            Check(back.ColPresent(c) && back.DB(c, t) == written, "a cell read back");
        }
    }
    return 0;
}
