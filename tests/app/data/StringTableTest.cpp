// The compiled string table: the ids it holds, their exact texts, and the
// failure of an id it lacks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "StringTable.h"
#include "modMIVOGlobals.h"

namespace {

struct IdText {
    int32_t id;
    std::string_view text;
};

// Ids and texts the program's windows and messages rely on. Spaces at either
// end and the "&" of an access key are part of the text.
// clang-format off
constexpr IdText kReliedOn[] = {
    {1, "&File"},
    {2, "&New"},
    {3, "&Open"},
    {5, "&Save"},
    {6, "Save &As"},
    {8, "&Print"},
    {9, "&Text Export"},
    {12, "&Close"},
    {13, "E&xit"},
    {14, "&Edit"},
    {15, "Edit &Mode"},
    {17, "Fil&e Description"},
    {19, "&Delete Row(s)"},
    {20, "&Insert Row(s)"},
    {21, "De&lete Column"},
    {22, "In&sert Column"},
    {23, "&Add Row(s)"},
    {24, "Cu&t"},
    {25, "&Copy"},
    {26, "&Paste"},
    {28, "&Format"},
    {29, "&Number"},
    {30, "&Data"},
    {31, "Data &Plots"},
    {32, "F&it"},
    {33, "&New Fit"},
    {34, "New &Input Parameters"},
    {35, "&View Parameters"},
    {37, "&Generate Conf. Ints"},
    {38, "&Display Conf. Ints."},
    {40, "&Fit Manager"},
    {41, "&Projections"},
    {42, "Set Up Scenarios"},
    {43, "&Project"},
    {44, "P&roject With Conf. Ints"},
    {45, "&Graph"},
    {46, "&Options"},
    {47, "&Settings"},
    {48, "&Help"},
    {49, "&About MIVO 3.0"},
    {50, "File Description ; "},
    {51, "&Contents and Index"},
    {52, "Unselected Columns"},
    {53, "Selected Columns"},
    {54, "Select Columns to be deleted;"},
    {55, "Deleting Columns"},
    {56, "Select Columns to be inserted;"},
    {57, "Inserting Columns"},
    {58, "Enter"},
    {60, "File type not recognised."},
    {61, "Opening File ..."},
    {63, "Ready"},
    {101, "New Data Set"},
    {102, "Enter File Details"},
    {103, "File Name"},
    {104, "File Description"},
    {105, "Time Period"},
    {106, "Min."},
    {107, "Max."},
    {108, "Columns to Include"},
    {109, "&OK"},
    {110, "&Cancel"},
    {111, "NewDataSet"},
    {112, "&Help"},
    {201, "Step "},
    {202, "Timing"},
    {203, "This screen is used for selecting the Timing Column. Select a column and press next."},
    {204, "Data Columns"},
    {205, "This screen is used for assigning each column in the text file to the columns in MIVO. Highlight a text column and select the appropriate MIVO column from the drop down list."},
    {206, "&Cancel"},
    {207, "< &Back"},
    {208, "&Next >"},
    {209, "&Finish"},
    {210, "ASCII File Import : "},
    {211, "(None)"},
    {212, "MIVO Columns:"},
    {213, "ASCII File for Import:"},
    {301, "Input Parameters"},
    {302, "Initial Proportion:"},
    {303, "Time:"},
    {304, "Z Shape Parameter:"},
    {305, "Mortality:"},
    {306, "Error Model"},
    {307, "Least Squares (Unweighted)"},
    {308, "Log Transform"},
    {309, "Gamma"},
    {310, "Least Squares (Weighted)"},
    {311, "Options"},
    {312, "Set Starting Estimates Manually"},
    {313, "View Minimisation Graphically"},
    {314, "&OK"},
    {315, "&Cancel"},
    {401, "Contour Ranges"},
    {402, "Specify Contour Ranges"},
    {403, "Number of Points to Plot."},
    {404, "&OK"},
    {405, "&Cancel"},
    {501, "Fit Manager"},
    {502, "Model Fits currently saved : "},
    {503, "&Load Fit"},
    {504, "&Delete Fit"},
    {505, "&Add Current Fit"},
    {506, "&OK"},
    {507, "Unable to Load Fit"},
    {508, "Unable to Delete Fit"},
    {509, "Unable to Save Fit"},
    {510, " saved fits."},
    {511, "Currently there are "},
    {601, "Fixed"},
    {602, "Standard"},
    {603, "Scientific"},
    {604, "Number Format"},
    {605, "Category"},
    {606, "Sample"},
    {607, "Decimal Places"},
    {608, "&OK"},
    {609, "&Cancel"},
    {701, "Options"},
    {702, "Minimisation"},
    {703, "Maximum Iterations"},
    {704, "Number of Bootstraps"},
    {705, "Function Tolerance"},
    {706, "Parameter Tolerance"},
    {707, "&OK"},
    {708, "&Cancel"},
    {709, "&Defaults"},
    {710, "Value must be numeric and > 0 "},
    {711, "Value must be in the range 0 < NumBootstraps <=1000 "},
    {712, "Minimisation converges on"},
    {713, "Either parameter or function value"},
    {714, "Both parameter and function value"},
    {801, "Parameter Estimates"},
    {802, "Input Parameters"},
    {803, "Model Parameters"},
    {804, "Confidence Intervals"},
    {805, "&Conf. Ints"},
    {806, "&Print"},
    {807, "&OK"},
    {901, "Projection Scenarios"},
    {902, "&Projections"},
    {903, "&Add Scenario"},
    {904, "&Delete Scenario"},
    {905, "Add Row"},
    {906, "Delete Row"},
    {907, "&Edit"},
    {908, "&Copy"},
    {909, "&Paste"},
    {910, "Scenario"},
    {1001, "Title"},
    {1002, "Y_Title"},
    {1003, "X_Title"},
    {1004, "&Projection"},
    {1005, "&Include Fit"},
    {1006, "CI Low"},
    {1007, "CI High"},
    {1101, "Parameter Starting Values"},
    {1102, "Starting Values"},
    {1103, "Fixed"},
    {1104, "&OK"},
    {1105, "&Cancel"},
    {1201, "Expected"},
    {1202, "Highlighted"},
    {1203, "Observed (Excluded)"},
    {1204, "Observed (Included)"},
    {1301, "Unable to Import MIVO 2.0 File, Bad File Format."},
    {1302, "Import Error"},
    {1303, "File Error"},
    {1304, "Unable to Import Ascii File, Check File format and Retry."},
    {1305, "Unable to Load ASCII File : "},
    {1306, "No such Projection Scenario Exists"},
    {1307, "No fit exists with the name "},
    {1309, "Read Method in clsMivoData failed"},
    {1310, "Save Method in clsMivoData failed"},
    {1311, "Unable to Load ASCII File : "},
    {1312, "File Exported Successfully to ASCII file "},
    {1401, "Read Method in clsFit Failed"},
    {1402, "Save Method in clsFit Failed"},
    {1501, "Projections"},
    {1502, "Select Scenarios to Project."},
    {1503, "Projection #"},
    {1504, "Computing Model Parameters ..."},
    {1505, "Select Model to Fit;"},
    {1506, "New Model"},
    {1507, "Available Scenarios"},
    {1508, "Selected Scenarios"},
    {1509, "Confidence Interval Range"},
    {1510, "Low interval"},
    {1511, "High interval"},
    {1512, "Enter high and low confidence levels"},
    {1601, "Parameter Estimation Starting Values"},
    {1602, "Initial Population (N1) "},
    {1603, "Carrying Capacity (K) "},
    {1801, "Expected and Observed CPUE"},
    {1802, "Expected and Observed Catch"},
    {1803, " vs Time"},
    {1804, " vs Expected Catches"},
    {1805, "Population Numbers"},
    {1806, "Biomass"},
    {1807, "Negative Likelihood Function"},
    {1808, "Residual Catches"},
    {1809, "Residual Catches"},
    {1810, "Percentiles"},
    {1811, "ln Residual Catches"},
    {1812, "NO RECRUITMENT        "},
    {1813, "RECRUITMENT INDEX     "},
    {1814, "CONSTANT RECRUITMENT  "},
    {1815, "PROD. MODEL(FOX)      "},
    {1816, "PROD. MODEL(SCHAEFER)"},
    {1817, "PROD. MODEL(PELLA TOM)"},
    {1818, "LSQ Fit   "},
    {1819, "Log Fit   "},
    {1820, "Gamma Fit "},
    {1821, "LSQ Wt Fit"},
    {1822, "K"},
    {1823, "q"},
    {1824, "r"},
    {1825, "N"},
    {1826, "Lambda"},
    {1827, "Var"},
    {1828, "MSY"},
    {1829, "Rep Yield"},
    {1830, "Tot_Catch_wt"},
    {1831, "Tot_Catch_Nums"},
    {1832, "Mean_Wt"},
    {1833, "Effort_"},
    {1834, "Catch_Wt"},
    {1835, "Catch_Nums"},
    {1836, "Abund_Index"},
    {1837, "Var_Abund_Index"},
    {1838, "Recruit_Index"},
    {1839, "Exp_CPUE"},
    {1840, "Obs_CPUE"},
    {1841, "Exp_Catch_Wt"},
    {1842, "Exp_Catch_Nums"},
    {1843, "Pop_Wt"},
    {1844, "Pop_Nums"},
    {1845, "Tot. Catch Wt"},
    {1846, "Tot. Catch Nums"},
    {1847, "Mean Wt"},
    {1848, "Effort"},
    {1849, "Catch Wt"},
    {1850, "Catch Nums"},
    {1851, "Abundance Index"},
    {1852, "Var. Abund. Index"},
    {1853, "Recruit. Index"},
    {1854, "Exp CPUE"},
    {1855, "Obs CPUE"},
    {1856, "Exp Catch Wt"},
    {1857, "Exp Catch Nums"},
    {1858, "Pop Wt"},
    {1859, "Pop Nums"},
    {1860, "Success!"},
    {1861, "Estimated Parameters Caused Population Underflow"},
    {1862, "Minimisation Failed To Converge"},
    {1863, "Unable to get starting estimates"},
    {1864, "Out of Memory"},
    {1865, "R Sqr"},
    {1866, "CPUE"},
    {1867, "Ready..."},
    {1868, "Fit"},
    {1869, "Model"},
    {1870, "Date"},
    {1871, "Fit Name"},
    {1872, "Population"},
    {1873, "Calculating Bootstraps..."},
    {1874, "Sorting Bootstraps..."},
    {1875, "Numbers"},
    {1876, "Generating Conf. Ints..."},
    {1877, "Time"},
    {1878, "Include"},
    {1879, "Computing Gamma Catch Matrix..."},
    {1880, "Saving File..."},
    {1881, "Text Export"},
    {1882, "Drawing Contours..."},
    {1883, "Minimisation"},
    {1884, "Selected"},
    {1885, "UnSelected"},
    {1886, "Z Shape"},
    {1887, "Nat. Mortality"},
    {1888, "Init. Proportion"},
    {1889, "Time Lag"},
    {1890, "N1"},
    {1891, "q"},
    {1892, "Final Population"},
    {1893, "Lambda"},
    {1894, "R. Yield"},
    {1895, "Final Biomass"},
    {1896, "K"},
    {1897, "r"},
    {1898, "M.S.Y."},
    {1899, "Initial Population"},
    {1900, "Page"},
    {1901, "Of"},
    {1902, "Toggling Points clears current fit. Do you wish to Continue?"},
    {1903, "Cannot Toggle in points that are not Included"},
    {1904, "Entering Edit mode will clear any fit and all plots, Continue?"},
    {1905, "OK to add Columns?"},
    {1906, "Please enter starting estimates manually"},
    {1907, "Please try another model."},
    {1908, "Not Enough Data Points for this model"},
    {1909, "No models available for this dataset"},
    {1910, "Value must be in the range 0 - "},
    {1911, "Value must be in the range 1 - "},
    {1912, "Invalid Range specified"},
    {1913, "Starting Value must be >= 0"},
    {1914, "Time Lag must be >=0 "},
    {1915, "Z shape parameter must be > 0"},
    {1916, "Natural Mortality must be >= 0"},
    {1917, "Initial Proportion must lie in the range 0 <= I.P <= 1"},
    {1918, "Time Period must be a positive integer"},
    {1919, "You must select at least one data column"},
    {1920, " exists already, do you wish to overwrite this file?"},
    {1921, "The file "},
    {1922, "Illegal Range Specified for Time Period"},
    {1923, "This value has caused a population underflow, please try again"},
    {1924, "Invalid Value Entered!"},
    {1925, "Fit Name Exists already, please type a different name"},
    {1926, "Do you wish to save changes to current data set?"},
    {1927, "Data must be numeric"},
    {1928, "You must be in Edit Mode to Edit Data"},
    {1929, "File type not recognised"},
    {1930, "Clear Current Fit"},
    {1931, "Cannot Erase all Columns, please try again"},
    {1932, "OK to Delete Columns?"},
    {1933, "Are you sure you want to delete Scenario?"},
    {1934, "Cannot remove all Points"},
    {1935, "Cannot paste non numeric data"},
    {1936, "Scenario names cannot be empty and must be unique"},
    {1937, "OK to delete current fit?"},
    {1938, "Are you sure you want to permanently delete fit?"},
    {1939, "No Suitable Scenarios for this model"},
    {1940, "Generate Bootstraps before calculating Confidence Intervals"},
    {1941, "Data must be Numeric"},
    {1942, "Enter name for current fit"},
    {1943, "Are you sure you wish to delete the selected Time Periods?"},
    {1944, "Are you sure you wish to insert Time Periods above the selected area ? "},
    {1945, "Confidence Intervals have already been generated, do you wish to recalculate them?"},
    {1946, "Confidence Interval levels must lie in the range 0 - 1"},
    {1947, "Graph Copied to Clipboard"},
    {1948, "Data Copied to Clipboard"},
    {1949, "Unable to Copy Data to Clipboard"},
    {1950, "Edit Graph"},
    {1951, "Print Graph"},
    {1952, "Copy Graph To Clipboard"},
    {1953, "Copy Graph source data to Clipboard"},
    {1954, "Include Fit Line in Graph"},
    {1955, "&Help"},
    {1956, "succeeded on"},
    {1957, "failed on"},
    {1958, "function"},
    {1959, "parameter"},
};
// clang-format on

// The numbered blocks of the table, each a run of consecutive ids.
constexpr std::pair<int32_t, int32_t> kIdRuns[] = {
    {1, 3},       {5, 6},       {8, 9},       {12, 15},     {17, 17},     {19, 26},
    {28, 35},     {37, 38},     {40, 58},     {60, 61},     {63, 63},     {101, 112},
    {201, 213},   {301, 315},   {401, 405},   {501, 511},   {601, 609},   {701, 714},
    {801, 807},   {901, 910},   {1001, 1007}, {1101, 1105}, {1201, 1204}, {1301, 1307},
    {1309, 1312}, {1401, 1402}, {1501, 1512}, {1601, 1603}, {1801, 1959},
};

void ExpectNotFound(int32_t id) {
    try {
        ResText(id);
        ADD_FAILURE() << "ResText(" << id << ") returned a text";
    } catch (const mivo::AppError& e) {
        EXPECT_EQ(e.Number(), RESOURCE_NOT_FOUND) << id;
        EXPECT_EQ(e.Source(), "ResText") << id;
        EXPECT_EQ(e.Description(),
                  "Resource with identifier '" + std::to_string(id) + "' not found");
    }
}

}  // namespace

