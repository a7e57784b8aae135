#pragma once
// The window of one model graph: observed and expected values, residuals
// with their limit lines, a line, or a histogram, with a toolbar to edit,
// print and copy it. The graph is built once, when the window is first
// shown; afterwards only toggling, highlighting and the editor change it.
//
// On graphs whose points toggle, a left click on a point asks for that
// period to move into or out of the fit (UserToggle), a right click marks
// the period in every graph (UserInterrogate) and a right click away from
// the points removes the mark. The window does not move the point itself:
// the main window decides and calls TogglePoint on every graph.
//
// Closing hides the window; the main window frees it when it clears its
// graphs (Release).
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "GraphSeams.h"
#include "GraphWindows.h"

class QAction;
class QPrinter;
class QToolBar;

namespace mivo {
class QtGraph;
}

class frmModelGraph : public QWidget, public IGraphWindow {
    Q_OBJECT

  public:
    static constexpr int32_t kHelpContext = 67;

    explicit frmModelGraph(mivo::ModelGraph graph, QWidget* parent = nullptr);
    ~frmModelGraph() override;

    // IGraphWindow
    std::string Title() const override { return g_.Title; }
    std::string UserTitle() const override;
    bool IsModelGraph() const override { return true; }
    int32_t GraphType() const override { return g_.GraphType; }
    void ShowWindow() override;
    void CloseWindow() override { hide(); }
    void Release() override;
    void TogglePoint(int32_t lPoint) override;
    void HighlightPoint(int32_t lThisSet, int32_t lPoint) override;

    void StopInterrogate();
    static constexpr double InvalidData() { return mivo::ModelGraph::InvalidData; }
    int32_t NumPoints() const { return g_.NumPoints; }
    bool WithToggs() const { return g_.WithToggs; }
    // The graph's numbers as they stand (toggles swap the two sets).
    const mivo::ModelGraph& Graph() const { return g_; }

    // The toolbar's commands, by the key of their button.
    void tlbUtils_ButtonClick(const QString& key);

    // How Print asks for the printer (the print dialog, by default); true
    // to print. A test hands in a function that sets the printer up itself.
    using PrintDialogRunner = std::function<bool(QPrinter&)>;
    void PrintWith(PrintDialogRunner run) { runPrintDialog_ = std::move(run); }

    // For the window's tests.
    mivo::QtGraph& mgphPlot() const { return *plot_; }
    QToolBar& tlbUtils() const { return *toolbar_; }
    // What the graph control reports as a hit: runs the hit handling.
    void mgphPlot_Hit(int16_t set, int16_t point);

  signals:
    // Binds the main window's event sink to the window of this title; sent
    // before every point event and when the window loses the focus.
    void GraphRef(const QString& title);
    void UserToggle(int32_t lPoint);
    void UserInterrogate(int32_t lThisSet, int32_t lPoint);
    // The graph changed in a way the main window's menus show (its title).
    void MenusChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    bool Clickable() const;
    void BuildGraph();
    void RefreshPoint(int32_t p);
    void SetPointVisibility(int32_t p);
    void SetYearAxis();
    void PrintGraph();
    void CopyGraph();
    void CopyData();

    mivo::ModelGraph g_;
    bool built_ = false;
    bool releasing_ = false;
    PrintDialogRunner runPrintDialog_;
    QToolBar* toolbar_ = nullptr;
    mivo::QtGraph* plot_ = nullptr;
};
