#pragma once
// The narrow interfaces through which the core (errors, data layer, numerical
// libraries, models) reaches windows, the user, the printer, the clock and
// chance. The program installs Qt implementations at start-up; tests install
// scripted ones. With nothing installed the core runs headless: boxes answer
// their default button, inputs are cancelled, progress is silent.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Array1.h"
#include "GraphEnums.h"

namespace mivo {

// The title of every message box that has none of its own.
inline constexpr const char kProgramTitle[] = "MIVO 3.0";

// Message-box buttons as the old runtime numbered them.
enum MsgResult : int16_t {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

// Style bits: the button set in the low nibble, the icon, the Help button.
enum MsgStyle : int32_t {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbMsgBoxHelpButton = 16384
};

class IMessageBox {
  public:
    virtual ~IMessageBox() = default;
    // Shows the text ("\r" breaks lines) and returns the button pressed.
    // With a help file a Help button opens help at the context and leaves
    // the box open.
    virtual int16_t Show(const std::string& text, int32_t style, const std::string& title,
                         const std::string& helpFile, int32_t context) = 0;
};

class IInputBox {
  public:
    virtual ~IInputBox() = default;
    // The text entered, or nullopt when the user cancelled. A maxLength
    // above 0 limits the text as it is typed (and cuts a longer default).
    virtual std::optional<std::string> Ask(const std::string& prompt, const std::string& title,
                                           const std::string& defaultText,
                                           int32_t maxLength = 0) = 0;
};

// A progress window with Cancel; one per long loop.
class IProgress {
  public:
    virtual ~IProgress() = default;
    virtual void Caption(const std::string& text) = 0;
    virtual void Max(int16_t max) = 0;
    virtual void Value(int16_t v) = 0;
    // Lets pending events run; True once Cancel was pressed.
    virtual bool CancelPressed() = 0;
};

// The contour-plot window that the models draw the objective surface and
// the minimiser's path on. z(i, j) is the value at x(i), y(j).
class IContourWindow {
  public:
    virtual ~IContourWindow() = default;
    virtual void Caption(const std::string& text) = 0;
    virtual void Create(const std::string& title, GrColor plotAreaColor, GrColor winColor,
                        bool withGrid, bool withAbstract, const std::string& xTitle,
                        const std::string& yTitle) = 0;
    virtual void MinimLine(int32_t numLines, GrColor color, GrPenStyle pen, int32_t thickness) = 0;
    virtual void AddContourPlot(const Array1<double>& x, const Array1<double>& y,
                                const Array2<double>& z, int32_t numContours, int32_t lineWidth,
                                int32_t labels, int32_t labelPrec, GrContFill graphType,
                                const std::string& name) = 0;
    virtual void AddShape(GrShape shape, GrColor color, int32_t bordWidth) = 0;
    virtual void ShowGraph() = 0;
    // Clamps the four coordinates into the axis ranges (written back) and
    // shows the next path line; False when the page is gone or lines ran out.
    virtual bool AddLine(double& x1, double& y1, double& x2, double& y2) = 0;
    // Centres marker shapeNo on (x, y); halves normWidth. False on failure.
    virtual bool ShowShape(double& normWidth, int32_t shapeNo, double x, double y) = 0;
    virtual void CloseGraph() = 0;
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

// The kinds of model graph.
enum ModelGraphType : int32_t {
    mgObservedExpected = 0,  // observed points of included and excluded periods, expected line
    mgResiduals = 1,         // residuals of included and excluded periods, two limit lines
    mgLine = 2,              // one line (data plots, the yield curve)
    mgHistogram = 3,         // bars (bootstrap histograms)
};

// A filled model graph, handed to the main window which makes its window.
struct ModelGraph {
    static constexpr double InvalidData = -999.999;  // a point with this value is not drawn
    int32_t NumPoints = 0;
    std::string Title, XTitle, YTitle;
    int32_t GraphType = 0;  // a ModelGraphType
    bool WithToggs = false;
    Array1<double> XData, YData, YData2, OverlayLine;
    std::optional<float> UCI, LCI;
    // Shown as soon as it is added (a data plot); otherwise only the
    // "Expected and Observed Catch" graph comes up by itself.
    bool ShowNow = false;
};

// A filled projection graph: one series per projected scenario, then the
// fit's trajectory over the data when WithFit, and the band's two ends per
// point when WithError. Points a series does not reach hold InvalidData.
struct ProjectionGraph {
    std::string Title, XTitle, YTitle;
    int32_t NumProjs = 0, NumPoints = 0, FitPoints = 0;
    bool WithFit = false, WithError = false;
    std::vector<std::string> LegendText;  // one per series, in series order
    Array1<double> XData;
    Array2<double> ProjData;  // (series, point)
    Array1<double> ErrorMinus, ErrorPlus;
};

class IModelGraphSink {
  public:
    virtual ~IModelGraphSink() = default;
    virtual void AddModelGraph(ModelGraph graph) = 0;
    // A sink without projection windows lets the graph go.
    virtual void AddProjectionGraph(ProjectionGraph /*graph*/) {}
};

// Plain text printing for the printed data table. Widths and positions are
// in the printer's own units; a line that does not fit on the page goes on
// a new one.
class ITextPrinter {
  public:
    virtual ~ITextPrinter() = default;
    // Names the document about to be printed: docName (a file name without
    // folder and extension, for instance the data set's; may be empty) names
    // its file where it goes into one, and what says what it is in the
    // user's words ("the table", "the parameter report"). A printer that
    // needs neither ignores them.
    virtual void StartDoc(const std::string& /*docName*/, const std::string& /*what*/) {}
    virtual double PrintableWidth() = 0;
    virtual double TextWidth(const std::string& text) = 0;
    virtual void CurrentX(double x) = 0;
    virtual void PrintLine(const std::string& text) = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    virtual void KillDoc() = 0;
    // Bold type for the lines printed from now on.
    virtual void FontBold(bool /*on*/) {}
    // A tab character in a printed line moves on to the next of these
    // positions (printer units from the left margin, ascending); past the
    // last one it is one blank.
    virtual void TabStops(const std::vector<double>& /*positions*/) {}
};

// The text-import wizard: shown the file's headings and its columns of
// tokens, it hands back the time range and the data column of each file
// column (0 for none), or nullopt when the user cancelled.
struct TextImportRequest {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> columns;  // one per file column, tokens in row order
    // What the import tells about the file beside its columns (lines left
    // out, a description cut), one sentence each.
    std::vector<std::string> notes;
};
struct TextImportAnswer {
    int16_t minTimeP = 0, maxTimeP = 0;
    std::vector<int32_t> userColRef;  // per file column, in file order
    int32_t timingColumn = -1;        // the file column (from 0) that holds the periods
};

class ITextImportWizard {
  public:
    virtual ~ITextImportWizard() = default;
    virtual std::optional<TextImportAnswer> Run(const TextImportRequest& r) = 0;
};

class IRandom {
  public:
    virtual ~IRandom() = default;
    // A Single in [0, 1), as the old Rnd.
    virtual float Rnd() = 0;
    virtual void Randomize(uint32_t seed) = 0;
};

class IClock {
  public:
    virtual ~IClock() = default;
    virtual std::chrono::system_clock::time_point Now() = 0;
};

class IProgressFactory {
  public:
    virtual ~IProgressFactory() = default;
    virtual std::unique_ptr<IProgress> NewProgress() = 0;
};

class IContourWindowFactory {
  public:
    virtual ~IContourWindowFactory() = default;
    virtual std::unique_ptr<IContourWindow> NewContourWindow() = 0;
};

class IHelp {
  public:
    virtual ~IHelp() = default;
    virtual void ShowHelp(const std::string& helpFile, int32_t context) = 0;
};

class IBusyPointer {
  public:
    virtual ~IBusyPointer() = default;
    virtual void BusyPointer(bool busy) = 0;
};

// Lets pending window events run once, so that a window repaints and the
// user can act while a long computation holds the thread.
class IEventPump {
  public:
    virtual ~IEventPump() = default;
    virtual void DoEvents() = 0;
};

// The plain-text clipboard that the grids copy to and paste from.
class IClipboard {
  public:
    virtual ~IClipboard() = default;
    virtual std::string Text() = 0;
    virtual void Text(const std::string& text) = 0;
    virtual void Clear() = 0;
};

// A font as a grid cell carries it.
struct FontSpec {
    std::string name;
    float size = 8.0f;
    bool bold = false, italic = false;
    bool operator==(const FontSpec&) const = default;
};

// The new data set as its dialog describes it; colChosen by data column 1..9.
struct NewDataSetAnswer {
    std::string description;
    int32_t minTimeP = 1, maxTimeP = 10;
    std::array<bool, 10> colChosen{};
};

// A two-list choice: items with their starting flags (True: selected).
struct MultiPickRequest {
    std::string caption, label, pickedLabel, unpickedLabel;
    std::vector<std::string> items;
    std::vector<bool> flags;
};

// The number-format dialog's starting state: decimals, category (1 fixed,
// 2 standard, 3 scientific) and the value its sample shows.
struct NumberFormatRequest {
    int16_t decPlaces = 0;
    int32_t tFormat = 1;
    float sample = 0.0f;
};

// The dialogs of editing a data set; each answers nullopt on Cancel.
class IEditDialogs {
  public:
    virtual ~IEditDialogs() = default;
    virtual std::optional<NewDataSetAnswer> NewDataSet() = 0;
    // The flags as the user left them.
    virtual std::optional<std::vector<bool>> MultiPick(const MultiPickRequest& r) = 0;
    // The format string chosen.
    virtual std::optional<std::string> NumberFormat(const NumberFormatRequest& r) = 0;
    // Sizes are limited to 1 to 20 points.
    virtual std::optional<FontSpec> Font(const FontSpec& preset) = 0;
};

// The pick list: one text chosen from a list. nullopt when cancelled.
class IPickList {
  public:
    virtual ~IPickList() = default;
    virtual std::optional<std::string> PickItem(const std::string& caption,
                                                const std::string& label,
                                                const std::vector<std::string>& items) = 0;
};

// The input parameters of a fit, as the fit manager keeps them.
struct InputParams {
    int32_t errorModel = 1;  // ErrorModelType 1..4
    float naturalMortality = 0.2f;
    float initialProportion = 1.0f;
    float z = 1.0f;
    float lag = 0.0f;
    bool setStartingEstimates = false;
    bool plotEvaluations = false;
};
struct InputParamsRequest {
    int32_t modelType = 0;  // ModelType 1..6
    bool varianceColumnPresent = false;
    InputParams values;
};

// The input-parameter dialog: the accepted values, or nullopt on Cancel.
class IInputParamsDialog {
  public:
    virtual ~IInputParamsDialog() = default;
    virtual std::optional<InputParams> InputParamsFor(const InputParamsRequest& r) = 0;
};

// The parameter report of the current fit, built whole from the fit
// manager's values; the window only shows it. Sizes are in twips.
struct ReportRow {
    std::string name, value;
};
struct ParamReport {
    std::string methName, fitOpName, rSqr;
    std::vector<ReportRow> inputRows, modelRows, ciRows;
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

// The range dialog: a low and a high number, accepted only when high is
// greater than low. nullopt when the user cancelled.
struct RangeRequest {
    std::string caption, rangeLabel, hiLabel, loLabel;
    float low = 0.0f, high = 0.0f;
};
struct RangeAnswer {
    float low = 0.0f, high = 0.0f;
};
class IRangeDialog {
  public:
    virtual ~IRangeDialog() = default;
    virtual std::optional<RangeAnswer> GetRange(const RangeRequest& r) = 0;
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

// The process-wide seams. An unset entry falls back to the headless default.
struct ServiceTable {
    IMessageBox* messageBox = nullptr;
    IInputBox* inputBox = nullptr;
    IProgressFactory* progress = nullptr;
    IContourWindowFactory* contour = nullptr;
    IModelDialogs* modelDialogs = nullptr;
    IModelGraphSink* modelGraphs = nullptr;
    ITextPrinter* printer = nullptr;
    IRandom* random = nullptr;
    IClock* clock = nullptr;
    IHelp* help = nullptr;
    IBusyPointer* busy = nullptr;
    ITextImportWizard* textImport = nullptr;
    IEventPump* events = nullptr;
    IClipboard* clipboard = nullptr;
    IEditDialogs* editDialogs = nullptr;
    IPickList* pickList = nullptr;
    IInputParamsDialog* inputParams = nullptr;
    IFitWindows* fitWindows = nullptr;
    IMainWindowServices* mainWindow = nullptr;
    IRangeDialog* rangeDialog = nullptr;
    IOptionsDialog* optionsDialog = nullptr;
};

class Services {
  public:
    static IMessageBox& MessageBox();
    static IInputBox& InputBox();
    static std::unique_ptr<IProgress> NewProgress();
    static std::unique_ptr<IContourWindow> NewContourWindow();
    static IModelDialogs& ModelDialogs();
    static IModelGraphSink& ModelGraphs();
    static ITextPrinter& Printer();
    static IRandom& Random();
    static IClock& Clock();
    static IHelp& Help();
    static IBusyPointer& Busy();
    static ITextImportWizard& TextImport();
    static void DoEvents();
    static IClipboard& Clipboard();
    static IEditDialogs& EditDialogs();
    static IPickList& PickList();
    static IInputParamsDialog& InputParams();
    static IFitWindows& FitWindows();
    static IMainWindowServices& MainWindow();
    static IRangeDialog& RangeDialog();
    static IOptionsDialog& OptionsDialog();

    // Installs a table; returns the previous one so a test can restore it.
    static ServiceTable Install(const ServiceTable& t);
    static const ServiceTable& Current();
};

}  // namespace mivo
