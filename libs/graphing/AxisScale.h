#pragma once
// One axis of the contour plot: its limits, tick spacing and label format,
// worked out from the extent of the grid along it.
#include <optional>
#include <string>
#include <vector>

namespace graphing {

struct AxisScale {
    double min = 0.0;  // the drawn limits, which also bound the path
    double max = 0.0;
    double tick = 0.0;            // spacing of the tick marks, always > 0
    std::optional<double> first;  // the first tick where it is not min
    int decimals = 0;
    bool scientific = false;

    // Tick positions from the first (min unless set) to max inclusive; a
    // last tick that steps a hair past max (a thousandth of a spacing) is
    // drawn at max.
    std::vector<double> Ticks() const;
    std::string Label(double v) const;
};

// Limits rounded to 5 decimals; a tick of a tenth of the range rounded to 2
// decimals, stepped from min where whole steps reach max; where they miss
// it (0.05 to 1.5 in steps of 0.14 ends at 1.45), ticks at the multiples of
// a spacing of 1, 2 or 5 times a power of ten that gives 5 to 20 of them,
// one that max (else min) is a multiple of where there is one, so that the
// end of the axis has its labelled tick (0.1, 0.2, ..., 1.5); labels with 0 decimals over a range
// above 10, else |OrderOfMagnitude(range)| + 1; scientific with 0 decimals when |max| > 10000; then
// more decimals where those would show a tick as another number, until every label reads as its
// tick's value (0.05, not 0.1; 1.09E+06, not 1E+06). Where the rules alone would give no drawable
// axis: limits that round to the same value are spread to either side of it, and a tick that rounds
// to 0 becomes the unrounded tenth of the range.
AxisScale ContourAxisScale(double dataMin, double dataMax);

// The half-width given to an axis whose limits coincide at v.
double ZeroRangeHalfWidth(double v);

// v with the given decimals, or in the form 2E+04 when scientific. Always
// with a decimal point, whatever the process locale.
std::string FormatAxisNumber(double v, int decimals, bool scientific);

}  // namespace graphing
