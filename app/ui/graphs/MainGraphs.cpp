#include "MainGraphs.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "BusyScope.h"
#include "QtGrid.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "frmMIVO3.h"
#include "frmModelGraph.h"
#include "frmProjGraph.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

constexpr const char* kTitle = mivo::kProgramTitle;
constexpr int32_t kClearFitQuestion = 1902;  // "Toggling Points clears current fit. ..."
constexpr int32_t kNotIncluded = 1903;       // "Cannot Toggle in points that are not Included"
constexpr const char* kPeriodProperty = "period";

}  // namespace

MainGraphs::MainGraphs(frmMIVO3& window) : window_(window) {
    mivo::ServiceTable t = mivo::Services::Current();
    previousSink_ = t.modelGraphs;
    t.modelGraphs = this;
    mivo::Services::Install(t);
}

MainGraphs::~MainGraphs() {
    graphs_.Clear(false);
    mivo::ServiceTable t = mivo::Services::Current();
    if (t.modelGraphs == this) {
        t.modelGraphs = previousSink_;
        mivo::Services::Install(t);
    }
}

// ---- the collection ------------------------------------------------------------

void MainGraphs::AddModelGraph(mivo::ModelGraph graph) {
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
    connect(w, &frmModelGraph::MenusChanged, this, [this] { window_.EnableControls(); });
    AddGraphWindow(GraphWindowPtr(w), showNow);
}

void MainGraphs::AddProjectionGraph(mivo::ProjectionGraph graph) {
    auto* w = new frmProjGraph(std::move(graph), &window_);
    connect(w, &frmProjGraph::MenusChanged, this, [this] { window_.EnableControls(); });
    AddGraphWindow(GraphWindowPtr(w), true);
}

void MainGraphs::AddGraphWindow(GraphWindowPtr w, bool showNow) {
    IGraphWindow& added = graphs_.Add(std::move(w));
    if (showNow || added.Title() == gGraphTitles(2)) added.ShowWindow();
    mivo::Services::DoEvents();
    window_.EnableControls();
}

void MainGraphs::ClearGraphs(bool fBSGraphsOnly) {
    graphs_.Clear(fBSGraphsOnly);
    mivo::Services::DoEvents();
}

void MainGraphs::SetGraphRef(const std::string& sTitle) {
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
    RequestToggle(lPoint, true);
}

void MainGraphs::UserInterrogate(int32_t lThisSet, int32_t lPoint) {
    if (lPoint < 1 || lPoint > MaxPeriods) return;
    graphs_.HighlightPoint(lThisSet, lPoint);
}

// ---- period toggles ----------------------------------------------------------------

void MainGraphs::RequestToggle(int32_t t, bool fromGraph) {
    if (t < 1 || t > MaxPeriods) return;
    // Dropping the fit while a fit or bootstrap still runs would free the
    // model under it.
    if (mivo::BusyScope::Held()) {
        QApplication::beep();
        return;
    }
    clsMethManager& meth = window_.objMeth();
    if (meth.MethDefined()) {
        const int16_t answer = mivo::Services::MessageBox().Show(
            ResText(kClearFitQuestion), mivo::vbYesNo + mivo::vbQuestion, kTitle, {}, 0);
        if (answer != mivo::vbYes) return;
        meth.Reset();
        window_.EnableControls();
        // The computed columns are gone from the grid too.
        window_.SetUpDataGrid();
    }
    QCheckBox* box = window_.chkTogg(t);
    if (box->isEnabled()) {
        box->setChecked(!box->isChecked());
    } else if (fromGraph) {
        mivo::Services::MessageBox().Show(ResText(kNotIncluded), mivo::vbInformation, kTitle, {},
                                          0);
    }
}

void MainGraphs::BoxToggled(int32_t t, bool checked) {
    // Before a data set is shown, and when the grid only sets a box to the
    // data set's own flag, there is nothing to move.
    if (!window_.FileOpen()) return;
    clsMIVOData& d = window_.objData();
    if (!d.Included(t) || d.ToggledIn(t) == checked) return;

    mivo::QtGrid& grid = window_.grdData();
    const int32_t row = t + window_.FixedRows() - 1;
    grid.Redraw(false);
    grid.Row(row);
    grid.Col(window_.FixedCols());
    grid.ColSel(grid.Cols() - 1);
    graphs_.TogglePoint(t);
    d.Toggle(static_cast<int16_t>(t));
    grid.Row(row);
    grid.Col(window_.FixedCols());
    grid.Redraw(true);
    window_.EnableControls();
}

void MainGraphs::WatchPeriodBoxes() {
    for (int32_t t = 1; t <= frmMIVO3::kNumPeriodBoxes; ++t) {
        QCheckBox* box = window_.chkTogg(t);
        box->setProperty(kPeriodProperty, t);
        box->installEventFilter(this);
        connect(box, &QCheckBox::toggled, this,
                [this, t](bool checked) { BoxToggled(t, checked); });
    }
}

bool MainGraphs::eventFilter(QObject* watched, QEvent* event) {
    const QVariant period = watched->property(kPeriodProperty);
    if (!period.isValid()) return QObject::eventFilter(watched, event);
    const int32_t t = period.toInt();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Only the left button asks; the others do nothing at all.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                RequestToggle(t, false);
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Space && key->key() != Qt::Key_Select) break;
            // The keyboard asks the same question as the mouse.
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) RequestToggle(t, false);
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
