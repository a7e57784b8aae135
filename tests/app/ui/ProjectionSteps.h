#pragma once
// The user's steps in the scenario editor, shared by the projection road's
// test and its screenshot program: each returns what went wrong, or an empty
// text when every step did what the user expects.
#include <QString>
#include <cstdint>
#include <string>

class frmProjections;

namespace uitest {

// Types text into the cell at (row, col) of the editor's grid, as keys: the
// first key opens the edit, Enter stores it.
std::string TypeScenarioCell(frmProjections& p, int32_t row, int32_t col, const QString& text);

// On the editor's first showing (Scenario1, one step, over the yellowfin
// series): Scenario1 becomes effort 6000 and 6500 over two years, and a
// second scenario of total catch weight 90000 and 85000 is renamed "Quota".
std::string TypeTwoScenarios(frmProjections& p);

}  // namespace uitest
