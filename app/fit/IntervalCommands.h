#pragma once
// The commands that reach bootstraps and confidence intervals from the
// windows: the Fit menu's Generate Conf. Ints and Display Conf. Ints, and
// the parameter report's Conf. Ints button.
class clsMethManager;

// Runs the bootstraps (asking first whether to recalculate existing ones),
// then shows the intervals when bootstraps exist.
void GenerateConfInts(clsMethManager& meth);
// Runs the bootstraps when none exist, asks the levels and, when the user
// confirms them, redraws the histograms and the report.
void DisplayConfInts(clsMethManager& meth);
// The report's button: bootstraps first when none exist, then the levels.
void ReportConfInts(clsMethManager& meth);
