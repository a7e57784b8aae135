/*
 * Turns calls on progress and contour windows into lines of text that a test can compare. The two
 * factory methods log "New" and hand out a small object that holds only a reference back to the
 * ScriptedGraphSeams that made it. Windows from one instance therefore share its logs, poll count
 * and contour grid, and that instance must outlive them. Graphs given to the sink bypass the logs
 * and are moved into vectors in order of arrival.
 */
#include "ScriptedGraphSeams.h"

#include "Convert.h"

namespace mivo {

namespace {

class ScriptedProgress final : public IProgress {
  public:
    explicit ScriptedProgress(ScriptedGraphSeams& s) : s_(s) {}
    void Caption(const std::string& text) override { s_.progressLog.push_back("Caption " + text); }
    void Max(int16_t max) override { s_.progressLog.push_back("Max " + std::to_string(max)); }
    void Value(int16_t v) override { s_.progressLog.push_back("Value " + std::to_string(v)); }
    // The count belongs to the owner and a new window does not reset it, so polls add up across
    // windows. With cancelAfterPolls at 3, the first two polls return false, and the third and
    // later ones return true until a test changes the counters.
    bool CancelPressed() override {
        s_.progressLog.push_back("CancelPressed");
        ++s_.cancelPolls;
        return s_.cancelAfterPolls > 0 && s_.cancelPolls >= s_.cancelAfterPolls;
    }

  private:
    ScriptedGraphSeams& s_;
};

class ScriptedContour final : public IContourWindow {
  public:
    explicit ScriptedContour(ScriptedGraphSeams& s) : s_(s) {}
    void Caption(const std::string& text) override { s_.contourLog.push_back("Caption " + text); }
    // Only the three texts reach the log; the colours and the two flags are dropped, so a test
    // cannot check them here.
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
        // Each call overwrites the grid, while the log gains a line per call. Counts of 20 and 30
        // with 5 contours and the name "fit" log "AddContourPlot 20x30 5 fit".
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
    bool AddLine(double x1, double y1, double x2, double y2) override {
        s_.contourLog.push_back("AddLine " + NumText(x1) + " " + NumText(y1) + " " + NumText(x2) +
                                " " + NumText(y2));
        // The line is logged whatever the result, so a test can set false and still see which
        // coordinates were tried.
        return s_.contourAddLineResult;
    }
    bool ShowShape(double& w, int32_t shapeNo, double x, double y) override {
        // w is passed by reference and the caller gets half of it back: 8 returns as 4, and 2
        // after a second call with the same variable. The logged line leaves w out.
        w /= 2;
        s_.contourLog.push_back("ShowShape " + std::to_string(shapeNo) + " " + NumText(x) + " " +
                                NumText(y));
        return true;
    }
    void CloseGraph() override { s_.contourLog.push_back("CloseGraph"); }

  private:
    ScriptedGraphSeams& s_;
};

}  // namespace

void ScriptedGraphSeams::AddTo(ServiceTable& t) {
    t.progress = this;
    t.contour = this;
    t.modelGraphs = this;
}

std::unique_ptr<IProgress> ScriptedGraphSeams::NewProgress() {
    progressLog.push_back("New");
    return std::make_unique<ScriptedProgress>(*this);
}

std::unique_ptr<IContourWindow> ScriptedGraphSeams::NewContourWindow() {
    contourLog.push_back("New");
    return std::make_unique<ScriptedContour>(*this);
}

void ScriptedGraphSeams::AddModelGraph(ModelGraph graph) {
    graphs.push_back(std::move(graph));
}

void ScriptedGraphSeams::AddProjectionGraph(ProjectionGraph graph) {
    projectionGraphs.push_back(std::move(graph));
}

}  // namespace mivo
