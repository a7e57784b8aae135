#pragma once
// The text-import wizard's timing column apart from its widgets: the first
// and last period that a column of the file gives, or why it gives none.
// The periods are the column's first and last values rounded half to even;
// what lies between is checked by the import.
#include <cstdint>
#include <string>
#include <vector>

struct TimingColumnCheck {
    int16_t first = 0, last = 0;
    std::string refusal;  // empty when the column gives periods
    bool Accepted() const { return refusal.empty(); }
};

TimingColumnCheck CheckTimingColumn(const std::string& heading,
                                    const std::vector<std::string>& values);
