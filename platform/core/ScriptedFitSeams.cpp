/*
 * Answers the fit's dialogs from test-filled queues. Each method records its request before it
 * looks for an answer, so a cancelled dialog is on record too.
 */
#include "ScriptedFitSeams.h"

#include "ScriptedQueue.h"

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
    // The as-shown count goes before the queue: with a count of 2 and one queued answer, the first
    // two calls return the values shown and the third takes the queued answer.
    if (inputParamsAsShown > 0) {
        --inputParamsAsShown;
        return r.values;
    }
    return NextAnswer(inputParamsAnswers);
}

std::optional<StartValsAnswer> ScriptedFitSeams::StartVals(const StartValsRequest& r) {
    startValsRequests.push_back(r);
    return NextAnswer(startValsAnswers);
}

std::optional<ContourRangeAnswer> ScriptedFitSeams::ContourRange(const ContourRangeRequest& r) {
    contourRangeRequests.push_back(r);
    return NextAnswer(contourRangeAnswers);
}

std::optional<MinimiserOptions> ScriptedFitSeams::EditOptions(const MinimiserOptions& current) {
    optionsShown.push_back(current);
    return NextAnswer(optionsAnswers);
}

}  // namespace mivo
