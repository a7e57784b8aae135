#include "ScriptedServices.h"

#include "Convert.h"

namespace mivo {

namespace {

class ScriptedProgress final : public IProgress {
  public:
    explicit ScriptedProgress(ScriptedServices& s) : s_(s) {}
    void Caption(const std::string& text) override { s_.progressLog.push_back("Caption " + text); }
    void Max(int16_t max) override { s_.progressLog.push_back("Max " + std::to_string(max)); }
    void Value(int16_t v) override { s_.progressLog.push_back("Value " + std::to_string(v)); }
    bool CancelPressed() override {
        s_.progressLog.push_back("CancelPressed");
        ++s_.cancelPolls;
        return s_.cancelAfterPolls > 0 && s_.cancelPolls >= s_.cancelAfterPolls;
    }

  private:
    ScriptedServices& s_;
};

class ScriptedContour final : public IContourWindow {
  public:
    explicit ScriptedContour(ScriptedServices& s) : s_(s) {}
    void Caption(const std::string& text) override { s_.contourLog.push_back("Caption " + text); }
    void Create(const std::string& title, GrColor, GrColor, bool, bool, const std::string& xTitle,
                const std::string& yTitle) override {
        s_.contourLog.push_back("Create " + title + "|" + xTitle + "|" + yTitle);
    }
    void MinimLine(int32_t n, GrColor, GrPenStyle, int32_t) override {
        s_.contourLog.push_back("MinimLine " + std::to_string(n));
    }
    void AddContourPlot(const Array1<double>& x, const Array1<double>& y, const Array2<double>& z,
                        int32_t numContours, int32_t, int32_t, int32_t, GrContFill,
                        const std::string& name) override {
        s_.contourX = x;
        s_.contourY = y;
        s_.contourZ = z;
        s_.contourLog.push_back("AddContourPlot " + std::to_string(x.Count()) + "x" +
                                std::to_string(y.Count()) + " " + std::to_string(numContours) +
                                " " + name);
    }
    void AddShape(GrShape shape, GrColor, int32_t) override {
        s_.contourLog.push_back("AddShape " + std::to_string(shape));
    }
    void ShowGraph() override { s_.contourLog.push_back("ShowGraph"); }
    bool AddLine(double& x1, double& y1, double& x2, double& y2) override {
        s_.contourLog.push_back("AddLine " + NumText(x1) + " " + NumText(y1) + " " + NumText(x2) +
                                " " + NumText(y2));
        return s_.contourAddLineResult;
    }
    bool ShowShape(double& w, int32_t shapeNo, double x, double y) override {
        w /= 2;
        s_.contourLog.push_back("ShowShape " + std::to_string(shapeNo) + " " + NumText(x) + " " +
                                NumText(y));
        return true;
    }
    void CloseGraph() override { s_.contourLog.push_back("CloseGraph"); }

