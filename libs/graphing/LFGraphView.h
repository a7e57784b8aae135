/*
 * Shares read-only graph data and keeps the layout of the latest paint, so a change to the data
 * reaches LastLayout() only with the next repaint.
 */
#pragma once
// The window of the line and floating-bar graph.
#include <QWidget>
#include <memory>

#include "LFPageLayout.h"

class LFGraphView final : public QWidget {
  public:
    LFGraphView(std::shared_ptr<const graphing::LFGraphData> data, QWidget* parent);

    // Valid to call only while the window has not yet deleted itself.
    bool IsClosed() const { return closed_; }
    const graphing::LFPageLayout& LastLayout() const { return last_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    std::shared_ptr<const graphing::LFGraphData> data_;
    graphing::LFPageLayout last_;
    bool closed_ = false;
};
