#pragma once
// The fit manager: one per data set, owned by the main window with the data
// set it was given. It keeps the current fit's options and state and rebuilds
// the data-set file when the data set is saved.
#include <cstdint>
#include <string>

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

  private:
    clsMIVOData& Data() const;

    clsMIVOData* data_ = nullptr;
    int32_t currMethType_ = 0;
    bool methDefined_ = false;
    bool fitLogged_ = false;
    bool setStartingEstimates_ = false;
    bool plotEvaluations_ = false;
    float ciHigh_ = 0.0f;
    float ciLow_ = 0.0f;
};
