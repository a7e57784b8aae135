#pragma once
// The model's own record at the start of a logged fit's block: 26 fields
// written one after the other with no padding and no length prefix. Most
// fields have one encoding in every model class; the estimate set (field
// 1), the shape parameter (field 6) and the two persisted regression
// vectors (fields 23 and 25) are encoded as the class holds them, which
// ModelRecordForm says. The Variant fields carry their type tag, so the
// record has no fixed length and is read in sequence.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Variant.h"

namespace mivo {
class BinaryFile;
}

// How a class encodes the fields whose encoding differs between classes.
struct ModelRecordForm {
    enum class Estimates {
        ThreeDoubles,  // N1 or K, q, Var
        FourDoubles,   // K, q, r, Var
        FourVariants,  // N1, q, Lambda, Var, each a Variant (Empty or Double)
    };
    enum class Shape {
        EmptyVariant,  // a Variant never set: its tag 0 alone
        Single,
        Integer,
    };
    Estimates estimates = Estimates::ThreeDoubles;
    Shape shape = Shape::EmptyVariant;
    // Fields 23 and 25 as Single arrays (the production models) rather than
    // arrays of Variants.
    bool singleWorkVectors = false;

    int32_t EstimateCount() const { return estimates == Estimates::ThreeDoubles ? 3 : 4; }
};

struct ModelRecord {
    static constexpr int32_t kVectorLength = 200;
    // A persisted regression vector covers the data periods, at most 199;
    // anything longer is not a record this program wrote.
    static constexpr int32_t kMaxWorkVectorLength = 200;

    // 1: the final estimates in the class's order; an empty member only in
    // the Variant form.
    std::vector<std::optional<double>> FinalEstRec;
    float InitDep = 0.0f;                          // 2
    float Mort = 0.0f;                             // 3
    int16_t Lag = 0;                               // 4
    float RSqr = 0.0f;                             // 5
    float Z = 0.0f;                                // 6 (not stored in the EmptyVariant form)
    bool IsBSDone = false;                         // 7
    double GammaRate = 0.0;                        // 8
    double GammaShape = 0.0;                       // 9
    int32_t FitOp = 0;                             // 10
    std::optional<double> Q;                       // 11, a Variant: Double or Empty
    int32_t Spare1 = 0;                            // 12
    bool Fixed1 = false;                           // 13
    bool Fixed2 = false;                           // 14
    int16_t Fixed3 = 0;                            // 15
    bool PlotEvaluations = false;                  // 16
    bool SetStartingEsts = false;                  // 17
    int32_t StartStatus = 0;                       // 18
    bool UsingNumbers = false;                     // 19
    int32_t NumBSParams = 0;                       // 20
    int32_t NumBootStraps = 0;                     // 21
    std::array<float, kVectorLength> ResidVec{};   // 22, periods 1..200
    mivo::Variant RegWt;                           // 23, Empty or a 1-D array
    std::array<float, kVectorLength> FittedVec{};  // 24
    mivo::Variant SecondWorkVector;                // 25, Empty or a 1-D array
    int32_t Spare2 = 0;                            // 26

    // Writes the 26 fields at the file's position. The whole record is
    // checked first (error 6 for a value that is not a finite number, 13 for
    // a field that does not fit the form, 9 for a vector not indexed from 1
    // or longer than the data periods), so a record that cannot be written
    // leaves the file untouched.
    void Write(mivo::BinaryFile& f, const ModelRecordForm& form) const;
    // Reads the 26 fields from the file's position in the class's form. A
    // damaged record is error 13 (a tag the field cannot hold), 6 (a value
    // that is not a finite number), 9 (a vector not indexed from 1 or
    // longer than the data periods) or 62 (the file ends inside it).
    static ModelRecord Read(mivo::BinaryFile& f, const ModelRecordForm& form);

    // Error 13, 9 or 6 unless the record can be written in form; without
    // vectorsInForm the regression vectors may be arrays of any kind.
    void Check(const ModelRecordForm& form, bool vectorsInForm = true) const;
};
