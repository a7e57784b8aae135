#pragma once
// The contour-plot window: the contours of a function of two parameters on
// an even grid, the path a minimiser takes over it and a few markers. The
// models reach it through IContourWindow; the calling order is Create,
// MinimLine, AddContourPlot, AddShape (per marker), ShowGraph, then any
// number of AddLine and ShowShape, and CloseGraph before release.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "ContourPlotData.h"
#include "GraphSeams.h"
#include "PELK_Error.h"

class ContourView;

class clsContour final : public mivo::IContourWindow {
  public:
    // defaultParent: the window that ShowGraph() without a parent uses.
    explicit clsContour(QWidget* defaultParent = nullptr);
    // Releasing the object leaves its window open; the owner calls CloseGraph first.
    ~clsContour() override;
    clsContour(const clsContour&) = delete;
    clsContour& operator=(const clsContour&) = delete;

    // The caption of the window that ShowGraph makes.
    void Caption(const std::string& text) override;
    // Stores the titles, colours and flags, clears the raised levels and
    // makes this object the target of right clicks in every contour window.
    void Create(const std::string& strTitle, GrColor ePlotAreaColor, GrColor eGrWinColor,
                bool fWithGrid, bool fWithAbstract, const std::string& strXTitle,
                const std::string& strYTitle) override;
    void MinimLine(int32_t lNumLines, GrColor eColor, GrPenStyle ePen, int32_t lThickness) override;
    // Loads the grid (z(i, j) at x(i), y(j)) and a fresh contour table with
    // the default colours. Errors reach the caller.
    void AddContourPlot(const mivo::Array1<double>& vntX, const mivo::Array1<double>& vntY,
                        const mivo::Array2<double>& vntZ, int32_t lNumContours, int32_t lLineWidth,
                        int32_t fLabels, int32_t lLabelPrec, GrContFill eGraphType,
                        const std::string& sName) override;
    void AddShape(GrShape eShape, GrColor eColor, int32_t lBordWidth) override;
    void ShowGraph() override;
    // Records the next path segment and shows its part inside the axes.
    // False, with the error logged (once per window for each kind), when
    // there is no window, nothing is drawn or the path lines are used up.
    bool AddLine(double dX1, double dY1, double dX2, double dY2) override;
    // Halves dNormWidth (written back) and centres marker lShapeNo, that
    // wide to each side, on (vntX, vntY). False, logged, on failure.
    bool ShowShape(double& dNormWidth, int32_t lShapeNo, double vntX, double vntY) override;
    // Closes the window, if one is open, and discards grid, path and markers.
    void CloseGraph() override;

    // Makes the window (one per object: an earlier one is closed) and draws.
    void ShowGraph(QWidget* parent);
    // True while the window is open.
    bool Visible() const;
    const std::string& Title() const { return data_->title; }
    void Granularity(int32_t v) { data_->granularity = v; }
    // Colour iIndex (1..n+1) of the contour table, used from the next drawing;
    // before AddContourPlot, or outside the table, a message says so.
    void ContourColors(int16_t iIndex, GrColor value);
    void WithMouse(bool v) { withMouse_ = v; }
    // Right click: the next drawing raises the lowest level halfway towards
    // the highest; with WithMouse the open window is drawn again at once.
    void MouseDown();

    ContourView* View() const;
    const graphing::ContourPlotData& Data() const { return *data_; }

    static constexpr const char* kColoursFirstText =
        "You Must Call Method clsContour.AddContourPlot before trying to assign Colours!";

  private:
    bool PageValid() const;
    void BuildGraph(bool firstDrawing);
    // Logs a failure of AddLine or ShowShape, once per window for each
    // source and number, and clears it.
    void Report(mivo::AppError& e, const std::string& source);

    std::shared_ptr<graphing::ContourPlotData> data_;
    QPointer<ContourView> view_;
    QPointer<QWidget> defaultParent_;
    std::string caption_ = "PELK Graph";
    bool withMouse_ = false;
    bool zoom_ = false;
    std::set<std::pair<std::string, int32_t>> loggedOnPage_;
    PELK_Error err_;
};
