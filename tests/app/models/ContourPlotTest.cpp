// The contour plot of the two-parameter models: the range dialog, the grid
// of the objective handed to the contour window, Cancel, and the
// minimiser's path. The objective here is a surface of the test's own that
// tells its two arguments apart, so a transposed grid cannot pass.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AppError.h"
#include "ErrorModel.h"
#include "ErrorNumbers.h"
#include "ModelCatalogue.h"
#include "ProductionTestSupport.h"
#include "TestSupport.h"
#include "clsMIVOData.h"
#include "clsProduction.h"
#include "clsRecruitINdex.h"
#include "modMIVOGlobals.h"

namespace {

// Asymmetric in its arguments: z(p1, p2) != z(p2, p1) on any grid here.
double Tilted(double p1, double p2) {
    return p1 + 100.0 * p2;
}

// A model whose objectives are one surface, as the real ones draw the path
// point first when the path is drawn. Dynamics do nothing.
template <class Model>
class SurfaceProbe : public Model {
  public:
    std::function<double(double, double)> surface = Tilted;
    std::vector<std::pair<double, double>> calls;
    bool gammaFails = false;
    // The gamma pair at the first evaluation of the grid.
    double firstShape = -1.0, firstRate = -1.0;

    void CalcPopTraj() override {}
    void SetSums(double sumX, float sumE2, float sumCV, double initSSQ) {
        this->SumX_ = sumX;
        this->SumE2_ = sumE2;
        this->SumCV_ = sumCV;
        this->InitSSQ_ = initSSQ;
    }
    void DefaultRanges() { this->SetDefaultContourRanges(); }
    double Path(int k, bool x) const { return x ? this->PathX[k] : this->PathY[k]; }

  protected:
    double Eval(double p1, double p2) {
        if (this->PlotEvaluations_) this->PlotEvaluation(p1, p2);
        if (calls.empty()) {
            firstShape = this->Gam().Shape();
            firstRate = this->Gam().Rate();
        }
        calls.emplace_back(p1, p2);
        this->Gam().MarkFailed(gammaFails);
        return surface(p1, p2);
    }
    double MinLSQFunction(double a, double b) override { return Eval(a, b); }
    double MinLogFunction(double a, double b) override { return Eval(a, b); }
    double MinGammaFunction(double a, double b) override { return Eval(a, b); }
};

class ProductionProbe : public SurfaceProbe<clsProduction> {
  public:
    void SetStart(double p1, double p2, double q) { InitEsts = {p1, q, p2, 0.0}; }
    // K found by each search, by its r; the K each search started from.
    std::function<double(double)> minFeasibleK;
    std::vector<double> searchFromK;

  protected:
    bool FindMinFeasibleK(EstimateSet& e) override {
        searchFromK.push_back(e.K);
        e.K = minFeasibleK(e.r);
        return true;
    }
};

class RecruitProbe : public SurfaceProbe<clsRecruitINdex> {
  public:
    void SetStart(double p1, double p2, double q) {
        InitEsts.N1 = p1;
        InitEsts.Lambda = p2;
        InitEsts.q = q;
    }
};

// What distinguishes the two classes on the plot.
struct Kind {
    const char* name;
    bool production;
    std::string xTitle, yTitle, plotName;
};
const Kind kProduction{"production", true, "K", "r", "Negative Likelihood Function"};
const Kind kRecruit{"recruitment index", false, "N1", "Lambda", "Contour Plot"};

// Grid values are Doubles built on a Single step.
constexpr double kAxisTol = 1e-5;
constexpr double kZTol = 1e-9;

// The four numbers of an "AddLine x1 y1 x2 y2" line of the window log.
std::vector<double> LineCoords(const std::string& line) {
    std::istringstream in(line.substr(line.find(' ') + 1));
    in.imbue(std::locale::classic());
    std::vector<double> v(4);
    for (double& x : v) in >> x;
    return v;
}

std::vector<std::string> Matching(const std::vector<std::string>& log, const std::string& head) {
    std::vector<std::string> out;
    for (const std::string& l : log)
        if (l.rfind(head, 0) == 0) out.push_back(l);
    return out;
}

// A model of the given type bound to d with its starting estimates, asked
// to draw its path, its plot's ranges set through the dialog.
template <class Model>
std::unique_ptr<Model> StartedModel(clsMIVOData& d, mivo::ScriptedServices& services, int32_t type,
                                    int32_t fitOp, float M,
                                    const mivo::ContourRangeAnswer& ranges) {
    auto m = modeltest::BoundModel<Model>(d, fitOp, M, type);
    EXPECT_TRUE(m->CalcInitEstimates());
    m->PlotEvaluations(true);
    services.contourRangeAnswers = {ranges};
    EXPECT_TRUE(m->SetContourRanges());
    return m;
}

// Checks that the path segments in the window log join up, each running
// from the new point back to where the one before ended (a marked start
// begins the path afresh), so that the window can cut them at its axes and
// the parts shown lie on the path; the number of segment ends outside the
// ranges.
int ExpectPathJoinsUp(const std::vector<std::string>& log, const mivo::ContourRangeAnswer& b) {
    int outside = 0;
    std::vector<double> before;
    for (const std::string& l : log) {
        if (l.rfind("ShowShape", 0) == 0) before.clear();
        if (l.rfind("AddLine", 0) != 0) continue;
        const std::vector<double> v = LineCoords(l);
        if (!before.empty()) {
            EXPECT_EQ(v[2], before[0]) << l;
            EXPECT_EQ(v[3], before[1]) << l;
        }
        before = v;
        const double x = v[0], y = v[1];
        outside += !(x >= b.param1Lo && x <= b.param1Hi && y >= b.param2Lo && y <= b.param2Hi);
    }
    return outside;
}

class ContourPlotTest : public mivo::test::LoggedTest {
  protected:
    // The probes record the grid's evaluations on themselves: the rows are
    // evaluated on the model itself only on one thread.
    ContourPlotTest() { clsModelBase::WorkerThreads(1); }
    ~ContourPlotTest() override { clsModelBase::WorkerThreads(0); }
    void SetUp() override {
        prodtest::FillWeightData(data_, {100.0, 100.0, 100.0, 100.0}, {91.0, 92.0, 93.0, 94.0},
                                 {10.0, 10.0, 10.0, 10.0});
    }

