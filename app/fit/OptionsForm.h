#pragma once
// The minimiser-options dialog apart from its window: four boxes (maximum
// iterations, bootstrap replicates, function and parameter tolerance), the
// convergence choice and the Defaults button's state. A value is checked
// when its box is left; a refused value keeps the last accepted one.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "FitSeams.h"

class OptionsForm {
  public:
    enum Box : int { MaxItsBox = 0, BootStrapsBox = 1, FTOLBox = 2, XTOLBox = 3 };
    static constexpr int kNumBoxes = 4;
    static constexpr int kHelpContext = 68;
    // Replicates the bootstrap store can hold.
    static constexpr int16_t kMaxBootStraps = 1000;

    // The built-in settings that Defaults restores.
    static mivo::MinimiserOptions DefaultOptions();

    // Loads the values; a convergence test other than 0 becomes 3 (both).
    explicit OptionsForm(const mivo::MinimiserOptions& values);

    const std::string& Text(int box) const { return texts_.at(static_cast<size_t>(box)); }
    // What the user typed; checked when the box is left.
    void Text(int box, const std::string& text) { texts_.at(static_cast<size_t>(box)) = text; }

    // The check of a box being left: nullopt when the value was taken (the
    // text is rewritten in its stored form), else the message to show.
    std::optional<std::string> LeaveBox(int box);

    // The option with tag 0 (either test) or 3 (both tests) was chosen.
    void ConvergeOn(int32_t tag);
    int32_t ConvergeOn() const { return values_.convergeOn; }

    void Defaults();
    bool DefaultsEnabled() const;

    // OK, with the box that holds the focus (if any) checked first: nullopt
    // when the values were taken, else the message to show with that box.
    struct Refusal {
        int box;
        std::string message;
    };
    std::optional<Refusal> Accept(std::optional<int> focusBox);

    const mivo::MinimiserOptions& Values() const { return values_; }

  private:
    void ShowValues();

    mivo::MinimiserOptions values_;
    std::array<std::string, kNumBoxes> texts_;
};
