/*
 * Lays out a contour page and paints it into the window area below the toolbar. Each paint
 * computes the layout afresh for the current size and keeps it in last_; the painting helpers then
 * take everything they draw from that one object. Contours go first, then axes and grid, titles,
 * and finally the path and markers, so later layers cover earlier ones. The helpers use page
 * coordinates, whose origin the paint handler has moved below the toolbar. Printing hands the
 * window, the toolbar and a replaceable printer set-up function to mivo::PrintWindow.
 */
#include "ContourView.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

#include "QtDrawing.h"
#include "QtTextPrinter.h"
#include "modMouse.h"

using namespace graphing;

namespace {

constexpr int kTickFontPt = 10;
constexpr int kTitleFontPt = 16;
constexpr int kAxisTitleFontPt = 12;
constexpr int kContourLabelFontPt = 10;
constexpr double kTickLength = 5.0;
constexpr double kLabelGap = 3.0;
constexpr QSize kDefaultPageSize{640, 480};

QFont SansFont(int pointSize) {
    QFont f;
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(pointSize);
    return f;
}

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

void PaintAxes(QPainter& p, const ContourPageLayout& L) {
    const QRectF plot = ToQRect(L.plot);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());

    p.setFont(SansFont(kTickFontPt));
    const QFontMetricsF fm(p.font());
    // Labels that would run into each other are thinned out.
    double widest = 0.0;
    for (const TickMark& t : L.xTicks)
        widest = std::max(widest, fm.horizontalAdvance(Text(t.label)));
    // Neighbouring x labels sit side by side, so the spacing asked for is the widest label plus a
    // gap on each side: 30 pixels of text ask for 36. The y labels are stacked, so there only the
    // text height counts.
    const std::vector<bool> xLabelled = LabelledTicks(L.xTicks, widest + 2 * kLabelGap);
    const std::vector<bool> yLabelled = LabelledTicks(L.yTicks, fm.height());
    for (size_t k = 0; k < L.xTicks.size(); ++k) {
        const TickMark& t = L.xTicks[k];
        p.drawLine(QPointF(t.pos, plot.bottom()), QPointF(t.pos, plot.bottom() + kTickLength));
        if (!xLabelled[k]) continue;
        const QString s = Text(t.label);
        // Drawing text at a point puts its baseline there, so the ascent is added to keep the top
        // of the text one gap below the tick.
        p.drawText(QPointF(t.pos - fm.horizontalAdvance(s) / 2.0,
                           plot.bottom() + kTickLength + kLabelGap + fm.ascent()),
                   s);
    }
    for (size_t k = 0; k < L.yTicks.size(); ++k) {
        const TickMark& t = L.yTicks[k];
        p.drawLine(QPointF(plot.left() - kTickLength, t.pos), QPointF(plot.left(), t.pos));
        if (!yLabelled[k]) continue;
        const QString s = Text(t.label);
        // Half of ascent minus descent centres the text on the tick. With an ascent of 12 and a
        // descent of 4 the baseline is 4 pixels below the tick, and the text reaches 8 pixels
        // above and below it.
        p.drawText(QPointF(plot.left() - kTickLength - kLabelGap - fm.horizontalAdvance(s),
                           t.pos + (fm.ascent() - fm.descent()) / 2.0),
                   s);
    }
    if (L.gridLines) {
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        for (const TickMark& t : L.yTicks)
            p.drawLine(QPointF(plot.left(), t.pos), QPointF(plot.right(), t.pos));
        for (const TickMark& t : L.xTicks)
            p.drawLine(QPointF(t.pos, plot.top()), QPointF(t.pos, plot.bottom()));
    }
}

void PaintTitles(QPainter& p, const ContourPageLayout& L) {
    const QRectF plot = ToQRect(L.plot);
    p.setPen(Qt::black);
    p.setFont(SansFont(kTitleFontPt));
    p.drawText(QRectF(0, 0, L.width, plot.top()), Qt::AlignCenter, Text(L.title));

    p.setFont(SansFont(kAxisTitleFontPt));
    const QFontMetricsF fm(p.font());
    const QFontMetricsF tickFm(SansFont(kTickFontPt));
    // The title starts below the tick, a gap, one row of tick labels and another gap. The row is
    // measured in the tick font, not in the larger title font now set on the painter.
    const double xTitleTop = plot.bottom() + kTickLength + kLabelGap + tickFm.height() + kLabelGap;
    p.drawText(QRectF(plot.left(), xTitleTop, plot.width(), fm.height()), Qt::AlignCenter,
               Text(L.xTitle));

    double widest = 0.0;
    for (const TickMark& t : L.yTicks)
        widest = std::max(widest, tickFm.horizontalAdvance(Text(t.label)));
    // Leaves room for the widest y label, counting even labels that PaintAxes thins out, so
    // thinning does not move the title.
    const double yTitleCentre =
        plot.left() - kTickLength - 2 * kLabelGap - widest - fm.height() / 2.0;
    p.save();
    // Wide labels can push the centre past the left side of the page; the lower bound of half the
    // text height keeps the whole title on it.
    p.translate(std::max(fm.height() / 2.0, yTitleCentre), plot.center().y());
    p.rotate(-90.0);
    // In the rotated system the horizontal direction runs along the plot's height, so the
    // rectangle is plot.height() wide and centred on the translated origin.
    p.drawText(QRectF(-plot.height() / 2.0, -fm.height() / 2.0, plot.height(), fm.height()),
               Qt::AlignCenter, Text(L.yTitle));
    p.restore();
}

