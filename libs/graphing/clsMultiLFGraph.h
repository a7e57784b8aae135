#pragma once
// A graph of floating-bar plots (a low and a high value at each x) and line
// plots, in a window captioned "Length Frequency Plot". The calling order is
// Create, any number of AddFloatPlot and AddLinePlot (at least one
// floating-bar plot: the axes come from them), ShowGraph, CloseGraph.
// Errors reach the caller.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "LFGraphData.h"

class LFGraphView;

class clsMultiLFGraph {
  public:
    clsMultiLFGraph();
    // Releasing the object leaves its window open; the owner calls CloseGraph first.
    ~clsMultiLFGraph() = default;
    clsMultiLFGraph(const clsMultiLFGraph&) = delete;
    clsMultiLFGraph& operator=(const clsMultiLFGraph&) = delete;

    void UseInvalid(bool v) { data_->useInvalid = v; }
    // The missing-value marker: a line-plot y equal to it is not drawn.
    double INVALID() const { return graphing::LFGraphData::kInvalid; }
    void Create(GrColor eWinColor, GrColor eBorderColor, GrColor ePlotAreaColor,
                const std::string& sTitle, const std::string& sXTitle, const std::string& sYTitle);
    // Closes the window, if one is open, and discards the plots.
    void CloseGraph();
    bool Visible() const;
    // Works out the axes and shows the window (an earlier one is closed).
    void ShowGraph(QWidget* parent = nullptr);
    void AddLinePlot(int32_t vNumPoints, const mivo::Array1<double>& vX,
                     const mivo::Array1<double>& vY, const std::string& sName);
    // vY(i, 1) and vY(i, 2) are the low and high values at vX(i).
    void AddFloatPlot(int16_t vNumPoints, const mivo::Array1<double>& vX,
                      const mivo::Array2<double>& vY, const std::string& sName);

    LFGraphView* View() const;
    const graphing::LFGraphData& Data() const { return *data_; }

    static constexpr const char* kCaption = "Length Frequency Plot";

  private:
    std::shared_ptr<graphing::LFGraphData> data_;
    QPointer<LFGraphView> view_;
};
