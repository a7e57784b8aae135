#pragma once
// What a projection graph shows, and the text its Copy Data command puts on
// the clipboard. Series 1..NumProjs are the scenarios, shown from the point
// where the fitted period ends (FitPoints) on; with WithFit the last series
// is the fit's trajectory, shown up to that point, so both meet there.
#include <cstdint>
#include <optional>
#include <string>

#include "GraphSeams.h"

// The series of the graph: the scenarios, and the fit's when drawn.
int32_t ProjSeriesCount(const mivo::ProjectionGraph& g);
bool IsFitSeries(const mivo::ProjectionGraph& g, int32_t series);
// Whether the series shows point p (1..NumPoints): inside its stretch and
// holding a value.
bool ProjPointShown(const mivo::ProjectionGraph& g, int32_t series, int32_t p);

// The heading: the x title, each series' legend text and, with the band,
// "CI Low" and "CI High"; then one line per point, from the first point
// when the fit is drawn and from FitPoints otherwise, with the x value, each
// series' value where it shows one (empty where it does not) and the two
// ends of the band. Fields are tab-separated, lines end in CR LF, values are
// Singles in their general form. nullopt when the text cannot be built
// (arrays shorter than the graph, a value beyond the Single range).
std::optional<std::string> ProjGraphDataText(const mivo::ProjectionGraph& g);