TEST(StringTable, HoldsEveryTextTheProgramReliesOnExactly) {
    for (const IdText& want : kReliedOn) {
        SCOPED_TRACE(want.id);
        EXPECT_EQ(ResText(want.id), want.text);
    }
}

TEST(StringTable, HoldsExactlyTheNumberedBlocksInAscendingOrder) {
    std::set<int32_t> expected;
    for (auto [lo, hi] : kIdRuns)
        for (int32_t id = lo; id <= hi; ++id) expected.insert(id);

    std::vector<int32_t> actual;
    for (const ResString& r : StringTable()) actual.push_back(r.id);
    EXPECT_TRUE(std::is_sorted(actual.begin(), actual.end()));

    std::vector<int32_t> missing, extra;
    const std::set<int32_t> present(actual.begin(), actual.end());
    EXPECT_EQ(present.size(), actual.size()) << "an id appears twice";
    std::set_difference(expected.begin(), expected.end(), present.begin(), present.end(),
                        std::back_inserter(missing));
    std::set_difference(present.begin(), present.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    EXPECT_THAT(missing, ::testing::IsEmpty());
    EXPECT_THAT(extra, ::testing::IsEmpty());
}

TEST(StringTable, TextsAreSingleLinesOfPrintableAscii) {
    // The texts go into captions and message boxes and are converted to the
    // Windows code page at file boundaries: no control characters, no
    // characters outside ASCII.
    for (const ResString& r : StringTable()) {
        SCOPED_TRACE(r.id);
        EXPECT_FALSE(r.text.empty());
        for (char c : r.text) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << int(c);
    }
}

TEST(StringTable, EveryEntryIsFoundByItsId) {
    for (const ResString& r : StringTable()) {
        const ResString* found = FindResString(r.id);
        ASSERT_NE(found, nullptr) << r.id;
        EXPECT_EQ(found->text, r.text);
    }
}

TEST(ResText, AnIdWithoutATextIsResourceNotFound) {
    // Gaps inside and between blocks, just past either end, and the ids a busy-pointer
    // failure looks up, which the table deliberately lacks.
    for (int32_t id : {0, -1, 4, 64, 100, 1308, 1800, 1960, 13000, 13001}) ExpectNotFound(id);
}

TEST(ResText, AnIdBeyondSixteenBitsIsOverflow) {
    for (int32_t id : {32768, 40000, -32769}) {
        try {
            ResText(id);
            ADD_FAILURE() << "ResText(" << id << ") returned a text";
        } catch (const mivo::AppError& e) {
            EXPECT_EQ(e.Number(), mivo::rt::Overflow) << id;
        }
    }
}
