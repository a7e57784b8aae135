#pragma once
// The program's string table: numbered US-English texts (window captions,
// menu items, messages) compiled into the program. Read it through ResText,
// which also reports a missing id.
#include <cstdint>
#include <span>
#include <string_view>

struct ResString {
    int16_t id;
    std::string_view text;
};

// Every entry, in ascending id order.
std::span<const ResString> StringTable() noexcept;

// The entry with this id, or nullptr when the table has no such text.
const ResString* FindResString(int32_t id) noexcept;
