#include "RangeCheck.h"

#include <optional>

#include "AppError.h"
#include "Convert.h"

namespace {

// A number that converts to a Single without overflow.
std::optional<float> AsSingle(std::string_view text) {
    const std::optional<double> v = mivo::ParseNumber(text);
    if (!v) return std::nullopt;
    try {
        return mivo::CSng(*v);
    } catch (const mivo::AppError&) {
        return std::nullopt;
    }
}

}  // namespace

RangeCheck CheckRange(std::string_view lowText, std::string_view highText) {
    RangeCheck r;
    const std::optional<float> low = AsSingle(lowText);
    const std::optional<float> high = AsSingle(highText);
    if (low && high && *high > *low) {
        r.ok = true;
        r.low = *low;
        r.high = *high;
        return r;
    }
    r.focus = mivo::ParseNumber(lowText) ? RangeCheck::Focus::High : RangeCheck::Focus::Low;
    return r;
}
