#include "ScriptedFitSeams.h"

namespace mivo {

void ScriptedFitSeams::AddTo(ServiceTable& t) {
    t.inputParams = this;
    t.modelDialogs = this;
    t.optionsDialog = this;
    t.fitWindows = this;
    t.mainWindow = this;
}

std::optional<InputParams> ScriptedFitSeams::InputParamsFor(const InputParamsRequest& r) {
    inputParamsRequests.push_back(r);
    if (inputParamsAsShown > 0) {
        --inputParamsAsShown;
        return r.values;
    }
    if (inputParamsAnswers.empty()) return std::nullopt;
    auto a = inputParamsAnswers.front();
    inputParamsAnswers.pop_front();
    return a;
}

std::optional<StartValsAnswer> ScriptedFitSeams::StartVals(const StartValsRequest& r) {
    startValsRequests.push_back(r);
    if (startValsAnswers.empty()) return std::nullopt;
    auto a = startValsAnswers.front();
    startValsAnswers.pop_front();
    return a;
}

std::optional<ContourRangeAnswer> ScriptedFitSeams::ContourRange(const ContourRangeRequest& r) {
    contourRangeRequests.push_back(r);
    if (contourRangeAnswers.empty()) return std::nullopt;
    auto a = contourRangeAnswers.front();
    contourRangeAnswers.pop_front();
    return a;
}

std::optional<MinimiserOptions> ScriptedFitSeams::EditOptions(const MinimiserOptions& current) {
    optionsShown.push_back(current);
    if (optionsAnswers.empty()) return std::nullopt;
    auto a = optionsAnswers.front();
    optionsAnswers.pop_front();
    return a;
}

}  // namespace mivo
