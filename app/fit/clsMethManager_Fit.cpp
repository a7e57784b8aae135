// The new-fit road: model choice, input parameters, starting estimates, the
// final estimates and the windows that show them.
#include <algorithm>
#include <optional>

#include "AppError.h"
#include "BusyScope.h"
#include "Convert.h"
#include "ErrorModel.h"
#include "ErrorNumbers.h"
#include "FitPreparation.h"
#include "FitSeams.h"
#include "IMethod.h"
#include "ModelCatalogue.h"
#include "ModelFactory.h"
#include "ModelTypes.h"
#include "NotEnoughPointsText.h"
#include "PELK_Error.h"
#include "ParamReportBuilder.h"
#include "QuietErrors.h"
#include "StartFailureText.h"
#include "TellOnce.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"
#include "modObjIO.h"
#include "modUsefulFunctions.h"

namespace {

constexpr const char* kTitle = mivo::kProgramTitle;
constexpr const char* kFitSource = "clsMethManager_FitNewModel";
constexpr int32_t kVarianceColumn = 8;  // Var_Abund_Index
constexpr int32_t kNotEnoughPointsContext = 20;

// String-table texts of the road.
constexpr int32_t kComputingText = 1504;
constexpr int32_t kSelectModelText = 1505;
constexpr int32_t kEnterStartsText = 1906;
constexpr int32_t kTryAnotherText = 1907;
constexpr int32_t kNoModelsText = 1909;

int16_t Tell(const std::string& text, int32_t style, const std::string& helpFile = {},
             int32_t context = 0) {
    return mivo::Services::MessageBox().Show(text, style, kTitle, helpFile, context);
}

const ModelTypeRow& Row(int32_t modelType) {
    const ModelTypeRow* row = FindModelType(modelType);
    if (!row) mivo::Raise(mivo::rt::SubscriptOutOfRange, "clsMethManager");
    return *row;
}

}  // namespace

const mivo::Array1<int32_t>& clsMethManager::RequiredColumns(int32_t modelType) {
    return Row(modelType).requiredColumns;
}

int32_t clsMethManager::MinimumPeriods(int32_t modelType) {
    return Row(modelType).minimumPeriods;
}

bool clsMethManager::IsBSDone() const {
    return methDefined_ && model_ && model_->IsBSDone();
}

int32_t clsMethManager::NumBootStraps() const {
    return gNumBootStraps;
}

void clsMethManager::NumBootStraps(int32_t v) {
    gNumBootStraps = v;
}

void clsMethManager::TempFile(const std::string& v) {
    gTarget = v;
}

void clsMethManager::DisplayParameters(bool v) {
    displayParameters_ = v;
    if (v)
        mivo::Services::FitWindows().ShowParameters(BuildParamReport(ReportValuesOf(*this)));
    else
        mivo::Services::FitWindows().HideParameters();
    mivo::Services::DoEvents();
}

void clsMethManager::DisplayFitManager(bool v) {
    displayFitManager_ = v;
    if (v)
        mivo::Services::FitWindows().ShowSavedFits();
    else
        mivo::Services::FitWindows().HideSavedFits();
    mivo::Services::DoEvents();
}

void clsMethManager::FindAvailableModels() {
    availableModels_.clear();
    available_.clear();
    for (const ModelTypeRow& row : ModelTypeRows()) {
        const bool ok = Data().CheckRqCols(row.requiredColumns);
        if (ok) availableModels_.push_back(ModelName(row));
        available_.push_back(ok);
    }
}

bool clsMethManager::EnoughPoints(int32_t minimum) const {
    return Data().NNtPoints() >= minimum;
}

