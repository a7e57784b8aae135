#pragma once
// The fit manager: one per data set, owned by the main window with the data
// set it was given. It keeps the current fit's options and state and rebuilds
// the data-set file when the data set is saved.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "IMethod.h"

class clsFit;
class clsMIVOData;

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
    // Drops the current fit: the computed columns become absent, the fit
    // flags False, the confidence levels 0.025 and 0.975. The options, the
    // model type and the estimates stay.
    void Reset();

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

    // The name SaveAsMIVO3 writes for a data set named dsfName.
    static std::string DataSetFileName(const std::string& dsfName);

    // Shows the options dialog with the program-wide minimiser and bootstrap
    // settings and takes the values back when the user accepts them.
    void MinimisationOptions();

    // --- Bootstraps and confidence intervals (clsMethManager_BootStrap.cpp)

    // A model is defined and its bootstrap run has completed.
    bool IsBSDone() const;
    void CIHigh(float v) { ciHigh_ = v; }
    void CILow(float v) { ciLow_ = v; }
    // The program-wide replicate count.
    int32_t NumBootStraps() const;
    void NumBootStraps(int32_t v);
    // Runs the bootstraps of the current model with a progress window; the
    // outcome shows in IsBSDone. A failure is logged and told, a Cancel is
    // not; the model's PlotEvaluations comes back on every road.
    void GenerateBootStraps();
    // Asks the two levels; True when new levels within 0-1 were accepted.
    // Before any run it tells the user to generate bootstraps first.
    bool GetUserConfidenceIntervals();
    // The limits of a ParamIndex row at the levels: the sorted replicate at
    // CIPosition. Both are empty while no run has completed.
    std::optional<float> UpperCILimit(int32_t row) const;
    std::optional<float> LowerCILimit(int32_t row) const;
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

  private:
    clsMIVOData& Data() const;
    // The current model; error 91 when there is none.
    IMethod& CurrentModel() const;

    clsMIVOData* data_ = nullptr;
    std::unique_ptr<IMethod> model_;
    int32_t currMethType_ = 0;
    bool methDefined_ = false;
    bool fitLogged_ = false;
    bool setStartingEstimates_ = false;
    bool plotEvaluations_ = false;
    float ciHigh_ = 0.0f;
    float ciLow_ = 0.0f;
};
