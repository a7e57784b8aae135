#pragma once
// Fixed texts are Windows-1252 bytes in files and UTF-8 inside the program.
#include <cstdint>
#include <string>
#include <string_view>

namespace mivo {

std::string Cp1252ToUtf8(std::string_view bytes);
// True when bytes are well-formed UTF-8: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing above 0x10FFFF.
bool IsValidUtf8(std::string_view bytes);
// Characters with no Windows-1252 byte become '?'; malformed UTF-8 bytes too.
std::string Utf8ToCp1252(std::string_view utf8);
// Appends one code point (at most 0x10FFFF) as UTF-8.
void AppendUtf8(std::string& out, uint32_t cp);

}  // namespace mivo
