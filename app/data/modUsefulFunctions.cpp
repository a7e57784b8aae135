#include "modUsefulFunctions.h"

#include <filesystem>
#include <system_error>

#include "AppError.h"
#include "CodePage.h"
#include "SystemServices.h"
#include "modMIVOGlobals.h"

namespace {

// The next code point of a UTF-8 text from byte i (advanced past it). A
// malformed byte counts as one character of its own value.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    const size_t extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 0 ? b0 : (b0 & (0x3F >> extra));
    for (size_t k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            ++i;
            return b0;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Upper case of the letters Windows-1252 has, for a comparison "as text".
uint32_t FoldCase(uint32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 0x20;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
    switch (cp) {
        case 0x0161:
            return 0x0160;  // s caron
        case 0x0153:
            return 0x0152;  // oe
        case 0x017E:
            return 0x017D;  // z caron
        case 0x00FF:
            return 0x0178;  // y diaeresis
        default:
            return cp;
    }
}

}  // namespace

bool FileExists(const std::string& fileName) {
    try {
        std::error_code ec;
        (void)std::filesystem::file_size(fileName, ec);
        return !ec;
    } catch (...) {
        return false;
    }
}

int16_t CharPos(int32_t code, const std::string& s) {
    if (code < 0 || code > 255) mivo::Raise(mivo::rt::InvalidCall, "CharPos");
    const std::string wanted = mivo::Cp1252ToUtf8(std::string(1, static_cast<char>(code)));
    size_t j = 0;
    const uint32_t target = FoldCase(NextCodePoint(wanted, j));
    int32_t position = 0;
    for (size_t i = 0; i < s.size();) {
        ++position;
        if (FoldCase(NextCodePoint(s, i)) == target) return mivo::CInt(position);
    }
    return 0;
}

void SetBusyPointer(bool busy) {
    // One flag for the whole program: nested busy calls show the pointer
    // once, and the first "not busy" ends it.
    static bool isBusy = false;
    if (busy && isBusy) return;
    try {
        mivo::Services::Busy().BusyPointer(busy);
    } catch (...) {
        // A pointer that cannot be changed is not worth stopping for.
    }
    isBusy = busy;
}

void ShowHelp(int32_t context) {
    try {
        mivo::Services::Help().ShowHelp(gHelpFile, context);
    } catch (...) {
        // Help is a courtesy; its failures are not reported.
    }
}
