#pragma once
// The text that a model graph window's Copy Data command puts on the
// clipboard: a heading line, then one line per point, fields separated by a
// tab and every line ended by CR LF. Numbers are in the general number form
// of their type: 15 significant digits for Doubles, 7 for Singles.
//
// Observed and expected graphs: the x value, the observed value (taken from
// the excluded set when the included set has none, as a Single) and the
// expected value, under the headings x title, "Obs CPUE", "Exp CPUE" (also
// for graphs of catches). Residual, line and histogram graphs: the x value
// and the value of the first set, under the x and y titles.
#include <optional>
#include <string>

#include "GraphSeams.h"

// nullopt when the text cannot be built: a kind the window does not know,
// arrays shorter than the graph's points, a value beyond the Single range.
std::optional<std::string> GraphDataText(const mivo::ModelGraph& g);
