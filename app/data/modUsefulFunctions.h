#pragma once
// Small list and array routines for the models and windows, the busy
// pointer and context help.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Array1.h"
#include "Convert.h"
#include "KeyedCollection.h"

// True when the length of the named file can be read; never raises.
bool FileExists(const std::string& fileName);

// Position (from 1, in characters) of the first character with the
// Windows-1252 code `code` in s, letter case ignored; 0 when none. A code
// outside 0..255 is error 5.
int16_t CharPos(int32_t code, const std::string& s);

// Removes item 1 until the collection is empty.
template <typename T>
void ClearCollection(mivo::KeyedCollection<T>& col) {
    while (col.Count() > 0) col.Remove(1);
}
template <typename T>
void ClearCollection(std::vector<T>& col) {
    while (!col.empty()) col.erase(col.begin());
}

namespace usefulfunctions_detail {
// Items may be held directly or through a pointer (windows are).
template <typename Item>
decltype(auto) TitleOf(const Item& item) {
    if constexpr (requires { item->Title(); })
        return item->Title();
    else
        return item.Title();
}
}  // namespace usefulfunctions_detail

// Position (from 1) of the first item whose Title() equals text exactly
// (case counts), 0 when none. The count is read again before every step.
template <typename T>
int16_t FindTitleIndex(const mivo::KeyedCollection<T>& col, const std::string& text) {
    for (int32_t i = 1; i <= col.Count(); ++i)
        if (usefulfunctions_detail::TitleOf(col.Item(i)) == text) return mivo::CInt(i);
    return 0;
}
template <typename T>
int16_t FindTitleIndex(const std::vector<T>& col, const std::string& text) {
    for (size_t i = 0; i < col.size(); ++i)
        if (usefulfunctions_detail::TitleOf(col[i]) == text)
            return mivo::CInt(static_cast<double>(i + 1));
    return 0;
}

// The values present in arr, in order, as an array indexed 1..k; nullopt
// when arr holds none.
template <typename T>
std::optional<mivo::Array1<T>> CompactArray(const std::vector<std::optional<T>>& arr) {
    std::vector<const T*> present;
    for (const std::optional<T>& v : arr)
        if (v) present.push_back(&*v);
    if (present.empty()) return std::nullopt;
    mivo::Array1<T> out(static_cast<int32_t>(present.size()));
    for (size_t i = 0; i < present.size(); ++i) out(static_cast<int64_t>(i + 1)) = *present[i];
    return out;
}
template <typename T>
std::optional<mivo::Array1<T>> CompactArray(const mivo::Array1<std::optional<T>>& arr) {
    return CompactArray(arr.Values());
}

// Shows the busy pointer (True) or ends it (False). Nested True calls show
// it once; one False ends it. Failures of the pointer are ignored.
void SetBusyPointer(bool busy);

// Opens the help file at a context; whatever help does is not reported.
void ShowHelp(int32_t context);
