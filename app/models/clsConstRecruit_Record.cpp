#include "clsConstRecruit.h"

// K, q, Var as three Doubles; the shape a Single the class never sets;
// the regression vectors are arrays of Variants.
ModelRecordForm clsConstRecruit::RecordForm() const {
    return {ModelRecordForm::Estimates::ThreeDoubles, ModelRecordForm::Shape::Single, false};
}

std::vector<std::optional<double>> clsConstRecruit::FinalEstFields() const {
    return {FinalEstRec.K, FinalEstRec.q, FinalEstRec.Var};
}

void clsConstRecruit::FinalEstFields(const std::vector<std::optional<double>>& v) {
    FinalEstRec.K = v.at(0).value_or(0.0);
    FinalEstRec.q = v.at(1).value_or(0.0);
    FinalEstRec.Var = v.at(2).value_or(0.0);
}