  private:
    ScriptedServices& s_;
};

}  // namespace

ScriptedServices::ScriptedServices() {
    ServiceTable t;
    t.messageBox = this;
    t.inputBox = this;
    t.progress = this;
    t.contour = this;
    t.modelDialogs = this;
    t.modelGraphs = this;
    t.printer = this;
    t.random = this;
    t.clock = this;
    t.help = this;
    t.busy = this;
    t.textImport = this;
    t.events = this;
    t.clipboard = this;
    t.editDialogs = this;
    t.pickList = this;
    t.inputParams = this;
    t.fitWindows = this;
    t.mainWindow = this;
    t.rangeDialog = this;
    t.optionsDialog = this;
    previous_ = Services::Install(t);
}

ScriptedServices::~ScriptedServices() {
    Services::Install(previous_);
}

int16_t ScriptedServices::Show(const std::string& text, int32_t style, const std::string& title,
                               const std::string& helpFile, int32_t context) {
    messages.push_back({text, style, title, helpFile, context});
    if (!messageAnswers.empty()) {
        int16_t a = messageAnswers.front();
        messageAnswers.pop_front();
        return a;
    }
    switch (style & 0xF) {
        case vbOKCancel:
            return vbOK;
        case vbAbortRetryIgnore:
            return vbAbort;
        case vbYesNoCancel:
            return vbYes;
        case vbYesNo:
            return vbYes;
        case vbRetryCancel:
            return vbCancel;
        default:
            return vbOK;
    }
}

std::optional<std::string> ScriptedServices::Ask(const std::string& prompt,
                                                 const std::string& title,
                                                 const std::string& defaultText,
                                                 int32_t maxLength) {
    inputs.push_back({prompt, title, defaultText, maxLength});
    if (inputAnswers.empty()) return std::nullopt;
    auto a = inputAnswers.front();
    inputAnswers.pop_front();
    if (a && maxLength > 0) {
        // Characters, not bytes: a UTF-8 continuation byte starts none.
        int32_t n = 0;
        for (size_t i = 0; i < a->size(); ++i)
            if ((static_cast<unsigned char>((*a)[i]) & 0xC0) != 0x80 && n++ == maxLength) {
                a->resize(i);
                break;
            }
    }
    return a;
}

std::unique_ptr<IProgress> ScriptedServices::NewProgress() {
    progressLog.push_back("New");
    return std::make_unique<ScriptedProgress>(*this);
}

std::unique_ptr<IContourWindow> ScriptedServices::NewContourWindow() {
    contourLog.push_back("New");
    return std::make_unique<ScriptedContour>(*this);
}

std::optional<StartValsAnswer> ScriptedServices::StartVals(const StartValsRequest& r) {
    startValsRequests.push_back(r);
    if (startValsAnswers.empty()) return std::nullopt;
    auto a = startValsAnswers.front();
    startValsAnswers.pop_front();
    return a;
}

std::optional<ContourRangeAnswer> ScriptedServices::ContourRange(const ContourRangeRequest& r) {
    contourRangeRequests.push_back(r);
    if (contourRangeAnswers.empty()) return std::nullopt;
    auto a = contourRangeAnswers.front();
    contourRangeAnswers.pop_front();
    return a;
}

std::optional<TextImportAnswer> ScriptedServices::Run(const TextImportRequest& r) {
    textImportRequests.push_back(r);
    std::optional<TextImportAnswer> a;
    if (!textImportAnswers.empty()) {
        a.swap(textImportAnswers.front());
        textImportAnswers.pop_front();
    }
    return a;
}

std::optional<std::string> ScriptedServices::PickItem(const std::string& caption,
                                                      const std::string& label,
                                                      const std::vector<std::string>& items) {
    picks.push_back({caption, label, items});
    if (pickAnswers.empty()) return std::nullopt;
    auto a = pickAnswers.front();
    pickAnswers.pop_front();
    return a;
}

std::optional<InputParams> ScriptedServices::InputParamsFor(const InputParamsRequest& r) {
    inputParamsRequests.push_back(r);
    if (inputParamsAsShown > 0) {
        --inputParamsAsShown;
        return r.values;
    }
    if (inputParamsAnswers.empty()) return std::nullopt;
    auto a = inputParamsAnswers.front();
    inputParamsAnswers.pop_front();
    return a;
}

void ScriptedServices::AddModelGraph(ModelGraph graph) {
    graphs.push_back(std::move(graph));
}

void ScriptedServices::AddProjectionGraph(ProjectionGraph graph) {
    projectionGraphs.push_back(std::move(graph));
}

void ScriptedServices::CurrentX(double x) {
    printed.push_back("<x=" + NumText(x) + ">");
}

void ScriptedServices::TabStops(const std::vector<double>& positions) {
    std::string line = "<tabs=";
    for (size_t i = 0; i < positions.size(); ++i) {
        if (i) line += ',';
        line += NumText(positions[i]);
    }
    printed.push_back(line + ">");
}

std::optional<RangeAnswer> ScriptedServices::GetRange(const RangeRequest& r) {
    rangeRequests.push_back(r);
    if (rangeAnswers.empty()) return std::nullopt;
    auto a = rangeAnswers.front();
    rangeAnswers.pop_front();
    return a;
}

std::optional<MinimiserOptions> ScriptedServices::EditOptions(const MinimiserOptions& current) {
    optionsShown.push_back(current);
    if (optionsAnswers.empty()) return std::nullopt;
    auto a = optionsAnswers.front();
    optionsAnswers.pop_front();
    return a;
}

float ScriptedServices::Rnd() {
    if (!randomValues.empty()) {
        float v = randomValues.front();
        randomValues.pop_front();
        return v;
    }
    return static_cast<float>(engine() >> 8) * (1.0f / 16777216.0f);
}

std::chrono::system_clock::time_point ScriptedServices::Now() {
    auto t = now;
    now += clockStep;
    return t;
}

namespace {
template <typename T>
std::optional<T> Next(std::deque<std::optional<T>>& answers) {
    if (answers.empty()) return std::nullopt;
    std::optional<T> a = std::move(answers.front());
    answers.pop_front();
    return a;
}
}  // namespace

std::optional<NewDataSetAnswer> ScriptedServices::NewDataSet() {
    ++newDataSetAsked;
    return Next(newDataSetAnswers);
}

std::optional<std::vector<bool>> ScriptedServices::MultiPick(const MultiPickRequest& r) {
    multiPickRequests.push_back(r);
    return Next(multiPickAnswers);
}

std::optional<std::string> ScriptedServices::NumberFormat(const NumberFormatRequest& r) {
    numberFormatRequests.push_back(r);
    return Next(numberFormatAnswers);
}

std::optional<FontSpec> ScriptedServices::Font(const FontSpec& preset) {
    fontRequests.push_back(preset);
    return Next(fontAnswers);
}

}  // namespace mivo
