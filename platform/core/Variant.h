#pragma once
// The tagged value of the data-set file's Variant fields. Only the file
// fields that carry a type tag use it; elsewhere the program uses concrete
// types and std::optional.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace mivo {

struct OleDateValue {
    double days = 0.0;
    bool operator==(const OleDateValue&) const = default;
};

struct Variant;

// A one-dimensional array held in a Variant, with its lower bound.
template <typename T>
struct VariantArrayOf {
    int32_t lbound = 1;
    std::vector<T> items;
    bool operator==(const VariantArrayOf&) const = default;
};

struct Variant {
    enum Tag : uint16_t {
        vbEmpty = 0,
        vbNull = 1,
        vbInteger = 2,
        vbLong = 3,
        vbSingle = 4,
        vbDouble = 5,
        vbDate = 7,
        vbString = 8,
        vbBoolean = 11,
        vbVariant = 12,
        vbByte = 17,
        vbArray = 8192,
    };

    using Value = std::variant<std::monostate, int16_t, int32_t, float, double, OleDateValue,
                               std::string, bool, uint8_t, VariantArrayOf<float>,
                               VariantArrayOf<double>, VariantArrayOf<Variant>>;
    Value value;

    Variant() = default;
    Variant(int16_t v) : value(v) {}
    Variant(int32_t v) : value(v) {}
    Variant(float v) : value(v) {}
    Variant(double v) : value(v) {}
    Variant(OleDateValue v) : value(v) {}
    Variant(std::string v) : value(std::move(v)) {}
    Variant(bool v) : value(v) {}
    Variant(uint8_t v) : value(v) {}
    Variant(VariantArrayOf<float> v) : value(std::move(v)) {}
    Variant(VariantArrayOf<double> v) : value(std::move(v)) {}
    Variant(VariantArrayOf<Variant> v) : value(std::move(v)) {}

    bool IsEmpty() const noexcept { return std::holds_alternative<std::monostate>(value); }
    bool IsNumeric() const noexcept;
    uint16_t TypeTag() const noexcept;

    // The value as a Double: numbers and dates by value, Empty as 0,
    // Boolean as -1/0; texts through CDbl; arrays are error 13.
    double ToDouble() const;

    bool operator==(const Variant& o) const { return value == o.value; }
};

}  // namespace mivo
