// The contour window driven as the models drive it, offscreen: what it
// draws, what AddLine and ShowShape leave to the caller, how failures are logged,
// right clicks, closing and releasing.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ContourView.h"
#include "ErrorLogging.h"
#include "GrPalette.h"
#include "GridFixtures.h"
#include "ScriptedServices.h"
#include "clsContour.h"
#include "clsContourFactory.h"

namespace {

namespace fs = std::filesystem;
using graphing_test::ErrorNumberOf;
using graphing_test::Sample;

constexpr double kPixelTol = 1e-9;
constexpr int32_t kMaxIts = 50;  // the minimiser's iteration limit in these tests

class ContourWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/graphing_logXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        logDir_ = tmpl;
        ErrorLogging::SetLogFolder(logDir_);
    }
    void TearDown() override { fs::remove_all(logDir_); }

    // Log lines containing text, over every log file written.
    int LogLines(const std::string& text) const {
        int n = 0;
        for (const auto& f : fs::directory_iterator(logDir_)) {
            std::ifstream in(f.path());
            for (std::string line; std::getline(in, line);)
                if (line.find(text) != std::string::npos) ++n;
        }
        return n;
    }

    // Set up as the production model does: a bowl with its minimum at
    // K = 2, r = 1 over K 0..4 and r 0..2, 21 points a side.
    static void SetUpAsTheModelsDo(clsContour& c) {
        c.Caption("Minimisation");
        c.Create("Negative Likelihood Function", OffWhite, OffWhite, false, false, "K", "r");
        c.MinimLine(8 * kMaxIts + 3, LightCyan, PenSolid, 1);
        const auto s = Sample(0, 4, 21, 0, 2, 21, [](double k, double r) {
            return (k - 2) * (k - 2) + 4 * (r - 1) * (r - 1);
        });
        c.AddContourPlot(s.x, s.y, s.z, 10, 1, 0, 2, ContourLines, "Negative Likelihood Function");
        for (int i = 0; i < 3; ++i) c.AddShape(ShapeCircle, YELLOW, 2);
        c.AddShape(ShapeSquare, LightMagenta, 2);
    }

    static const graphing::ContourPageLayout& Rendered(clsContour& c) {
        c.View()->grab();  // paints offscreen
        return c.View()->LastLayout();
    }

    fs::path logDir_;
    mivo::ScriptedServices services_;  // records message boxes
};