    // A bound model of the kind, its ranges set through the dialog to
    // p1 100..400 and p2 0.1..0.7 on 4 points, starting at (250, 0.3).
    template <class Probe>
    std::unique_ptr<Probe> Make(int32_t fitOp) {
        auto m = std::make_unique<Probe>();
        m->Create(data_);
        m->FitOp(fitOp);
        m->SetStart(250.0, 0.3, 0.01);
        // Sums of a trajectory, for the start of the gamma shape search.
        m->SetSums(2000.0, 400.0f, 50.0f, 100.0);
        services_.contourRangeAnswers.push_back(
            mivo::ContourRangeAnswer{100.0, 400.0, 0.1, 0.7, 4});
        EXPECT_TRUE(m->SetContourRanges());
        m->PlotEvaluations(true);
        return m;
    }
    // Runs f on a fresh model of the kind.
    void ForKind(const Kind& k, int32_t fitOp,
                 const std::function<void(clsModelBase&, std::vector<std::pair<double, double>>&,
                                          std::function<double(double, double)>&, bool&)>& f) {
        if (k.production) {
            auto m = Make<ProductionProbe>(fitOp);
            f(*m, m->calls, m->surface, m->gammaFails);
        } else {
            auto m = Make<RecruitProbe>(fitOp);
            f(*m, m->calls, m->surface, m->gammaFails);
        }
    }

    clsMIVOData data_;
};

TEST_F(ContourPlotTest, GridHoldsTheObjectiveAtXiYjWithTheFirstParameterAcross) {
    struct Case {
        const Kind& kind;
        int32_t fitOp;
    };
    const Case cases[] = {{kProduction, 1}, {kProduction, 2}, {kProduction, 3},
                          {kProduction, 4}, {kRecruit, 2},    {kRecruit, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind.name) + " error model " + std::to_string(c.fitOp));
        services_.contourLog.clear();
        services_.progressLog.clear();
        ForKind(c.kind, c.fitOp, [&](clsModelBase& m, auto& calls, auto&, bool&) {
            ASSERT_TRUE(m.PlotInitContours());
            EXPECT_TRUE(m.PlotEvaluations());
            EXPECT_EQ(calls.size(), 16u);
        });
        const double xs[] = {100.0, 200.0, 300.0, 400.0}, ys[] = {0.1, 0.3, 0.5, 0.7};
        ASSERT_EQ(services_.contourX.UBound(), 4);
        ASSERT_EQ(services_.contourY.UBound(), 4);
        for (int32_t i = 1; i <= 4; ++i) {
            EXPECT_NEAR(services_.contourX(i), xs[i - 1], kAxisTol);
            EXPECT_NEAR(services_.contourY(i), ys[i - 1], kAxisTol);
        }
        // p1 runs down the first index, p2 along the second.
        for (int32_t i = 1; i <= 4; ++i)
            for (int32_t j = 1; j <= 4; ++j)
                EXPECT_NEAR(services_.contourZ(i, j), Tilted(xs[i - 1], ys[j - 1]), 1e-4)
                    << "i=" << i << " j=" << j;

        const std::vector<std::string> expectWindow = {
            "Caption " + gMinimisationText,
            "Create " + gGraphTitles(7) + "|" + c.kind.xTitle + "|" + c.kind.yTitle,
            "MinimLine " + std::to_string(8 * gMaxIts + 3),
            "AddContourPlot 4x4 10 " + c.kind.plotName,
            "AddShape 1",
            "AddShape 1",
            "AddShape 1",
            "AddShape 2",
            "ShowGraph"};
        std::vector<std::string> window = services_.contourLog;
        std::erase(window, "New");
        std::erase(window, "CloseGraph");
        EXPECT_EQ(window, expectWindow);
        const std::vector<std::string> expectProgress = {
            "New",           "Caption Drawing Contours...",
            "Max 4",         "Value 0",
            "CancelPressed", "Value 1",
            "CancelPressed", "Value 2",
            "CancelPressed", "Value 3",
            "CancelPressed", "Value 4"};
        EXPECT_EQ(services_.progressLog, expectProgress);
    }
}

