#pragma once
// Dates as the old runtime stored them: days since 30 December 1899 as a
// Double, the time of day as the fraction, in local time.
#include <chrono>
#include <ctime>
#include <string>

namespace mivo {

struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    bool operator==(const DateParts&) const = default;
};

double ToOleDate(const DateParts& p);
DateParts FromOleDate(double d);

// Local calendar parts of a system time.
DateParts LocalParts(std::chrono::system_clock::time_point t);

// "dd/mm/yyyy" and "hh:mm:ss", the short forms the program shows.
std::string FormatShortDate(const DateParts& p);
std::string FormatShortTime(const DateParts& p);

}  // namespace mivo