TEST_F(ContourWindow, OffscreenRenderPutsPathAndMarkersWhereTheyBelong) {
    clsContour c;
    SetUpAsTheModelsDo(c);
    c.ShowGraph();
    ASSERT_TRUE(c.Visible());
    c.View()->resize(800, 600 + c.View()->PageTop());  // a page of 800 by 600

    // A path from the start (3.5, 1.8) down to the minimum (2, 1).
    const double path[][2] = {{3.5, 1.8}, {3.0, 1.5}, {2.6, 1.2}, {2.2, 1.05}, {2.0, 1.0}};
    double w = 0.02;
    ASSERT_TRUE(c.ShowShape(w, 1, path[0][0], path[0][1]));
    for (int i = 1; i < 5; ++i) {
        double x1 = path[i][0], y1 = path[i][1], x2 = path[i - 1][0], y2 = path[i - 1][1];
        ASSERT_TRUE(c.AddLine(x1, y1, x2, y2));
    }
    w = 0.02;
    ASSERT_TRUE(c.ShowShape(w, 4, 2.0, 1.0));

    const graphing::ContourPageLayout& L = Rendered(c);
    ASSERT_TRUE(L.drawn);
    EXPECT_EQ(L.width, 800);
    EXPECT_EQ(L.height, 600);
    // The plot area at page fractions 0.15..0.9 across and 0.1..0.85 down.
    EXPECT_NEAR(L.plot.left, 120, kPixelTol);
    EXPECT_NEAR(L.plot.top, 60, kPixelTol);
    EXPECT_NEAR(L.plot.right, 720, kPixelTol);
    EXPECT_NEAR(L.plot.bottom, 510, kPixelTol);
    EXPECT_EQ(L.pageRGB, graphing::PaletteRGB(OffWhite));
    EXPECT_EQ(L.title, "Negative Likelihood Function");
    EXPECT_EQ(c.View()->windowTitle().toStdString(), "Minimisation");

    // The path: four lines over the plot area, the first from (3, 1.5):
    // pixel x = 120 + 600 * 3 / 4, y = 510 - 450 * 1.5 / 2.
    ASSERT_EQ(L.path.lines.size(), 4u);
    for (const graphing::PxLine& l : L.path.lines) {
        EXPECT_TRUE(L.plot.Contains(l.a, kPixelTol));
        EXPECT_TRUE(L.plot.Contains(l.b, kPixelTol));
    }
    EXPECT_NEAR(L.path.lines[0].a.x, 570, kPixelTol);
    EXPECT_NEAR(L.path.lines[0].a.y, 172.5, kPixelTol);
    EXPECT_EQ(L.path.rgb, graphing::PaletteRGB(LightCyan));

    // Two markers, each centred on its point, 0.02 of the page wide and high.
    ASSERT_EQ(L.markers.size(), 2u);
    EXPECT_EQ(L.markers[0].number, 1);
    EXPECT_EQ(L.markers[0].shape, ShapeCircle);
    EXPECT_NEAR(L.markers[0].box.Centre().x, 120 + 600 * 3.5 / 4, kPixelTol);
    EXPECT_NEAR(L.markers[0].box.Centre().y, 510 - 450 * 1.8 / 2, kPixelTol);
    EXPECT_EQ(L.markers[1].number, 4);
    EXPECT_EQ(L.markers[1].shape, ShapeSquare);
    EXPECT_EQ(L.markers[1].rgb, graphing::PaletteRGB(LightMagenta));
    EXPECT_NEAR(L.markers[1].box.Centre().x, 420, kPixelTol);
    EXPECT_NEAR(L.markers[1].box.Centre().y, 285, kPixelTol);
    EXPECT_NEAR(L.markers[1].box.right - L.markers[1].box.left, 16, kPixelTol);
    EXPECT_NEAR(L.markers[1].box.bottom - L.markers[1].box.top, 12, kPixelTol);
    // The contours: 10 levels over 0..8, the first (the minimum) without lines,
    // every line inside the plot area, in the default colours.
    ASSERT_EQ(L.contours.size(), 10u);
    EXPECT_TRUE(L.contours[0].lines.empty());
    EXPECT_EQ(L.contours[1].rgb, graphing::PaletteRGB(Grey));
    for (size_t k = 1; k < L.contours.size(); ++k) {
        EXPECT_FALSE(L.contours[k].lines.empty()) << k;
        for (const graphing::PxLine& l : L.contours[k].lines)
            EXPECT_TRUE(L.plot.Contains(l.a, kPixelTol) && L.plot.Contains(l.b, kPixelTol));
    }
    EXPECT_TRUE(L.contourLabels.empty());  // labels off
    // Axes: K 0..4 by 0.4 with one decimal, r 0..2 by 0.2 with one decimal.
    ASSERT_EQ(L.xTicks.size(), 11u);
    EXPECT_EQ(L.xTicks[1].label, "0.4");
    EXPECT_NEAR(L.xTicks[10].pos, 720, kPixelTol);
    ASSERT_EQ(L.yTicks.size(), 11u);
    EXPECT_EQ(L.yTicks[10].label, "2.0");
    EXPECT_NEAR(L.yTicks[10].pos, 60, kPixelTol);
    c.CloseGraph();
}

// AddLine leaves the caller's points as they were tried, so that the next
// segment starts where the path really is; ShowShape halves the width.
TEST_F(ContourWindow, AddLineKeepsTheCallersPointsAndShowShapeHalvesTheWidth) {
    clsContour c;
    SetUpAsTheModelsDo(c);
    c.ShowGraph();
    double x1 = 5, y1 = -1, x2 = 1, y2 = 2.5;
    ASSERT_TRUE(c.AddLine(x1, y1, x2, y2));
    EXPECT_EQ(x1, 5);
    EXPECT_EQ(y1, -1);
    EXPECT_EQ(x2, 1);
    EXPECT_EQ(y2, 2.5);
    // Wholly outside the axes: accepted, nothing drawn.
    ASSERT_TRUE(c.AddLine(5, -1, 6, -2));
    EXPECT_EQ(Rendered(c).path.lines.size(), 1u);
    double w = 0.02;
    ASSERT_TRUE(c.ShowShape(w, 2, 1, 1));
    EXPECT_EQ(w, 0.01);
    c.CloseGraph();
}

