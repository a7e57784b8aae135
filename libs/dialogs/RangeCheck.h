#pragma once
// The rule of the range dialog, apart from its window: both texts must be
// numbers that fit a Single, and the high one must be greater than the low.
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

// The message of a refused pair and its box's title.
inline constexpr const char* kInvalidRangeText = "Invalid Range Specified";
inline constexpr const char* kRangeErrorTitle = "Range Error";
