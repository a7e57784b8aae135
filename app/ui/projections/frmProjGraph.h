#pragma once
// The window of one projection: each scenario's projected population over
// time, from where the fitted period ends, with the fit's trajectory up to
// that point and, for a projection with bootstraps, the band at every point
// as error bars. The graph is built once, when the window is first shown.
// Its toolbar edits, prints and copies it; closing hides it, and the main
// window frees it when it clears its graphs (Release). It has no point
// events: toggling a period closes it.
#include <QWidget>
#include <cstdint>
#include <string>

#include "GraphSeams.h"
#include "GraphWindowCommands.h"
#include "GraphWindows.h"

class QToolBar;

namespace mivo {
class QtGraph;
}

class frmProjGraph : public QWidget, public IGraphWindow {
    Q_OBJECT

  public:
    static constexpr int32_t kHelpContext = 117;

    explicit frmProjGraph(mivo::ProjectionGraph graph, QWidget* parent = nullptr);
    ~frmProjGraph() override;

    // IGraphWindow
    std::string Title() const override { return g_.Title; }
    std::string UserTitle() const override;
    bool IsModelGraph() const override { return false; }
    int32_t GraphType() const override { return -1; }
    void ShowWindow() override;
    void CloseWindow() override { hide(); }
    void Release() override;
    void TogglePoint(int32_t /*lPoint*/) override {}
    void HighlightPoint(int32_t /*lThisSet*/, int32_t /*lPoint*/) override {}

    const mivo::ProjectionGraph& Graph() const { return g_; }

    // The toolbar's commands, by the key of their button.
    void tlbUtils_ButtonClick(const QString& key);
    // How Print sets the printer up (the default printer as it stands, by
    // default); true to print.
    void PrintWith(PrintSetUp setUp) { setUpPrinter_ = std::move(setUp); }

    // For the window's tests.
    mivo::QtGraph& gphProj() const { return *plot_; }
    QToolBar& tlbUtils() const { return *toolbar_; }

  signals:
    // The graph changed in a way the main window's menus show (its title).
    void MenusChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildGraph();

    mivo::ProjectionGraph g_;
    bool built_ = false;
    bool releasing_ = false;
    PrintSetUp setUpPrinter_;
    QToolBar* toolbar_ = nullptr;
    mivo::QtGraph* plot_ = nullptr;
};
