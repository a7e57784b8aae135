#pragma once
// Program-wide minimiser and bootstrap settings, the texts that code takes
// from the string table, and a few small helpers shared by the models and
// the windows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "AppError.h"
#include "Array1.h"

// The HTML help file, which lies in the program's folder.
inline constexpr std::string_view HELP_FILE_NAME = "MIVO3.html";

// Added to every string-table id that is looked up; it stays 0.
inline constexpr int16_t gResOffset = 0;

// The old runtime's number for a string-table id without a text.
inline constexpr int32_t RESOURCE_NOT_FOUND = 326;

// Defaults of the settings; every run starts from them.
inline constexpr int16_t DEFAULT_MAX_ITS = 500;
inline constexpr int32_t DEFAULT_NUM_BOOTSTRAPS = 500;
inline constexpr float DEFAULT_XTOL = 1E-04f;
inline constexpr float DEFAULT_FTOL = 1E-07f;
inline constexpr int32_t DEFAULT_CONVERGE_ON = 3;     // COboth
inline constexpr int32_t DEFAULT_BS_CONVERGE_ON = 0;  // COEither

// Settings. Each fit copies them into its own minimiser, so a change applies
// from the next fit on. Never stored in a file. They are kept together so
// that a test can save, reset and restore them in one step.
struct MinimiserSettings {
    int16_t MaxIts = DEFAULT_MAX_ITS;                // step limit of every simplex run
    int32_t NumBootStraps = DEFAULT_NUM_BOOTSTRAPS;  // bootstrap replicates
    float XTOL = DEFAULT_XTOL;                       // parameter tolerance of the simplex
    float FTOL = DEFAULT_FTOL;                       // function tolerance of the simplex
    int32_t ConvergeOn = DEFAULT_CONVERGE_ON;        // ConvergeType of the final estimates
    int32_t BSConvergeOn = DEFAULT_BS_CONVERGE_ON;   // ConvergeType of the bootstrap refits
    bool operator==(const MinimiserSettings&) const = default;
};
extern MinimiserSettings gSettings;
// Every setting back to its default.
void ResetSettings();

// The settings by their program-wide names.
extern int16_t& gMaxIts;
extern int32_t& gNumBootStraps;
extern float& gXTOL;
extern float& gFTOL;
extern int32_t& gConvergeOn;
extern int32_t& gBSConvergeOn;
extern std::string gHelpFile;  // full path of the help file

// Set once a logged fit has been loaded; never cleared while the program
// runs (the Fit menu then offers new input parameters for every data set).
extern bool gFitReloaded;

// Text arrays, indexed from 1.
extern mivo::Array1<std::string> gGraphTitles;      // 1..7
extern mivo::Array1<std::string> gResidTitles;      // 1..4
extern mivo::Array1<std::string> gModelNames;       // by ModelType, blank-padded
extern mivo::Array1<std::string> gErrorModelNames;  // by ErrorModelType, blank-padded
extern mivo::Array1<std::string> gParamNames;       // by ParamIndex 1..8
extern mivo::Array1<std::string> gColShortNames;    // by DataColumn 1..15
extern mivo::Array1<std::string> gColLongNames;     // by DataColumn 1..15
extern mivo::Array1<std::string> gFitOutcomes;      // by ExcuseCode 1..5

// Single texts.
extern std::string gRSqrText;
extern std::string gCPUEText;
extern std::string gReadyText;
extern std::string gFitText;
extern std::string gModelText;
extern std::string gDateText;
extern std::string gFitNameText;
extern std::string gPopulationText;
extern std::string gCalcBootstrapsText;
extern std::string gSortBootstrapsText;
extern std::string gNumbersText;
extern std::string gGenConfIntsText;
extern std::string gTimeText;
extern std::string gIncludeText;
extern std::string gGammaMatrixText;
extern std::string gSavingFileText;
extern std::string gTextExportText;
extern std::string gDrawingContoursText;
extern std::string gMinimisationText;
extern std::string gSelectedText;
extern std::string gUnSelectedText;
extern std::string gZShapeText;
extern std::string gNatMortalityText;
extern std::string gInitProportionText;
extern std::string gTimeLagText;
extern std::string gN1Text;
extern std::string gqText;
extern std::string gFinalPopulationText;
extern std::string gLambdaText;
extern std::string gRYieldText;
extern std::string gFinalBiomassText;
extern std::string gKText;
extern std::string grText;
extern std::string gMSYText;
extern std::string gPageText;
extern std::string gOfText;
extern std::string gHelpCaptionText;

// Sets the settings to their defaults and loads the texts and the help-file
// path. Only the first call in a run does anything, so settings the user
// changed are never reset by an object created later.
void InitGlobals();

// The string-table text of gResOffset + id. A sum outside 16 bits is error 6;
// an id without a text is error RESOURCE_NOT_FOUND.
std::string ResText(int32_t id);

// dst(i) := src(i) for i = 1 to dst's upper bound; elements of dst below 1
// are left alone. An index that src lacks is error 9.
template <typename T>
void CopyArray(const mivo::Array1<T>& src, mivo::Array1<T>& dst) {
    for (int32_t i = 1; i <= dst.UBound(); ++i) dst(i) = src(i);
}

// A cell's text as a number: 0 when it is missing, empty or not a number.
// A number beyond the range of the 28-digit decimal type is error 6.
double ValDec(const std::optional<std::string>& v);

// Sizes a grid: its column count first, then its row count.
template <typename Grid>
void SetGridSize(Grid& grid, int16_t rows, int16_t cols) {
    grid.Cols(cols);
    grid.Rows(rows);
}

// Index of a cell in a grid whose cells are numbered row by row from 0.
template <typename Grid>
int32_t GridCellIndex(Grid& grid, int16_t row, int16_t col) {
    const int64_t index = static_cast<int64_t>(row) * static_cast<int64_t>(grid.Cols()) + col;
    if (index < INT32_MIN || index > INT32_MAX) mivo::Raise(mivo::rt::Overflow, "GridCellIndex");
    return static_cast<int32_t>(index);
}