void clsMethManager::FitNewModel(bool fWithOldMethod) {
    // Nothing may release the data set, this manager or the model until the
    // road ends: the fit lets window events run while it draws its path.
    mivo::BusyScope busy;
    bool estimated = false;
    FitStep step = FitStep::ChoosingModel;
    try {
        // An error met in the fit's evaluations is told once, where the fit
        // stops: by the model or below.
        QuietErrors quiet;
        if (!ChooseModel(fWithOldMethod)) return;
        step = FitStep::ReadingData;
        if (!PrepareModel()) return;
        step = FitStep::AskingInputs;
        if (!AskInputParams()) return;
        if (const std::string refused = CatchesRefused(*model_, Data(), errorModel_);
            !refused.empty()) {
            Tell(refused, mivo::vbExclamation);
            methDefined_ = false;
            return;
        }
        step = FitStep::StartingEstimates;
        PrepareFit(*model_, OptionsForMethod());
        if (!GetStartingEstimates()) return;
        step = FitStep::ContourPlot;
        if (model_->PlotEvaluations()) {
            if (model_->SetContourRanges())
                PlotInitContours();
            else
                model_->PlotEvaluations(false);
        }

        step = FitStep::Estimating;
        mivo::Services::MainWindow().StatusText(ResText(kComputingText));
        SetBusyPointer(true);
        if (!model_->CalcFinalEstimates())
            mivo::Raise(ERR_READ_FAILURE, kFitSource, "The final estimation failed.");
        model_->CalcCPUEVectors();
        model_->SetRSquared();
        CopyResultsFromMethod();
        estimated = true;

        ShowFitResults();
        mivo::Services::MainWindow().StatusText(gReadyText);
        SetBusyPointer(false);
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        PELK_Error err;
        if (estimated) {
            // The estimates stand; only showing them failed, so the user
            // is told and keeps the fit.
            const std::string text = WithCause(e.Description(), mivo::RootCause());
            err.HandleError(e, std::string(kFitSource), false, true);
            Tell(text, mivo::vbCritical);
        } else if (e.Number() == ERR_READ_FAILURE) {
            // The model told the user why its minimisation failed.
            err.HandleError(e, std::nullopt, false, false);
            Reset();
        } else {
            // Every failed fit says why: where it stopped, the first cause
            // (not the general error a model raised in its place), and the
            // values to change.
            const std::string text = FitFailureText(step, mivo::RootCause());
            err.HandleError(e, std::string(kFitSource), false, true);
            Reset();
            if (!e.Reported()) Tell(text, mivo::vbExclamation);
        }
        mivo::Services::MainWindow().StatusText(gReadyText);
        SetBusyPointer(false);
    }
}

void clsMethManager::PlotInitContours() {
    // A model that told the user why its grid failed leaves nothing more to tell.
    TellOnce tell;
    try {
        model_->PlotInitContours();
    } catch (...) {
        if (!tell.Told()) throw;
        mivo::AppError e = mivo::CurrentError();
        e.Reported(true);
        throw e;
    }
}

bool clsMethManager::ChooseModel(bool fWithOldMethod) {
    const int32_t oldType = currMethType_;
    if (fWithOldMethod) {
        const float m = naturalMortality_, ip = initialProportion_, lag = lag_, z = z_;
        const int32_t errorModel = errorModel_;
        const bool plot = plotEvaluations_, starts = setStartingEstimates_;
        Reset();
        naturalMortality_ = m;
        errorModel_ = errorModel;
        currMethType_ = oldType;
        lag_ = lag;
        initialProportion_ = ip;
        z_ = z;
        plotEvaluations_ = plot;
        setStartingEstimates_ = starts;
    } else {
        naturalMortality_ = 0.2f;
        errorModel_ = ::ErrorModel::kDefault;
        lag_ = 0.0f;
        initialProportion_ = 1.0f;
        z_ = 1.0f;
        Reset();
    }

    FindAvailableModels();
    // The remembered model must still have its columns: an edit may have
    // erased them since the last fit.
    const bool oldTypeGone = fWithOldMethod && !Available(oldType);
    if (availableModels_.empty() || oldTypeGone) {
        Tell(ResText(kNoModelsText), mivo::vbOKCancel | mivo::vbExclamation);
        return false;
    }
    if (fWithOldMethod) return true;

    const std::optional<std::string> chosen = mivo::Services::PickList().PickItem(
        "New Model", ResText(kSelectModelText), availableModels_);
    if (!chosen) return false;
    for (const ModelTypeRow& row : ModelTypeRows()) {
        if (ModelName(row) == *chosen) {
            currMethType_ = row.type;
            return true;
        }
    }
    return false;
}

bool clsMethManager::PrepareModel() {
    model_ = NewModel(currMethType_);
    methDefined_ = true;
    BindModel(*model_, Data(), currMethType_);
    if (!EnoughPoints(MinimumPeriods(currMethType_))) {
        Tell(NotEnoughPointsText(Data(), currMethType_),
             mivo::vbExclamation | mivo::vbMsgBoxHelpButton, gHelpFile, kNotEnoughPointsContext);
        methDefined_ = false;
        return false;
    }
    return true;
}

bool clsMethManager::AskInputParams() {
    mivo::InputParamsRequest request;
    request.modelType = currMethType_;
    request.varianceColumnPresent = Data().ColPresent(kVarianceColumn);
    request.values = {errorModel_, naturalMortality_,     initialProportion_, z_,
                      lag_,        setStartingEstimates_, plotEvaluations_};
    const std::optional<mivo::InputParams> a =
        mivo::Services::InputParams().InputParamsFor(request);
    if (!a) {
        methDefined_ = false;
        return false;
    }
    initialProportion_ = a->initialProportion;
    z_ = a->z;
    naturalMortality_ = a->naturalMortality;
    lag_ = a->lag;
    errorModel_ = a->errorModel;
    plotEvaluations_ = a->plotEvaluations;
    setStartingEstimates_ = a->setStartingEstimates;
    return true;
}

