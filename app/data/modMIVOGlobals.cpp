/*
 * Holds the settings and texts that the rest of the program shares, and fills them in one pass.
 * The texts are empty until InitGlobals runs; it fetches them one by one through ResText, which
 * raises an error for an id it cannot find, so one missing text ends the loading at that point.
 * The settings need no such start, and ResetSettings can restore them at any time. ValDec stands
 * apart and touches none of this state.
 */
#include "modMIVOGlobals.h"

#include <filesystem>
#include <system_error>

#include "Convert.h"
#include "StringTable.h"

namespace fs = std::filesystem;

// Settings start at their defaults even before InitGlobals runs, so no
// minimiser is ever handed a zero step limit or tolerance.
MinimiserSettings gSettings;
// These are references to the members of gSettings, not copies: a write through either name is
// seen through the other.
int16_t& gMaxIts = gSettings.MaxIts;
int32_t& gNumBootStraps = gSettings.NumBootStraps;
float& gXTOL = gSettings.XTOL;
float& gFTOL = gSettings.FTOL;
int32_t& gConvergeOn = gSettings.ConvergeOn;
int32_t& gBSConvergeOn = gSettings.BSConvergeOn;

void ResetSettings() {
    // Assigns into the existing object, so the references above stay bound and show the defaults
    // at once.
    gSettings = MinimiserSettings{};
}
std::string gHelpFile;
bool gFitReloaded = false;

mivo::Array1<std::string> gGraphTitles;
mivo::Array1<std::string> gResidTitles;
mivo::Array1<std::string> gModelNames;
mivo::Array1<std::string> gErrorModelNames;
mivo::Array1<std::string> gParamNames;
mivo::Array1<std::string> gColShortNames;
mivo::Array1<std::string> gColLongNames;
mivo::Array1<std::string> gFitOutcomes;

std::string gRSqrText;
std::string gCPUEText;
std::string gReadyText;
std::string gFitText;
std::string gModelText;
std::string gDateText;
std::string gFitNameText;
std::string gPopulationText;
std::string gCalcBootstrapsText;
std::string gSortBootstrapsText;
std::string gNumbersText;
std::string gGenConfIntsText;
std::string gTimeText;
std::string gIncludeText;
std::string gGammaMatrixText;
std::string gSavingFileText;
std::string gTextExportText;
std::string gDrawingContoursText;
std::string gMinimisationText;
std::string gSelectedText;
std::string gUnSelectedText;
std::string gZShapeText;
std::string gNatMortalityText;
std::string gInitProportionText;
std::string gTimeLagText;
std::string gN1Text;
std::string gqText;
std::string gFinalPopulationText;
std::string gLambdaText;
std::string gRYieldText;
std::string gFinalBiomassText;
std::string gKText;
std::string grText;
std::string gMSYText;
std::string gPageText;
std::string gOfText;
std::string gHelpCaptionText;

namespace {

// Largest magnitude of the 28-digit decimal type: 2^96 - 1.
constexpr double kDecimalMax = 79228162514264337593543950335.0;

bool gInitialised = false;

// Fills arr(1..count) with the texts of ids firstId onwards.
void LoadTextArray(mivo::Array1<std::string>& arr, int32_t firstId, int32_t count) {
    arr.Resize(count);
    // The array counts from 1 while firstId is itself the first id, hence the - 1: firstId 1801
    // with count 7 loads ids 1801 to 1807.
    for (int32_t k = 1; k <= count; ++k) arr(k) = ResText(firstId + k - 1);
}

// Follows the link Linux keeps to the running executable, so the result does not depend on the
// current directory. If the link cannot be read the path is empty, and the help file is then named
// relative to the current directory.
fs::path ProgramFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace

void InitGlobals() {
    if (gInitialised) return;
    // Set first: a failed look-up below leaves the remaining texts empty
    // rather than retrying on every later call.
    gInitialised = true;

    // Settings changed before the first call are lost here; later calls have already returned
    // above.
    ResetSettings();

    // The id blocks follow one another without gaps: 1801 + 7 = 1808 starts the next, and so on to
    // 1860 + 5 = 1865, the first single text. A changed count therefore needs the ids after it
    // checked too.
    LoadTextArray(gGraphTitles, 1801, 7);
    LoadTextArray(gResidTitles, 1808, 4);
    LoadTextArray(gModelNames, 1812, 6);
    LoadTextArray(gErrorModelNames, 1818, 4);
    LoadTextArray(gParamNames, 1822, 8);
    LoadTextArray(gColShortNames, 1830, 15);
    LoadTextArray(gColLongNames, 1845, 15);
    LoadTextArray(gFitOutcomes, 1860, 5);

    // Pairs an id with the string it fills. The ids are written out because they are not
    // consecutive: 1899 is not used here, and 1901 is followed by 1955.
    struct Single {
        int32_t id;
        std::string* text;
    };
    const Single singles[] = {
        {1865, &gRSqrText},
        {1866, &gCPUEText},
        {1867, &gReadyText},
        {1868, &gFitText},
        {1869, &gModelText},
        {1870, &gDateText},
        {1871, &gFitNameText},
        {1872, &gPopulationText},
        {1873, &gCalcBootstrapsText},
        {1874, &gSortBootstrapsText},
        {1875, &gNumbersText},
        {1876, &gGenConfIntsText},
        {1877, &gTimeText},
        {1878, &gIncludeText},
        {1879, &gGammaMatrixText},
        {1880, &gSavingFileText},
        {1881, &gTextExportText},
        {1882, &gDrawingContoursText},
        {1883, &gMinimisationText},
        {1884, &gSelectedText},
        {1885, &gUnSelectedText},
        {1886, &gZShapeText},
        {1887, &gNatMortalityText},
        {1888, &gInitProportionText},
        {1889, &gTimeLagText},
        {1890, &gN1Text},
        {1891, &gqText},
        {1892, &gFinalPopulationText},
        {1893, &gLambdaText},
        {1894, &gRYieldText},
        {1895, &gFinalBiomassText},
        {1896, &gKText},
        {1897, &grText},
        {1898, &gMSYText},
        {1900, &gPageText},
        {1901, &gOfText},
        {1955, &gHelpCaptionText},
    };
    for (const Single& s : singles) *s.text = ResText(s.id);

    // Reached only when every look-up above succeeded; otherwise the path stays empty, since later
    // calls do nothing.
    gHelpFile = (ProgramFolder() / HELP_FILE_NAME).string();
}

std::string ResText(int32_t id) {
    // Added in 64 bits so that a large id cannot wrap round before the range test; 40000, for
    // example, exceeds 32767 and raises the overflow error.
    const int64_t resId = static_cast<int64_t>(gResOffset) + id;
    if (resId < INT16_MIN || resId > INT16_MAX) mivo::Raise(mivo::rt::Overflow, "ResText");
    const ResString* entry = FindResString(static_cast<int32_t>(resId));
    if (entry == nullptr)
        mivo::Raise(RESOURCE_NOT_FOUND, "ResText",
                    "Resource with identifier '" + std::to_string(resId) + "' not found");
    return std::string(entry->text);
}

double ValDec(const std::optional<std::string>& v) {
    if (!v) return 0.0;
    const std::optional<double> x = mivo::ParseNumber(*v);
    if (!x) return 0.0;
    // Only the size is refused, not the precision: 1E+28 passes, 1E+29 raises.
    if (*x > kDecimalMax || *x < -kDecimalMax) mivo::Raise(mivo::rt::Overflow, "ValDec");
    return *x;
}
