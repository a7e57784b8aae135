// Bootstraps of the current fit, the confidence levels, the percentile
// limits, the histograms of the replicates and the printed report.
#include <filesystem>

#include "BusyScope.h"
#include "ConfidenceLimits.h"
#include "Convert.h"
#include "ErrorNumbers.h"
#include "FitPreparation.h"
#include "FitSeams.h"
#include "PELK_Error.h"
#include "ParameterPrintout.h"
#include "QuietErrors.h"
#include "SystemServices.h"
#include "TellOnce.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"

namespace {

constexpr const char* kTitle = mivo::kProgramTitle;
constexpr int32_t kObjectNotSet = 91;
constexpr int32_t kCalcBootstrapsText = 1873;  // "Calculating Bootstraps..."
constexpr int32_t kRangeCaption = 1509;        // "Confidence Interval Range"
constexpr int32_t kLowLabel = 1510;            // "Low interval"
constexpr int32_t kHighLabel = 1511;           // "High interval"
constexpr int32_t kRangeLabel = 1512;          // "Enter high and low confidence levels"
constexpr int32_t kGenerateFirst = 1940;       // "Generate Bootstraps before calculating ..."
constexpr int32_t kLevelsOutOfRange = 1946;    // "Confidence Interval levels must lie in ..."

void Status(const std::string& text) {
    mivo::Services::MainWindow().StatusText(text);
}

// The hourglass for the length of a run.
class BusyPointer {
  public:
    BusyPointer() { mivo::Services::Busy().BusyPointer(true); }
    ~BusyPointer() { mivo::Services::Busy().BusyPointer(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// The sorted replicate of a ParamIndex row at a level; empty when the model
// cannot answer or the replicate there is a rejected refit's marker.
std::optional<float> LimitAt(IMethod& model, float level, int32_t row) {
    try {
        const int32_t k = CIPosition(level, model.NumBootStraps());
        if (model.SortedBootStrapRejected(row, k)) return std::nullopt;
        return model.SortedBootStrap(row, k);
    } catch (const mivo::AppError&) {
        return std::nullopt;
    }
}

}  // namespace

IMethod& clsMethManager::CurrentModel() const {
    if (!model_) mivo::Raise(kObjectNotSet, "clsMethManager");
    return *model_;
}

void clsMethManager::GenerateBootStraps() {
    mivo::BusyScope busy;
    TellOnce tell;
    IMethod* model = model_.get();
    // A refit's error is counted, not shown: the run ends with one message.
    QuietErrors quiet;
    std::optional<bool> plot;
    try {
        IMethod& m = CurrentModel();
        // The refits keep the data set's total catches, so a fit reloaded
        // from a log holding a negative one is refused as a new fit is.
        if (const std::string refused = NegativeValueRefused(m, Data()); !refused.empty()) {
            mivo::Services::MessageBox().Show(refused, mivo::vbExclamation, kTitle, "", 0);
            return;
        }
        plot = m.PlotEvaluations();
        // The refits draw nothing on contour windows.
        m.PlotEvaluations(false);
        Status(ResText(kCalcBootstrapsText));
        {
            BusyPointer pointer;
            m.NumBootStraps(mivo::Variant(gNumBootStraps));
            m.CalcBootStraps();
        }
        m.PlotEvaluations(*plot);
        if (!m.IsBSDone())
            mivo::Raise(ERR_USER_CANCELLED, "clsMethManager_GenerateBootStraps", "User Cancelled.");
        Status(gReadyText);
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        // What stopped the run, not the general error the model raised in its place.
        const mivo::AppError cause = mivo::RootCause();
        if (plot && model) model->PlotEvaluations(*plot);
        Status(gReadyText);
        // A Cancel is no failure: the caller sees it in IsBSDone. A failure
        // the model told already is only logged.
        const bool cancelled = e.Number() == ERR_USER_CANCELLED;
        const bool told = cancelled || tell.Told();
        PELK_Error().HandleError(e, std::string("clsMethManager_GenerateBootStraps"), false,
                                 !cancelled);
        if (!told) {
            const std::string why = FailureCause(cause);
            mivo::Services::MessageBox().Show(
                (why.empty() ? std::string("The bootstrap was stopped by an error.")
                             : "The bootstrap was stopped by an error: " + why) +
                    " No confidence intervals were computed.",
                mivo::vbExclamation, kTitle, "", 0);
        }
    }
}

bool clsMethManager::GetUserConfidenceIntervals() {
    if (!CurrentModel().IsBSDone()) {
        mivo::Services::MessageBox().Show(ResText(kGenerateFirst), mivo::vbInformation, kTitle, "",
                                          0);
        return false;
    }
    mivo::RangeRequest r;
    r.low = ciLow_;
    r.high = ciHigh_;
    r.caption = ResText(kRangeCaption);
    r.loLabel = ResText(kLowLabel);
    r.hiLabel = ResText(kHighLabel);
    r.rangeLabel = ResText(kRangeLabel);
    const std::optional<mivo::RangeAnswer> a = mivo::Services::RangeDialog().GetRange(r);
    if (!a) return false;
    if (a->high > 1.0f || a->low < 0.0f) {
        mivo::Services::MessageBox().Show(ResText(kLevelsOutOfRange), mivo::vbExclamation, kTitle,
                                          "", 0);
        return false;
    }
    ciHigh_ = a->high;
    ciLow_ = a->low;
    return true;
}

std::optional<float> clsMethManager::UpperCILimit(int32_t row) const {
    return IsBSDone() ? LimitAt(*model_, ciHigh_, row) : std::nullopt;
}

std::optional<float> clsMethManager::LowerCILimit(int32_t row) const {
    return IsBSDone() ? LimitAt(*model_, ciLow_, row) : std::nullopt;
}

int32_t clsMethManager::Replicates() const {
    return IsBSDone() ? model_->NumBootStraps() : 0;
}

int32_t clsMethManager::RejectedReplicates() const {
    return IsBSDone() ? model_->RejectedReplicates() : 0;
}

void clsMethManager::DisplayBootStrapHistograms() {
    IMethod& m = CurrentModel();
    mivo::Services::MainWindow().ClearGraphs(true);
    m.CalcBootStrapHistos(ciLow_, ciHigh_);
    DisplayParameters(true);
}

void clsMethManager::PrintParameters() {
    try {
        IMethod& m = CurrentModel();
        clsMIVOData& data = Data();
        PrintoutSource s;
        s.fileName = data.DSFName();
        s.description = data.DSDesc();
        s.modelType = m.WhichMeth();
        s.errorModel = m.FitOp();
        s.rSqr = m.RSqr();
        s.rSqrDefined = RSqrDefined();
        s.boundary = boundary_;
        s.initDep = m.InitDep();
        s.mort = m.Mort();
        s.lag = m.LAG();
        s.z = m.Z();
        s.finalEsts = m.FinalEsts();
        s.bsDone = IsBSDone();
        s.ciLow = ciLow_;
        s.ciHigh = ciHigh_;
        s.limits = [this](int32_t p) { return CILimits{LowerCILimit(p), UpperCILimit(p)}; };
        s.replicates = Replicates();
        s.rejected = RejectedReplicates();
        // Its own file name, beside the data set's printed table.
        PrintLines(BuildParameterPrintout(s),
                   std::filesystem::path(data.DSFName()).stem().string() + " parameters",
                   "the parameter report");
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        PELK_Error().HandleError(e, std::string("clsMethManager_PrintParameters"), false, true);
        mivo::Services::MessageBox().Show("Unable to Print Parameters", mivo::vbCritical, kTitle,
                                          "", 0);
    }
}
