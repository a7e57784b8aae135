#pragma once
// Graphs and progress: the progress window, the contour plot, and the
// filled model and projection graphs handed to the main window. Headless,
// progress is silent, the contour plot draws nothing and graphs are let go.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Array1.h"
#include "GraphEnums.h"
#include "Seams.h"

namespace mivo {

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

class IProgressFactory {
  public:
    virtual ~IProgressFactory() = default;
    virtual std::unique_ptr<IProgress> NewProgress() = 0;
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
    // Shows the next path line, cut where it leaves the axes (the caller's
    // points are its own: a trial outside the plot stays where it is);
    // False when the page is gone or lines ran out.
    virtual bool AddLine(double x1, double y1, double x2, double y2) = 0;
    // Centres marker shapeNo on (x, y); halves normWidth. False on failure.
    virtual bool ShowShape(double& normWidth, int32_t shapeNo, double x, double y) = 0;
    virtual void CloseGraph() = 0;
};

class IContourWindowFactory {
  public:
    virtual ~IContourWindowFactory() = default;
    virtual std::unique_ptr<IContourWindow> NewContourWindow() = 0;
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

}  // namespace mivo
