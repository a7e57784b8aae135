#pragma once
// The contour window: paints the layout of its contour data and passes
// right clicks on to the library-wide target.
#include <QWidget>
#include <memory>

#include "ContourPageLayout.h"

class ContourView final : public QWidget {
  public:
    ContourView(std::shared_ptr<const graphing::ContourPlotData> data, QWidget* parent);

    // True once the user has closed the window (it is deleted soon after).
    bool IsClosed() const { return closed_; }
    // Right clicks are passed on only once a drawing has succeeded.
    void HookMouse(bool on) { mouseHooked_ = on; }
    // What the last paint drew.
    const graphing::ContourPageLayout& LastLayout() const { return last_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    std::shared_ptr<const graphing::ContourPlotData> data_;
    graphing::ContourPageLayout last_;
    bool closed_ = false;
    bool mouseHooked_ = false;
};
