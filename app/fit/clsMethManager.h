#pragma once
// The fit manager: one per data set, owned by the main window with the data
// set it was given. It keeps the current fit's options and state and rebuilds
// the data-set file when the data set is saved.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppError.h"
#include "Array1.h"
#include "FitPreparation.h"
#include "IMethod.h"
#include "ModelCatalogue.h"

class clsFit;
class clsMIVOData;
class IMethod;

class clsMethManager {
  public:
    // Sets up the program-wide settings and texts (once per run).
    clsMethManager();
    // Takes the computed columns out of the data set it was given.
    ~clsMethManager();
    clsMethManager(const clsMethManager&) = delete;
    clsMethManager& operator=(const clsMethManager&) = delete;

    // Keeps a reference to the data set, then Reset.
    void Create(clsMIVOData& data);
    // Drops the current fit: the available models are forgotten, the
    // computed columns become absent, the fit flags False, the model goes,
    // the parameter report is hidden and the confidence levels become 0.025
    // and 0.975. The options, the model type and the estimates stay.
    void Reset();

    // The new-fit road. False (New Fit): default options, the user picks a
    // model. True (New Input Parameters): the last fit's model and options,
    // asking only for the input parameters. Every failure is told or logged
    // here; nothing reaches the caller. Holds the busy scope throughout.
    void FitNewModel(bool fWithOldMethod);

    // The model catalogue's data columns a model type needs (from 1) and
    // the least number of toggled-in periods it fits. Error 9 for a code of
    // no model type.
    static const mivo::Array1<int32_t>& RequiredColumns(int32_t modelType);
    static int32_t MinimumPeriods(int32_t modelType);

    // The current model; null before the first road. Owned here.
    IMethod* Model() const { return model_.get(); }
    // MethDefined and the model's bootstraps are done.
    bool IsBSDone() const;

    bool MethDefined() const { return methDefined_; }
    bool FitLogged() const { return fitLogged_; }
    int32_t CurrMethType() const { return currMethType_; }
    void CurrMethType(int32_t v) { currMethType_ = v; }
    bool SetStartingEstimates() const { return setStartingEstimates_; }
    void SetStartingEstimates(bool v) { setStartingEstimates_ = v; }
    bool PlotEvaluations() const { return plotEvaluations_; }
    void PlotEvaluations(bool v) { plotEvaluations_ = v; }
    float CILow() const { return ciLow_; }
    float CIHigh() const { return ciHigh_; }

    // The fit options, plain stored values.
    int32_t ErrorModel() const { return errorModel_; }
    void ErrorModel(int32_t v) { errorModel_ = v; }
    float NaturalMortality() const { return naturalMortality_; }
    void NaturalMortality(float v) { naturalMortality_ = v; }
    float InitialProportion() const { return initialProportion_; }
    void InitialProportion(float v) { initialProportion_ = v; }
    float LAG() const { return lag_; }
    void LAG(float v) { lag_ = v; }
    float Z() const { return z_; }
    void Z(float v) { z_ = v; }

    // The estimates copied from the model after a fit; those the model type
    // does not set keep their earlier values.
    float RSqr() const { return rSqr_; }
    // False where the catches the fit compares are all the same: R squared,
    // a share of their variance, is then undefined.
    bool RSqrDefined() const { return rSqrDefined_; }
    // Where the estimates lie on a boundary: no better than without
    // production, or the stock at the crash edge (none for a model without such boundaries).
    const FitBoundary& Boundary() const { return boundary_; }
    float N1() const { return Est(Estimate::N1); }
    float Q() const { return Est(Estimate::Q); }
    float Lambda() const { return Est(Estimate::Lambda); }
    float FinalPopulation() const { return Est(Estimate::FinalPopulation); }
    float K() const { return Est(Estimate::K); }
    float R() const { return Est(Estimate::R); }
    float MSY() const { return Est(Estimate::MSY); }
    float RYield() const { return Est(Estimate::RYield); }
    float FinalBiomass() const { return Est(Estimate::FinalBiomass); }

