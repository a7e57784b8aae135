#pragma once
// The rule of the range dialog, apart from its window: both texts must be
// numbers that fit a Single, and the high one must be greater than the low.
#include <string>
#include <string_view>

struct RangeCheck {
    enum class Focus { None, Low, High };
    bool ok = false;
    float low = 0.0f, high = 0.0f;  // the accepted pair when ok
    Focus focus = Focus::None;      // where a refused pair sends the user
};

// Refused pairs send the focus to the high box when the low text is a
// number, else to the low box.
RangeCheck CheckRange(std::string_view lowText, std::string_view highText);

// The message of a refused pair: "Invalid Range Specified", then which box
// holds what and the rule, in the words of the boxes' labels.
inline constexpr const char* kInvalidRangeText = "Invalid Range Specified";
std::string RangeRefusalText(std::string_view lowText, std::string_view highText,
                             std::string_view loLabel, std::string_view hiLabel);
