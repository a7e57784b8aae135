#pragma once
// The fit's dialogs and windows: input parameters, starting values,
// contour ranges and minimiser options, the parameter report and saved
// fits, and what the fit manager asks of the main window. Headless, the
// dialogs cancel and the windows stay shut.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Seams.h"

namespace mivo {

// The input parameters of a fit, as the fit manager keeps them.
struct InputParams {
    int32_t errorModel = 1;  // an ErrorModelType (FitOp)
    float naturalMortality = 0.2f;
    float initialProportion = 1.0f;
    float z = 1.0f;
    float lag = 0.0f;
    bool setStartingEstimates = false;
    bool plotEvaluations = false;
};
struct InputParamsRequest {
    int32_t modelType = 0;  // a ModelType of the model catalogue
    bool varianceColumnPresent = false;
    InputParams values;
};

// The input-parameter dialog: the accepted values, or nullopt on Cancel.
class IInputParamsDialog {
  public:
    virtual ~IInputParamsDialog() = default;
    virtual std::optional<InputParams> InputParamsFor(const InputParamsRequest& r) = 0;
};

struct StartValsRequest {
    std::optional<std::string> param1Name, param2Name;  // nullopt: keep the last captions
    bool fixed1 = false, fixed2 = false;
    double param1 = 0.0, param2 = 0.0;
};
struct StartValsAnswer {
    bool fixed1 = false, fixed2 = false;
    double param1 = 0.0, param2 = 0.0;
};

struct ContourRangeRequest {
    std::string param1Name, param2Name;
    double param1Lo = 0.0, param1Hi = 0.0, param2Lo = 0.0, param2Hi = 0.0;
    int16_t contEvals = 0;
};
struct ContourRangeAnswer {
    double param1Lo = 0.0, param1Hi = 0.0, param2Lo = 0.0, param2Hi = 0.0;
    int16_t contEvals = 0;
};

class IModelDialogs {
  public:
    virtual ~IModelDialogs() = default;
    // nullopt when the user cancelled.
    virtual std::optional<StartValsAnswer> StartVals(const StartValsRequest& r) = 0;
    virtual std::optional<ContourRangeAnswer> ContourRange(const ContourRangeRequest& r) = 0;
};

// The minimiser-options dialog: shown the current settings, it hands back
// the accepted ones, or nullopt when the user cancelled.
struct MinimiserOptions {
    int16_t maxIts = 0;
    int16_t bs = 0;  // bootstrap replicates
    float ftol = 0.0f, xtol = 0.0f;
    int32_t convergeOn = 0;  // ConvergeType: 0 either test, 3 both
    bool operator==(const MinimiserOptions&) const = default;
};
class IOptionsDialog {
  public:
    virtual ~IOptionsDialog() = default;
    virtual std::optional<MinimiserOptions> EditOptions(const MinimiserOptions& current) = 0;
};

// The parameter report of the current fit, built whole from the fit
// manager's values; the window only shows it. Sizes are in twips.
struct ReportRow {
    std::string name, value;
};
struct ParamReport {
    std::string methName, fitOpName, rSqr;
    std::string rSqrNote;  // below R squared; empty for none
    std::vector<ReportRow> inputRows, modelRows, ciRows;
    // Below the model parameters: where the estimates lie on a boundary,
    // one remark a line; empty for none.
    std::string estimatesNote;
    bool showCIs = false;
    std::string ciRange;
    std::string ciNote;     // below the interval rows; empty for none
    int32_t height = 0;     // window height, applied in the normal state only
    int32_t buttonTop = 0;  // top of the three buttons, likewise
};

// The fit manager's modeless windows.
class IFitWindows {
  public:
    virtual ~IFitWindows() = default;
    // Fills the parameter report and shows it, not modal.
    virtual void ShowParameters(const ParamReport& r) = 0;
    virtual void HideParameters() = 0;
    virtual bool ParametersVisible() = 0;
    // Shows (and so refills) or hides the saved-fits window.
    virtual void ShowSavedFits() = 0;
    virtual void HideSavedFits() = 0;
    virtual bool SavedFitsVisible() = 0;
};

// What the fit manager asks of the main window.
class IMainWindowServices {
  public:
    virtual ~IMainWindowServices() = default;
    virtual void StatusText(const std::string& text) = 0;
    // Rebuilds the grid from the data set (computed columns included).
    virtual void SetUpDataGrid() = 0;
    virtual void EnableControls() = 0;
    // Closes every graph window, or only the bootstrap histograms.
    virtual void ClearGraphs(bool fBSGraphsOnly) = 0;
};

}  // namespace mivo
