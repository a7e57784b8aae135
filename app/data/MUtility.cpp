/*
 * Normalises paths, cuts them into parts, creates temporary files and searches variant lists. The
 * part getters run GetFullPath, which calls ParsePath for 1-based positions, and then cut the text
 * with Mid. GetTempFile takes its default folder from GetTempDir and passes the finished name
 * through GetFullPath. Failed system calls leave through ApiRaise, while IsInArray raises a type
 * mismatch when it compares an array.
 */
#include "MUtility.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "AppError.h"
#include "MErrors.h"

namespace {

constexpr size_t kPrefixChars = 3;  // the system kept three characters of a prefix
constexpr char kTempSuffix[] = ".tmp";

// Characters from position start (1-based) for length bytes, clamped to the text.
std::string Mid(const std::string& s, int32_t start, int32_t length) {
    // A position still at 0, as for an empty path, or one past the end gives "" here, so callers
    // need no checks of their own.
    if (start < 1 || start > static_cast<int32_t>(s.size()) || length <= 0) return {};
    return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length));
}

// At most n leading bytes of s, never cutting a UTF-8 sequence.
std::string LeadingBytes(const std::string& s, size_t n) {
    // Returning here also guarantees that s[n] exists for the loop below. With n = 3, "ab€" has a
    // continuation byte at s[3], so n drops to 2 and "ab" remains.
    if (s.size() <= n) return s;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

bool IsNumberLike(const mivo::Variant& v) {
    return v.IsNumeric() || std::holds_alternative<mivo::OleDateValue>(v.value);
}

bool IsArray(const mivo::Variant& v) {
    return std::holds_alternative<mivo::VariantArrayOf<float>>(v.value) ||
           std::holds_alternative<mivo::VariantArrayOf<double>>(v.value) ||
           std::holds_alternative<mivo::VariantArrayOf<mivo::Variant>>(v.value);
}

// The old runtime's "=" between two variants. Empty is 0 beside a number
// and "" beside a text; a number and a text are never equal; an array is a
// type mismatch.
bool VariantEquals(const mivo::Variant& a, const mivo::Variant& b) {
    // Tested first, so an array raises even beside a text or Empty.
    if (IsArray(a) || IsArray(b)) mivo::Raise(mivo::rt::TypeMismatch, "IsInArray");
    const auto* sa = std::get_if<std::string>(&a.value);
    const auto* sb = std::get_if<std::string>(&b.value);
    if (sa && sb) return *sa == *sb;
    if (sa) return b.IsEmpty() && sa->empty();
    if (sb) return a.IsEmpty() && sb->empty();
    if (IsNumberLike(a) && IsNumberLike(b)) return a.ToDouble() == b.ToDouble();
    return false;
}

}  // namespace

std::string GetFullPath(const std::string& path) {
    int32_t iBase = 0, iExt = 0, iDir = 0;
    return GetFullPath(path, iBase, iExt, iDir);
}

std::string GetFullPath(const std::string& path, int32_t& iBase, int32_t& iExt, int32_t& iDir) {
    // The positions stay as the caller set them.
    if (path.empty()) return {};
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec) ApiRaise(ec.value());
    // Works on the text alone: "." and ".." are folded without following symbolic links.
    std::string s = full.lexically_normal().string();
    // ParsePath takes iDir before iExt, the reverse of this function's order; all are int32_t&, so
    // a swap would still compile.
    ParsePath(s, iBase, iDir, iExt);
    return s;
}

// Scans backwards and stops at the first "/", so a dot in a folder name is never taken for the
// extension. "/tmp/a.b.txt" gives iDir 1, iBase 6 and iExt 9.
void ParsePath(const std::string& path, int32_t& iBase, int32_t& iDir, int32_t& iExt) {
    const auto len = static_cast<int32_t>(path.size());
    if (!path.empty() && path.front() == '/') iDir = 1;
    // One past the end makes the extension "" and lets the base run to the end when no dot is
    // found.
    iExt = len + 1;
    bool dotSeen = false;
    for (int32_t i = len; i >= std::max(iDir, 1); --i) {
        const char c = path[static_cast<size_t>(i - 1)];
        if (c == '/') {
            iBase = i + 1;
            break;
        }
        if (c == '.' && !dotSeen) {
            iExt = i;
            dotSeen = true;
        }
    }
}

std::string GetFileBase(const std::string& path) {
    int32_t iBase = 0, iExt = 0, iDir = 0;
    const std::string full = GetFullPath(path, iBase, iExt, iDir);
    // For "/tmp/a.b.txt" this takes 9 - 6 = 3 bytes, "a.b".
    return Mid(full, iBase, iExt - iBase);
}

std::string GetFileName(const std::string& path) {
    int32_t iBase = 0, iExt = 0, iDir = 0;
    const std::string full = GetFullPath(path, iBase, iExt, iDir);
    return Mid(full, iBase, static_cast<int32_t>(full.size()) - iBase + 1);
}

std::string GetFileExt(const std::string& path) {
    int32_t iBase = 0, iExt = 0, iDir = 0;
    const std::string full = GetFullPath(path, iBase, iExt, iDir);
    return Mid(full, iExt, static_cast<int32_t>(full.size()) - iExt + 1);
}

std::string GetTempFile(const std::string& prefix, std::string& folder) {
    if (folder.empty()) folder = GetTempDir();
    std::string name = folder;
    if (name.back() != '/') name += '/';
    // mkstemps needs the six X directly before the suffix and overwrites them in name; its length
    // argument leaves out the terminating NUL.
    name += LeadingBytes(prefix, kPrefixChars) + "XXXXXX" + kTempSuffix;
    // mkstemps creates the file and makes the name unique in one step, so
    // no other process can take the name in between.
    const int fd = ::mkstemps(name.data(), static_cast<int>(sizeof kTempSuffix - 1));
    if (fd < 0) ApiRaise(errno);
    ::close(fd);
    // The file stays on disk, so removing it is up to the caller.
    return GetFullPath(StrZToStr(name));
}

std::string GetTempFile(const std::string& prefix, const std::string& folder) {
    // The copy keeps the caller's folder unchanged and, being a non-const lvalue, selects the
    // other overload instead of recursing.
    std::string f = folder;
    return GetTempFile(prefix, f);
}

std::string GetTempDir() {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) ApiRaise(ec.value());
    std::string s = dir.string();
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

std::string StrZToStr(const std::string& s) {
    // Without a NUL, find returns npos and the whole text is kept.
    return s.substr(0, s.find('\0'));
}

// Stops at the first match, so an array element behind it raises nothing; an empty list gives
// false.
bool IsInArray(const mivo::Variant& value, const std::vector<mivo::Variant>& arr) {
    for (const mivo::Variant& e : arr)
        if (VariantEquals(e, value)) return true;
    return false;
}
