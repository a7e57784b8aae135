#pragma once
// The main window's graphs: the collection of open graph windows, which it
// owns and which receives every model graph the program builds (it stands
// in the service table's model-graph entry while it lives), the point
// events of the graph window last bound, which ask the window to move a
// period into or out of the fit.
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GraphSeams.h"
#include "GraphWindows.h"

class QWidget;
class frmModelGraph;

class MainGraphs : public QObject, public mivo::IModelGraphSink {
  public:
    // Takes the model-graph entry of the service table; the entry it
    // replaced comes back when this goes. The graph windows are owned by
    // window; menusChanged is called when the Graph menu's state may have
    // changed, toggleRequested(t) when the user clicked period t's point.
    MainGraphs(QWidget& window, std::function<void()> menusChanged,
               std::function<void(int32_t)> toggleRequested);
    ~MainGraphs() override;
    MainGraphs(const MainGraphs&) = delete;
    MainGraphs& operator=(const MainGraphs&) = delete;

    // IModelGraphSink: makes the graph's window and adds it.
    void AddModelGraph(mivo::ModelGraph graph) override;
    // Makes the projection's window, adds it and shows it.
    void AddProjectionGraph(mivo::ProjectionGraph graph) override;
    // Adds any graph window under its title; a window of the same title
    // goes. Only "Expected and Observed Catch" and data plots show at once.
    void AddGraphWindow(GraphWindowPtr w, bool showNow);
    // Frees every graph window, or only the bootstrap histograms.
    void ClearGraphs(bool fBSGraphsOnly);
    // Binds the point events to the window of this title.
    void SetGraphRef(const std::string& sTitle);
    // The Graph menu's item of that text was chosen.
    void ShowChosen(const std::string& text);
    std::vector<std::string> MenuTitles() const { return graphs_.MenuTitles(); }
    int32_t Count() const { return graphs_.Count(); }
    GraphWindows& Windows() { return graphs_; }

    // Point events of the bound graph window.
    void UserToggle(int32_t lPoint);
    void UserInterrogate(int32_t lThisSet, int32_t lPoint);

  private:
    bool Bound(const frmModelGraph* w) const;

    QWidget& window_;
    std::function<void()> menusChanged_;
    std::function<void(int32_t)> toggleRequested_;
    GraphWindows graphs_;
    std::string boundTitle_;
    mivo::IModelGraphSink* previousSink_ = nullptr;
};
