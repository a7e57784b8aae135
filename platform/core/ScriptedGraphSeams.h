#pragma once
// The scripted graphs and progress: every progress and contour-window call
// recorded as a line, Cancel pressed when a test says, and every graph
// handed over kept. Part of ScriptedServices, which installs it.
#include <memory>
#include <string>
#include <vector>

#include "GraphSeams.h"

namespace mivo {

class ScriptedGraphSeams : public IProgressFactory,
                           public IContourWindowFactory,
                           public IModelGraphSink {
  public:
    // Progress windows: every call is recorded as a line ("Caption x",
    // "Max 5", "Value 2", "CancelPressed"). Cancel is pressed at the given
    // count of CancelPressed polls (0: never).
    std::vector<std::string> progressLog;
    int cancelAfterPolls = 0;
    int cancelPolls = 0;

    // Contour windows: each call recorded as a line; AddLine records the
    // coordinates it received.
    std::vector<std::string> contourLog;
    bool contourAddLineResult = true;
    // The grid of the last AddContourPlot.
    Array1<double> contourX, contourY;
    Array2<double> contourZ;

    std::vector<ModelGraph> graphs;
    std::vector<ProjectionGraph> projectionGraphs;

    // IProgressFactory, IContourWindowFactory
    std::unique_ptr<IProgress> NewProgress() override;
    std::unique_ptr<IContourWindow> NewContourWindow() override;
    // IModelGraphSink
    void AddModelGraph(ModelGraph graph) override;
    void AddProjectionGraph(ProjectionGraph graph) override;

  protected:
    ScriptedGraphSeams() = default;
    // Puts every seam of this family into t.
    void AddTo(ServiceTable& t);
};

}  // namespace mivo
