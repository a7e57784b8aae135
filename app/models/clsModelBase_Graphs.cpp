// The result graphs of a fit: observed and expected CPUE and catch against
// time, the residuals against time and against the expected catch, and the
// population in numbers and in weight; the production models add their
// equilibrium yield curve. Each graph is filled as plain data and handed to
// the main window, which keeps it under its title.
#include <cmath>

#include "Checked.h"
#include "clsMIVOData.h"
#include "clsModelBase.h"
#include "modMIVOGlobals.h"

namespace {

// Limit lines of the gamma residuals, which are percentiles of the fitted
// distribution.
constexpr float kGammaUpperLimit = 0.975f;
constexpr float kGammaLowerLimit = 0.025f;

// Half-width of the residual band in root-mean-square residuals.
constexpr double kResidualBandWidth = 2.0;

}  // namespace

mivo::ModelGraph clsModelBase::NewModelGraph(int32_t numPoints, std::string title,
                                             std::string xTitle, std::string yTitle,
                                             int32_t graphType, bool withToggs) {
    // As the window's Create: every series sized to the points, all zeros.
    mivo::ModelGraph g;
    g.NumPoints = numPoints;
    g.Title = std::move(title);
    g.XTitle = std::move(xTitle);
    g.YTitle = std::move(yTitle);
    g.GraphType = graphType;
    g.WithToggs = withToggs;
    for (mivo::Array1<double>* s : {&g.XData, &g.YData, &g.YData2, &g.OverlayLine})
        s->Resize(numPoints, 0.0);
    return g;
}

double clsModelBase::GraphResidual(int16_t t) {
    // r(t) of an included period under the error model of the fit; least
    // squares (weighted or not) plots the plain difference, held as a Single.
    const double C = Per().CatchVector(t), Cexp = Per().ExpCatchVec(t);
    return errorModel_.GraphResidual(C, Cexp, Per().ResidVec(t));
}

bool clsModelBase::BuildModelGraphs() {
    try {
        CalcClassCPUEVectors();

        clsMIVOData& d = *objDataSet;
        constexpr double invalid = mivo::ModelGraph::InvalidData;
        const int32_t n = d.NAPoints();
        mivo::Array1<double> label(n), expected(n), series1(n), series2(n), overlay(n);
        for (int32_t t = 1; t <= n; ++t) {
            label(t) = d.MinTimeP() + t - 1;
            expected(t) = Per().ExpCatchVec(static_cast<int16_t>(t));
        }

        // Graphs 1 and 2: an observed value goes to series 1 while its period
        // takes part in the fit and to series 2 once the user toggled it out;
        // excluded periods appear in neither, nor in the overlay.
        auto observedExpected = [&](const std::string& title, const std::string& yTitle,
                                    auto observed, auto expectedValue) {
            for (int32_t t = 1; t <= n; ++t) {
                if (!d.Included(t)) {
                    series1(t) = series2(t) = overlay(t) = invalid;
                    continue;
                }
                if (d.ToggledIn(t)) {
                    series1(t) = observed(t);
                    series2(t) = invalid;
                } else {
                    series1(t) = invalid;
                    series2(t) = observed(t);
                }
                overlay(t) = expectedValue(t);
            }
            mivo::ModelGraph g =
                NewModelGraph(n, title, gTimeText, yTitle, kObservedExpectedGraph, true);
            g.XData = label;
            g.YData = series1;
            g.YData2 = series2;
            g.OverlayLine = overlay;
            mivo::Services::ModelGraphs().AddModelGraph(std::move(g));
        };
        observedExpected(
            gGraphTitles(1), "CPUE", [&](int32_t t) { return d.ObsCPUE(t); },
            [&](int32_t t) { return d.ExpCPUE(t); });
        observedExpected(
            gGraphTitles(2), "Catch", [&](int32_t t) { return Per().CatchVector(t); },
            [&](int32_t t) { return Per().ExpCatchVec(t); });

        // Graphs 3 and 4: residuals, with limit lines at ±2 root-mean-square
        // residuals of the toggled-in periods (divisor m, not m - 1).
        double S = 0.0;
        int16_t m = 0;
        for (int32_t t = 1; t <= n; ++t) {
            series1(t) = series2(t) = invalid;
            if (!d.Included(t) || !HasResidual(t)) continue;
            const double r = GraphResidual(static_cast<int16_t>(t));
            if (d.ToggledIn(t)) {
                series1(t) = r;
                S += r * r;
                ++m;
            } else {
                series2(t) = r;
            }
        }
        std::optional<float> upper, lower;
        if (errorModel_.Gamma()) {
            upper = kGammaUpperLimit;
            lower = kGammaLowerLimit;
        } else if (m > 0 && errorModel_.ResidTitleIndex() != 0) {
            // With no toggled-in period there is no spread to draw.
            const double band = kResidualBandWidth * std::sqrt(mivo::Checked(S / m));
            upper = mivo::CheckedSingle(band);
            lower = mivo::CheckedSingle(-band);
        }
        const int32_t prefixIndex = errorModel_.ResidTitleIndex();
        const std::string prefix = prefixIndex != 0 ? gResidTitles(prefixIndex) : std::string();
        auto residualGraph = [&](const std::string& title, const std::string& xTitle,
                                 const std::string& yTitle, const mivo::Array1<double>& x) {
            mivo::ModelGraph g = NewModelGraph(n, title, xTitle, yTitle, kResidualGraph, true);
            g.XData = x;
            g.YData = series1;
            g.YData2 = series2;
            g.UCI = upper;
            g.LCI = lower;
            mivo::Services::ModelGraphs().AddModelGraph(std::move(g));
        };
        residualGraph(prefix + gGraphTitles(3), gTimeText, "Residual Catches", label);
        residualGraph(prefix + gGraphTitles(4), "Expected Catch", "Observed Residuals", expected);

        // Graphs 5 and 6: the stock at the start of every period and after the
        // last, when the fit filled its column.
        const int32_t nd = d.NDPoints();
        auto populationGraph = [&](const std::string& title, const std::string& yTitle,
                                   auto value) {
            mivo::ModelGraph g = NewModelGraph(nd, title, gTimeText, yTitle, kLineGraph);
            for (int32_t t = 1; t <= nd; ++t) {
                g.XData(t) = d.MinTimeP() + t - 1;
                g.YData(t) = value(t);
            }
            mivo::Services::ModelGraphs().AddModelGraph(std::move(g));
        };
        if (d.ColPresent(Pop_Nums))
            populationGraph(gGraphTitles(5), "Population Numbers",
                            [&](int32_t t) { return d.PopNums(t); });
        if (d.ColPresent(Pop_Wt))
            populationGraph(gGraphTitles(6), "Population Weight",
                            [&](int32_t t) { return d.PopWt(t); });

        if (TypeRow() && TypeRow()->yieldCurve) PlotEquilibriumYieldCurve();
        // Let the windows just registered draw before the fit manager goes on.
        mivo::Services::DoEvents();
        return true;
    } catch (...) {
        RaiseUnexpected("_BuildModelGraphs");
    }
}
