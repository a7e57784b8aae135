#pragma once
// The new-data-set dialog's model: a description, the first and last time
// period as typed, and which of the nine data columns the set will hold.
// Qt-free; frmNewFile is its window.
//
// A period is valid when it is a number whose value, rounded half to even, is
// a positive whole number that the data-set file's older form can hold (at
// most 32767). The range is checked on the rounded periods and holds 1 to
// 200 periods. The description keeps the 40 characters the file keeps.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "MultiPickModel.h"
#include "UserBoxes.h"

class NewDataSetForm {
  public:
    static constexpr int32_t kHelpContext = 40;
    static constexpr int32_t kPeriodHelpContext = 18;
    static constexpr int32_t kNumColumns = 9;

    enum class Field { MinPeriod, MaxPeriod, SelectOne };
    // A refused entry: its message (a fixed text and the reason after it),
    // style and help context, and the field that takes the focus.
    struct Refusal {
        int32_t message = 0;
        int32_t style = 0;
        int32_t helpContext = 0;
        Field field = Field::MinPeriod;
        std::string reason;  // empty: the fixed text says it all
        // What the user reads.
        std::string Text() const;
    };

    NewDataSetForm();

    const std::string& Description() const { return description_; }
    void Description(std::string_view text);
    const std::string& PeriodText(int32_t i) const {
        return periodText_.at(static_cast<size_t>(i));
    }
    void PeriodText(int32_t i, std::string_view text) {
        periodText_.at(static_cast<size_t>(i)) = std::string(text);
    }
    // The columns: table index i is data column i + 1.
    MultiPickModel& Columns() { return columns_; }
    const MultiPickModel& Columns() const { return columns_; }

    // A period text's rounded value, or nullopt when it is no valid period.
    static std::optional<int32_t> Period(std::string_view text);
    // The check of one period box (0 first, 1 last) as it loses the focus.
    std::optional<Refusal> CheckPeriod(int32_t i) const;
    // OK: every check in order; nullopt when the dialog may close.
    std::optional<Refusal> Accept() const;
    // The answer of an accepted dialog.
    mivo::NewDataSetAnswer Answer() const;

  private:
    std::string description_;
    std::array<std::string, 2> periodText_;
    MultiPickModel columns_{MultiPickModel::Highlight::Last};
};
