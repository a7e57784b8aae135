#pragma once
// Helpers shared by the fit manager's file tests.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// While alive, the process cannot write into the folder or file even when
// it runs as root (root ignores permission bits, so it takes another user's
// identity for the while).
class WithoutWriteAccess {
  public:
    explicit WithoutWriteAccess(const fs::path& path) : folder_(path) {
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
        if (::geteuid() == 0) switched_ = ::seteuid(65534) == 0;
    }
    ~WithoutWriteAccess() {
        if (switched_ && ::seteuid(0) != 0) std::abort();
        fs::permissions(folder_, fs::perms::owner_all);
    }
    WithoutWriteAccess(const WithoutWriteAccess&) = delete;
    WithoutWriteAccess& operator=(const WithoutWriteAccess&) = delete;

  private:
    fs::path folder_;
    bool switched_ = false;
};

}  // namespace
