#pragma once
// The main window's graphs: the collection of open graph windows, which it
// owns and which receives every model graph the program builds (it stands
// in the service table's model-graph entry while it lives), the point
// events of the graph window last bound, and the one routine by which a
// period moves into or out of the fit, whether the user asked through its
// box (mouse or keyboard) or through a point of a graph.
#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

#include "GraphWindows.h"
#include "Seams.h"

class frmMIVO3;
class frmModelGraph;

class MainGraphs : public QObject, public mivo::IModelGraphSink {
  public:
    // Takes the model-graph entry of the service table; the entry it
    // replaced comes back when this goes.
    explicit MainGraphs(frmMIVO3& window);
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

    // The user asked period t to move into or out of the fit: with a fit
    // defined the user is asked first (Yes drops the fit); then the
    // period's box flips, unless the period lies outside the data range.
    // fromGraph tells the user why nothing moved in that case.
    void RequestToggle(int32_t t, bool fromGraph);
    // Point events of the bound graph window.
    void UserToggle(int32_t lPoint);
    void UserInterrogate(int32_t lThisSet, int32_t lPoint);

    // Routes the period boxes' clicks, keys and state changes here.
    void WatchPeriodBoxes();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A box's state changed: the period's flag follows it and every graph
    // is told.
    void BoxToggled(int32_t t, bool checked);
    bool Bound(const frmModelGraph* w) const;

    frmMIVO3& window_;
    GraphWindows graphs_;
    std::string boundTitle_;
    mivo::IModelGraphSink* previousSink_ = nullptr;
};
