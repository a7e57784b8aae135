#pragma once
// The one run-time error type of the program: a number, the procedure that
// raised it and a description, as the error handlers expect them.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace mivo {

// Base of application (component) error numbers: vbObjectError, &H80040000.
inline constexpr int32_t vbObjectError = -2147221504;

// Classic run-time error numbers the program raises and tests.
namespace rt {
inline constexpr int32_t InvalidCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t BadFileNameOrNumber = 52;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t BadFileMode = 54;
inline constexpr int32_t FileAlreadyOpen = 55;
inline constexpr int32_t DeviceIOError = 57;
inline constexpr int32_t FileAlreadyExists = 58;
inline constexpr int32_t DiskFull = 61;
inline constexpr int32_t InputPastEndOfFile = 62;
inline constexpr int32_t BadFileName = 64;
inline constexpr int32_t TooManyFiles = 67;
inline constexpr int32_t DeviceUnavailable = 68;
inline constexpr int32_t PermissionDenied = 70;
inline constexpr int32_t DiskNotReady = 71;
inline constexpr int32_t PathFileAccessError = 75;
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t InvalidUseOfNull = 94;
inline constexpr int32_t UserDefined100 = 100;
inline constexpr int32_t KeyAlreadyAssociated = 457;
}  // namespace rt

// The text the old runtime gave each classic number; empty when unknown.
std::string RuntimeErrorText(int32_t number);

class AppError : public std::runtime_error {
  public:
    // An empty description takes the classic run-time text of the number.
    AppError(int32_t number, std::string source, std::string description = {},
             std::string helpFile = {}, int32_t helpContext = 0);

    int32_t Number() const noexcept { return number_; }
    const std::string& Source() const noexcept { return source_; }
    const std::string& Description() const noexcept { return description_; }
    const std::string& HelpFile() const noexcept { return helpFile_; }
    int32_t HelpContext() const noexcept { return helpContext_; }

    // Application error number n relative to the component-error base, or
    // -1 when the number is not an application error (1..65534 above base).
    int32_t AppNumber() const noexcept;

    // Clears the error, as the old error object's Clear did.
    void Clear() noexcept;

    // The user has been told of this error where it happened: handlers
    // further up let it pass without a second report.
    bool Reported() const noexcept { return reported_; }
    void Reported(bool v) noexcept { reported_ = v; }

  private:
    int32_t number_;
    std::string source_;
    std::string description_;
    std::string helpFile_;
    int32_t helpContext_;
    bool reported_ = false;
};

[[noreturn]] void Raise(int32_t number, std::string source, std::string description = {});

// Raises error 9 with no source: the failure of a checked index, kept out of
// line so that the check itself inlines into the hot loops that use it.
[[noreturn, gnu::cold, gnu::noinline]] void RaiseSubscriptOutOfRange();

// Raises vbObjectError + n.
[[noreturn]] void RaiseApp(int32_t n, std::string source, std::string description = {});

// Raises a general error in place of the one in flight (from a handler),
// keeping that one nested inside it so that RootCause can still name it.
[[noreturn]] void RaiseInPlaceOf(int32_t number, std::string source, std::string description = {});

// The error at the root of the one in flight: the first one a general error
// was raised in place of, through any number of them; else the one in flight.
AppError RootCause();

// Converts any exception in flight into an AppError (unknown ones become the
// classic numbers: bad_alloc 7, others 5), so handlers can treat them alike.
AppError CurrentError();

}  // namespace mivo
