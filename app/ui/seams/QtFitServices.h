#pragma once
// The windows behind the fit's seams: the pick list, the input-parameter,
// starting-value and contour-range dialogs, the parameter report, and the
// main window's services to the fit manager. The program installs one at
// start-up (AddTo); the window tests install the same.
#include <QPointer>
#include <memory>

#include "FitSeams.h"
#include "UserBoxes.h"

class frmFitManager;
class frmParams;

class QtFitServices final : public mivo::IPickList,
                            public mivo::IInputParamsDialog,
                            public mivo::IModelDialogs,
                            public mivo::IFitWindows,
                            public mivo::IMainWindowServices {
  public:
    QtFitServices();
    ~QtFitServices() override;

    // Puts every seam this class serves into t.
    void AddTo(mivo::ServiceTable& t);

    std::optional<std::string> PickItem(const std::string& caption, const std::string& label,
                                        const std::vector<std::string>& items) override;
    std::optional<mivo::InputParams> InputParamsFor(const mivo::InputParamsRequest& r) override;
    std::optional<mivo::StartValsAnswer> StartVals(const mivo::StartValsRequest& r) override;
    std::optional<mivo::ContourRangeAnswer> ContourRange(
        const mivo::ContourRangeRequest& r) override;

    void ShowParameters(const mivo::ParamReport& r) override;
    void HideParameters() override;
    bool ParametersVisible() override;
    // The saved-fits window of the main window's fit manager and data set.
    void ShowSavedFits() override;
    void HideSavedFits() override;
    bool SavedFitsVisible() override;

    void StatusText(const std::string& text) override;
    void SetUpDataGrid() override;
    void EnableControls() override;
    void ClearGraphs(bool fBSGraphsOnly) override;

    // The report window, once shown.
    frmParams* ParamsWindow() const { return params_.get(); }
    // The saved-fits window, once shown.
    frmFitManager* SavedFitsWindow() const;

  private:
    std::unique_ptr<frmParams> params_;
    // A child window of the main window, so that it stays with it and Load
    // Fit can hand the focus back to it; it goes with the main window.
    QPointer<frmFitManager> savedFits_;
};
