#pragma once
// The scripted fit's dialogs and windows: answers come from queues, every
// request and report is recorded, and the main window's services count
// their calls. Part of ScriptedServices, which installs it.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "FitSeams.h"

namespace mivo {

class ScriptedFitSeams : public IInputParamsDialog,
                         public IModelDialogs,
                         public IOptionsDialog,
                         public IFitWindows,
                         public IMainWindowServices {
  public:
    // Input-parameter dialogs: answers queued (nullopt: Cancel); none queued
    // means Cancel. inputParamsAsShown answers OK with the values shown.
    std::deque<std::optional<InputParams>> inputParamsAnswers;
    std::vector<InputParamsRequest> inputParamsRequests;
    int inputParamsAsShown = 0;

    std::deque<std::optional<StartValsAnswer>> startValsAnswers;
    std::vector<StartValsRequest> startValsRequests;
    std::deque<std::optional<ContourRangeAnswer>> contourRangeAnswers;
    std::vector<ContourRangeRequest> contourRangeRequests;

    // Options dialog: answers queued; none queued means Cancel.
    std::deque<std::optional<MinimiserOptions>> optionsAnswers;
    std::vector<MinimiserOptions> optionsShown;

    // Fit windows: every report shown, and whether each window is up.
    std::vector<ParamReport> reports;
    bool parametersVisible = false;
    bool savedFitsVisible = false;
    int savedFitsShown = 0;

    // Main-window services.
    std::vector<std::string> statusTexts;
    int gridRefreshes = 0;
    int enableControlsCalls = 0;
    int clearGraphsCalls = 0;
    std::vector<bool> clearGraphsBSOnly;  // the argument of every call

    // IInputParamsDialog
    std::optional<InputParams> InputParamsFor(const InputParamsRequest& r) override;
    // IModelDialogs
    std::optional<StartValsAnswer> StartVals(const StartValsRequest& r) override;
    std::optional<ContourRangeAnswer> ContourRange(const ContourRangeRequest& r) override;
    // IOptionsDialog
    std::optional<MinimiserOptions> EditOptions(const MinimiserOptions& current) override;
    // IFitWindows
    void ShowParameters(const ParamReport& r) override {
        reports.push_back(r);
        parametersVisible = true;
    }
    void HideParameters() override { parametersVisible = false; }
    bool ParametersVisible() override { return parametersVisible; }
    void ShowSavedFits() override {
        ++savedFitsShown;
        savedFitsVisible = true;
    }
    void HideSavedFits() override { savedFitsVisible = false; }
    bool SavedFitsVisible() override { return savedFitsVisible; }
    // IMainWindowServices
    void StatusText(const std::string& text) override { statusTexts.push_back(text); }
    void SetUpDataGrid() override { ++gridRefreshes; }
    void EnableControls() override { ++enableControlsCalls; }
    void ClearGraphs(bool fBSGraphsOnly) override {
        ++clearGraphsCalls;
        clearGraphsBSOnly.push_back(fBSGraphsOnly);
    }

  protected:
    ScriptedFitSeams() = default;
    // Puts every seam of this family into t.
    void AddTo(ServiceTable& t);
};

}  // namespace mivo
