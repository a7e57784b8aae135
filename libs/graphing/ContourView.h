#pragma once
// The contour window: paints the layout of its contour data below a
// toolbar whose one command prints it, and passes right clicks on to the
// library-wide target.
#include <QWidget>
#include <functional>
#include <memory>

#include "ContourPageLayout.h"

class QPrinter;
class QToolBar;

class ContourView final : public QWidget {
  public:
    ContourView(std::shared_ptr<const graphing::ContourPlotData> data, QWidget* parent);

    // True once the user has closed the window (it is deleted soon after).
    bool IsClosed() const { return closed_; }
    // Right clicks are passed on only once a drawing has succeeded.
    void HookMouse(bool on) { mouseHooked_ = on; }
    // What the last paint drew.
    const graphing::ContourPageLayout& LastLayout() const { return last_; }
    // Where the page starts: below the toolbar while it shows.
    int PageTop() const;

    // Print: the window without its toolbar, as the graph windows print.
    void PrintGraph();
    // How Print asks for the printer (the print dialog, by default); true
    // to print. A test hands in a function that sets the printer up itself.
    void PrintWith(std::function<bool(QPrinter&)> setUp) { setUpPrinter_ = std::move(setUp); }
    QToolBar& Toolbar() const { return *toolbar_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::shared_ptr<const graphing::ContourPlotData> data_;
    graphing::ContourPageLayout last_;
    bool closed_ = false;
    bool mouseHooked_ = false;
    QToolBar* toolbar_ = nullptr;
    std::function<bool(QPrinter&)> setUpPrinter_;
};
