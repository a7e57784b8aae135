// Imports arbitrary bytes as a previous-version (.mv2) file. An import either
// fails and leaves the data set exactly as new, or gives a set whose time
// range fits, whose cells are numbers, and which prints and exports.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "AppError.h"
#include "FuzzSupport.h"
#include "ScriptedServices.h"
#include "clsMIVOData.h"

namespace fs = std::filesystem;

namespace {

using fuzzsupport::Check;
using fuzzsupport::CheckNew;
using fuzzsupport::WorkDir;
using fuzzsupport::WriteFile;

// Checks the rules an accepted import must meet. A span of 1990 to 1994 gives n = 5, so 6 data
// points and 5 averaged points are expected.
void CheckImported(const clsMIVOData& d) {
    const int32_t n = d.TimeInts();
    Check(n >= 1 && n <= 200 && n == d.MaxTimeP() - d.MinTimeP() + 1, "the time range");
    Check(d.NDPoints() == n + 1 && d.NAPoints() == n, "the point counts");
    for (int32_t c = 1; c <= 15; ++c) {
        if (!d.ColPresent(c)) continue;
        for (int32_t t = 1; t <= 200; ++t) {
            Check(std::isfinite(d.DB(c, t)), "a finite cell");
            // The grid has 200 rows whatever n is, so rows past the last period must still hold
            // the -1 that marks an empty cell.
            if (t > n) Check(d.DB(c, t) == -1.0f, "an empty cell past the periods");
        }
    }
    Check(d.NumProjScenarios() <= 50 && d.IsDirty(), "the scenarios and the dirty flag");
}

// Seeds: a small good file, laid out as the format's field table says.
void WriteSeeds(const fs::path& dir) {
    std::string b(912, '\0');
    // Positions count from 1, hence pos - 1. The string grows with zero bytes when a field ends
    // past it; otherwise the bytes are overwritten in place.
    auto put = [&b](size_t pos, const std::string& s) {
        if (b.size() < pos - 1 + s.size()) b.resize(pos - 1 + s.size(), '\0');
        b.replace(pos - 1, s.size(), s);
    };
    // Low byte first: le(1990, 2) gives C6 07.
    auto le = [](uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    auto single = [&le](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return le(u, 4);
    };
    // The explicit length 11 is needed because the literal starts with a zero byte, where a plain
    // C string would end.
    put(1, std::string("\x00\x04\x00\x08\x06\x09PELK\x02", 11));
    put(12, le(0, 2) + le(1, 2) + le(5, 2) + "\x04" + "Seed" + std::string(36, ' ') + le(1990, 2) +
                le(1994, 2));
    // Taken before the cells are appended, so it is their zero-based offset, 912. The 200
    // four-byte cells then put the scenario at 1712.
    const size_t column = b.size();
    for (int t = 1; t <= 200; ++t) b += single(1.5f * t);
    put(87 + 5 * 3, le(static_cast<uint32_t>(column), 4) + "\x02");
    const size_t scenario = b.size();
    b += "SH";
    for (int v = 1; v <= 201; ++v) b += single(2.5f);
    b += std::string("\x04") + "Base" + std::string(11, ' ') + "\x01";
    put(662, le(static_cast<uint32_t>(scenario), 4) + "\x00");
    WriteFile(dir / "seed.mv2", b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::MakeWorkDir("fuzz_mv2_");
    if (const char* seeds = std::getenv("MIVO_FUZZ_SEED_DIR")) WriteSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    mivo::ScriptedServices services;  // boxes answer their default button
    const fs::path file = WorkDir() / "input.mv2";
    // The size is passed so that zero bytes in the input reach the file.
    WriteFile(file, std::string(reinterpret_cast<const char*>(bytes), size));

    clsMIVOData data;
    bool imported = true;
    try {
        data.ImportMIVO2File(file.string());
    } catch (const mivo::AppError&) {
        imported = false;
    }
    if (!imported) {
        CheckNew(data);
        return 0;
    }
    CheckImported(data);
    services.printableWidth = 1000.0;
    // Printing and exporting run outside the try block, so an error raised here ends the run
    // instead of counting as a refused import.
    data.PrintData();
    data.ExportToASCIIFile((WorkDir() / "export.txt").string());
    return 0;
}
