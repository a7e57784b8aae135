#pragma once
// What the fuzz targets share: their working folder (made at start, gone at
// exit), writing an input to a file, the check that ends a run when a property breaks, and the
// state a failed import must leave.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "ErrorLogging.h"
#include "clsMIVOData.h"

namespace fuzzsupport {

inline std::filesystem::path& WorkDir() {
    static std::filesystem::path dir;
    return dir;
}

// Makes the working folder <temp>/<prefix>XXXXXX, sends the program's
// temporary files (TMPDIR) and error logs there, and removes it with all in
// it when the fuzzer exits.
inline void MakeWorkDir(const char* prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
    if (!::mkdtemp(tmpl.data())) std::abort();
    WorkDir() = tmpl;
    ::setenv("TMPDIR", tmpl.c_str(), 1);
    ErrorLogging::SetLogFolder(tmpl);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(WorkDir(), ec);
    });
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// what: the property that broke, after the given prefix.
inline void Check(bool ok, const char* what, const char* prefix = "broken: ") {
    if (!ok) {
        std::fprintf(stderr, "%s%s\n", prefix, what);
        std::abort();
    }
}

// A failed import leaves a new, empty data set.
inline void CheckNew(const clsMIVOData& d) {
    for (int32_t c = 1; c <= 15; ++c)
        Check(!d.ColPresent(c) && d.DB(c, 1) == -1.0f && d.DB(c, 200) == -1.0f,
              "a failed import's column");
    Check(d.DSDesc().empty() && d.DSFName().empty(), "a failed import's names");
    Check(d.MinTimeP() == 0 && d.MaxTimeP() == 0 && d.TimeInts() == 0, "a failed import's periods");
    Check(d.NumProjScenarios() == 0 && !d.IsDirty(), "a failed import's scenarios or flag");
}

}  // namespace fuzzsupport
