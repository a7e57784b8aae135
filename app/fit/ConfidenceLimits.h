#pragma once
// Percentile confidence limits from sorted bootstrap replicates.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// The position, from 1, of the replicate that gives the limit at a level
// (a fraction) among n sorted replicates: level x n rounded to the nearest
// whole number, halves to even, and at least 1. The product is taken in
// double precision from the Single level, so 0.975 and 0.025 of 500 lie
// just above 487.5 and 12.5 and give 488 and 13.
int32_t CIPosition(float level, int32_t n);

// The lower and upper limit of a parameter's interval. A limit is empty
// when it is not determined: its position falls on a rejected refit, whose
// stored marker is no estimate.
using CILimits = std::pair<std::optional<float>, std::optional<float>>;

// What the reports show for a limit that is not determined.
inline constexpr const char* kLimitNotDetermined = "not determined";

// An interval as the reports show it, "lower - upper": each limit in the
// general Single form, or kLimitNotDetermined.
std::string IntervalText(const CILimits& limits);

// The reports' line on the rejected refits among the replicates; empty
// when none was rejected.
std::string RejectedRefitsNote(int32_t rejected, int32_t replicates);
