// Draws a contour window as a production fit would (a tilted bowl of the
// objective over K and r, a minimiser's path, three start markers and the
// final estimate) and writes it to <folder>/contour.png for a person to look at.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cmath>
#include <cstdio>

#include "ContourView.h"
#include "clsContour.h"

namespace {

constexpr double kKBest = 1000.0, kRBest = 0.4;

// A likelihood-like surface: logarithmic in a correlated quadratic, so the
// levels ring the minimum instead of crowding into the corners.
double Objective(double k, double r) {
    const double u = (k - kKBest) / 400.0, v = (r - kRBest) / 0.15;
    return std::log(1.0 + u * u + v * v + 1.6 * u * v);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    constexpr int n = 20;
    mivo::Array1<double> x(n), y(n);
    mivo::Array2<double> z(n, n);
    for (int i = 1; i <= n; ++i) x(i) = 200.0 + (2000.0 - 200.0) * (i - 1) / (n - 1);
    for (int j = 1; j <= n; ++j) y(j) = 0.05 + (0.8 - 0.05) * (j - 1) / (n - 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) z(i, j) = Objective(x(i), y(j));

    clsContour c;
    c.Caption("Minimisation");
    c.Create("Negative Likelihood Function", OffWhite, OffWhite, false, false, "K", "r");
    c.MinimLine(8 * 100 + 3, LightCyan, PenSolid, 1);
    c.AddContourPlot(x, y, z, 10, 1, 0, 2, ContourLines, "Negative Likelihood Function");
    for (int i = 0; i < 3; ++i) c.AddShape(ShapeCircle, YELLOW, 2);
    c.AddShape(ShapeSquare, LightMagenta, 2);
    c.ShowGraph();
    c.View()->resize(800, 600);

    // A descent that zigzags down the valley from the start (1800, 0.15).
    double k = 1800.0, r = 0.15, prevK = k, prevR = r;
    double w = 0.02;
    c.ShowShape(w, 1, k, r);
    for (int step = 0; step < 40; ++step) {
        const double u = (k - kKBest) / 400.0, v = (r - kRBest) / 0.15;
        const double gk = (2 * u + 1.6 * v) / 400.0, gr = (2 * v + 1.6 * u) / 0.15;
        const double zig = (step % 2 == 0) ? 1.3 : 0.7;
        k -= zig * 0.18 * gk * 400.0 * 400.0;
        r -= zig * 0.18 * gr * 0.15 * 0.15;
        double x1 = k, y1 = r, x2 = prevK, y2 = prevR;
        c.AddLine(x1, y1, x2, y2);
        prevK = x1;
        prevR = y1;
        k = x1;
        r = y1;
    }
    w = 0.02;
    c.ShowShape(w, 2, 600.0, 0.7);
    w = 0.02;
    c.ShowShape(w, 4, k, r);

    QApplication::processEvents();
    const QString file = QDir(folder).filePath("contour.png");
    const bool ok = c.View()->grab().save(file, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "failed to write", file.toLocal8Bit().constData());
    c.CloseGraph();
    return ok ? 0 : 1;
}
