#pragma once
// Raising errors from string-table texts and from the system's error codes.
#include <cstdint>
#include <string>

// Raises error n. Up to 1000 the classic run-time error n, with the source
// "<program>.VBError"; above, the source "<program>." + ResText((n \ 10) * 10)
// and the description ResText(n). A missing text raises the look-up error.
[[noreturn]] void ErrRaise(int32_t n);

// Raises ERR_API_BASE + code with the source "<program>.Windows" and the
// system's text for code (error 6 when the sum leaves 32 bits).
[[noreturn]] void ApiRaise(int32_t code);

// ApiRaise(code) unless code is 0.
void ApiRaiseIf(int32_t code);

// The system's message for an error code; "" when it has none. Never raises.
std::string ApiErrorText(int32_t code);
