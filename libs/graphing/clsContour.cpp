/*
 * Joins the plot data (grid, path and markers) to the Qt window that draws it; both work on one
 * shared data object. The setup methods only write to that data, ShowGraph makes the view and runs
 * the first build, and a right click can run a further build on the same view. AddLine and
 * ShowShape need an open window: they change the data, ask for a repaint and turn an exception
 * into False, whereas AddContourPlot passes its errors on.
 */
#include "clsContour.h"

#include "ContourView.h"
#include "UserBoxes.h"
#include "modMouse.h"

namespace {
const std::string kClassSource = "cls_Contour";
const std::string kMessageTitle = mivo::kProgramTitle;
}  // namespace

clsContour::clsContour(QWidget* defaultParent)
    : data_(std::make_shared<graphing::ContourPlotData>()), defaultParent_(defaultParent) {}

// The right-click target is a raw pointer, so it must not outlive this object.
clsContour::~clsContour() {
    modMouse::ForgetRightClickTarget(this);
}

void clsContour::Caption(const std::string& text) {
    caption_ = text;
}

void clsContour::Create(const std::string& strTitle, GrColor ePlotAreaColor, GrColor eGrWinColor,
                        bool fWithGrid, bool fWithAbstract, const std::string& strXTitle,
                        const std::string& strYTitle) {
    data_->SetTitles(strTitle, ePlotAreaColor, eGrWinColor, fWithGrid, fWithAbstract, strXTitle,
                     strYTitle);
    // A new plot starts unzoomed, even if an earlier right click set the flag.
    zoom_ = false;
    modMouse::SetRightClickTarget(this);
}

void clsContour::MinimLine(int32_t lNumLines, GrColor eColor, GrPenStyle ePen, int32_t lThickness) {
    data_->EnablePath(lNumLines, eColor, ePen, lThickness);
}

void clsContour::AddContourPlot(const mivo::Array1<double>& vntX, const mivo::Array1<double>& vntY,
                                const mivo::Array2<double>& vntZ, int32_t lNumContours,
                                int32_t lLineWidth, int32_t fLabels, int32_t lLabelPrec,
                                GrContFill eGraphType, const std::string& sName) {
    try {
        data_->LoadContourPlot(vntX, vntY, vntZ, lNumContours, lLineWidth, fLabels, lLabelPrec,
                               eGraphType, sName);
    } catch (...) {
        // Raised on to the caller, saying where it happened.
        const mivo::AppError e = mivo::CurrentError();
        // Number and description are kept; only the source is replaced.
        throw mivo::AppError(e.Number(), kClassSource + "_AddContourPlot", e.Description());
    }
}

void clsContour::AddShape(GrShape eShape, GrColor eColor, int32_t lBordWidth) {
    data_->AddMarker(eShape, eColor, lBordWidth);
}

void clsContour::ShowGraph() {
    ShowGraph(defaultParent_.data());
}

void clsContour::ShowGraph(QWidget* parent) {
    // One window per object: an earlier one would be left beyond CloseGraph's reach.
    if (view_) delete view_.data();
    // view_ is a QPointer and turns null when Qt destroys the widget, which is why each use tests
    // it first.
    view_ = new ContourView(data_, parent);
    view_->setWindowTitle(QString::fromStdString(caption_));
    view_->setObjectName(QString::fromStdString(data_->pageName));
    // Failures already logged for the previous window may be logged again for this one.
    loggedOnPage_.clear();
    BuildGraph(true);
    view_->show();
    view_->update();
}

// Needs view_ to be set. The mouse is hooked only after a build that succeeds.
void clsContour::BuildGraph(bool firstDrawing) {
    try {
        data_->Build(firstDrawing, zoom_);
        view_->HookMouse(true);
    } catch (...) {
        // A drawing that fails ends silently, leaving the page empty.
        mivo::AppError e = mivo::CurrentError();
        e.Clear();
        // Dropping the drawing keeps a half-finished one from being painted.
        data_->drawing.reset();
    }
}

// Two states count as no page: the widget is gone (null pointer), or it still exists but has been
// closed.
bool clsContour::PageValid() const {
    return view_ && !view_->IsClosed();
}

bool clsContour::Visible() const {
    return PageValid();
}

ContourView* clsContour::View() const {
    return view_.data();
}

void clsContour::Report(mivo::AppError& e, const std::string& source) {
    // insert().second is true only for a new pair, so a hundred AddLine calls failing with the
    // same number log one error.
    if (loggedOnPage_.insert({source, e.Number()}).second)
        err_.HandleError(e, source, false, true);
    else
        e.Clear();
}

bool clsContour::AddLine(double dX1, double dY1, double dX2, double dY2) {
    const std::string source = kClassSource + "_AddLine";
    try {
        // Raised inside the try, so a missing window takes the same logging path as a failure in
        // the data.
        if (!PageValid())
            mivo::RaiseApp(graphing::kErrGraphDescNotValid, source,
                           graphing::kGraphDescNotValidText);
        data_->AddPathLine({dX1, dY1, dX2, dY2});
        view_->update();
        return true;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        Report(e, source);
        return false;
    }
}

bool clsContour::ShowShape(double& dNormWidth, int32_t lShapeNo, double vntX, double vntY) {
    const std::string source = kClassSource + "_ShowShape";
    try {
        if (!PageValid())
            mivo::RaiseApp(graphing::kErrGraphDescNotValid, source,
                           graphing::kGraphDescNotValidText);
        // dNormWidth goes on by reference, so the caller sees the changed width.
        data_->PlaceMarker(dNormWidth, lShapeNo, vntX, vntY);
        view_->update();
        return true;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        Report(e, source);
        return false;
    }
}

void clsContour::ContourColors(int16_t iIndex, GrColor value) {
    if (!data_->SetColour(iIndex, value))
        mivo::Services::MessageBox().Show(kColoursFirstText, mivo::vbOKOnly, kMessageTitle, "", 0);
}

void clsContour::MouseDown() {
    // Set before the test below, so a click that redraws nothing still affects the next drawing.
    zoom_ = true;
    // Only an open window is drawn again: a right click never reopens one.
    if (!withMouse_ || !PageValid()) return;
    BuildGraph(false);
    view_->update();
}

void clsContour::CloseGraph() {
    // Deleting the view nulls view_, so a second call goes straight to Discard.
    if (view_) delete view_.data();
    data_->Discard();
}
