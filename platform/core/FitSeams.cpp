/*
 * Gives the fit code a dialog or window object to call whether or not a user interface is
 * installed. Each Services accessor hands Or the currently installed object and a do-nothing
 * fallback, and returns a reference. The fallbacks hold no state, and as function statics they are
 * built on first use and last until the program exits, so a returned fallback never dangles.
 */
#include "FitSeams.h"

namespace mivo {

namespace {

class CancelledInputParams final : public IInputParamsDialog {
  public:
    std::optional<InputParams> InputParamsFor(const InputParamsRequest&) override {
        return std::nullopt;
    }
};

// Both questions come back as cancelled rather than answered with the request's own values, so a
// caller must handle nullopt and cannot count on defaults.
class HeadlessModelDialogs final : public IModelDialogs {
  public:
    std::optional<StartValsAnswer> StartVals(const StartValsRequest&) override {
        return std::nullopt;
    }
    std::optional<ContourRangeAnswer> ContourRange(const ContourRangeRequest&) override {
        return std::nullopt;
    }
};

class CancelledOptions final : public IOptionsDialog {
  public:
    std::optional<MinimiserOptions> EditOptions(const MinimiserOptions&) override {
        return std::nullopt;
    }
};

class NoFitWindows final : public IFitWindows {
  public:
    void ShowParameters(const ParamReport&) override {}
    void HideParameters() override {}
    // Stays false even straight after ShowParameters, because nothing records the call.
    bool ParametersVisible() override { return false; }
    void ShowSavedFits() override {}
    void HideSavedFits() override {}
    bool SavedFitsVisible() override { return false; }
};

// Requests to the main window end here without effect, so the fit code needs no test for a missing
// window.
class NoMainWindow final : public IMainWindowServices {
  public:
    void StatusText(const std::string&) override {}
    void SetUpDataGrid() override {}
    void EnableControls() override {}
    void ClearGraphs(bool) override {}
};

}  // namespace

IInputParamsDialog& Services::InputParams() {
    static CancelledInputParams fallback;
    return Or<IInputParamsDialog>(Current().inputParams, fallback);
}
IModelDialogs& Services::ModelDialogs() {
    static HeadlessModelDialogs fallback;
    return Or<IModelDialogs>(Current().modelDialogs, fallback);
}
IOptionsDialog& Services::OptionsDialog() {
    static CancelledOptions fallback;
    return Or<IOptionsDialog>(Current().optionsDialog, fallback);
}
IFitWindows& Services::FitWindows() {
    static NoFitWindows fallback;
    return Or<IFitWindows>(Current().fitWindows, fallback);
}
IMainWindowServices& Services::MainWindow() {
    static NoMainWindow fallback;
    return Or<IMainWindowServices>(Current().mainWindow, fallback);
}

}  // namespace mivo
