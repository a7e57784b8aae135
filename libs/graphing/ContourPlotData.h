#pragma once
// Everything a contour window shows (grid, contour table, path, markers and
// the worked-out drawing) and the steps that change it, kept apart from the
// window so that each step can be checked without one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Array1.h"
#include "AxisScale.h"
#include "ContourGrid.h"
#include "GraphEnums.h"
#include "MarchingSquares.h"

namespace graphing {

// The plot area in page fractions of the window's client area, x from the
// left and y from the top.
inline constexpr double kPlotLeft = 0.15;
inline constexpr double kPlotTop = 0.1;
inline constexpr double kPlotRight = 0.9;
inline constexpr double kPlotBottom = 0.85;

// The raised error of a contour window with nothing drawn in it.
inline constexpr int32_t kErrGraphDescNotValid = 2941;  // above the component-error base
inline constexpr const char* kGraphDescNotValidText = "Graph Desc Not Valid";

struct PagePoint {
    double x = 0.0, y = 0.0;
};

struct ContourLevelLines {
    double level = 0.0;
    int32_t colour = 0;  // palette index
    bool label = false;
    std::vector<Segment> segments;
};

struct ContourDrawing {
    AxisScale xAxis, yAxis;
    std::vector<ContourLevelLines> contours;
    size_t markersDrawn = 0;  // markers defined when the drawing was made
};

struct PathLine {
    Segment stored;        // as passed to AddLine; a redraw draws it again from here
    Segment shown;         // its part inside the axes
    bool visible = false;  // drawn: recorded and with a part inside the axes
};

struct MarkerDef {
    GrShape shape = ShapeCircle;
    GrColor colour = BLACK;
    int32_t bordWidth = 0;
    bool visible = false;
    double x = 0.0, y = 0.0;  // the data point it is centred on
    double halfWidth = 0.0;   // page fractions to each side
};

class ContourPlotData {
  public:
    // Texts and look.
    std::string title, pageName, xTitle, yTitle;
    GrColor plotAreaColour = white, winColour = white;
    bool withGrid = false, withAbstract = false;
    int32_t granularity = 1;

    ContourGrid grid;

    // The contour table; colours 1..n+1 (palette indexes), flags 1..n (0 or 1).
    int32_t numContours = 0;
    mivo::Array1<int32_t> colours;
    mivo::Array1<int32_t> drawFlags, labelFlags;
    bool labelsOn = true;
    int32_t lineWidth = 0, labelPrec = 0;  // kept, not drawn
    GrContFill graphType = ContourLines;   // kept, not drawn: lines are traced
    std::string dataSetName = "Contour Plot";
    std::optional<ZRange> levelRange;  // that of the last drawing

    // The minimisation path.
    bool pathEnabled = false;
    int32_t numLines = 0;
    GrColor pathColour = BLACK;
    GrPenStyle pathPen = PenSolid;
    int32_t pathThickness = 0;
    mivo::Array1<PathLine> lines;
    int32_t nextLine = 1;

    std::vector<MarkerDef> markers;

    std::optional<ContourDrawing> drawing;

    // Title, the page name (the first 6 and the last 5 characters of the
    // title), axis titles, colours and flags.
    void SetTitles(const std::string& strTitle, GrColor plotArea, GrColor window, bool fWithGrid,
                   bool fWithAbstract, const std::string& strXTitle, const std::string& strYTitle);

    // Loads the grid and a fresh contour table with the default colours.
    // Errors reach the caller and leave the object as it was: those of
    // MakeContourGrid, and 9 for fewer than one contour.
    void LoadContourPlot(const mivo::Array1<double>& x, const mivo::Array1<double>& y,
                         const mivo::Array2<double>& z, int32_t lNumContours, int32_t lLineWidth,
                         int32_t fLabels, int32_t lLabelPrec, GrContFill eGraphType,
                         const std::string& sName);

    void AddMarker(GrShape shape, GrColor colour, int32_t bordWidth);
    void EnablePath(int32_t lNumLines, GrColor colour, GrPenStyle pen, int32_t thickness);

    // Colour iIndex of the contour table; False when there is no table or
    // the index lies outside 1..n+1.
    bool SetColour(int32_t iIndex, GrColor c);

    // Works out the drawing: levels, axes, contour lines. A first drawing
    // starts the path afresh and hides the markers; a redraw keeps the path
    // and draws its segments again, and shows the markers shown before.
    // On an error the object is unchanged.
    void Build(bool firstDrawing, bool raiseLevels);

    // The next path segment: recorded as passed, and its part inside the
    // axes shown (none of it when it passes outside). Errors: no drawing
    // 2941, all path lines used 9, a coordinate not finite 6.
    void AddPathLine(const Segment& s);

    // Halves normWidth (written back) and centres marker shapeNo on (x, y)
    // with that half-width. Errors: no drawing 2941, a marker outside those
    // drawn 9, a coordinate not finite 6; the width is then left alone.
    void PlaceMarker(double& normWidth, int32_t shapeNo, double x, double y);

    // A data point in page fractions through the drawn axes.
    PagePoint PageFraction(double x, double y) const;
    // Whether a data point lies within the drawn axes (on them included).
    bool InsideAxes(double x, double y) const;

    // Grid, contour table, path and markers are discarded.
    void Discard();
};

// The ten default contour colours, in order; contours beyond the tenth take
// them again from the first.
GrColor DefaultContourColour(int32_t k);

}  // namespace graphing
