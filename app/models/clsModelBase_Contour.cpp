// The contour plot of a two-parameter model's objective and the minimiser's
// path over it: the range dialog, the grid, the window and the path
// segments. The recruitment-index and production models choose the
// objective and the look; everything else is the same for both.
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "AppError.h"
#include "Checked.h"
#include "Convert.h"
#include "FitSeams.h"
#include "GraphSeams.h"
#include "ModelTypes.h"
#include "PieceWorkers.h"
#include "QuietErrors.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "clsModelBase.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"

namespace {

// An objective value at or above this marks a trial the model rejected.
constexpr double kInfeasible = clsModelBase::kPenaltyInfeasible;
// Rejected cells are drawn this fraction of the feasible range above its top.
constexpr float kFillAboveTop = 1.0f / 9.0f;
// Contour levels, spread evenly over the range of z, and their label digits.
constexpr int32_t kContourLevels = 10;
constexpr int32_t kContourLineWidth = 1;
constexpr int32_t kLabelPrecision = 2;
// The window can show this many path segments per simplex step allowed.
constexpr int32_t kPathLinesPerIteration = 8;
constexpr int32_t kPathLinesExtra = 3;
constexpr int32_t kMarkerBorder = 2;
constexpr int32_t kStartMarkers = 3;
// The grid title among the graph titles.
constexpr int32_t kObjectiveTitle = 7;
// Grid points times periods below which a grid runs on one thread: the
// default 20 × 20 grid on 199 periods takes at most about 10 ms (the gamma
// criterion), less than starting and joining a pool of threads costs.
constexpr int64_t kThreadedGridWork = 100000;
// A user who keeps entering bad ranges is asked at most this often.
constexpr int kMaxRangeAsks = 100;

const char* const kInvalidRangeText = "Invalid Range specified";
const char* const kMessageTitle = mivo::kProgramTitle;

std::string GridSizeText() {
    return "The contour grid needs from " + std::to_string(clsModelBase::kMinContEvals) + " to " +
           std::to_string(clsModelBase::kMaxContEvals) + " points along each axis.";
}

// Why an answer of the range dialog cannot be used; empty when it can.
std::string RangeProblem(const mivo::ContourRangeAnswer& a, const std::string& name1,
                         const std::string& name2) {
    if (a.contEvals < clsModelBase::kMinContEvals || a.contEvals > clsModelBase::kMaxContEvals)
        return GridSizeText();
    for (const auto& [name, lo, hi] :
         {std::tuple{name1, a.param1Lo, a.param1Hi}, std::tuple{name2, a.param2Lo, a.param2Hi}}) {
        if (!std::isfinite(lo) || !std::isfinite(hi))
            return WithReason(kInvalidRangeText,
                              "The bounds of " + name + " must be numbers within 3.4E+38.");
        if (!(hi > lo))
            return WithReason(kInvalidRangeText,
                              RangeRuleText(name, mivo::NumText(lo), mivo::NumText(hi)));
    }
    return {};
}

}  // namespace

bool clsModelBase::AskContourRanges(ContourBox& box, const std::string& name1,
                                    const std::string& name2) {
    mivo::ContourRangeRequest req{name1, name2, box.p1Lo, box.p1Hi, box.p2Lo, box.p2Hi, box.n};
    for (int ask = 0; ask < kMaxRangeAsks; ++ask) {
        const std::optional<mivo::ContourRangeAnswer> a =
            mivo::Services::ModelDialogs().ContourRange(req);
        if (!a) return false;
        const std::string problem = RangeProblem(*a, name1, name2);
        if (problem.empty()) {
            box = {a->param1Lo, a->param1Hi, a->param2Lo, a->param2Hi, a->contEvals};
            return true;
        }
        mivo::Services::MessageBox().Show(problem, mivo::vbOKOnly | mivo::vbExclamation,
                                          kMessageTitle, "", 0);
        // Asked again with the entries as typed, so nothing is lost.
        req.param1Lo = a->param1Lo;
        req.param1Hi = a->param1Hi;
        req.param2Lo = a->param2Lo;
        req.param2Hi = a->param2Hi;
        req.contEvals = a->contEvals;
    }
    return false;
}

bool clsModelBase::AskModelContourRanges(const std::string& name1, const std::string& name2,
                                         int16_t& contEvals) {
    ContourBox box{ContP1Lo, ContP1Hi, ContP2Lo, ContP2Hi, contEvals};
    if (!AskContourRanges(box, name1, name2)) return false;
    ContP1Lo = box.p1Lo;
    ContP1Hi = box.p1Hi;
    ContP2Lo = box.p2Lo;
    ContP2Hi = box.p2Hi;
    contEvals = box.n;
    return true;
}

