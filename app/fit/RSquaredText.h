#pragma once
// R squared as the report and the printout show it, with the remark a
// reader needs beside it: undefined where the catches the fit compares are
// all the same, and below 0 where the model describes them worse than their
// mean does.
#include <string>

// What is shown in place of the value where the catches do not vary.
inline constexpr const char* kRSquaredUndefined = "undefined";
// The remark on R squared; "" for none.
std::string RSquaredNote(float rSqr, bool defined);