TEST_F(ContourPlotTest, RejectedTrialsShowAsTheHighestGround) {
    // The corner p1 >= 300, p2 >= 0.5 is rejected. The feasible values run
    // from 100 + 10 = 110 to 400 + 30 = 430, so the corner takes
    // 430 + (430 - 110)/9 = 465.56.
    constexpr double kFill = 430.0 + 320.0 / 9.0;
    for (const Kind* k : {&kProduction, &kRecruit}) {
        SCOPED_TRACE(k->name);
        ForKind(*k, 2, [&](clsModelBase& m, auto&, auto& surface, bool&) {
            surface = [](double p1, double p2) {
                return (p1 >= 299.0 && p2 >= 0.49) ? clsModelBase::kPenaltyInfeasible
                                                   : Tilted(p1, p2);
            };
            ASSERT_TRUE(m.PlotInitContours());
        });
        EXPECT_NEAR(services_.contourZ(3, 3), kFill, 1e-3);
        EXPECT_NEAR(services_.contourZ(4, 4), kFill, 1e-3);
        EXPECT_NEAR(services_.contourZ(4, 2), 430.0, 1e-4);
        EXPECT_NEAR(services_.contourZ(2, 4), 270.0, 1e-4);
    }
}

TEST_F(ContourPlotTest, GridWithoutAFeasiblePointFails) {
    // The production model reports and raises "Unexpected Error."; the
    // recruitment-index model passes the failure to its caller.
    struct Case {
        const Kind& kind;
        int32_t fitOp;
        bool gammaFails;
        int32_t number;
        size_t messages;
    };
    const Case cases[] = {{kProduction, 2, false, ERR_UNEXPECTED, 1},
                          {kRecruit, 2, false, ERR_CONTOURS_FAILED, 0},
                          // A shape that cannot be found is no value either.
                          {kRecruit, 3, true, ERR_CONTOURS_FAILED, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.name);
        services_.messages.clear();
        services_.contourLog.clear();
        ForKind(c.kind, c.fitOp, [&](clsModelBase& m, auto&, auto& surface, bool& gammaFails) {
            gammaFails = c.gammaFails;
            if (!c.gammaFails)
                surface = [](double, double) { return clsModelBase::kPenaltyInfeasible; };
            else
                surface = [](double, double) { return 1E+10; };
            try {
                m.PlotInitContours();
                ADD_FAILURE() << "no error";
            } catch (const mivo::AppError& e) {
                EXPECT_EQ(e.Number(), c.number);
            }
            EXPECT_FALSE(m.PlotEvaluations());
        });
        ASSERT_EQ(services_.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(services_.messages[0].text,
                      "Unable to Generate Contours\r\nNo point of the grid could be evaluated: "
                      "at each one the stock died out under the catches, or a parameter left the "
                      "range the model allows.");
            EXPECT_EQ(services_.messages[0].style, 48);
        }
        EXPECT_TRUE(Matching(services_.contourLog, "ShowGraph").empty());
    }
}

TEST_F(ContourPlotTest, CancelStopsTheGridWithoutWindowOrPath) {
    for (const Kind* k : {&kProduction, &kRecruit}) {
        SCOPED_TRACE(k->name);
        services_.contourLog.clear();
        services_.progressLog.clear();
        services_.messages.clear();
        services_.cancelPolls = 0;
        services_.cancelAfterPolls = 2;  // Cancel seen after the second row
        ForKind(*k, 3, [&](clsModelBase& m, auto& calls, auto&, bool&) {
            EXPECT_FALSE(m.PlotInitContours());
            EXPECT_EQ(calls.size(), 8u);
            EXPECT_FALSE(m.PlotEvaluations());
        });
        EXPECT_TRUE(services_.messages.empty());
        EXPECT_EQ(services_.progressLog.back(), "CancelPressed");
        EXPECT_TRUE(Matching(services_.contourLog, "AddContourPlot").empty());
        EXPECT_TRUE(Matching(services_.contourLog, "ShowGraph").empty());
        services_.cancelAfterPolls = 0;
    }
}