TEST_F(ContourWindow, WithoutAWindowFailuresAreLoggedOncePerWindow) {
    clsContour c;
    SetUpAsTheModelsDo(c);
    double a = 1, b = 1, d = 2, e = 2, w = 0.02;
    // Never drawn: False, and one log line however often it is asked.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(c.AddLine(a, b, d, e));
    EXPECT_FALSE(c.ShowShape(w, 1, 1, 1));
    EXPECT_EQ(w, 0.02);
    EXPECT_EQ(LogLines("Graph Desc Not Valid"), 2);
    EXPECT_EQ(LogLines("cls_Contour_AddLine"), 1);
    EXPECT_EQ(LogLines("cls_Contour_ShowShape"), 1);
    EXPECT_TRUE(services_.messages.empty());  // logged, not shown

    // Shown, then closed by the user: False again, one more line for this window.
    c.ShowGraph();
    EXPECT_TRUE(c.AddLine(a, b, d, e));
    c.View()->close();
    EXPECT_FALSE(c.Visible());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(c.AddLine(a, b, d, e));
    EXPECT_EQ(LogLines("cls_Contour_AddLine"), 2);
}

TEST_F(ContourWindow, UsedUpPathAndUnknownMarkersAnswerFalse) {
    clsContour c;
    SetUpAsTheModelsDo(c);
    c.MinimLine(2, LightCyan, PenSolid, 1);
    c.ShowGraph();
    double a = 1, b = 1, d = 2, e = 2;
    EXPECT_TRUE(c.AddLine(a, b, d, e));
    EXPECT_TRUE(c.AddLine(a, b, d, e));
    EXPECT_FALSE(c.AddLine(a, b, d, e));
    EXPECT_FALSE(c.AddLine(a, b, d, e));
    EXPECT_EQ(LogLines("cls_Contour_AddLine"), 1);
    double w = 0.02;
    EXPECT_FALSE(c.ShowShape(w, 5, 1, 1));  // four markers defined
    EXPECT_FALSE(c.ShowShape(w, 0, 1, 1));
    EXPECT_EQ(LogLines("cls_Contour_ShowShape"), 1);
    EXPECT_TRUE(c.ShowShape(w, 4, 1, 1));
    c.CloseGraph();
}

TEST_F(ContourWindow, ColoursBeforeAPlotGiveTheMessage) {
    clsContour c;
    c.ContourColors(3, YELLOW);
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].text,
              "You Must Call Method clsContour.AddContourPlot before trying to assign Colours!");
    EXPECT_EQ(services_.messages[0].style, mivo::vbOKOnly);

    SetUpAsTheModelsDo(c);
    c.ContourColors(3, YELLOW);
    c.ContourColors(11, YELLOW);  // n + 1 is in the table
    EXPECT_EQ(services_.messages.size(), 1u);
    c.ContourColors(12, YELLOW);
    EXPECT_EQ(services_.messages.size(), 2u);
    EXPECT_EQ(c.Data().colours(3), YELLOW);
}

TEST_F(ContourWindow, AddContourPlotErrorsReachTheCaller) {
    clsContour c;
    const auto s = Sample(0, 1, 3, 0, 1, 3, [](double x, double y) { return x + y; });
    try {
        c.AddContourPlot(s.x, s.y, s.z, 0, 1, 0, 2, ContourLines, "");
        FAIL() << "no error";
    } catch (const mivo::AppError& e) {
        EXPECT_EQ(e.Number(), mivo::rt::SubscriptOutOfRange);
        EXPECT_EQ(e.Source(), "cls_Contour_AddContourPlot");
    }
    mivo::Array1<double> one(1, 1.0);
    EXPECT_EQ(
        ErrorNumberOf([&] { c.AddContourPlot(one, one, s.z, 10, 1, 0, 2, ContourLines, ""); }),
        mivo::rt::Overflow);
    // A marker of another shape is taken, and drawn as nothing.
    c.AddShape(static_cast<GrShape>(7), BLACK, 2);
    EXPECT_EQ(c.Data().markers.size(), 1u);
}

