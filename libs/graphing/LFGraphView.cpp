/*
 * Paints the line and floating-bar graph from a layout computed anew for the current window size
 * on each paint. Background and border appear even when the layout has nothing to draw. Otherwise
 * bars, vertical lines and line plots are painted in that order, clipped to the plot, and the
 * axes, labels and titles follow with the clip removed, since they lie partly outside it.
 */
#include "LFGraphView.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QPainter>

#include "QtDrawing.h"

using namespace graphing;

namespace {
constexpr int kFontPt = 9;
constexpr double kTickLength = 5.0;
constexpr double kLabelGap = 3.0;
constexpr QSize kDefaultPageSize{640, 480};

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}
}  // namespace

LFGraphView::LFGraphView(std::shared_ptr<const LFGraphData> data, QWidget* parent)
    : QWidget(parent, Qt::Window), data_(std::move(data)) {
    // The window deletes itself after closing, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kDefaultPageSize);
}

QSize LFGraphView::sizeHint() const {
    return kDefaultPageSize;
}

void LFGraphView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    last_ = LayoutLFPage(*data_, width(), height());
    p.fillRect(rect(), ToQColor(last_.pageRGB));
    p.setPen(QPen(ToQColor(last_.borderRGB), 1));
    // A 1-pixel outline extends one pixel beyond the rectangle's width and height, so a 640 by 480
    // window gets a 639 by 479 rectangle to keep its right and bottom sides visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!last_.drawn) return;

    const QRectF plot = ToQRect(last_.plot);
    p.fillRect(plot, ToQColor(last_.plotRGB));

    p.save();
    // The axes are worked out from the bars only, so line plots can run outside them, and are cut
    // here.
    p.setClipRect(plot);
    for (const LFPageLayout::Bar& b : last_.bars) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(ToQColor(b.rgb));
        p.drawRect(ToQRect(b.box));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1));
    for (const PxLine& l : last_.verticalLines) p.drawLine(ToQPoint(l.a), ToQPoint(l.b));
    for (const LFPageLayout::Line& line : last_.lines) {
        p.setPen(QPen(ToQColor(line.rgb), 1));
        for (const std::vector<PxPoint>& run : line.pieces) {
            QPolygonF poly;
            for (const PxPoint& pt : run) poly << ToQPoint(pt);
            // A polyline needs two points to show anything; a lone value between missing ones is
            // drawn as a dot.
            if (poly.size() == 1)
                p.drawPoint(poly.front());
            else
                p.drawPolyline(poly);
        }
    }
    p.restore();

    QFont f;
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(kFontPt);
    p.setFont(f);
    const QFontMetricsF fm(f);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    for (const TickMark& t : last_.xTicks) {
        p.drawLine(QPointF(t.pos, plot.bottom()), QPointF(t.pos, plot.bottom() + kTickLength));
        const QString s = Text(t.label);
        p.drawText(QPointF(t.pos - fm.horizontalAdvance(s) / 2.0,
                           plot.bottom() + kTickLength + kLabelGap + fm.ascent()),
                   s);
    }
    for (const TickMark& t : last_.yTicks) {
        p.drawLine(QPointF(plot.left() - kTickLength, t.pos), QPointF(plot.left(), t.pos));
        const QString s = Text(t.label);
        p.drawText(QPointF(plot.left() - kTickLength - kLabelGap - fm.horizontalAdvance(s),
                           t.pos + (fm.ascent() - fm.descent()) / 2.0),
                   s);
    }
    // Clears the tick, two gaps and one row of labels: with a text height of 14 the title starts
    // 25 pixels below the axis.
    const double below = plot.bottom() + kTickLength + 2 * kLabelGap + fm.height();
    p.drawText(QRectF(plot.left(), below, plot.width(), fm.height()), Qt::AlignCenter,
               Text(last_.xTitle));
    p.drawText(QRectF(0, 0, width(), plot.top()), Qt::AlignCenter, Text(last_.title));
    p.save();
    // The title's centre stays one text height from the left side, however wide the y labels are.
    p.translate(fm.height(), plot.center().y());
    p.rotate(-90.0);
    p.drawText(QRectF(-plot.height() / 2.0, -fm.height() / 2.0, plot.height(), fm.height()),
               Qt::AlignCenter, Text(last_.yTitle));
    p.restore();
}

void LFGraphView::closeEvent(QCloseEvent* event) {
    // Readable through IsClosed() only until the deletion that follows the accepted close.
    closed_ = true;
    event->accept();
}