TEST_F(ContourPlotTest, RangeDialogRefusesBadEntriesAndAsksAgainWithThem) {
    const mivo::ContourRangeAnswer good{1000.0, 5000.0, 0.2, 0.9, 30};
    struct Case {
        const char* name;
        mivo::ContourRangeAnswer bad;
        // The message, by the parameters' names.
        std::string (*message)(const Kind&);
    };
    constexpr auto grid = [](const Kind&) -> std::string {
        return "The contour grid needs from 2 to 200 points along each axis.";
    };
    // The fixed text, then which range is none and the rule.
    const Case cases[] = {
        {"one point", {1000.0, 5000.0, 0.2, 0.9, 1}, grid},
        {"no points", {1000.0, 5000.0, 0.2, 0.9, 0}, grid},
        {"too many points", {1000.0, 5000.0, 0.2, 0.9, 201}, grid},
        {"empty first range",
         {1000.0, 1000.0, 0.2, 0.9, 20},
         [](const Kind& k) {
             return "Invalid Range specified\r\r" + k.xTitle +
                    " runs from 1000 to 1000: each range's high bound must be greater than its "
                    "low bound.";
         }},
        {"reversed second range",
         {1000.0, 5000.0, 0.9, 0.2, 20},
         [](const Kind& k) {
             return "Invalid Range specified\r\r" + k.yTitle +
                    " runs from 0.9 to 0.2: each range's high bound must be greater than its "
                    "low bound.";
         }},
        {"not a number",
         {1000.0, NAN, 0.2, 0.9, 20},
         [](const Kind& k) {
             return "Invalid Range specified\r\rThe bounds of " + k.xTitle +
                    " must be numbers within 3.4E+38.";
         }},
    };
    for (const Kind* k : {&kProduction, &kRecruit}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k->name) + ": " + c.name);
            ForKind(*k, 2, [&](clsModelBase& m, auto&, auto&, bool&) {
                services_.messages.clear();
                services_.contourRangeRequests.clear();
                services_.contourRangeAnswers = {c.bad, good, std::nullopt};
                EXPECT_TRUE(m.SetContourRanges());
                // A later Cancel changes nothing.
                EXPECT_FALSE(m.SetContourRanges());
            });
            ASSERT_EQ(services_.messages.size(), 1u);
            EXPECT_EQ(services_.messages[0].text, c.message(*k));
            EXPECT_EQ(services_.messages[0].style, 48);
            const auto& r = services_.contourRangeRequests;
            ASSERT_EQ(r.size(), 3u);
            EXPECT_EQ(r[0].param1Name, k->xTitle);
            EXPECT_EQ(r[0].param2Name, k->yTitle);
            EXPECT_EQ(r[0].contEvals, 4);
            // Asked again with the entries as typed.
            EXPECT_EQ(r[1].contEvals, c.bad.contEvals);
            EXPECT_EQ(r[1].param2Lo, c.bad.param2Lo);
            // The accepted entries are the model's ranges from then on.
            EXPECT_EQ(r[2].param1Lo, 1000.0);
            EXPECT_EQ(r[2].param1Hi, 5000.0);
            EXPECT_EQ(r[2].param2Hi, 0.9);
            EXPECT_EQ(r[2].contEvals, 30);
        }
    }
}

TEST_F(ContourPlotTest, GridSizesAtTheLimitsAreAccepted) {
    for (int16_t n : {int16_t{2}, int16_t{200}}) {
        SCOPED_TRACE(n);
        ProductionProbe m;
        m.Create(data_);
        m.FitOp(2);
        services_.contourRangeAnswers = {mivo::ContourRangeAnswer{10.0, 20.0, 0.1, 0.2, n}};
        ASSERT_TRUE(m.SetContourRanges());
        ASSERT_TRUE(m.PlotInitContours());
        EXPECT_EQ(m.calls.size(), static_cast<size_t>(n) * static_cast<size_t>(n));
        EXPECT_NEAR(services_.contourX(n), 20.0, kAxisTol);
        EXPECT_NEAR(services_.contourY(n), 0.2, kAxisTol);
    }
}

TEST_F(ContourPlotTest, PathPointsBeyondTheRangesReachTheWindowAsTried) {
    for (const Kind* k : {&kProduction, &kRecruit}) {
        SCOPED_TRACE(k->name);
        services_.contourLog.clear();
        ForKind(*k, 2, [&](clsModelBase& m, auto&, auto&, bool&) {
            ASSERT_TRUE(m.PlotInitContours());
            mivo::Array1<double> x(2);
            // Beyond both upper bounds, below both lower ones, then inside.
            for (auto [p1, p2] :
                 {std::pair{1000.0, 5.0}, std::pair{-3.0, 0.0}, std::pair{200.0, 0.5}}) {
                x(1) = p1;
                x(2) = p2;
                m.MinFunc(x, 2);
            }
        });
        const std::vector<std::string> lines = Matching(services_.contourLog, "AddLine");
        ASSERT_EQ(lines.size(), 3u);
        // Each segment runs from the new point back to the one before; the
        // start is the starting estimate (250, 0.3). The window cuts them.
        EXPECT_EQ(LineCoords(lines[0]), (std::vector<double>{1000.0, 5.0, 250.0, 0.3}));
        EXPECT_EQ(LineCoords(lines[1]), (std::vector<double>{-3.0, 0.0, 1000.0, 5.0}));
        EXPECT_EQ(LineCoords(lines[2]), (std::vector<double>{200.0, 0.5, -3.0, 0.0}));
    }
}

TEST_F(ContourPlotTest, StartOutsideTheRangesBeginsThePathWhereItIs) {
    ProductionProbe m;
    m.Create(data_);
    m.FitOp(2);
    m.SetStart(50.0, 2.0, 0.01);
    services_.contourRangeAnswers = {mivo::ContourRangeAnswer{100.0, 400.0, 0.1, 0.7, 3}};
    ASSERT_TRUE(m.SetContourRanges());
    ASSERT_TRUE(m.PlotInitContours());
    EXPECT_EQ(m.Path(0, true), 50.0);
    EXPECT_EQ(m.Path(0, false), 2.0);
}

TEST_F(ContourPlotTest, ProductionStopsDrawingWhenASegmentCannotBeShown) {
    // The production model stops at the first refused segment; the
    // recruitment-index model keeps trying.
    for (const Kind* k : {&kProduction, &kRecruit}) {
        SCOPED_TRACE(k->name);
        services_.contourLog.clear();
        services_.contourAddLineResult = false;
        ForKind(*k, 2, [&](clsModelBase& m, auto&, auto&, bool&) {
            ASSERT_TRUE(m.PlotInitContours());
            mivo::Array1<double> x(2);
            x(1) = 200.0;
            x(2) = 0.2;
            m.MinFunc(x, 2);
            m.MinFunc(x, 2);
            EXPECT_EQ(m.PlotEvaluations(), !k->production);
        });
        EXPECT_EQ(Matching(services_.contourLog, "AddLine").size(), k->production ? 1u : 2u);
        services_.contourAddLineResult = true;
    }
}

