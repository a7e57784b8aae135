#include "clsRecruitINdex.h"

// N1, q, Lambda, Var as four Variants (Empty until set); the shape an
// Integer; the regression vectors are arrays of Variants.
ModelRecordForm clsRecruitINdex::RecordForm() const {
    return {ModelRecordForm::Estimates::FourVariants, ModelRecordForm::Shape::Integer, false};
}

std::vector<std::optional<double>> clsRecruitINdex::FinalEstFields() const {
    return {FinalEstRec.N1, FinalEstRec.q, FinalEstRec.Lambda, FinalEstRec.Var};
}

void clsRecruitINdex::FinalEstFields(const std::vector<std::optional<double>>& v) {
    FinalEstRec.N1 = v.at(0);
    FinalEstRec.q = v.at(1);
    FinalEstRec.Lambda = v.at(2);
    FinalEstRec.Var = v.at(3);
}
