#include "Variant.h"

#include "AppError.h"
#include "Convert.h"

namespace mivo {

bool Variant::IsNumeric() const noexcept {
    return std::holds_alternative<int16_t>(value) || std::holds_alternative<int32_t>(value) ||
           std::holds_alternative<float>(value) || std::holds_alternative<double>(value) ||
           std::holds_alternative<uint8_t>(value) || std::holds_alternative<bool>(value) ||
           std::holds_alternative<std::monostate>(value);
}

uint16_t Variant::TypeTag() const noexcept {
    struct V {
        uint16_t operator()(std::monostate) const { return vbEmpty; }
        uint16_t operator()(int16_t) const { return vbInteger; }
        uint16_t operator()(int32_t) const { return vbLong; }
        uint16_t operator()(float) const { return vbSingle; }
        uint16_t operator()(double) const { return vbDouble; }
        uint16_t operator()(const OleDateValue&) const { return vbDate; }
        uint16_t operator()(const std::string&) const { return vbString; }
        uint16_t operator()(bool) const { return vbBoolean; }
        uint16_t operator()(uint8_t) const { return vbByte; }
        // An array's tag is the array flag plus its element tag: 8192 + 4 gives 8196 for an array
        // of Single.
        uint16_t operator()(const VariantArrayOf<float>&) const { return vbArray + vbSingle; }
        uint16_t operator()(const VariantArrayOf<double>&) const { return vbArray + vbDouble; }
        uint16_t operator()(const VariantArrayOf<Variant>&) const { return vbArray + vbVariant; }
    };
    return std::visit(V{}, value);
}

double Variant::ToDouble() const {
    struct V {
        double operator()(std::monostate) const { return 0.0; }
        double operator()(int16_t v) const { return v; }
        double operator()(int32_t v) const { return v; }
        // Widening keeps the stored Single exactly, so 0.1f becomes about 0.100000001 and not 0.1.
        double operator()(float v) const { return v; }
        double operator()(double v) const { return v; }
        double operator()(const OleDateValue& v) const { return v.days; }
        double operator()(const std::string& v) const { return CDbl(v); }
        // True is -1 here, not the 1 that a plain C++ conversion would give.
        double operator()(bool v) const { return v ? -1.0 : 0.0; }
        double operator()(uint8_t v) const { return v; }
        // The array overloads have no return statement and rely on Raise to leave the function.
        double operator()(const VariantArrayOf<float>&) const { Raise(rt::TypeMismatch, ""); }
        double operator()(const VariantArrayOf<double>&) const { Raise(rt::TypeMismatch, ""); }
        double operator()(const VariantArrayOf<Variant>&) const { Raise(rt::TypeMismatch, ""); }
    };
    return std::visit(V{}, value);
}

}  // namespace mivo
