/*
 * Turns each model graph or projection handed in into a window, files it in the collection by
 * title and carries events between that window and the main one. The constructor puts this object
 * into the service table and the destructor takes it out, so graphs sent to the table's entry in
 * between arrive at AddModelGraph. A click first binds its window by title and then reaches
 * UserToggle or UserInterrogate: a toggle goes out through the callback, a highlight straight to
 * the collection.
 */
#include "MainGraphs.h"

#include "frmModelGraph.h"
#include "frmProjGraph.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

MainGraphs::MainGraphs(QWidget& window, std::function<void()> menusChanged,
                       std::function<void(int32_t)> toggleRequested)
    : window_(window),
      menusChanged_(std::move(menusChanged)),
      toggleRequested_(std::move(toggleRequested)) {
    mivo::ServiceTable t = mivo::Services::Current();
    previousSink_ = t.modelGraphs;
    t.modelGraphs = this;
    mivo::Services::Install(t);
}

MainGraphs::~MainGraphs() {
    graphs_.Clear(false);
    mivo::ServiceTable t = mivo::Services::Current();
    // Another sink may have been installed since; it then stays in place, and the earlier one
    // comes back only while this object is still the entry.
    if (t.modelGraphs == this) {
        t.modelGraphs = previousSink_;
        mivo::Services::Install(t);
    }
}

// ---- the collection ------------------------------------------------------------

void MainGraphs::AddModelGraph(mivo::ModelGraph graph) {
    // Read before graph is moved into the window, after which its contents can't be relied on.
    const bool showNow = graph.ShowNow;
    auto* w = new frmModelGraph(std::move(graph), &window_);
    connect(w, &frmModelGraph::GraphRef, this,
            [this](const QString& title) { SetGraphRef(title.toStdString()); });
    connect(w, &frmModelGraph::UserToggle, this, [this, w](int32_t p) {
        if (Bound(w)) UserToggle(p);
    });
    connect(w, &frmModelGraph::UserInterrogate, this, [this, w](int32_t s, int32_t p) {
        if (Bound(w)) UserInterrogate(s, p);
    });
    connect(w, &frmModelGraph::MenusChanged, this, [this] { menusChanged_(); });
    AddGraphWindow(GraphWindowPtr(w), showNow);
}

void MainGraphs::AddProjectionGraph(mivo::ProjectionGraph graph) {
    auto* w = new frmProjGraph(std::move(graph), &window_);
    connect(w, &frmProjGraph::MenusChanged, this, [this] { menusChanged_(); });
    AddGraphWindow(GraphWindowPtr(w), true);
}

void MainGraphs::AddGraphWindow(GraphWindowPtr w, bool showNow) {
    IGraphWindow& added = graphs_.Add(std::move(w));
    if (showNow || added.Title() == gGraphTitles(2)) added.ShowWindow();
    mivo::Services::DoEvents();
    menusChanged_();
}

void MainGraphs::ClearGraphs(bool fBSGraphsOnly) {
    graphs_.Clear(fBSGraphsOnly);
    mivo::Services::DoEvents();
}

void MainGraphs::SetGraphRef(const std::string& sTitle) {
    // A title rather than a pointer, so the binding cannot dangle when its window is freed; Bound
    // looks it up afresh at each event.
    boundTitle_ = sTitle;
}

bool MainGraphs::Bound(const frmModelGraph* w) const {
    // A window no longer in the collection, or not the one bound, is not
    // heard.
    return graphs_.Find(boundTitle_) == static_cast<const IGraphWindow*>(w);
}

void MainGraphs::ShowChosen(const std::string& text) {
    graphs_.ShowTitled(text);
}

// ---- graph events --------------------------------------------------------------

void MainGraphs::UserToggle(int32_t lPoint) {
    if (lPoint < 1 || lPoint > MaxPeriods) return;
    toggleRequested_(lPoint);
}

void MainGraphs::UserInterrogate(int32_t lThisSet, int32_t lPoint) {
    if (lPoint < 1 || lPoint > MaxPeriods) return;
    graphs_.HighlightPoint(lThisSet, lPoint);
}
