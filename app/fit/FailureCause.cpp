/*
 * Words an error for the user by its number; a number without a wording of its own falls back on
 * the error's description, and an empty description on a general clause.
 */
#include "FailureCause.h"

#include "ErrorNumbers.h"

std::string FailureCause(const mivo::AppError& e) {
    switch (e.Number()) {
        case mivo::rt::Overflow:
            return "a value grew beyond the range of numbers the program computes with.";
        case mivo::rt::DivisionByZero:
            return "a value had to be divided by zero.";
        case mivo::rt::InvalidCall:
            return "the logarithm or the root of a negative number was needed.";
        case mivo::rt::OutOfMemory:
            return "the computer ran out of memory.";
        case ERR_UNEXPECTED:
            return "the model could not compute with these values.";
        default: {
            const std::string& d = e.Description();
            if (d.empty()) return "the model could not compute with these values.";
            // The stop is added only where it is lacking, so "disk full" and "disk full." read
            // alike.
            return d.back() == '.' ? d : d + ".";
        }
    }
}