    // The program-wide bootstrap count.
    int32_t NumBootStraps() const;
    void NumBootStraps(int32_t v);

    // Writing shows (True, refilled) or hides (False) the parameter report
    // and the saved-fits window.
    bool DisplayParameters() const { return displayParameters_; }
    void DisplayParameters(bool v);
    bool DisplayFitManager() const { return displayFitManager_; }
    void DisplayFitManager(bool v);
    int32_t NumProjScens() const { return 0; }
    // Sets the persistence layer's target file name.
    void TempFile(const std::string& v);

    // The Open command's imports: the data set reads the previous version's
    // file or the text file itself, reports its own failures and raises
    // ERR_GENERAL after them.
    void ImportMIVO2File(const std::string& fileName);
    void ImportASCIIFile(const std::string& fileName);

    // Rebuilds the data-set file (DSFName; ".mv3" is added when its
    // extension is not ".mv3" in any letter case): the data set, its
    // scenarios, the fit index and every logged fit's block go into a new
    // temporary file, which is checked and then put in the place of the
    // data-set file and becomes the working copy (gSource and gTarget); the
    // old working copy is deleted. On any failure the data-set file, the
    // working copy, the shared file names, the fits' positions and the
    // data set's changed flag stay as they were, and the error is raised.
    void SaveAsMIVO3();

    // Projections of the current fit under the data set's scenarios. A
    // scenario serves a model when it is of effort, or of total catch weight
    // for a weight-based model, or of total catch numbers for a
    // numbers-based one.
    static bool ScenarioUsable(int32_t vecType, bool usingNos);
    // The titles of the scenarios usable with the current model, in order.
    std::vector<std::string> UsableScenarios();
    // Usable scenarios chosen in the two-list dialog, in the dialog's
    // order. False (sSelProjs untouched) when the data set has none, none
    // suits the model, the user cancelled or chose none.
    bool SelectProjections(std::vector<std::string>& sSelProjs);
    // One usable scenario chosen from a pick list; "" when none.
    std::string SelectProjection();
    bool ProjWithFit() const { return projWithFit_; }
    void ProjWithFit(bool v) { projWithFit_ = v; }
    // The projection graph of the named scenarios (with the fit's trajectory
    // when ProjWithFit), handed to the graph sink.
    void Project(const std::vector<std::string>& sProjNames);
    // The projection graph of one scenario with the band between the low
    // and high percentiles of the bootstrap replicates' trajectories.
    // False when the user cancelled.
    bool DoProjCI(const std::string& title, float low, float high);
    // As above with the levels the user gives in the range dialog; levels
    // outside 0-1 or not rising are refused with a message. False when
    // refused or cancelled.
    bool DoProjCI(const std::string& title);

    // The name SaveAsMIVO3 writes for a data set named dsfName.
    static std::string DataSetFileName(const std::string& dsfName);

    // Shows the options dialog with the program-wide minimiser and bootstrap
    // settings and takes the values back when the user accepts them.
    void MinimisationOptions();

    // --- Bootstraps and confidence intervals (clsMethManager_BootStrap.cpp)

    void CIHigh(float v) { ciHigh_ = v; }
    void CILow(float v) { ciLow_ = v; }
    // Runs the bootstraps of the current model with a progress window; the
    // outcome shows in IsBSDone. A failure is logged and told, a Cancel is
    // not; the model's PlotEvaluations comes back on every road.
    void GenerateBootStraps();
    // Asks the two levels; True when new levels within 0-1 were accepted.
    // Before any run it tells the user to generate bootstraps first.
    bool GetUserConfidenceIntervals();
    // The limits of a ParamIndex row at the levels: the sorted replicate at
    // CIPosition. Both are empty while no run has completed, and a limit is
    // empty (not determined) where its position falls on a rejected refit.
    std::optional<float> UpperCILimit(int32_t row) const;
    std::optional<float> LowerCILimit(int32_t row) const;
    // The replicates of the completed run and how many of them are rejected
    // refits; 0 while no run has completed.
    int32_t Replicates() const;
    int32_t RejectedReplicates() const;
    // Histogram windows of the replicates at the two levels, then the
    // parameter report.
    void DisplayBootStrapHistograms();
    // Prints the parameter report, or tells the user it could not.
    void PrintParameters();

