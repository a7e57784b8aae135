// A bootstrap whose refits are partly rejected, run through the fit manager:
// the rejected refits keep their markers in the store (and in the file, past
// a log and reload), the report counts them, a limit whose position falls on
// one is not determined, and the histograms leave them out. A run that an
// error stops says what stopped it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <string>

#include "ConfidenceLimits.h"
#include "Convert.h"
#include "IMethod.h"
#include "ModelTypes.h"
#include "ParamReportBuilder.h"
#include "RejectedRefitsCase.h"
#include "TestSupport.h"
#include "clsBootStrap.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "clsProjScenario.h"
#include "modMIVOGlobals.h"
#include "modObjIO.h"

namespace {

constexpr int32_t kRowq = 2, kRowN = 4;
constexpr float kMarker = 1e20f;

class RejectedRefitsTest : public mivo::test::LoggedTest {
  protected:
    RejectedRefitsTest() {
        InitGlobals();
        saved_ = gSettings;
        gSource.clear();
        gTarget.clear();
        meth_.Create(data_);
        rejectedrefits::Fill(data_);
        data_.DSFName((dir_.Path() / "cohort.mv3").string());
        meth_.SaveAsMIVO3();
    }
    ~RejectedRefitsTest() override {
        gSource.clear();
        gTarget.clear();
        gSettings = saved_;
    }

    // The no-recruitment least-squares fit, bootstrapped with the case's
    // draws (or the given replicates and draws).
    void FitAndBootstrap(int32_t replicates = rejectedrefits::kReplicates,
                         const std::vector<float>& draws = rejectedrefits::Draws()) {
        Fit(emLeastSquares);
        ASSERT_TRUE(meth_.MethDefined());
        gNumBootStraps = replicates;
        for (float u : draws) services_.randomValues.push_back(u);
        meth_.GenerateBootStraps();
        ASSERT_TRUE(meth_.IsBSDone());
        ASSERT_TRUE(services_.randomValues.empty()) << "every scripted draw taken";
    }

    // The no-recruitment fit under the error model.
    void Fit(int32_t errorModel) {
        services_.pickAnswers.push_back(gModelNames(mtNoRecruitment));
        mivo::InputParams p;
        p.errorModel = errorModel;
        services_.inputParamsAnswers.push_back(p);
        meth_.FitNewModel(false);
    }

    // The replicates of a row that are estimates, in ascending order.
    std::vector<float> Estimates(int32_t row) {
        std::vector<float> v;
        for (int32_t b = 1; b <= rejectedrefits::kReplicates; ++b) {
            const float x = meth_.Model()->BootStrap(row, b);
            if (meth_.Model()->BootStrap(kRowN, b) != kMarker) v.push_back(x);
        }
        std::sort(v.begin(), v.end());
        return v;
    }

