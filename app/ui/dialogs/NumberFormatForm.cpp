/*
 * Translates between a category with a number of decimals and the format string that shows it. The
 * constructor and Select bring both inputs into range and then rebuild the stored format, so the
 * three always agree, and SampleText relies on that. PresetFromText works the other way, guessing
 * the starting category and decimals from a value's text.
 */
#include "NumberFormatForm.h"

#include <algorithm>

#include "NumberFormat.h"

std::string NumberFormatForm::BuildFormat(int32_t category, int16_t decPlaces) {
    // The point is left out when there are no decimals, so scientific with 0 places gives "0E+".
    const std::string base = decPlaces < 1 ? "0" : "0.";
    // A negative count must become 0 before the cast, which would otherwise turn it into a huge
    // length.
    const std::string zeros(static_cast<size_t>(std::max<int16_t>(decPlaces, 0)), '0');
    switch (category) {
        case Standard:
            return "#," + base + zeros;
        case Scientific:
            return base + zeros + "E+";
        default:
            return base + zeros;
    }
}

NumberFormatForm::NumberFormatForm(int16_t decPlaces, int32_t tFormat, float sample)
    : category_(tFormat == Standard || tFormat == Scientific ? tFormat : Fixed),
      decPlaces_(std::clamp<int16_t>(decPlaces, 0, kMaxDecPlaces)),
      sample_(sample) {
    numFormat_ = BuildFormat(category_, decPlaces_);
}

void NumberFormatForm::Select(int32_t category, int16_t decPlaces) {
    category_ = category == Standard || category == Scientific ? category : Fixed;
    decPlaces_ = std::clamp<int16_t>(decPlaces, 0, kMaxDecPlaces);
    numFormat_ = BuildFormat(category_, decPlaces_);
}

std::string NumberFormatForm::SampleText() const {
    return FormatNumber(sample_, numFormat_);
}

NumberFormatPreset PresetFromText(const std::string& text) {
    NumberFormatPreset p;
    const size_t e = text.find_first_of("Ee");
    const size_t point = text.find('.');
    // A point counts only when it stands before the exponent.
    if (point != std::string::npos && (e == std::string::npos || point < e)) {
        // For "1.25E+3" the point is at 1 and the end at 4, which gives 4 - 1 - 1 = 2 decimals.
        const size_t end = e == std::string::npos ? text.size() : e;
        p.decPlaces = static_cast<int16_t>(
            std::min<size_t>(end - point - 1, NumberFormatForm::kMaxDecPlaces));
    }
    if (e != std::string::npos)
        p.tFormat = NumberFormatForm::Scientific;
    else if (text.find(',') != std::string::npos)
        p.tFormat = NumberFormatForm::Standard;
    return p;
}