TEST_F(ContourWindow, RightClickRedrawsTheObjectCreatedLast) {
    clsContour older, newer;
    SetUpAsTheModelsDo(older);
    older.WithMouse(true);
    older.ShowGraph();
    SetUpAsTheModelsDo(newer);  // its Create makes it the target
    newer.WithMouse(true);
    newer.ContourColors(2, YELLOW);
    newer.ShowGraph();
    double a = 3, b = 1.5, d = 2.5, e = 1.2, w = 0.02;
    ASSERT_TRUE(newer.AddLine(a, b, d, e));
    ASSERT_TRUE(newer.ShowShape(w, 4, 2, 1));
    // The bowl runs from 0 to 8: levels from 0 by 0.8.
    ASSERT_NEAR(newer.Data().drawing->contours[1].level, 0.8, 1e-12);

    QTest::mouseClick(older.View(), Qt::RightButton);

    EXPECT_NEAR(older.Data().drawing->contours[0].level, 0.0, 1e-12);
    // The lowest level moved halfway up, to 4; the colours, path and marker stay.
    const graphing::ContourPlotData& n = newer.Data();
    EXPECT_NEAR(n.drawing->contours[0].level, 4.0, 1e-12);
    EXPECT_NEAR(n.drawing->contours[1].level, 4.4, 1e-12);
    EXPECT_EQ(n.drawing->contours[1].colour, YELLOW);
    const graphing::ContourPageLayout& L = Rendered(newer);
    EXPECT_EQ(L.contours[1].rgb, graphing::PaletteRGB(YELLOW));
    EXPECT_EQ(L.path.lines.size(), 1u);
    ASSERT_EQ(L.markers.size(), 1u);
    EXPECT_EQ(L.markers[0].number, 4);
    // Each further click raises again: (4 + 8) / 2.
    QTest::mouseClick(newer.View(), Qt::RightButton);
    EXPECT_NEAR(newer.Data().drawing->contours[0].level, 6.0, 1e-12);
    older.CloseGraph();
    newer.CloseGraph();
}

TEST_F(ContourWindow, RightClickWithoutWithMouseRaisesOnlyTheNextDrawing) {
    clsContour c;
    SetUpAsTheModelsDo(c);
    c.ShowGraph();
    QTest::mouseClick(c.View(), Qt::RightButton);
    EXPECT_NEAR(c.Data().drawing->contours[0].level, 0.0, 1e-12);
    c.ShowGraph();
    EXPECT_NEAR(c.Data().drawing->contours[0].level, 4.0, 1e-12);
    // Create clears the raise.
    SetUpAsTheModelsDo(c);
    c.ShowGraph();
    EXPECT_NEAR(c.Data().drawing->contours[0].level, 0.0, 1e-12);
    c.CloseGraph();
}

TEST_F(ContourWindow, ARightClickNeverReopensAClosedWindow) {
    clsContour c;
    SetUpAsTheModelsDo(c);
    c.WithMouse(true);
    c.ShowGraph();
    QPointer<ContourView> view = c.View();
    c.CloseGraph();
    EXPECT_TRUE(view.isNull());
    EXPECT_FALSE(c.Visible());
    c.MouseDown();
    EXPECT_EQ(c.View(), nullptr);
    double a = 1, b = 1, d = 2, e = 2;
    EXPECT_FALSE(c.AddLine(a, b, d, e));
    EXPECT_TRUE(c.Data().grid.Empty());
}

TEST_F(ContourWindow, ReleasedObjectLeavesItsWindowOpenAndHarmless) {
    QPointer<ContourView> view;
    {
        auto c = std::make_unique<clsContour>();
        SetUpAsTheModelsDo(*c);
        c->WithMouse(true);
        c->ShowGraph();
        double a = 3, b = 1.5, d = 2.5, e = 1.2;
        c->AddLine(a, b, d, e);
        view = c->View();
    }
    ASSERT_FALSE(view.isNull());
    view->grab();
    EXPECT_EQ(view->LastLayout().path.lines.size(), 1u);
    QTest::mouseClick(view, Qt::RightButton);  // the target is gone: nothing happens
    EXPECT_FALSE(view.isNull());
    delete view.data();
}

TEST_F(ContourWindow, ASecondShowGraphReplacesTheWindowAndStartsThePathAgain) {
    clsContour c;
    SetUpAsTheModelsDo(c);
    c.ShowGraph();
    QPointer<ContourView> first = c.View();
    double a = 3, b = 1.5, d = 2.5, e = 1.2;
    ASSERT_TRUE(c.AddLine(a, b, d, e));
    c.ShowGraph();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(c.Data().nextLine, 1);
    EXPECT_TRUE(Rendered(c).path.lines.empty());
    c.CloseGraph();
}

TEST_F(ContourWindow, TheFactoryMakesContourWindowsForTheModels) {
    QWidget parent;
    clsContourFactory factory(&parent);
    mivo::ServiceTable t = mivo::Services::Current();
    t.contour = &factory;
    const mivo::ServiceTable previous = mivo::Services::Install(t);
    std::unique_ptr<mivo::IContourWindow> w = mivo::Services::NewContourWindow();
    mivo::Services::Install(previous);
    auto* c = dynamic_cast<clsContour*>(w.get());
    ASSERT_NE(c, nullptr);
    SetUpAsTheModelsDo(*c);
    c->ShowGraph();
    EXPECT_EQ(c->View()->parentWidget(), &parent);
    EXPECT_TRUE(c->View()->isWindow());
    c->CloseGraph();
}

}  // namespace
