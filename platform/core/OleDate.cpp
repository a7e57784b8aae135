/*
 * Converts between calendar parts and a Double that counts days from 30 December 1899, with the
 * time of day as the fraction. Both directions go through a day count from 1970, shifted by
 * kOleEpoch. Before the epoch the fraction still runs forward in time, so 29 December 1899 06:00
 * is -1.25, not -0.75.
 */
#include "OleDate.h"

#include <cmath>
#include <cstdio>

namespace mivo {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's
// days_from_civil).
long DaysFromCivil(long y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year from 1 March: 1 March gives 0, 1 January gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based year until the last two lines.
void CivilFromDays(long z, int& y, int& m, int& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long yy = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Comes to -25569.
const long kOleEpoch = DaysFromCivil(1899, 12, 30);

}  // namespace

double ToOleDate(const DateParts& p) {
    const long days =
        DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) -
        kOleEpoch;
    const double frac = (p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0;
    // Before the epoch the old format stores the time as a positive fraction
    // of a negative whole day.
    return days >= 0 ? days + frac : days - frac;
}

DateParts FromOleDate(double d) {
    const double whole = std::trunc(d);
    // The sign is dropped because the fraction is a time of day on either side of the epoch: -1.25
    // gives day -1 and 0.25, or 06:00.
    double frac = std::fabs(d - whole);
    long secs = std::lround(frac * 86400.0);
    long days = static_cast<long>(whole);
    if (secs >= 86400) {
        secs -= 86400;
        days += d >= 0 ? 1 : -1;
    }
    DateParts p;
    CivilFromDays(days + kOleEpoch, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>((secs / 60) % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

DateParts LocalParts(std::chrono::system_clock::time_point t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    // Fills the local tm rather than the static buffer that localtime shares between threads.
    localtime_r(&tt, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string FormatShortDate(const DateParts& p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.day, p.month, p.year);
    return buf;
}

std::string FormatShortTime(const DateParts& p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    return buf;
}

}  // namespace mivo