void PaintContours(QPainter& p, const ContourPageLayout& L) {
    p.save();
    // Holds lines and contour labels inside the plot. The restore at the end lifts the clip again;
    // without it the tick labels and titles painted next would be cut away.
    p.setClipRect(ToQRect(L.plot));
    for (const ContourPageLayout::Contour& c : L.contours) {
        p.setPen(QPen(ToQColor(c.rgb), 1));
        for (const PxLine& l : c.lines) p.drawLine(ToQPoint(l.a), ToQPoint(l.b));
    }
    p.setFont(SansFont(kContourLabelFontPt));
    const QFontMetricsF fm(p.font());
    for (const ContourPageLayout::Label& l : L.contourLabels) {
        p.setPen(ToQColor(l.rgb));
        const QString s = Text(l.text);
        p.drawText(QPointF(l.at.x - fm.horizontalAdvance(s) / 2.0, l.at.y - kLabelGap), s);
    }
    p.restore();
}

void PaintPathAndMarkers(QPainter& p, const ContourPageLayout& L) {
    // The lines are cut to the plot already; a marker on its edge is cut here.
    p.save();
    p.setClipRect(ToQRect(L.plot));
    QPen pathPen(ToQColor(L.path.rgb), std::max(1, L.path.thickness), ToQtPen(L.path.pen));
    p.setPen(pathPen);
    for (const PxLine& l : L.path.lines) p.drawLine(ToQPoint(l.a), ToQPoint(l.b));

    for (const ContourPageLayout::Marker& m : L.markers) {
        const QColor c = ToQColor(m.rgb);
        // A border below 1 is drawn 1 pixel wide, as is the path's thickness above.
        p.setPen(QPen(c, std::max(1, m.border)));
        // A square is filled, and any other shape becomes an outlined ellipse in its box. Both
        // branches set the brush because it persists: an ellipse after a square would otherwise be
        // filled too.
        if (m.shape == ShapeSquare) {
            p.setBrush(c);
            p.drawRect(ToQRect(m.box));
        } else {
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(ToQRect(m.box));
        }
    }
    p.restore();
}

}  // namespace

ContourView::ContourView(std::shared_ptr<const ContourPlotData> data, QWidget* parent)
    : QWidget(parent, Qt::Window), data_(std::move(data)) {
    // Qt deletes the window once a close is accepted, so it must live on the heap and pointers to
    // it go stale after that.
    setAttribute(Qt::WA_DeleteOnClose);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("tlbUtils"));
    QAction* print = toolbar_->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                         QStringLiteral("PrintGraph"));
    print->setObjectName(QStringLiteral("PrintGraph"));
    print->setToolTip(QStringLiteral("Print Graph"));
    connect(print, &QAction::triggered, this, [this] { PrintGraph(); });
    setUpPrinter_ = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    // Must follow the creation of the toolbar, which sizeHint() and resizeEvent() both
    // dereference.
    resize(sizeHint());
}

// Asks isHidden() rather than isVisible(): a toolbar whose window is not shown yet is not visible
// but not hidden either, and still keeps its strip.
int ContourView::PageTop() const {
    return toolbar_->isHidden() ? 0 : toolbar_->sizeHint().height();
}

QSize ContourView::sizeHint() const {
    return kDefaultPageSize + QSize(0, toolbar_->sizeHint().height());
}

// No layout manager places the toolbar, so each resize stretches it over the new width by hand.
void ContourView::resizeEvent(QResizeEvent* event) {
    toolbar_->setGeometry(0, 0, width(), toolbar_->sizeHint().height());
    QWidget::resizeEvent(event);
}

void ContourView::PrintGraph() {
    mivo::PrintWindow(*this, toolbar_, data_->title, "the contour plot", setUpPrinter_);
}

void ContourView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int top = PageTop();
    // A window shorter than its toolbar gives a page height of 0 instead of a negative one.
    const int height = std::max(0, this->height() - top);
    try {
        last_ = LayoutContourPage(*data_, width(), height);
    } catch (...) {
        last_ = ContourPageLayout{};  // what cannot be laid out is not drawn
        last_.width = width();
        last_.height = height;
    }
    // Filled before the translation, so the background covers the whole widget, including the
    // strip behind the toolbar.
    p.fillRect(rect(), ToQColor(last_.pageRGB));
    p.translate(0, top);
    if (!last_.drawn) return;
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(ToQRect(last_.plot), ToQColor(last_.plotRGB));
    PaintContours(p, last_);
    PaintAxes(p, last_);
    PaintTitles(p, last_);
    PaintPathAndMarkers(p, last_);
}

void ContourView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && mouseHooked_) {
        modMouse::MouseCallback();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ContourView::closeEvent(QCloseEvent* event) {
    closed_ = true;
    event->accept();
}