TEST_F(ContourPlotTest, ProductionRepaintsOnTheFirstThirtySegmentsThenEveryFiftieth) {
    auto m = Make<ProductionProbe>(2);
    ASSERT_TRUE(m->PlotInitContours());
    services_.eventsPumped = 0;
    mivo::Array1<double> x(2);
    x(1) = 200.0;
    x(2) = 0.2;
    // Segments 0..29 each, then segment 50 and segment 100.
    for (int k = 0; k < 101; ++k) m->MinFunc(x, 2);
    EXPECT_EQ(services_.eventsPumped, 32);
}

TEST_F(ContourPlotTest, RecruitmentIndexUnderLeastSquaresDrawsNothing) {
    // The least-squares fits of this model run no minimiser.
    for (int32_t fitOp : {1, 4}) {
        SCOPED_TRACE(fitOp);
        services_.contourLog.clear();
        services_.progressLog.clear();
        auto m = Make<RecruitProbe>(fitOp);
        EXPECT_TRUE(m->PlotInitContours());
        EXPECT_TRUE(m->PlotEvaluations());
        EXPECT_TRUE(m->calls.empty());
        EXPECT_TRUE(services_.contourLog.empty());
        EXPECT_TRUE(services_.progressLog.empty());
    }
}

TEST_F(ContourPlotTest, GammaGridStartsItsShapeSearchFromTheSquaredEfforts) {
    // q = 0.01, ΣX = 2000, ΣE² = 400, ΣC = 50: λ = q·ΣX/ΣE² = 0.05 and
    // ν = ΣC·λ/ΣX = 0.00125. Without efforts the final estimation's start
    // from InitSSQ = 100: λ = q·ΣX/InitSSQ = 0.2, ν = 0.005.
    struct Case {
        float sumE2;
        double rate, shape;
    };
    const Case cases[] = {{400.0f, 0.05, 0.00125}, {0.0f, 0.2, 0.005}};
    for (const Kind* k : {&kProduction, &kRecruit}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k->name) + " ΣE² " + std::to_string(c.sumE2));
            double rate = 0.0, shape = 0.0;
            if (k->production) {
                auto m = Make<ProductionProbe>(3);
                m->SetSums(2000.0, c.sumE2, 50.0f, 100.0);
                ASSERT_TRUE(m->PlotInitContours());
                rate = m->firstRate;
                shape = m->firstShape;
            } else {
                auto m = Make<RecruitProbe>(3);
                m->SetSums(2000.0, c.sumE2, 50.0f, 100.0);
                ASSERT_TRUE(m->PlotInitContours());
                rate = m->firstRate;
                shape = m->firstShape;
            }
            EXPECT_NEAR(rate, c.rate, 1e-12);
            EXPECT_NEAR(shape, c.shape, 1e-12);
        }
    }
}

TEST_F(ContourPlotTest, DefaultRangesFollowTheStartingEstimates) {
    // Production: K axis from the power of ten of the smallest surviving K
    // at r = 1.5 to the next power above that at r = 0.05, the second
    // search going on from the first one's K; r axis 0.05 to 1.5.
    struct Case {
        double kFast, kSlow, lo, hi;
    };
    const Case cases[] = {{345.0, 5400.0, 100.0, 10000.0},
                          // Bounds the wrong way round are exchanged.
                          {50000.0, 50.0, 100.0, 10000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kFast);
        ProductionProbe m;
        m.Create(data_);
        m.SetStart(777.0, 0.1, 0.01);
        m.minFeasibleK = [&](double r) { return r > 1.0 ? c.kFast : c.kSlow; };
        m.DefaultRanges();
        EXPECT_EQ(m.searchFromK, (std::vector<double>{777.0, c.kFast}));
        services_.contourRangeRequests.clear();
        EXPECT_FALSE(m.SetContourRanges());
        const auto& r = services_.contourRangeRequests.at(0);
        EXPECT_EQ(r.param1Lo, c.lo);
        EXPECT_EQ(r.param1Hi, c.hi);
        EXPECT_EQ(r.param2Lo, 0.05);
        EXPECT_EQ(r.param2Hi, 1.5);
        EXPECT_EQ(r.contEvals, 20);
    }
    // Recruitment index: a decade from the power of ten of N1 and Lambda.
    // 95 lies above 90, so its power is 2; 0.5 lies below 1 down to 0.1,
    // so its power is -1.
    RecruitProbe m;
    m.Create(data_);
    m.SetStart(95.0, 0.5, 0.01);
    m.DefaultRanges();
    services_.contourRangeRequests.clear();
    EXPECT_FALSE(m.SetContourRanges());
    const auto& r = services_.contourRangeRequests.at(0);
    EXPECT_DOUBLE_EQ(r.param1Lo, 100.0);
    EXPECT_DOUBLE_EQ(r.param1Hi, 1000.0);
    EXPECT_DOUBLE_EQ(r.param2Lo, 0.1);
    EXPECT_DOUBLE_EQ(r.param2Hi, 1.0);
}

