#include "clsProduction.h"

// K, q, r, Var as four Doubles; the shape a Single; the weights and the
// period labels (Reg().X1) are Single arrays.
ModelRecordForm clsProduction::RecordForm() const {
    return {ModelRecordForm::Estimates::FourDoubles, ModelRecordForm::Shape::Single, true};
}

std::vector<std::optional<double>> clsProduction::FinalEstFields() const {
    return {FinalEstRec.K, FinalEstRec.q, FinalEstRec.r, FinalEstRec.Var};
}

void clsProduction::FinalEstFields(const std::vector<std::optional<double>>& v) {
    FinalEstRec.K = v.at(0).value_or(0.0);
    FinalEstRec.q = v.at(1).value_or(0.0);
    FinalEstRec.r = v.at(2).value_or(0.0);
    FinalEstRec.Var = v.at(3).value_or(0.0);
}
