/*
 * Turns a grid selection into a plan of plain numbers and lets ApplyRowShift carry that plan out
 * on the data set. The plan functions take only rows and times, so a refused or empty command
 * never reaches the data. The text functions word the question for the user from the data set as
 * it stands, so they must run before the plan is applied: afterwards the labels and times would be
 * the new ones. Periods and columns count from 1, grid rows from 0 with the heading rows first.
 */
#include "RowColumnCommands.h"

#include <algorithm>
#include <cstdlib>

#include "Convert.h"
#include "clsMIVOData.h"
#include "modDataStatics.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"

namespace {

// Shift, start and range stay at zero here; ApplyRowShift looks at the outcome first and never
// uses them.
RowShift Refused(const char* text) {
    RowShift p;
    p.outcome = RowShift::Outcome::Refused;
    p.refusal = text;
    return p;
}

// n is positive to insert and negative to delete. The first time stays fixed and only the end
// moves: 1970 to 1989 with n = -2 gives maxTimeP 1987 and timeInts 18.
RowShift Shift(int32_t n, int32_t start, int32_t minTimeP, int32_t maxTimeP) {
    RowShift p;
    p.outcome = RowShift::Outcome::Go;
    p.shift = mivo::CInt(n);
    p.start = mivo::CInt(start);
    p.maxTimeP = maxTimeP + n;
    p.timeInts = p.maxTimeP - minTimeP + 1;
    return p;
}

}  // namespace

RowShift PlanAddRows(int32_t row, int32_t rowSel, int32_t minTimeP, int32_t maxTimeP) {
    // The selection may have been dragged upwards, so the distance is taken without its sign: row
    // 5 with rowSel 3 asks for 3 periods.
    const int32_t n = std::abs(rowSel - row) + 1;
    const int32_t timeInts = maxTimeP - minTimeP + 1;
    if (timeInts + n > MaxPeriods) return Refused(kTooManyPeriodsText);
    return Shift(n, timeInts + 1, minTimeP, maxTimeP);
}

RowShift PlanInsertDeleteRows(bool fDelete, int32_t row, int32_t rowSel, int32_t fixedRows,
                              int32_t minTimeP, int32_t maxTimeP) {
    const int32_t timeInts = maxTimeP - minTimeP + 1;
    // Periods only: never the heading row, never past the last period.
    const int32_t top = std::max(std::min(row, rowSel), fixedRows);
    // With one fixed row and 20 periods, the periods sit in rows 1 to 20. A selection of rows 0 to
    // 3 is cut to 1 to 3, giving n = 3 and start = 1.
    const int32_t bottom = std::min(std::max(row, rowSel), fixedRows + timeInts - 1);
    // Only the heading selected gives top 1 and bottom 0: the default plan, whose outcome is
    // Nothing.
    if (bottom < top) return {};
    const int32_t n = bottom - top + 1;
    const int32_t start = top - fixedRows + 1;
    if (fDelete) {
        if (n >= timeInts) return Refused(kDeleteEveryPeriodText);
        return Shift(-n, start, minTimeP, maxTimeP);
    }
    if (timeInts + n > MaxPeriods) return Refused(kTooManyPeriodsText);
    return Shift(n, start, minTimeP, maxTimeP);
}

void ApplyRowShift(clsMIVOData& d, const RowShift& plan) {
    if (plan.outcome != RowShift::Outcome::Go) return;
    // The data moves while the set still has its old range, from which the plan's start was worked
    // out; the new range follows.
    d.ShiftData(plan.shift, plan.start);
    d.MaxTimeP(plan.maxTimeP);
    d.TimeInts(plan.timeInts);
}

// A column marked DBSysOnly appears neither here nor in PresentDataColumns.
std::vector<int32_t> AbsentColumns(const clsMIVOData& d) {
    std::vector<int32_t> out;
    for (int32_t c = 1; c <= NumDataColumns; ++c)
        if (!d.ColPresent(c) && !d.DBSysOnly(c)) out.push_back(c);
    return out;
}

std::vector<int32_t> PresentDataColumns(const clsMIVOData& d) {
    std::vector<int32_t> out;
    for (int32_t c = 1; c <= NumDataColumns; ++c)
        if (d.ColPresent(c) && !d.DBSysOnly(c)) out.push_back(c);
    return out;
}

