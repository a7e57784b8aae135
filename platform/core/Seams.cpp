#include "Seams.h"

#include <random>

#include "AppError.h"

namespace mivo {

namespace {

// Headless defaults: nobody to ask, so every question gets its safe answer.
class HeadlessMessageBox final : public IMessageBox {
  public:
    int16_t Show(const std::string&, int32_t style, const std::string&, const std::string&,
                 int32_t) override {
        switch (style & 0xF) {
            case vbOKCancel:
                return vbCancel;
            case vbAbortRetryIgnore:
                return vbAbort;
            case vbYesNoCancel:
                return vbCancel;
            case vbYesNo:
                return vbNo;
            case vbRetryCancel:
                return vbCancel;
            default:
                return vbOK;
        }
    }
};

class HeadlessInputBox final : public IInputBox {
  public:
    std::optional<std::string> Ask(const std::string&, const std::string&, const std::string&,
                                   int32_t) override {
        return std::nullopt;
    }
};

class HeadlessProgress final : public IProgress {
  public:
    void Caption(const std::string&) override {}
    void Max(int16_t) override {}
    void Value(int16_t) override {}
    bool CancelPressed() override { return false; }
};

class HeadlessProgressFactory final : public IProgressFactory {
  public:
    std::unique_ptr<IProgress> NewProgress() override {
        return std::make_unique<HeadlessProgress>();
    }
};

class HeadlessContour final : public IContourWindow {
  public:
    void Caption(const std::string&) override {}
    void Create(const std::string&, GrColor, GrColor, bool, bool, const std::string&,
                const std::string&) override {}
    void MinimLine(int32_t, GrColor, GrPenStyle, int32_t) override {}
    void AddContourPlot(const Array1<double>&, const Array1<double>&, const Array2<double>&,
                        int32_t, int32_t, int32_t, int32_t, GrContFill,
                        const std::string&) override {}
    void AddShape(GrShape, GrColor, int32_t) override {}
    void ShowGraph() override {}
    bool AddLine(double&, double&, double&, double&) override { return false; }
    bool ShowShape(double&, int32_t, double, double) override { return false; }
    void CloseGraph() override {}
};

class HeadlessContourFactory final : public IContourWindowFactory {
  public:
    std::unique_ptr<IContourWindow> NewContourWindow() override {
        return std::make_unique<HeadlessContour>();
    }
};

class HeadlessModelDialogs final : public IModelDialogs {
  public:
    std::optional<StartValsAnswer> StartVals(const StartValsRequest&) override {
        return std::nullopt;
    }
    std::optional<ContourRangeAnswer> ContourRange(const ContourRangeRequest&) override {
        return std::nullopt;
    }
};

class DiscardingGraphSink final : public IModelGraphSink {
  public:
    void AddModelGraph(ModelGraph) override {}
};

class NoPrinter final : public ITextPrinter {
  public:
    double PrintableWidth() override { Raise(rt::DeviceUnavailable, "Printer"); }
    double TextWidth(const std::string&) override { Raise(rt::DeviceUnavailable, "Printer"); }
    void CurrentX(double) override { Raise(rt::DeviceUnavailable, "Printer"); }
    void PrintLine(const std::string&) override { Raise(rt::DeviceUnavailable, "Printer"); }
    void NewPage() override { Raise(rt::DeviceUnavailable, "Printer"); }
    void EndDoc() override { Raise(rt::DeviceUnavailable, "Printer"); }
    void KillDoc() override {}
};

// Seeded from the clock, as the program's Randomize is.
class EngineRandom final : public IRandom {
  public:
    EngineRandom()
        : engine_(
              static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}
    float Rnd() override {
        // 24 random bits give every Single in [0, 1) with a step of 2^-24.
        return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
    }
    void Randomize(uint32_t seed) override { engine_.seed(seed); }

  private:
    std::mt19937 engine_;
};

class SystemClock final : public IClock {
  public:
    std::chrono::system_clock::time_point Now() override {
        return std::chrono::system_clock::now();
    }
};

class NoHelp final : public IHelp {
  public:
    void ShowHelp(const std::string&, int32_t) override {}
};

class CancelledImport final : public ITextImportWizard {
  public:
    std::optional<TextImportAnswer> Run(const TextImportRequest&) override { return std::nullopt; }
};

class NoBusy final : public IBusyPointer {
  public:
    void BusyPointer(bool) override {}
};

class NoEvents final : public IEventPump {
  public:
    void DoEvents() override {}
};

// Without a window system the clipboard is the program's own.
class OwnClipboard final : public IClipboard {
  public:
    std::string Text() override { return text_; }
    void Text(const std::string& text) override { text_ = text; }
    void Clear() override { text_.clear(); }