// --- on the production model's own objectives ---

// A Schaefer stock fished with an effort that rises and falls, its fitted
// catches 10% off the expected ones.
class ProductionContourTest : public mivo::test::LoggedTest {
  protected:
    void SetUp() override {
        for (int t = 0; t < 20; ++t) E_.push_back(150.0 + 500.0 * std::sin(M_PI * t / 19.0));
        C_ = modeltest::AsStored(prodtest::TrueCatches(truth_, E_));
        Y_ = modeltest::AsStored(modeltest::WithNoise(C_, 0.1, 11));
        prodtest::FillWeightData(data_, C_, Y_, E_);
    }
    std::unique_ptr<clsProduction> Started(int32_t fitOp, const mivo::ContourRangeAnswer& ranges) {
        return StartedModel<clsProduction>(data_, services_, 5, fitOp, 0.0f, ranges);
    }
    const prodtest::Stock truth_{5, 10000.0, 0.4, 0.0005};
    std::vector<double> E_, C_, Y_;
    clsMIVOData data_;
};

TEST_F(ProductionContourTest, EachCellIsTheCriterionOfItsKAndRComputedApart) {
    // K 4000..16000 across, r 0.1..0.7 up: the low corner crashes.
    const mivo::ContourRangeAnswer ranges{4000.0, 16000.0, 0.1, 0.7, 5};
    const std::vector<double> w(Y_.size(), 1.0);
    for (int32_t fitOp : {1, 2, 3}) {
        SCOPED_TRACE(fitOp);
        auto m = Started(fitOp, ranges);
        ASSERT_TRUE(m->PlotInitContours());
        double highest = -1e300;
        std::vector<std::pair<int32_t, int32_t>> crashed;
        for (int32_t i = 1; i <= 5; ++i) {
            for (int32_t j = 1; j <= 5; ++j) {
                prodtest::Stock s = truth_;
                s.K = services_.contourX(i);
                s.r = services_.contourY(j);
                // The log and gamma objectives see r as a Single.
                if (fitOp != 1) s.r = static_cast<float>(s.r);
                const prodtest::Path path = prodtest::Simulate(s, C_, E_);
                if (path.crashed) {
                    crashed.emplace_back(i, j);
                    continue;
                }
                const double want = prodtest::Criterion(fitOp, Y_, path.X, w);
                // As for one evaluation: Single biomass against 10% residuals.
                EXPECT_NEAR(services_.contourZ(i, j), want, 2e-5 * std::fabs(want))
                    << "K=" << s.K << " r=" << s.r;
                highest = std::max(highest, services_.contourZ(i, j));
            }
        }
        ASSERT_FALSE(crashed.empty());
        for (auto [i, j] : crashed) EXPECT_GT(services_.contourZ(i, j), highest);
    }
}

TEST_F(ProductionContourTest, FitHandsTheWindowItsWholePath) {
    // A plot narrower than the minimiser's search: the path reaches the
    // window whole, also where it strays outside the ranges.
    const mivo::ContourRangeAnswer ranges{9000.0, 11000.0, 0.35, 0.45, 4};
    auto m = Started(2, ranges);
    ASSERT_TRUE(m->PlotInitContours());
    services_.contourLog.clear();
    ASSERT_TRUE(m->CalcFinalEstimates());
    ASSERT_GT(Matching(services_.contourLog, "AddLine").size(), 20u);
    EXPECT_GT(ExpectPathJoinsUp(services_.contourLog, ranges), 0);
    // The three starts and the final estimate are marked.
    std::vector<std::string> shapes;
    for (const std::string& l : Matching(services_.contourLog, "ShowShape"))
        shapes.push_back(l.substr(0, 11));
    EXPECT_EQ(shapes, (std::vector<std::string>{"ShowShape 1", "ShowShape 2", "ShowShape 3",
                                                "ShowShape 4"}));
    EXPECT_TRUE(m->PlotEvaluations());
}

// --- on the recruitment-index model's own objectives ---