namespace {

// The time a period shows in the grid's Time column.
std::string TimeOf(const clsMIVOData& d, int32_t t) {
    // Pure arithmetic, so t may lie past the present last period, as it does for the times that an
    // insertion will create.
    return std::to_string(static_cast<int64_t>(d.MinTimeP()) + t - 1);
}

// "<subject> move(s) up|down n places: A becomes B, …, C becomes D." for
// the periods from..to moving by places (up when negative): a period's time
// follows its place, so each takes the time of the place it lands in. ""
// when no period moves.
std::string MoveSentence(const clsMIVOData& d, const std::string& subject, int32_t from, int32_t to,
                         int32_t by) {
    // Happens when the deletion reaches the last period: first + count is then last + 1.
    if (from > to) return {};
    const int32_t n = by < 0 ? -by : by;
    auto moves = [&](int32_t t) { return TimeOf(d, t) + " becomes " + TimeOf(d, t + by); };
    const std::string places = n == 1 ? "one place" : std::to_string(n) + " places";
    std::string text = subject + (from == to ? " moves " : " move ") + (by < 0 ? "up " : "down ") +
                       places + ": " + moves(from);
    if (to > from) text += (to == from + 1 ? " and " : ", \u2026, ") + moves(to);
    return text + ".";
}

// The first sentence and the move sentence, when there is one.
std::string WithMoves(std::string text, const std::string& moves) {
    return moves.empty() ? text : text + " " + moves;
}

}  // namespace

std::string ColumnsReplacedText(const clsMIVOData& d, const std::vector<int32_t>& chosen) {
    if (std::find(chosen.begin(), chosen.end(), Abund_Index) == chosen.end()) return {};
    std::vector<std::string> replaced;
    // Only values that exist now can be lost, so an absent Effort or Catch Wt isn't named as
    // replaced.
    for (int32_t c : {Effort_, Catch_Wt})
        if (d.ColPresent(c)) replaced.push_back(gColLongNames(c));
    if (replaced.empty()) return {};
    const std::string index = gColLongNames(Abund_Index);
    const std::string names = Listed(replaced);
    return "With an " + index + ", " + gColLongNames(Effort_) + " and " + gColLongNames(Catch_Wt) +
           " are worked out from it each time edit mode is left (" + gColLongNames(Effort_) +
           " 1, " + gColLongNames(Catch_Wt) + " the index): the values " + names + " " +
           (replaced.size() == 1 ? "holds" : "hold") + " now will be replaced.";
}

std::string PeriodsToDeleteText(const clsMIVOData& d, int32_t first, int32_t count) {
    const std::string text =
        count == 1 ? "Period " + d.PeriodLabel(first) + " will be deleted."
                   : "The " + std::to_string(count) + " periods from " + d.PeriodLabel(first) +
                         " to " + d.PeriodLabel(first + count - 1) + " will be deleted.";
    // Deleting 2 periods from period 3 of 20 that begin in 1970: periods 5 to 20 move up 2, so
    // 1974 becomes 1972 and 1989 becomes 1987.
    const int32_t firstLater = first + count, last = d.TimeInts();
    const std::string subject =
        firstLater == last ? std::string("The period after ") + (count == 1 ? "it" : "them")
                           : "The later periods";
    return WithMoves(text, MoveSentence(d, subject, firstLater, last, -count));
}

std::string PeriodsToInsertText(const clsMIVOData& d, int32_t first, int32_t count) {
    const std::string text =
        (count == 1 ? std::string("An empty period") : std::to_string(count) + " empty periods") +
        " will be inserted above period " + d.PeriodLabel(first) + ".";
    // Unlike a deletion, period first moves too, so at least one period always gets a new time.
    const int32_t last = d.TimeInts();
    const std::string subject = first == last       ? "It"
                                : first + 1 == last ? "It and the period after it"
                                                    : "It and the later periods";
    return WithMoves(text, MoveSentence(d, subject, first, last, count));
}

// True as well when no data column is present, whatever was chosen, because all_of holds for an
// empty list.
bool ErasesEveryColumn(const clsMIVOData& d, const std::vector<int32_t>& chosen) {
    const std::vector<int32_t> present = PresentDataColumns(d);
    return std::all_of(present.begin(), present.end(), [&](int32_t c) {
        return std::find(chosen.begin(), chosen.end(), c) != chosen.end();
    });
}
