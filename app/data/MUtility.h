#pragma once
// Path names for the persistence code's working files, and a membership
// test for short lists of codes. Positions in a path count UTF-8 bytes from
// 1; the separators and the dot are single bytes, so the parts cut at them
// are whole characters.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Variant.h"

// The absolute, lexically normal form of path ("" for ""), with the
// positions of its parts filled by ParsePath. Errors of the system are
// raised through ApiRaise.
std::string GetFullPath(const std::string& path);
std::string GetFullPath(const std::string& path, int32_t& iBase, int32_t& iExt, int32_t& iDir);

// In a full path: iDir the position of the leading "/" (1) when the path is
// absolute, else unchanged; iExt the position of the last dot of the file
// name (length + 1 when none); iBase the first position of the file name
// (unchanged when the path holds no "/").
void ParsePath(const std::string& path, int32_t& iBase, int32_t& iDir, int32_t& iExt);

// The file name without folder and extension, with its extension, and the
// extension with its dot; "" for an empty path or a missing part.
std::string GetFileBase(const std::string& path);
std::string GetFileName(const std::string& path);
std::string GetFileExt(const std::string& path);

// Creates a new, empty file with a unique name (from the first three
// characters of prefix) in folder and returns its full path. An empty
// folder becomes GetTempDir(), in the caller's variable too.
std::string GetTempFile(const std::string& prefix, std::string& folder);
std::string GetTempFile(const std::string& prefix = {}, const std::string& folder = {});

// The system's folder for temporary files, ending in "/".
std::string GetTempDir();

// The characters of s before its first NUL.
std::string StrZToStr(const std::string& s);

// True when an element of arr equals value as the old variant comparison
// had it: numbers by value, texts exactly, a number never equal to a text.
bool IsInArray(const mivo::Variant& value, const std::vector<mivo::Variant>& arr);

// The same for lists of plain values (codes of one type).
template <typename T, typename U>
bool IsInArray(const T& value, std::initializer_list<U> arr) {
    for (const U& e : arr)
        if (e == value) return true;
    return false;
}
template <typename T, typename U>
bool IsInArray(const T& value, const std::vector<U>& arr) {
    for (const U& e : arr)
        if (e == value) return true;
    return false;
}
