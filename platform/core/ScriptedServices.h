#pragma once
// A scripted implementation of every seam, for tests: answers come from
// queues, everything shown is recorded. Constructing one installs it;
// destroying it restores what was installed before.
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Seams.h"

namespace mivo {

class ScriptedServices final : public IMessageBox,
                               public IInputBox,
                               public IProgressFactory,
                               public IContourWindowFactory,
                               public IModelDialogs,
                               public IModelGraphSink,
                               public ITextPrinter,
                               public IRandom,
                               public IClock,
                               public IHelp,
                               public IBusyPointer,
                               public ITextImportWizard,
                               public IEventPump,
                               public IClipboard,
                               public IEditDialogs,
                               public IPickList,
                               public IInputParamsDialog,
                               public IFitWindows,
                               public IMainWindowServices,
                               public IRangeDialog,
                               public IOptionsDialog {
  public:
    ScriptedServices();
    ~ScriptedServices() override;
    ScriptedServices(const ScriptedServices&) = delete;
    ScriptedServices& operator=(const ScriptedServices&) = delete;

    struct Shown {
        std::string text;
        int32_t style;
        std::string title;
        std::string helpFile;
        int32_t context;
    };
    // Message boxes: answers queued in order; with none queued the box gets
    // its default button (as the headless box).
    std::deque<int16_t> messageAnswers;
    std::vector<Shown> messages;

    struct Asked {
        std::string prompt, title, defaultText;
        int32_t maxLength = 0;
    };
    // None queued: cancelled. An answer is cut to the box's limit, as typing stops there.
    std::deque<std::optional<std::string>> inputAnswers;
    std::vector<Asked> inputs;

    // Progress windows: every call is recorded as a line ("Caption x",
    // "Max 5", "Value 2", "CancelPressed"). Cancel is pressed at the given
    // count of CancelPressed polls (0: never).
    std::vector<std::string> progressLog;
    int cancelAfterPolls = 0;
    int cancelPolls = 0;

    // Contour windows: each call recorded as a line; AddLine records the
    // clamped-by-caller coordinates it received.
    std::vector<std::string> contourLog;
    bool contourAddLineResult = true;
    // The grid of the last AddContourPlot.
    Array1<double> contourX, contourY;
    Array2<double> contourZ;

    std::deque<std::optional<StartValsAnswer>> startValsAnswers;
    std::vector<StartValsRequest> startValsRequests;
    std::deque<std::optional<ContourRangeAnswer>> contourRangeAnswers;
    std::vector<ContourRangeRequest> contourRangeRequests;

    std::vector<ModelGraph> graphs;
    std::vector<ProjectionGraph> projectionGraphs;

    // Printer: lines printed, page breaks as "<newpage>", "<enddoc>",
    // "<killdoc>", positions as "<x=...>", bold as "<bold>" and "</bold>",
    // tab stops as "<tabs=a,b>"; widths count characters.
    std::vector<std::string> printed;
    double printableWidth = 80.0;

    // Random numbers: queued values first, then a seeded engine.
    std::deque<float> randomValues;
    std::mt19937 engine{12345u};

    std::chrono::system_clock::time_point now{};
    std::chrono::seconds clockStep{0};  // added after every Now()

    std::vector<std::pair<std::string, int32_t>> helpShown;
    std::vector<bool> busyCalls;

    // Text-import wizard: answers queued; none queued means Cancel.
    std::deque<std::optional<TextImportAnswer>> textImportAnswers;
    std::vector<TextImportRequest> textImportRequests;

    int eventsPumped = 0;  // DoEvents calls

    std::string clipboard;

    // Edit dialogs: answers queued per dialog; none queued means Cancel.
    std::deque<std::optional<NewDataSetAnswer>> newDataSetAnswers;
    int newDataSetAsked = 0;
    std::deque<std::optional<std::vector<bool>>> multiPickAnswers;
    std::vector<MultiPickRequest> multiPickRequests;
    std::deque<std::optional<std::string>> numberFormatAnswers;
    std::vector<NumberFormatRequest> numberFormatRequests;
    std::deque<std::optional<FontSpec>> fontAnswers;
    std::vector<FontSpec> fontRequests;
    // Range and options dialogs: answers queued; none queued means Cancel.
    std::deque<std::optional<RangeAnswer>> rangeAnswers;
    std::vector<RangeRequest> rangeRequests;
    std::deque<std::optional<MinimiserOptions>> optionsAnswers;
    std::vector<MinimiserOptions> optionsShown;

    // Pick lists: answers queued (nullopt: Cancel); none queued means Cancel.
    struct Picked {
        std::string caption, label;
        std::vector<std::string> items;
    };
    std::deque<std::optional<std::string>> pickAnswers;
    std::vector<Picked> picks;

    // Input-parameter dialogs: answers queued (nullopt: Cancel); none queued
    // means Cancel. inputParamsAsShown answers OK with the values shown.
    std::deque<std::optional<InputParams>> inputParamsAnswers;
    std::vector<InputParamsRequest> inputParamsRequests;
    int inputParamsAsShown = 0;

    // Fit windows: every report shown, and whether each window is up.
    std::vector<ParamReport> reports;
    bool parametersVisible = false;
    bool savedFitsVisible = false;
    int savedFitsShown = 0;

    // Main-window services.
    std::vector<std::string> statusTexts;
    int gridRefreshes = 0;
    int enableControlsCalls = 0;
    int clearGraphsCalls = 0;
    std::vector<bool> clearGraphsBSOnly;  // the argument of every call

    // IMessageBox
    int16_t Show(const std::string& text, int32_t style, const std::string& title,
                 const std::string& helpFile, int32_t context) override;
    // IInputBox
    std::optional<std::string> Ask(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText, int32_t maxLength) override;
    // IProgressFactory, IContourWindowFactory
    std::unique_ptr<IProgress> NewProgress() override;
    std::unique_ptr<IContourWindow> NewContourWindow() override;
    // IModelDialogs
    std::optional<StartValsAnswer> StartVals(const StartValsRequest& r) override;
    std::optional<ContourRangeAnswer> ContourRange(const ContourRangeRequest& r) override;
    // IModelGraphSink
    void AddModelGraph(ModelGraph graph) override;
    void AddProjectionGraph(ProjectionGraph graph) override;
    // ITextPrinter
    double PrintableWidth() override { return printableWidth; }
    double TextWidth(const std::string& text) override { return static_cast<double>(text.size()); }
    void CurrentX(double x) override;
    void PrintLine(const std::string& text) override { printed.push_back(text); }
    void NewPage() override { printed.push_back("<newpage>"); }
    void EndDoc() override { printed.push_back("<enddoc>"); }
    void KillDoc() override { printed.push_back("<killdoc>"); }
    void FontBold(bool on) override { printed.push_back(on ? "<bold>" : "</bold>"); }
    void TabStops(const std::vector<double>& positions) override;
    // IRandom
    float Rnd() override;
    void Randomize(uint32_t seed) override { engine.seed(seed); }
    // IClock
    std::chrono::system_clock::time_point Now() override;
    // IHelp, IBusyPointer
    void ShowHelp(const std::string& helpFile, int32_t context) override {
        helpShown.emplace_back(helpFile, context);
    }
    void BusyPointer(bool busy) override { busyCalls.push_back(busy); }
    // ITextImportWizard
    std::optional<TextImportAnswer> Run(const TextImportRequest& r) override;
    // IEventPump
    void DoEvents() override { ++eventsPumped; }
    // IClipboard
    std::string Text() override { return clipboard; }
    void Text(const std::string& text) override { clipboard = text; }
    void Clear() override { clipboard.clear(); }
    // IEditDialogs
    std::optional<NewDataSetAnswer> NewDataSet() override;
    std::optional<std::vector<bool>> MultiPick(const MultiPickRequest& r) override;
    std::optional<std::string> NumberFormat(const NumberFormatRequest& r) override;
    std::optional<FontSpec> Font(const FontSpec& preset) override;
    // IRangeDialog, IOptionsDialog
    std::optional<RangeAnswer> GetRange(const RangeRequest& r) override;
    std::optional<MinimiserOptions> EditOptions(const MinimiserOptions& current) override;
    // IPickList
    std::optional<std::string> PickItem(const std::string& caption, const std::string& label,
                                        const std::vector<std::string>& items) override;
    // IInputParamsDialog
    std::optional<InputParams> InputParamsFor(const InputParamsRequest& r) override;
    // IFitWindows
    void ShowParameters(const ParamReport& r) override {
        reports.push_back(r);
        parametersVisible = true;
    }
    void HideParameters() override { parametersVisible = false; }
    bool ParametersVisible() override { return parametersVisible; }
    void ShowSavedFits() override {
        ++savedFitsShown;
        savedFitsVisible = true;
    }
    void HideSavedFits() override { savedFitsVisible = false; }
    bool SavedFitsVisible() override { return savedFitsVisible; }
    // IMainWindowServices
    void StatusText(const std::string& text) override { statusTexts.push_back(text); }
    void SetUpDataGrid() override { ++gridRefreshes; }
    void EnableControls() override { ++enableControlsCalls; }
    void ClearGraphs(bool fBSGraphsOnly) override {
        ++clearGraphsCalls;
        clearGraphsBSOnly.push_back(fBSGraphsOnly);
    }

  private:
    ServiceTable previous_;
};

}  // namespace mivo