  private:
    std::string text_;
};

class CancelledEditDialogs final : public IEditDialogs {
  public:
    std::optional<NewDataSetAnswer> NewDataSet() override { return std::nullopt; }
    std::optional<std::vector<bool>> MultiPick(const MultiPickRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> NumberFormat(const NumberFormatRequest&) override {
        return std::nullopt;
    }
    std::optional<FontSpec> Font(const FontSpec&) override { return std::nullopt; }
};

class CancelledPick final : public IPickList {
  public:
    std::optional<std::string> PickItem(const std::string&, const std::string&,
                                        const std::vector<std::string>&) override {
        return std::nullopt;
    }
};

class CancelledInputParams final : public IInputParamsDialog {
  public:
    std::optional<InputParams> InputParamsFor(const InputParamsRequest&) override {
        return std::nullopt;
    }
};

class NoFitWindows final : public IFitWindows {
  public:
    void ShowParameters(const ParamReport&) override {}
    void HideParameters() override {}
    bool ParametersVisible() override { return false; }
    void ShowSavedFits() override {}
    void HideSavedFits() override {}
    bool SavedFitsVisible() override { return false; }
};

class NoMainWindow final : public IMainWindowServices {
  public:
    void StatusText(const std::string&) override {}
    void SetUpDataGrid() override {}
    void EnableControls() override {}
    void ClearGraphs(bool) override {}
};

class CancelledRange final : public IRangeDialog {
  public:
    std::optional<RangeAnswer> GetRange(const RangeRequest&) override { return std::nullopt; }
};

class CancelledOptions final : public IOptionsDialog {
  public:
    std::optional<MinimiserOptions> EditOptions(const MinimiserOptions&) override {
        return std::nullopt;
    }
};

struct Defaults {
    HeadlessMessageBox messageBox;
    HeadlessInputBox inputBox;
    HeadlessProgressFactory progress;
    HeadlessContourFactory contour;
    HeadlessModelDialogs dialogs;
    DiscardingGraphSink graphs;
    NoPrinter printer;
    EngineRandom random;
    SystemClock clock;
    NoHelp help;
    NoBusy busy;
    CancelledImport textImport;
    NoEvents events;
    OwnClipboard clipboard;
    CancelledEditDialogs editDialogs;
    CancelledPick pickList;
    CancelledInputParams inputParams;
    NoFitWindows fitWindows;
    NoMainWindow mainWindow;
    CancelledRange range;
    CancelledOptions options;
};

Defaults& TheDefaults() {
    static Defaults d;
    return d;
}

ServiceTable& Table() {
    static ServiceTable t;
    return t;
}

template <typename T>
T& Pick(T* installed, T& fallback) {
    return installed ? *installed : fallback;
}

}  // namespace

IMessageBox& Services::MessageBox() {
    return Pick<IMessageBox>(Table().messageBox, TheDefaults().messageBox);
}
IInputBox& Services::InputBox() {
    return Pick<IInputBox>(Table().inputBox, TheDefaults().inputBox);
}
std::unique_ptr<IProgress> Services::NewProgress() {
    return Pick<IProgressFactory>(Table().progress, TheDefaults().progress).NewProgress();
}
std::unique_ptr<IContourWindow> Services::NewContourWindow() {
    return Pick<IContourWindowFactory>(Table().contour, TheDefaults().contour).NewContourWindow();
}
IModelDialogs& Services::ModelDialogs() {
    return Pick<IModelDialogs>(Table().modelDialogs, TheDefaults().dialogs);
}
IModelGraphSink& Services::ModelGraphs() {
    return Pick<IModelGraphSink>(Table().modelGraphs, TheDefaults().graphs);
}
ITextPrinter& Services::Printer() {
    return Pick<ITextPrinter>(Table().printer, TheDefaults().printer);
}
IRandom& Services::Random() {
    return Pick<IRandom>(Table().random, TheDefaults().random);
}
IClock& Services::Clock() {
    return Pick<IClock>(Table().clock, TheDefaults().clock);
}
IHelp& Services::Help() {
    return Pick<IHelp>(Table().help, TheDefaults().help);
}
IBusyPointer& Services::Busy() {
    return Pick<IBusyPointer>(Table().busy, TheDefaults().busy);
}

ITextImportWizard& Services::TextImport() {
    return Pick<ITextImportWizard>(Table().textImport, TheDefaults().textImport);
}

IRangeDialog& Services::RangeDialog() {
    return Pick<IRangeDialog>(Table().rangeDialog, TheDefaults().range);
}

IOptionsDialog& Services::OptionsDialog() {
    return Pick<IOptionsDialog>(Table().optionsDialog, TheDefaults().options);
}

void Services::DoEvents() {
    Pick<IEventPump>(Table().events, TheDefaults().events).DoEvents();
}

IClipboard& Services::Clipboard() {
    return Pick<IClipboard>(Table().clipboard, TheDefaults().clipboard);
}

IEditDialogs& Services::EditDialogs() {
    return Pick<IEditDialogs>(Table().editDialogs, TheDefaults().editDialogs);
}
IPickList& Services::PickList() {
    return Pick<IPickList>(Table().pickList, TheDefaults().pickList);
}
IInputParamsDialog& Services::InputParams() {
    return Pick<IInputParamsDialog>(Table().inputParams, TheDefaults().inputParams);
}
IFitWindows& Services::FitWindows() {
    return Pick<IFitWindows>(Table().fitWindows, TheDefaults().fitWindows);
}
IMainWindowServices& Services::MainWindow() {
    return Pick<IMainWindowServices>(Table().mainWindow, TheDefaults().mainWindow);
}

ServiceTable Services::Install(const ServiceTable& t) {
    ServiceTable old = Table();
    Table() = t;
    return old;
}

const ServiceTable& Services::Current() {
    return Table();
}

}  // namespace mivo
