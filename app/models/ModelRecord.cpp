/*
 * Writes a model's saved state to a binary file and reads it back, field by field, in a layout
 * that depends on a ModelRecordForm. Write and Read must go through the same fields in the same
 * order and with the same types, so a change to one needs the same change in the other. Write
 * checks the record before its first field goes out, and Read checks it after the last one has
 * come in. Every check ends in Damaged, which raises an error naming the field.
 */
#include "ModelRecord.h"

#include <cmath>
#include <string>
#include <type_traits>

#include "AppError.h"
#include "BinaryFile.h"
#include "Convert.h"

namespace {

const char* kSource = "ModelRecord";

// The caller picks the error number: Overflow for a value that is not finite, TypeMismatch for a
// wrong type, SubscriptOutOfRange for a wrong size or lower bound. Being noreturn lets
// NumberOrEmpty end in this call without a return value.
[[noreturn]] void Damaged(int32_t number, const std::string& field) {
    mivo::Raise(number, kSource, "Bad " + field + " in model record");
}

// Refuses NaN as well as both infinities.
void CheckFinite(double v, const char* field) {
    if (!std::isfinite(v)) Damaged(mivo::rt::Overflow, field);
}

// Each float widens to double, which keeps NaN and infinity as they are, and goes to the overload
// above.
template <size_t N>
void CheckFinite(const std::array<float, N>& a, const char* field) {
    for (float v : a) CheckFinite(v, field);
}

// A scalar Variant field: Empty, or a number of one of the tags a numeric
// field can carry, as a Double.
std::optional<double> NumberOrEmpty(const mivo::Variant& v, const char* field) {
    // Whatever the numeric tag, the result is a Double: a Long 3 comes back as 3.0. Any other tag,
    // an array included, is a type mismatch.
    switch (v.TypeTag()) {
        case mivo::Variant::vbEmpty:
            return std::nullopt;
        case mivo::Variant::vbInteger:
        case mivo::Variant::vbLong:
        case mivo::Variant::vbSingle:
        case mivo::Variant::vbDouble: {
            const double d = v.ToDouble();
            CheckFinite(d, field);
            return d;
        }
        default:
            Damaged(mivo::rt::TypeMismatch, field);
    }
}

// A persisted regression vector: Empty, or a one-dimensional array from 1
// of at most kMaxWorkVectorLength numbers (elements of an array of Variants
// may be Empty). With singlesOnly only a Single array is accepted, with
// variantsOnly only an array of Variants.
void CheckWorkVector(const mivo::Variant& v, bool singlesOnly, bool variantsOnly,
                     const char* field) {
    // Empty passes before either flag is looked at, so a vector that was never set is valid in
    // every form.
    if (v.IsEmpty()) return;
    // Indexed by period from 1.
    auto checkBounds = [&](int32_t lbound, size_t n) {
        // Only the lower bound and the greatest length are tested, so an array of no items passes.
        if (lbound != 1 || n > static_cast<size_t>(ModelRecord::kMaxWorkVectorLength))
            Damaged(mivo::rt::SubscriptOutOfRange, field);
    };
    if (const auto* a = std::get_if<mivo::VariantArrayOf<float>>(&v.value)) {
        if (variantsOnly) Damaged(mivo::rt::TypeMismatch, field);
        checkBounds(a->lbound, a->items.size());
        for (float x : a->items) CheckFinite(x, field);
        return;
    }
    // A Single array has already returned above, so with singlesOnly whatever is left is of the
    // wrong type.
    if (singlesOnly) Damaged(mivo::rt::TypeMismatch, field);
    if (const auto* a = std::get_if<mivo::VariantArrayOf<double>>(&v.value)) {
        if (variantsOnly) Damaged(mivo::rt::TypeMismatch, field);
        checkBounds(a->lbound, a->items.size());
        for (double x : a->items) CheckFinite(x, field);
        return;
    }
    if (const auto* a = std::get_if<mivo::VariantArrayOf<mivo::Variant>>(&v.value)) {
        checkBounds(a->lbound, a->items.size());
        // Called only for the error it raises; the number it returns is not needed.
        for (const mivo::Variant& x : a->items) NumberOrEmpty(x, field);
        return;
    }
    Damaged(mivo::rt::TypeMismatch, field);
}

}  // namespace

// Write relies on this having passed: it dereferences estimates and converts Z without testing
// them again. With vectorsInForm false the regression vectors may be arrays of Single, Double or
// Variant, whatever the form says.
void ModelRecord::Check(const ModelRecordForm& form, bool vectorsInForm) const {
    if (static_cast<int32_t>(FinalEstRec.size()) != form.EstimateCount())
        Damaged(mivo::rt::SubscriptOutOfRange, "estimate set");
    for (const std::optional<double>& e : FinalEstRec) {
        // Only the Variant form can hold an estimate that was never set.
        if (!e) {
            // Outside the Variant form an estimate is stored as a plain Double, which has no way
            // to say that it is empty.
            if (form.estimates != ModelRecordForm::Estimates::FourVariants)
                Damaged(mivo::rt::TypeMismatch, "estimate set");
            continue;
        }
        CheckFinite(*e, "estimate set");
    }
    CheckFinite(InitDep, "InitDep");
    CheckFinite(Mort, "Mort");
    CheckFinite(RSqr, "RSqr");
    CheckFinite(Z, "Z");
    // The conversion is tried for its error alone, so a Z that does not fit an Integer fails here
    // and not halfway through Write.
    if (form.shape == ModelRecordForm::Shape::Integer) (void)mivo::CInt(Z);
    CheckFinite(GammaRate, "GammaRate");
    CheckFinite(GammaShape, "GammaShape");
    if (Q) CheckFinite(*Q, "Q");
    CheckFinite(ResidVec, "ResidVec");
    CheckFinite(FittedVec, "FittedVec");
    // When the form counts, exactly one of these two flags is true, so an array of Doubles is
    // refused either way. When it does not, both are false.
    const bool singlesOnly = vectorsInForm && form.singleWorkVectors;
    const bool variantsOnly = vectorsInForm && !form.singleWorkVectors;
    CheckWorkVector(RegWt, singlesOnly, variantsOnly, "RegWt");
    CheckWorkVector(SecondWorkVector, singlesOnly, variantsOnly, "regression vector");
}

