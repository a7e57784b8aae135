#include "modWorkingCopy.h"

#include <filesystem>

#include "MUtility.h"

namespace fs = std::filesystem;

void DeleteWorkingCopy(const std::string& name) {
    if (name.empty()) return;
    try {
        std::error_code ec;
        const fs::path file = fs::weakly_canonical(name, ec);
        if (ec) return;
        // GetTempDir ends in "/": its parent_path is the folder itself.
        const fs::path folder = fs::weakly_canonical(fs::path(GetTempDir()).parent_path(), ec);
        if (ec || file.parent_path() != folder) return;
        if (fs::is_regular_file(file, ec)) fs::remove(file, ec);
    } catch (...) {
        // A working copy that cannot be deleted is only litter.
    }
}
