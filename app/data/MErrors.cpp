#include "MErrors.h"

#include <filesystem>
#include <system_error>

#include "AppError.h"
#include "ErrorNumbers.h"
#include "modMIVOGlobals.h"

namespace {

// The program's file name without its extension, the first part of every
// source these routines raise with.
const std::string& ExeName() {
    static const std::string name = [] {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string("MIVO31") : exe.stem().string();
    }();
    return name;
}

}  // namespace

void ErrRaise(int32_t n) {
    if (n <= 1000) mivo::Raise(n, ExeName() + ".VBError");
    // Both texts are looked up before raising: a missing one raises instead.
    std::string source = ExeName() + "." + ResText((n / 10) * 10);
    std::string description = ResText(n);
    mivo::Raise(n, std::move(source), std::move(description));
}

void ApiRaise(int32_t code) {
    const int64_t number = static_cast<int64_t>(ERR_API_BASE) + code;
    if (number < INT32_MIN || number > INT32_MAX) mivo::Raise(mivo::rt::Overflow, "ApiRaise");
    mivo::Raise(static_cast<int32_t>(number), ExeName() + ".Windows", ApiErrorText(code));
}

void ApiRaiseIf(int32_t code) {
    if (code != 0) ApiRaise(code);
}

std::string ApiErrorText(int32_t code) {
    try {
        std::string text = std::system_category().message(code);
        // The C library names codes it does not know "Unknown error <n>".
        if (text.rfind("Unknown error", 0) == 0) return {};
        return text;
    } catch (...) {
        return {};
    }
}