// A stock of N1 = 5000 with recruits Lambda·RI(t), Lambda = 2, M = 0.1 and
// q = 0.0005; each catch is the one the effort takes at the mid-period stock,
//   Nmid = e^(-M/2)·(N + Lambda·RI) - C/2,  C = q·E·Nmid,
// so C = q·E·e^(-M/2)·(N + Lambda·RI)/(1 + q·E/2), and
//   N(t+1) = e^(-M)·(N + Lambda·RI) - e^(-M/2)·C.
// The fitted catches are 10% off.
class RecruitContourTest : public mivo::test::LoggedTest {
  protected:
    static constexpr double kN1 = 5000.0, kLambda = 2.0, kM = 0.1, kQ = 0.0005;
    void SetUp() override {
        const int n = 15;
        for (int t = 0; t < n; ++t) {
            E_.push_back(200.0 + 400.0 * std::sin(M_PI * t / (n - 1)));
            RI_.push_back(static_cast<float>(500.0 * (1.0 + 0.5 * std::cos(0.9 * t))));
        }
        double N = kN1;
        for (int t = 0; t < n; ++t) {
            const double withR = N + kLambda * RI_[t];
            const double qE = kQ * E_[t];
            const double c = static_cast<float>(qE * std::exp(-kM / 2) * withR / (1.0 + qE / 2.0));
            C_.push_back(c);
            N = std::exp(-kM) * withR - std::exp(-kM / 2) * c;
        }
        Y_ = modeltest::AsStored(modeltest::WithNoise(C_, 0.1, 23));
        modeltest::FillDataSet(data_, C_, Y_, E_);
        data_.AddColumn(Recruit_Index);
        for (int t = 0; t < n; ++t) data_.RecruitIndex(t + 1, RI_[t]);
        data_.DoColumnConversions();
    }
    // X(t) = E(t)·Nmid(t) at (N1, Lambda), or nothing when the stock crashes.
    std::optional<std::vector<double>> Bases(double N1, double Lambda) const {
        std::vector<double> X;
        double N = N1;
        const double eM = std::exp(-kM), eM2 = std::exp(-kM / 2);
        for (size_t t = 0; t < C_.size(); ++t) {
            const double withR = N + Lambda * RI_[t];
            X.push_back(E_[t] * (eM2 * withR - C_[t] / 2.0));
            N = eM * withR - eM2 * C_[t];
            if (N <= 0.0) return std::nullopt;
        }
        return X;
    }
    std::unique_ptr<clsRecruitINdex> Started(int32_t fitOp,
                                             const mivo::ContourRangeAnswer& ranges) {
        return StartedModel<clsRecruitINdex>(data_, services_, 2, fitOp, static_cast<float>(kM),
                                             ranges);
    }
    std::vector<double> E_, C_, Y_;
    std::vector<float> RI_;
    clsMIVOData data_;
};

TEST_F(RecruitContourTest, EachCellIsTheLogCriterionOfItsN1AndLambda) {
    // N1 across, Lambda up; the smallest stocks crash.
    auto m = Started(2, {500.0, 9500.0, 0.2, 3.8, 5});
    ASSERT_TRUE(m->PlotInitContours());
    double highest = -1e300;
    int crashed = 0;
    for (int32_t i = 1; i <= 5; ++i) {
        for (int32_t j = 1; j <= 5; ++j) {
            const auto X = Bases(services_.contourX(i), services_.contourY(j));
            if (!X) {
                ++crashed;
                continue;
            }
            const double want = modeltest::LogCriterion(Y_, *X);
            // Single stocks against 10% residuals.
            EXPECT_NEAR(services_.contourZ(i, j), want, 2e-5 * want) << i << "," << j;
            highest = std::max(highest, services_.contourZ(i, j));
        }
    }
    ASSERT_GT(crashed, 0);
    for (int32_t i = 1; i <= 5; ++i) {
        for (int32_t j = 1; j <= 5; ++j) {
            if (!Bases(services_.contourX(i), services_.contourY(j))) {
                EXPECT_GT(services_.contourZ(i, j), highest);
            }
        }
    }
}

TEST_F(RecruitContourTest, FitHandsTheWindowItsWholePath) {
    const mivo::ContourRangeAnswer ranges{4500.0, 5500.0, 1.8, 2.2, 4};
    for (int32_t fitOp : {2, 3}) {
        SCOPED_TRACE(fitOp);
        auto m = Started(fitOp, ranges);
        ASSERT_TRUE(m->PlotInitContours());
        services_.contourLog.clear();
        ASSERT_TRUE(m->CalcFinalEstimates());
        ASSERT_GT(Matching(services_.contourLog, "AddLine").size(), 10u);
        ExpectPathJoinsUp(services_.contourLog, ranges);
        EXPECT_EQ(Matching(services_.contourLog, "ShowShape 1").size(), 1u);
        EXPECT_EQ(Matching(services_.contourLog, "ShowShape 4").size(), 1u);
    }
}

// --- the same surface on any number of threads ---

struct GridCase {
    const char* name;
    int32_t meth;
    int32_t fitOp;
};