clsModelBase::ContourSurface clsModelBase::EvaluateContourGrid(const ContourBox& box,
                                                               const ContourObjective& objective,
                                                               const std::string& source) {
    const int16_t n = box.n;
    if (n < kMinContEvals || n > kMaxContEvals)
        mivo::Raise(mivo::rt::InvalidCall, source, GridSizeText());
    // An error in the grid's evaluations is told once, by the caller.
    QuietErrors quiet;

    std::unique_ptr<mivo::IProgress> progress = mivo::Services::NewProgress();
    progress->Caption(gDrawingContoursText);
    progress->Max(n);
    progress->Value(0);

    // The spacing is held as a Single.
    const float d1 = mivo::CheckedSingle((box.p1Hi - box.p1Lo) / (n - 1));
    const float d2 = mivo::CheckedSingle((box.p2Hi - box.p2Lo) / (n - 1));
    ContourSurface s;
    s.x.Resize(n);
    s.y.Resize(n);
    s.z.Resize(n, n);
    for (int32_t j = 1; j <= n; ++j) s.y(j) = box.p2Lo + (j - 1) * static_cast<double>(d2);
    for (int32_t i = 1; i <= n; ++i) s.x(i) = box.p1Lo + (i - 1) * static_cast<double>(d1);

    // Every row starts from the state the grid starts from: a gamma
    // evaluation begins its shape search where the one before it ended,
    // and a row that began where another ended would depend on the order
    // the workers took them in.
    const WorkStart start = TakeWorkStart(false);
    struct Row {
        int32_t i = 0;
        std::vector<double> z;
        WorkStart end;  // of the last row, which the model is left in
    };
    // A small grid is done before threads would have started; on one
    // thread the rows are evaluated on this model itself.
    const int64_t work = static_cast<int64_t>(n) * n * objDataSet->NAPoints();
    const int32_t threads = work < kThreadedGridWork ? 1 : WorkerThreadsFor(n);
    std::vector<std::unique_ptr<clsModelBase>> copies;
    std::vector<clsModelBase*> workers{this};
    if (threads > 1) {
        workers.clear();
        for (int32_t k = 0; k < threads; ++k) {
            copies.push_back(NewWorkerCopy());
            workers.push_back(copies.back().get());
        }
    }
    PieceWorkers<clsModelBase, Row> rows(workers, [&](clsModelBase& w, Row& row) {
        w.RestoreWorkStart(start);
        for (int32_t j = 1; j <= n; ++j) row.z.push_back(objective(w, s.x(row.i), s.y(j)));
        if (row.i == n) row.end = w.TakeWorkStart(false);
    });
    for (int32_t i = 1; i <= n; ++i) rows.Add(Row{i, {}, {}});

    std::vector<bool> rejected(static_cast<size_t>(n) * static_cast<size_t>(n), false);
    float zMin = 1E+20f, zMax = -1E+20f;
    bool anyFeasible = false;
    for (int32_t i = 1; i <= n; ++i) {
        const Row& row = rows.Take(static_cast<size_t>(i - 1));
        for (int32_t j = 1; j <= n; ++j) {
            const double z = row.z[static_cast<size_t>(j - 1)];
            if (z < kInfeasible) {
                s.z(i, j) = z;
                anyFeasible = true;
                const float zs = mivo::CheckedSingle(z);
                if (zs > zMax) zMax = zs;
                if (zs < zMin) zMin = zs;
            } else {
                rejected[static_cast<size_t>((i - 1) * n + (j - 1))] = true;
            }
        }
        if (i == n) RestoreWorkStart(row.end);
        rows.Release(static_cast<size_t>(i - 1));
        if (progress->CancelPressed()) mivo::Raise(ERR_USER_CANCELLED, source, "User Cancelled.");
        progress->Value(static_cast<int16_t>(i));
    }
    if (!anyFeasible)
        mivo::Raise(ERR_CONTOURS_FAILED, source, "Failed to Plot Minimisation Contours.");

    // Rejected trials show as the highest ground.
    const float fill = mivo::CheckedSingle(zMax + (zMax - zMin) * kFillAboveTop);
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j)
            if (rejected[static_cast<size_t>((i - 1) * n + (j - 1))]) s.z(i, j) = fill;
    return s;
}

void clsModelBase::ShowContourWindow(const ContourSurface& s, const ContourLook& look, double x0,
                                     double y0) {
    if (!objContour) objContour = mivo::Services::NewContourWindow();
    mivo::IContourWindow& w = *objContour;
    w.Caption(gMinimisationText);
    w.Create(gGraphTitles(kObjectiveTitle), OffWhite, OffWhite, false, false, look.xTitle,
             look.yTitle);
    w.MinimLine(kPathLinesPerIteration * gMaxIts + kPathLinesExtra, LightCyan, PenSolid, 1);
    w.AddContourPlot(s.x, s.y, s.z, kContourLevels, kContourLineWidth, 0, kLabelPrecision,
                     ContourLines, look.plotName);
    for (int k = 0; k < kStartMarkers; ++k) w.AddShape(ShapeCircle, look.startColor, kMarkerBorder);
    w.AddShape(ShapeSquare, look.finalColor, kMarkerBorder);
    w.ShowGraph();
    mivo::Services::DoEvents();

    PathX[0] = x0;
    PathY[0] = y0;
    PlotEvaluations_ = true;
}

void clsModelBase::ContourGammaWarmStart(double initQ) {
    if (SumE2_ > 0.0f && SumX_ > 0.0) {
        const double rate = mivo::CheckedDiv(initQ * SumX_, static_cast<double>(SumE2_));
        Gam().SetPair(mivo::CheckedDiv(SumCV_ * rate, SumX_), rate);
        if (Gam().Shape() > 0.0) return;
    }
    SetGammaStart(initQ);
}

void clsModelBase::PlotEvaluation(double x, double y) {
    AddPathSegment(x, y);
}

bool clsModelBase::AddPathSegment(double x, double y) {
    PathX[1] = PathX[0];
    PathY[1] = PathY[0];
    PathX[0] = x;
    PathY[0] = y;
    // The points as tried, also those outside the plot: the window cuts
    // each segment where it leaves the axes.
    if (!objContour) return false;
    return objContour->AddLine(PathX[0], PathY[0], PathX[1], PathY[1]);
}