// Checking comes first so that a bad record raises its error before any field has been put in the
// file.
void ModelRecord::Write(mivo::BinaryFile& f, const ModelRecordForm& form) const {
    Check(form);
    for (const std::optional<double>& e : FinalEstRec) {
        if (form.estimates == ModelRecordForm::Estimates::FourVariants)
            f.PutVariant(e ? mivo::Variant(*e) : mivo::Variant());
        else
            f.PutDouble(*e);
    }
    f.PutSingle(InitDep);
    f.PutSingle(Mort);
    f.PutInteger(Lag);
    f.PutSingle(RSqr);
    // In the EmptyVariant form the record's Z is not saved, and after reading back it has its
    // default value.
    switch (form.shape) {
        case ModelRecordForm::Shape::EmptyVariant:
            f.PutVariant(mivo::Variant());
            break;
        case ModelRecordForm::Shape::Single:
            f.PutSingle(Z);
            break;
        case ModelRecordForm::Shape::Integer:
            f.PutInteger(mivo::CInt(Z));
            break;
    }
    f.PutBoolean(IsBSDone);
    f.PutDouble(GammaRate);
    f.PutDouble(GammaShape);
    f.PutLong(FitOp);
    f.PutVariant(Q ? mivo::Variant(*Q) : mivo::Variant());
    f.PutLong(Spare1);
    f.PutBoolean(Fixed1);
    f.PutBoolean(Fixed2);
    f.PutInteger(Fixed3);
    f.PutBoolean(PlotEvaluations);
    f.PutBoolean(SetStartingEsts);
    f.PutLong(StartStatus);
    f.PutBoolean(UsingNumbers);
    f.PutLong(NumBSParams);
    f.PutLong(NumBootStraps);
    for (float v : ResidVec) f.PutSingle(v);
    f.PutVariant(RegWt);
    for (float v : FittedVec) f.PutSingle(v);
    f.PutVariant(SecondWorkVector);
    f.PutLong(Spare2);
}

// The form must be known beforehand: it sets how many estimates to read and how each one is
// stored, and the fields read here do not include it.
ModelRecord ModelRecord::Read(mivo::BinaryFile& f, const ModelRecordForm& form) {
    ModelRecord r;
    for (int32_t k = 1; k <= form.EstimateCount(); ++k) {
        if (form.estimates == ModelRecordForm::Estimates::FourVariants)
            r.FinalEstRec.push_back(NumberOrEmpty(f.GetVariant(), "estimate set"));
        else
            r.FinalEstRec.emplace_back(f.GetDouble());
    }
    r.InitDep = f.GetSingle();
    r.Mort = f.GetSingle();
    r.Lag = f.GetInteger();
    r.RSqr = f.GetSingle();
    // Each case takes the field off the file even where its value is dropped, or every later field
    // would be read from the wrong place.
    switch (form.shape) {
        case ModelRecordForm::Shape::EmptyVariant:
            // The class never sets it: whatever scalar it holds is not kept.
            (void)NumberOrEmpty(f.GetVariant(), "Z");
            break;
        case ModelRecordForm::Shape::Single:
            r.Z = f.GetSingle();
            break;
        case ModelRecordForm::Shape::Integer:
            r.Z = f.GetInteger();
            break;
    }
    r.IsBSDone = f.GetBoolean();
    r.GammaRate = f.GetDouble();
    r.GammaShape = f.GetDouble();
    r.FitOp = f.GetLong();
    r.Q = NumberOrEmpty(f.GetVariant(), "Q");
    r.Spare1 = f.GetLong();
    r.Fixed1 = f.GetBoolean();
    r.Fixed2 = f.GetBoolean();
    r.Fixed3 = f.GetInteger();
    r.PlotEvaluations = f.GetBoolean();
    r.SetStartingEsts = f.GetBoolean();
    r.StartStatus = f.GetLong();
    r.UsingNumbers = f.GetBoolean();
    r.NumBSParams = f.GetLong();
    r.NumBootStraps = f.GetLong();
    // The loop goes by reference and fills the whole fixed-size array, matching the count that
    // Write puts out.
    for (float& v : r.ResidVec) v = f.GetSingle();
    r.RegWt = f.GetVariant();
    for (float& v : r.FittedVec) v = f.GetSingle();
    r.SecondWorkVector = f.GetVariant();
    r.Spare2 = f.GetLong();

    // A regression vector may come in any array form; its values must
    // still be numbers.
    r.Check(form, false);
    return r;
}