    MinimiserSettings saved_;
    mivo::test::TempFolder dir_, tmp_;
    mivo::test::ScopedTmpDir tmpDir_{tmp_.Path()};
    clsMIVOData data_;
    clsMethManager meth_;
};

TEST_F(RejectedRefitsTest, AreCountedGiveNoLimitAndStayOutOfTheHistograms) {
    FitAndBootstrap();
    IMethod& m = *meth_.Model();
    // The markers stay in the store as the refits left them.
    for (int32_t b = 9; b <= 10; ++b) {
        EXPECT_EQ(m.BootStrap(kRowN, b), kMarker) << b;
        EXPECT_EQ(m.BootStrap(kRowq, b), 0.0f) << b;
    }
    EXPECT_EQ(meth_.RejectedReplicates(), rejectedrefits::kRejected);
    EXPECT_EQ(meth_.Replicates(), rejectedrefits::kReplicates);

    // At 0.025 and 0.975 of ten the limits are the 1st and 10th smallest:
    // N1's upper and q's lower fall on the markers, the others on estimates.
    const std::vector<float> n = Estimates(kRowN), q = Estimates(kRowq);
    ASSERT_EQ(n.size(), 8u);
    EXPECT_EQ(meth_.LowerCILimit(kRowN), n.front());
    EXPECT_EQ(meth_.UpperCILimit(kRowN), std::nullopt);
    EXPECT_EQ(meth_.LowerCILimit(kRowq), std::nullopt);
    EXPECT_EQ(meth_.UpperCILimit(kRowq), q.back());

    // The report says so, and how many refits were rejected.
    const mivo::ParamReport r = BuildParamReport(ReportValuesOf(meth_));
    ASSERT_EQ(r.ciRows.size(), 2u);
    EXPECT_EQ(r.ciRows[0].value, mivo::SingleText(n.front()) + " - not determined");
    EXPECT_EQ(r.ciRows[1].value, "not determined - " + mivo::SingleText(q.back()));
    EXPECT_EQ(r.ciNote,
              "2 of the 10 bootstrap refits were rejected; a limit that falls on one is not "
              "determined.");

    // The histograms span the estimates between the levels (positions 1 to
    // 9): N1 the eight estimates, q the seven above the two zeros.
    services_.graphs.clear();
    meth_.DisplayBootStrapHistograms();
    ASSERT_EQ(services_.graphs.size(), 2u);
    const struct {
        const mivo::ModelGraph& g;
        float first, last;
        double counted;
    } histos[] = {{services_.graphs[0], q.front(), q[6], 7.0},
                  {services_.graphs[1], n.front(), n.back(), 8.0}};
    for (const auto& h : histos) {
        SCOPED_TRACE(h.g.Title);
        EXPECT_EQ(h.g.XData(1), h.first);
        EXPECT_LT(h.g.XData(50), h.last) << "the last bin starts below the largest estimate";
        EXPECT_EQ(std::accumulate(h.g.YData.Values().begin(), h.g.YData.Values().end(), 0.0),
                  h.counted);
        EXPECT_EQ(h.g.YData(50), 1.0);
    }
    ASSERT_FALSE(services_.reports.empty());
    EXPECT_EQ(services_.reports.back().ciNote, r.ciNote);
}

TEST_F(RejectedRefitsTest, ProjectionBandsAreTakenOverTheAcceptedReplicatesOnly) {
    FitAndBootstrap();
    data_.NumPts(5);
    auto sc = std::make_unique<clsProjScenario>();
    sc->Title("Effort 100");
    sc->VecType(0);
    for (int32_t t = rejectedrefits::kPeriods + 1; t <= 201; ++t) sc->Vector(t, 100.0);
    data_.AddProjScenario(std::move(sc), "Effort 100");

    // Over the eight accepted replicates 0.05 and 0.95 are positions 1 and
    // 8 (over all ten, 2 and 10: a rejected refit's marker). The band at
    // the first period is that of N1; a stock without recruitment only
    // falls, so no later band reaches above the largest accepted N1.
    ASSERT_TRUE(meth_.DoProjCI("Effort 100", 0.05f, 0.95f));
    ASSERT_EQ(services_.projectionGraphs.size(), 1u);
    const mivo::ProjectionGraph& g = services_.projectionGraphs[0];
    const std::vector<float> n = Estimates(kRowN);
    EXPECT_EQ(static_cast<float>(g.ErrorMinus(1)), n.front());
    EXPECT_EQ(static_cast<float>(g.ErrorPlus(1)), n.back());
    for (int32_t t = 1; t <= g.ErrorPlus.UBound(); ++t) {
        EXPECT_LE(g.ErrorMinus(t), g.ErrorPlus(t)) << t;
        EXPECT_LE(g.ErrorPlus(t), n.back()) << t;
    }

    // With every refit rejected there is nothing to band: refused, in words.
    services_.projectionGraphs.clear();
    const std::vector<float> all = rejectedrefits::Draws();
    FitAndBootstrap(
        rejectedrefits::kRejected,
        std::vector<float>(all.end() - rejectedrefits::kRejected * rejectedrefits::kPeriods,
                           all.end()));
    ASSERT_EQ(meth_.RejectedReplicates(), rejectedrefits::kRejected);
    try {
        meth_.DoProjCI("Effort 100", 0.05f, 0.95f);
        ADD_FAILURE() << "bands made of rejected refits";
    } catch (const mivo::AppError& e) {
        EXPECT_EQ(e.Description(),
                  "All 2 bootstrap refits were rejected: there are no replicates to make bands "
                  "from.");
    }
    EXPECT_TRUE(services_.projectionGraphs.empty());
    EXPECT_EQ(data_.NAPoints(), rejectedrefits::kPeriods);
}

TEST_F(RejectedRefitsTest, ARunAnErrorStopsSaysWhatStoppedIt) {
    Fit(emGamma);
    ASSERT_TRUE(meth_.MethDefined());
    // One replicate more than the store holds: the 1001st ends the run with
    // the store's error, which the gamma refits pass on without a word.
    gNumBootStraps = MaxReplicates + 1;
    services_.messages.clear();
    meth_.GenerateBootStraps();
    EXPECT_FALSE(meth_.IsBSDone());
    ASSERT_EQ(services_.messages.size(), 1u);
    // The store's index error is the program's own, which says nothing a
    // user could act on.
    EXPECT_EQ(services_.messages[0].text,
              "The bootstrap was stopped by an error. No confidence intervals were computed.");
    EXPECT_EQ(services_.messages[0].style, mivo::vbExclamation);
}

TEST_F(RejectedRefitsTest, AReloadedFitKeepsTheMarkersAndTheirCount) {
    FitAndBootstrap();
    services_.inputAnswers.push_back("with rejected refits");
    meth_.LogCurrentFit();
    ASSERT_EQ(data_.NumLoggedFits(), 1);
    meth_.Reset();
    ASSERT_TRUE(meth_.ReLoadFit(data_.LoggedFit(1)));
    ASSERT_TRUE(meth_.IsBSDone());
    EXPECT_EQ(meth_.Model()->BootStrap(kRowN, 10), kMarker);
    EXPECT_EQ(meth_.RejectedReplicates(), rejectedrefits::kRejected);
    EXPECT_EQ(meth_.UpperCILimit(kRowN), std::nullopt);
    EXPECT_EQ(meth_.LowerCILimit(kRowq), std::nullopt);
}

}  // namespace