class ContourGridThreads : public mivo::test::LoggedTest,
                           public ::testing::WithParamInterface<GridCase> {
  protected:
    ~ContourGridThreads() override { clsModelBase::WorkerThreads(0); }

    // A fresh model of the case with its starting estimates and default
    // ranges on 80 points per axis (a grid large enough for the threads),
    // asked to draw its path: every run starts from the same state.
    std::unique_ptr<clsModelBase> Started() {
        const GridCase c = GetParam();
        data_ = std::make_unique<clsMIVOData>();
        std::unique_ptr<clsModelBase> m;
        if (c.meth == mtRecruitIndex) {
            // N1 = 10000, Lambda = 2, q = 0.0005, M = 0.05, 5% noise.
            const std::vector<double> E = modeltest::VaryingEffort(20, 200.0);
            std::vector<double> RI, R;
            for (size_t t = 0; t < E.size(); ++t) {
                RI.push_back(static_cast<float>(200.0 + 100.0 * std::cos(0.9 * t)));
                R.push_back(2.0 * RI.back());
            }
            const std::vector<double> C =
                modeltest::AsStored(modeltest::ExactNumbers(10000.0, 0.0005, 0.05, E, R).C);
            modeltest::FillDataSet(*data_, C, modeltest::AsStored(modeltest::WithNoise(C, 0.05, 5)),
                                   E);
            data_->AddColumn(Recruit_Index);
            for (size_t t = 0; t < RI.size(); ++t)
                data_->RecruitIndex(static_cast<int32_t>(t + 1), RI[t]);
            data_->DoColumnConversions();
            m = modeltest::BoundModel<clsRecruitINdex>(*data_, c.fitOp, 0.05f, c.meth);
        } else {
            // K = 10000, r = 0.4, q = 0.0005, 5% noise, index variances for
            // the weighted fit.
            const prodtest::Stock stock{c.meth, 10000.0, 0.4, 0.0005};
            std::vector<double> E, var;
            for (int t = 0; t < 20; ++t) {
                E.push_back(100.0 + 600.0 * std::sin(M_PI * t / 19.0));
                var.push_back(static_cast<float>(0.5 + 0.05 * t));
            }
            const std::vector<double> C = modeltest::AsStored(prodtest::TrueCatches(stock, E));
            prodtest::FillWeightData(
                *data_, C, modeltest::AsStored(modeltest::WithNoise(C, 0.05, 31)), E, &var);
            m = modeltest::BoundModel<clsProduction>(*data_, c.fitOp, 0.0f, c.meth);
        }
        EXPECT_TRUE(m->CalcInitEstimates());
        // The dialog shows the default ranges; they are taken with more points.
        services_.contourRangeRequests.clear();
        EXPECT_FALSE(m->SetContourRanges());
        const mivo::ContourRangeRequest& r = services_.contourRangeRequests.at(0);
        services_.contourRangeAnswers = {
            mivo::ContourRangeAnswer{r.param1Lo, r.param1Hi, r.param2Lo, r.param2Hi, kPoints}};
        EXPECT_TRUE(m->SetContourRanges());
        m->PlotEvaluations(true);
        return m;
    }
    static constexpr int16_t kPoints = 80;

    // The grid of a run on n threads and the estimates of the fit drawn
    // over it, which starts from the state the grid leaves.
    std::pair<std::vector<double>, std::vector<double>> Run(int32_t n) {
        std::unique_ptr<clsModelBase> m = Started();
        clsModelBase::WorkerThreads(n);
        EXPECT_TRUE(m->PlotInitContours()) << n << " threads";
        std::vector<double> grid;
        for (int32_t i = 1; i <= services_.contourZ.UBound(1); ++i)
            for (int32_t j = 1; j <= services_.contourZ.UBound(2); ++j)
                grid.push_back(services_.contourZ(i, j));
        EXPECT_TRUE(m->CalcFinalEstimates()) << n << " threads";
        std::vector<double> estimates;
        const mivo::Array1<double> e = m->FinalEsts();
        for (int32_t k = 1; k <= e.UBound(); ++k) estimates.push_back(e(k));
        return {grid, estimates};
    }

    std::unique_ptr<clsMIVOData> data_;
};

TEST_P(ContourGridThreads, GiveTheSurfaceAndFitOfOneThread) {
    const auto [oneGrid, oneFit] = Run(1);
    const auto [fourGrid, fourFit] = Run(4);
    // Bit for bit: the comparison is of the doubles themselves.
    EXPECT_EQ(oneGrid, fourGrid);
    EXPECT_EQ(oneFit, fourFit);
    // A grid of one repeated value would pass the comparison too.
    ASSERT_EQ(oneGrid.size(), static_cast<size_t>(kPoints * kPoints));
    EXPECT_GT(std::set<double>(oneGrid.begin(), oneGrid.end()).size(), oneGrid.size() / 2);
}

TEST_P(ContourGridThreads, CancelOnFourThreadsEndsAsOnOne) {
    std::vector<std::string> logs[2];
    for (int32_t n : {1, 4}) {
        SCOPED_TRACE(n);
        std::unique_ptr<clsModelBase> m = Started();
        services_.contourLog.clear();
        services_.progressLog.clear();
        services_.cancelPolls = 0;
        services_.cancelAfterPolls = 3;  // Cancel seen after the third row
        clsModelBase::WorkerThreads(n);
        EXPECT_FALSE(m->PlotInitContours());
        EXPECT_FALSE(m->PlotEvaluations());
        EXPECT_TRUE(Matching(services_.contourLog, "AddContourPlot").empty());
        logs[n == 4] = services_.progressLog;
        services_.cancelAfterPolls = 0;
    }
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_EQ(logs[0].back(), "CancelPressed");
}

std::vector<GridCase> EveryContouredModelAndErrorModel() {
    static const std::pair<const char*, int32_t> production[] = {
        {"Fox", mtFox}, {"Schaefer", mtSchaefer}, {"PellaTomlinson", mtPellaTomlinson}};
    static const std::pair<const char*, int32_t> errors[] = {
        {"LeastSquares", emLeastSquares},
        {"WeightedLeastSquares", emWeightedLeastSquares},
        {"Log", emLogTransform},
        {"Gamma", emGamma}};
    // The recruitment-index model draws no surface for least squares.
    std::vector<GridCase> cases = {{"RecruitIndexLog", mtRecruitIndex, emLogTransform},
                                   {"RecruitIndexGamma", mtRecruitIndex, emGamma}};
    static std::vector<std::string> names;
    names.reserve(std::size(production) * std::size(errors));
    for (const auto& [model, meth] : production)
        for (const auto& [error, fitOp] : errors) {
            names.push_back(std::string(model) + error);
            cases.push_back({names.back().c_str(), meth, fitOp});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryModel, ContourGridThreads,
                         ::testing::ValuesIn(EveryContouredModelAndErrorModel()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