bool clsMethManager::GetStartingEstimates() {
    const bool found = model_->CalcInitEstimates();
    if (!found && !model_->SetStartingEsts()) {
        // One box: what failed and why, then what follows, the end of the
        // fit or the starting-value box.
        const StartInputs inputs{currMethType_, naturalMortality_, initialProportion_};
        const int32_t why = model_->StartFailure();
        const std::string failure = StartFailureText(model_->Excuse(), why, inputs);
        // Where nothing was caught, no model and no starting value can
        // help: the reason says what to do.
        const bool byRegression =
            ::ErrorModel::ForFitOp(model_->FitOp()).FitsByRegression(currMethType_);
        if (byRegression || why == sfNoCatch) {
            Tell(why == sfNoCatch ? failure
                                  : failure + "\r\r" + ResText(kTryAnotherText) + " " +
                                        TryAnotherReason(why, inputs),
                 mivo::vbExclamation);
            methDefined_ = false;
            return false;
        }
        Tell(failure + "\r\r" + ResText(kEnterStartsText) + ".", mivo::vbExclamation);
        model_->SetStartingEsts(true);
    }
    if (model_->SetStartingEsts() && !model_->InputStartingEsts()) {
        methDefined_ = false;
        return false;
    }
    return true;
}

std::string clsMethManager::FitFailureText(FitStep step, const mivo::AppError& e) const {
    static const char* const kSteps[] = {"choosing the model",
                                         "reading the data for the model",
                                         "asking for the input parameters",
                                         "finding the starting estimates",
                                         "drawing the contour plot",
                                         "estimating the parameters"};
    const ModelTypeRow* row = FindModelType(currMethType_);
    const std::string model = row ? mivo::Trim(ModelName(*row)) : std::string("the model");
    const std::string cause = FailureCause(e);
    std::string text = "The fit of " + model + " failed while " +
                       kSteps[static_cast<size_t>(step)] + (cause.empty() ? "." : ": " + cause);
    // Before the input parameters are in use, they cannot be the cause.
    if (step < FitStep::StartingEstimates || !row) return text;
    // The time lag only shifts the data, so it is not named among the likely causes.
    std::string values;
    for (InputParam p : row->inputs) {
        std::string value;
        switch (p) {
            case InputParam::Mort:
                value = "natural mortality " + mivo::SingleText(naturalMortality_);
                break;
            case InputParam::InitProp:
                value = "initial proportion " + mivo::SingleText(initialProportion_);
                break;
            case InputParam::ZShape:
                value = "shape parameter z " + mivo::SingleText(z_);
                break;
            case InputParam::Lag:
                continue;
        }
        values += (values.empty() ? "" : ", ") + value;
    }
    // The shape parameter is a power of B/K: far from 1 it overflows as soon
    // as the biomass passes K.
    if (e.Number() == mivo::rt::Overflow &&
        std::ranges::find(row->inputs, InputParam::ZShape) != row->inputs.end() && z_ > 1.0f)
        text += "\r\rWith a shape parameter z of " + mivo::SingleText(z_) +
                ", the production of a biomass above the carrying capacity K is a power of B/K "
                "too large to compute, and production below K is almost that of a stock with no "
                "limit, so the biomass soon passes K. A z of 1 gives the Schaefer curve; "
                "enter a z nearer 1.";
    return text + "\r\rThe input parameters (" + values +
           ") are likely far from what the data can support. Change them and fit again (Fit, "
           "New Fit).";
}

void clsMethManager::ShowFitResults() {
    if (mivo::Services::FitWindows().SavedFitsVisible()) DisplayFitManager(true);
    // The report comes last, so that it stands in front of the graph
    // windows the fit opens; a graph that fails to draw still leaves it up.
    try {
        model_->BuildModelGraphs();
    } catch (...) {
        DisplayParameters(true);
        throw;
    }
    DisplayParameters(true);
}

FitOptions clsMethManager::OptionsForMethod() const {
    return {.fitOp = errorModel_,
            .z = z_,
            .lag = mivo::CInt(lag_),
            .initDep = initialProportion_,
            .mort = naturalMortality_,
            .setStartingEsts = setStartingEstimates_,
            .plotEvaluations = plotEvaluations_};
}

void clsMethManager::CopyResultsFromMethod(bool judgeBoundary) {
    naturalMortality_ = model_->Mort();
    errorModel_ = model_->FitOp();
    z_ = model_->Z();
    initialProportion_ = model_->InitDep();
    setStartingEstimates_ = model_->SetStartingEsts();
    plotEvaluations_ = model_->PlotEvaluations();
    lag_ = model_->LAG();
    rSqr_ = model_->RSqr();
    rSqrDefined_ = CatchesVary(*model_, Data());
    if (judgeBoundary) boundary_ = model_->EstimatesOnBoundary();

    // The estimates the model type does not set keep their values.
    const mivo::Array1<double> e = model_->FinalEsts();
    const std::vector<Estimate>& layout = Row(currMethType_).finalEsts;
    for (size_t i = 0; i < layout.size(); ++i)
        estimates_[static_cast<size_t>(layout[i])] = mivo::CSng(e(static_cast<int32_t>(i) + 1));
}
