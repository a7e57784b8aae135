#pragma once
// Percentile confidence limits from sorted bootstrap replicates.
#include <cstdint>

// The position, from 1, of the replicate that gives the limit at a level
// (a fraction) among n sorted replicates: level x n rounded to the nearest
// whole number, halves to even, and at least 1. The product is taken in
// double precision from the Single level, so 0.975 and 0.025 of 500 lie
// just above 487.5 and 12.5 and give 488 and 13.
int32_t CIPosition(float level, int32_t n);
