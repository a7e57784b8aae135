#include "clsSingleCohort.h"

// N1, q, Var as three Doubles; the shape is a Variant the class never
// sets; the regression vectors are arrays of Variants.
ModelRecordForm clsSingleCohort::RecordForm() const {
    return {ModelRecordForm::Estimates::ThreeDoubles, ModelRecordForm::Shape::EmptyVariant, false};
}

std::vector<std::optional<double>> clsSingleCohort::FinalEstFields() const {
    return {FinalEstRec.N1, FinalEstRec.q, FinalEstRec.Var};
}

void clsSingleCohort::FinalEstFields(const std::vector<std::optional<double>>& v) {
    FinalEstRec.N1 = v.at(0).value_or(0.0);
    FinalEstRec.q = v.at(1).value_or(0.0);
    FinalEstRec.Var = v.at(2).value_or(0.0);
}
