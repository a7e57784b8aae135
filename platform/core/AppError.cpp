/*
 * Builds, throws and unwraps the program's errors. The raising functions throw an AppError, which
 * takes the classic text when no description is given. CurrentError turns the exception in flight
 * into an AppError, and RootCause uses it to walk a chain nested by RaiseInPlaceOf; these three
 * belong inside a catch block.
 */
#include "AppError.h"

#include <exception>
#include <new>

namespace mivo {

std::string RuntimeErrorText(int32_t number) {
    switch (number) {
        case 3:
            return "Return without GoSub";
        case 5:
            return "Invalid procedure call or argument";
        case 6:
            return "Overflow";
        case 7:
            return "Out of memory";
        case 9:
            return "Subscript out of range";
        case 11:
            return "Division by zero";
        case 13:
            return "Type mismatch";
        case 52:
            return "Bad file name or number";
        case 53:
            return "File not found";
        case 54:
            return "Bad file mode";
        case 55:
            return "File already open";
        case 57:
            return "Device I/O error";
        case 58:
            return "File already exists";
        case 61:
            return "Disk full";
        case 62:
            return "Input past end of file";
        case 63:
            return "Bad record number";
        case 64:
            return "Bad file name";
        case 67:
            return "Too many files";
        case 68:
            return "Device unavailable";
        case 70:
            return "Permission denied";
        case 71:
            return "Disk not ready";
        case 74:
            return "Can't rename with different drive";
        case 75:
            return "Path/File access error";
        case 76:
            return "Path not found";
        case 91:
            return "Object variable or With block variable not set";
        case 94:
            return "Invalid use of Null";
        case 457:
            return "This key is already associated with an element of this collection";
        default:
            return {};
    }
}

// The base copies description and description_ tests it before moving from it, so what() and
// Description() start with the same text.
AppError::AppError(int32_t number, std::string source, std::string description,
                   std::string helpFile, int32_t helpContext)
    : std::runtime_error(description.empty() ? RuntimeErrorText(number) : description),
      number_(number),
      source_(std::move(source)),
      description_(description.empty() ? RuntimeErrorText(number) : std::move(description)),
      helpFile_(std::move(helpFile)),
      helpContext_(helpContext) {}

int32_t AppError::AppNumber() const noexcept {
    // Widened to 64 bits because subtracting the large negative base can overflow 32. Number
    // -2147219200 gives 2304; the classic 94 gives 2147221598, out of range, so -1.
    const int64_t d = static_cast<int64_t>(number_) - vbObjectError;
    return (d >= 1 && d <= 65534) ? static_cast<int32_t>(d) : -1;
}

void AppError::Clear() noexcept {
    number_ = 0;
    source_.clear();
    description_.clear();
    helpFile_.clear();
    helpContext_ = 0;
    reported_ = false;
}

void Raise(int32_t number, std::string source, std::string description) {
    throw AppError(number, std::move(source), std::move(description));
}

void RaiseSubscriptOutOfRange() {
    Raise(rt::SubscriptOutOfRange, "");
}

void RaiseApp(int32_t n, std::string source, std::string description) {
    throw AppError(vbObjectError + n, std::move(source), std::move(description));
}

void RaiseInPlaceOf(int32_t number, std::string source, std::string description) {
    // The thrown object is both an AppError and a nested_exception, so AppError handlers still
    // catch it. AppError must not become final, or it would be thrown without the nesting.
    std::throw_with_nested(AppError(number, std::move(source), std::move(description)));
}

// Follows the nested pointers inward, rethrowing each to learn its type: if 53 was replaced by 5
// and that by 75, root goes 75, 5, 53. An exception with nothing nested ends the walk.
AppError RootCause() {
    AppError root = CurrentError();
    std::exception_ptr p = std::current_exception();
    while (p) {
        try {
            std::rethrow_exception(p);
        } catch (const std::nested_exception& n) {
            p = n.nested_ptr();
            if (!p) break;
            try {
                std::rethrow_exception(p);
            } catch (...) {
                root = CurrentError();
            }
        } catch (...) {
            break;
        }
    }
    return root;
}

AppError CurrentError() {
    try {
        // Rethrows the exception being handled to sort it by type; with none in flight this ends
        // in std::terminate. Derived types are caught before std::exception, which would otherwise
        // take them.
        throw;
    } catch (const AppError& e) {
        // The copy drops anything nested in e, and setting Reported on it leaves the exception in
        // flight unchanged.
        return e;
    } catch (const std::bad_alloc&) {
        return AppError(rt::OutOfMemory, "");
    } catch (const std::exception& e) {
        return AppError(rt::InvalidCall, "", e.what());
    } catch (...) {
        // Not the classic text, which the checked arithmetic raises with.
        return AppError(rt::InvalidCall, "", "An error of an unknown kind.");
    }
}

}  // namespace mivo
