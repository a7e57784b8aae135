/*
 * Collects bar and line plots in one data object and opens a window that draws it. The Add methods
 * pass their arrays straight to that object, and ShowGraph works out the axes from what it holds
 * at that moment, so plots have to be added first. Nothing is caught here.
 */
#include "clsMultiLFGraph.h"

#include "LFGraphView.h"

clsMultiLFGraph::clsMultiLFGraph() : data_(std::make_shared<graphing::LFGraphData>()) {}

void clsMultiLFGraph::Create(GrColor eWinColor, GrColor eBorderColor, GrColor ePlotAreaColor,
                             const std::string& sTitle, const std::string& sXTitle,
                             const std::string& sYTitle) {
    data_->winColour = eWinColor;
    data_->borderColour = eBorderColor;
    data_->plotAreaColour = ePlotAreaColor;
    data_->title = sTitle;
    data_->xTitle = sXTitle;
    data_->yTitle = sYTitle;
}

void clsMultiLFGraph::CloseGraph() {
    if (view_) delete view_.data();
    data_->Discard();
}

bool clsMultiLFGraph::Visible() const {
    // A window that was closed but not yet destroyed counts as not visible.
    return view_ && !view_->IsClosed();
}

void clsMultiLFGraph::ShowGraph(QWidget* parent) {
    // Done before the old window is deleted: if the axes cannot be worked out, the exception
    // leaves that window open.
    data_->DefineAxes();
    if (view_) delete view_.data();
    view_ = new LFGraphView(data_, parent);
    view_->setWindowTitle(kCaption);
    view_->show();
    view_->update();
}

void clsMultiLFGraph::AddLinePlot(int32_t vNumPoints, const mivo::Array1<double>& vX,
                                  const mivo::Array1<double>& vY, const std::string& sName) {
    data_->AddLinePlot(vNumPoints, vX, vY, sName);
}

void clsMultiLFGraph::AddFloatPlot(int16_t vNumPoints, const mivo::Array1<double>& vX,
                                   const mivo::Array2<double>& vY, const std::string& sName) {
    data_->AddFloatPlot(vNumPoints, vX, vY, sName);
}

LFGraphView* clsMultiLFGraph::View() const {
    return view_.data();
}
