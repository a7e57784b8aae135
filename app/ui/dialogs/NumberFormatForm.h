#pragma once
// The number-format dialog's model: a category (1 fixed, 2 standard with
// thousands separators, 3 scientific) and 0 to 15 decimal places make the
// format string that the grid's columns take; a sample value is shown in it.
// Qt-free; frmNumberFormat is its window.
#include <cstdint>
#include <string>

class NumberFormatForm {
  public:
    static constexpr int32_t kHelpContext = 57;
    static constexpr int16_t kMaxDecPlaces = 15;
    enum Category : int32_t { Fixed = 1, Standard = 2, Scientific = 3 };

    // The format of a category and decimal places: "0.00", "#,0.00",
    // "0.00E+"; any category other than 2 and 3 is fixed.
    static std::string BuildFormat(int32_t category, int16_t decPlaces);

    // Starts from decimals (clamped to 0..15), category (other values are
    // fixed) and the sample value.
    NumberFormatForm(int16_t decPlaces, int32_t tFormat, float sample);

    int32_t Category() const { return category_; }
    int16_t DecPlaces() const { return decPlaces_; }
    void Select(int32_t category, int16_t decPlaces);
    const std::string& NumFormat() const { return numFormat_; }
    // The sample in the current format.
    std::string SampleText() const;

  private:
    int32_t category_;
    int16_t decPlaces_;
    float sample_;
    std::string numFormat_;
};

// The dialog's starting decimals and category, read from a value's text:
// "E" means scientific, else "," standard, else fixed; the decimals are
// the digits after the ".", up to an "E".
struct NumberFormatPreset {
    int16_t decPlaces = 0;
    int32_t tFormat = NumberFormatForm::Fixed;
};
NumberFormatPreset PresetFromText(const std::string& text);