    // --- The fit log (clsMethManager_FitLog.cpp). Each operation either
    // completes or leaves the file, the working copy, the log and the
    // current fit as they were.

    // Logs the current fit under a name the user gives: its block goes to
    // the end of the working copy and the data-set file is rebuilt. Refused
    // with a message while the data set has no data-set file of its own.
    void LogCurrentFit();
    // Deletes the named fit from the log and rebuilds the file; a failed
    // rebuild puts the fit back. An unknown name is an error.
    void DeleteLoggedFit(const std::string& fitName);
    // Makes a logged fit the current fit. Its block is read in full before
    // anything current is dropped; unsaved changes to the data are not
    // replaced without the user's word. False when the user declined.
    bool ReLoadFit(clsFit& fit);
    // Data plots: the series the user picks (a data column 1..15, 16 for
    // CPUE), 0 when cancelled; PlotData hands its line graph to the main
    // window, shown at once.
    int32_t GetUserDataPlot();
    void PlotData(int32_t lPlot);

  private:
    clsMIVOData& Data() const;
    // The current model; error 91 when there is none.
    IMethod& CurrentModel() const;
    void FindAvailableModels();
    // The model type's columns were present at the last FindAvailableModels.
    bool Available(int32_t modelType) const {
        return modelType >= 1 && modelType <= static_cast<int32_t>(available_.size()) &&
               available_[static_cast<size_t>(modelType - 1)];
    }
    float Est(Estimate e) const { return estimates_[static_cast<size_t>(e)]; }
    bool EnoughPoints(int32_t minimum) const;
    // The road's steps from the model's creation to the final estimates;
    // False where the road ends early.
    bool ChooseModel(bool fWithOldMethod);
    bool PrepareModel();
    bool AskInputParams();
    bool GetStartingEstimates();
    // The model's contour plot; a failure the model told the user of comes
    // back marked as reported.
    void PlotInitContours();
    // The road's steps, in order, as a failure names them.
    enum class FitStep {
        ChoosingModel,
        ReadingData,
        AskingInputs,
        StartingEstimates,
        ContourPlot,
        Estimating
    };
    // What the user is told of a fit that failed at step with error e.
    std::string FitFailureText(FitStep step, const mivo::AppError& e) const;
    void ShowFitResults();
    // The options of the fit as the model takes them.
    FitOptions OptionsForMethod() const;
    // The model's results as the manager keeps them; with judgeBoundary,
    // where the estimates lie on a boundary too, a search of its own that
    // the same estimates need not repeat.
    void CopyResultsFromMethod(bool judgeBoundary = true);
    // Releases the computed columns of the data set.
    void ReleaseComputedColumns();

    clsMIVOData* data_ = nullptr;
    std::unique_ptr<IMethod> model_;
    std::vector<bool> available_;  // by ModelType from 1
    std::vector<std::string> availableModels_;
    int32_t errorModel_ = 0;
    float naturalMortality_ = 0.0f;
    float initialProportion_ = 0.0f;
    float lag_ = 0.0f;
    float z_ = 0.0f;
    float rSqr_ = 0.0f;
    bool rSqrDefined_ = true;
    FitBoundary boundary_;
    std::array<float, kEstimateCount> estimates_{};  // by Estimate
    bool displayParameters_ = false;
    bool displayFitManager_ = false;
    int32_t currMethType_ = 0;
    bool methDefined_ = false;
    bool fitLogged_ = false;
    bool setStartingEstimates_ = false;
    bool plotEvaluations_ = false;
    float ciHigh_ = 0.0f;
    float ciLow_ = 0.0f;
    bool projWithFit_ = false;
    int32_t projCounter_ = 0;  // numbers the projection graphs; never reset
};
