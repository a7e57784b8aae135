#pragma once
// What the Edit menu's row and column commands do to the data set, worked
// out from the grid's selection before anything changes. Qt-free.
//
// Rows: Add Row(s) appends as many periods as rows are selected, after the
// last one; Insert Row(s) puts empty periods above the selected rows; Delete
// Row(s) removes them. The heading row is never a period, the data set holds
// at most 200 periods, and at least one must stay.
// Columns: Insert offers the data columns (1 to 9) that are absent; Delete
// the present ones, of which at least one must stay (the computed columns
// do not count).
#include <cstdint>
#include <string>
#include <vector>

class clsMIVOData;

struct RowShift {
    enum class Outcome { Go, Nothing, Refused };
    Outcome outcome = Outcome::Nothing;
    std::string refusal;  // the message of a refused command
    // ShiftData's arguments and the range after it.
    int16_t shift = 0, start = 0;
    int32_t maxTimeP = 0, timeInts = 0;
};

// row, rowSel: the grid's current row and the selection's other end.
RowShift PlanAddRows(int32_t row, int32_t rowSel, int32_t minTimeP, int32_t maxTimeP);
RowShift PlanInsertDeleteRows(bool fDelete, int32_t row, int32_t rowSel, int32_t fixedRows,
                              int32_t minTimeP, int32_t maxTimeP);
// Applies a plan that goes ahead: ShiftData, then the new range.
void ApplyRowShift(clsMIVOData& d, const RowShift& plan);

// Data columns, in column order.
std::vector<int32_t> AbsentColumns(const clsMIVOData& d);
std::vector<int32_t> PresentDataColumns(const clsMIVOData& d);
// Erasing these would leave no data column.
bool ErasesEveryColumn(const clsMIVOData& d, const std::vector<int32_t>& chosen);

// What adding the chosen columns will replace, said after the question: an
// Abundance Index makes the Effort and Catch Wt present now worked out from
// it each time edit mode is left. "" when nothing is replaced.
std::string ColumnsReplacedText(const clsMIVOData& d, const std::vector<int32_t>& chosen);

// What Delete Row(s) asks about: the count periods from period first, by
// number and time, and what becomes of the periods after them, whose times
// follow their places ("1973 becomes 1972, ..., 1989 becomes 1988").
std::string PeriodsToDeleteText(const clsMIVOData& d, int32_t first, int32_t count);
// What Insert Row(s) asks about: count empty periods above period first,
// which with every period after it moves down ("1972 becomes 1973, ...,
// 1989 becomes 1990").
std::string PeriodsToInsertText(const clsMIVOData& d, int32_t first, int32_t count);

inline constexpr const char* kTooManyPeriodsText =
    "A data set holds at most 200 Time Periods: there is no room for the rows asked for.";
inline constexpr const char* kDeleteEveryPeriodText =
    "Cannot delete all Time Periods, please try again";
