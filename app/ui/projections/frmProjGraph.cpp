/*
 * Draws one projection as a line graph in a window of its own and carries out the toolbar's
 * commands on it. The first show event fills the plot from g_; later ones find built_ set and
 * leave the plot as it is. From then on the title comes from the plot, while the data text that
 * CopyData copies still comes from g_.
 */
#include "frmProjGraph.h"

#include <QCloseEvent>
#include <QToolBar>

#include "GraphSeams.h"
#include "ProjGraphData.h"
#include "QtGraph.h"
#include "ShowInFront.h"
#include "Twips.h"
#include "UserBoxes.h"

namespace {

constexpr int32_t kWidthTwips = 7200, kHeightTwips = 5400;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

frmProjGraph::frmProjGraph(mivo::ProjectionGraph graph, QWidget* parent)
    : QWidget(parent, Qt::Window), g_(std::move(graph)) {
    // A close must leave the object alive, because the window can be shown again; Release is what
    // queues its deletion.
    setAttribute(Qt::WA_DeleteOnClose, false);
    toolbar_ = MakeGraphToolbar(*this, kHelpContext,
                                [this](const QString& key) { tlbUtils_ButtonClick(key); });
    plot_ = new mivo::QtGraph(this);
    plot_->setObjectName(QStringLiteral("gphProj"));

    LayOutGraphWindow(*this, *toolbar_, *plot_);
    resize(mivo::TwipsToPixels(kWidthTwips), mivo::TwipsToPixels(kHeightTwips));

    // No printer dialog: the window goes to the printer as it is set up.
    setUpPrinter_ = [](QPrinter&) { return true; };
}

frmProjGraph::~frmProjGraph() = default;

std::string frmProjGraph::UserTitle() const {
    // Until the first showing the plot has not been given its title, so the projection's own title
    // stands in.
    return built_ ? plot_->GraphTitle().toStdString() : g_.Title;
}

void frmProjGraph::ShowWindow() {
    mivo::ShowInFront(*this);
}

void frmProjGraph::Release() {
    // Set before anything else, because closeEvent hands this flag to CloseOrHide. Deletion waits
    // for the event loop, so a handler of this window that is still running can finish.
    releasing_ = true;
    hide();
    deleteLater();
}

void frmProjGraph::showEvent(QShowEvent* event) {
    if (!built_) BuildGraph();
    QWidget::showEvent(event);
}

void frmProjGraph::BuildGraph() {
    built_ = true;
    setWindowTitle(Q(g_.Title));
    mivo::QtGraph& gr = *plot_;
    gr.GraphStyle(mivo::QtGraph::Style::Line);
    gr.GraphTitle(Q(g_.Title));
    gr.BottomTitle(Q(g_.XTitle));
    gr.LeftTitle(Q(g_.YTitle));
    const int32_t series = ProjSeriesCount(g_);
    gr.NumSets(series);
    gr.NumPoints(g_.NumPoints);
    for (int32_t p = 1; p <= g_.NumPoints; ++p) gr.XPosition(p, ToGraphSingle(g_.XData(p)));
    for (int32_t s = 1; s <= series; ++s) {
        gr.ThisSet(s);
        // Series count from 1 and the legend list from 0, so series 3 takes LegendText[2]. A
        // series beyond the end of the list is given no legend.
        if (s <= static_cast<int32_t>(g_.LegendText.size()))
            gr.LegendText(Q(g_.LegendText[static_cast<size_t>(s - 1)]));
        if (IsFitSeries(g_, s)) gr.SetColour(mivo::QtGraph::DarkGrey);
        for (int32_t p = 1; p <= g_.NumPoints; ++p) {
            // A point that is not shown still gets its value, so each series has NumPoints of
            // them, but it gets no error bar.
            const bool shown = ProjPointShown(g_, s, p);
            const float v = ToGraphSingle(g_.ProjData(s, p));
            gr.Value(p, v);
            gr.Hidden(p, !shown);
            // A bar runs from the lower to the upper end of the band; as
            // offsets, a lower end below the value is a negative offset.
            if (g_.WithError && shown) {
                // With a value of 100 and a band from 80 to 130 the offsets are -20 and 30.
                gr.ErrorLow(p, ToGraphSingle(g_.ErrorMinus(p) - v));
                gr.ErrorHigh(p, ToGraphSingle(g_.ErrorPlus(p) - v));
            }
        }
    }
    gr.DrawGraph();
}

void frmProjGraph::tlbUtils_ButtonClick(const QString& key) {
    if (key == QLatin1String("EditGraph")) {
        plot_->EditGraph();
        emit MenusChanged();
    } else if (key == QLatin1String("PrintGraph")) {
        PrintGraphWindow(*this, *toolbar_, UserTitle(), setUpPrinter_);
    } else if (key == QLatin1String("CopyGraph")) {
        CopyGraphPicture(*plot_);
    } else if (key == QLatin1String("CopyData")) {
        CopyGraphText(ProjGraphDataText(g_), mivo::vbExclamation, mivo::vbCritical);
    }
}

void frmProjGraph::closeEvent(QCloseEvent* event) {
    CloseOrHide(*this, event, releasing_);
}
