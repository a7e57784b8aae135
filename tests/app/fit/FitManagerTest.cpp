// The new-fit road run headless through the real models: the windows are the
// scripted seams, so every question the road asks is answered from a queue
// and everything it shows is recorded.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "AppError.h"
#include "BusyScope.h"
#include "Convert.h"
#include "ErrorModel.h"
#include "IMethod.h"
#include "ModelCatalogue.h"
#include "ModelTypes.h"
#include "NumberFormat.h"
#include "ScriptedServices.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

// South Atlantic albacore, 1967-1989 (examples/albacore.txt): catch in
// thousand tonnes and longline CPUE, entered as an abundance index (effort 1,
// the index as the catch in weight).
const std::vector<float> kAlbacoreCatch = {15.9f, 25.7f, 28.5f, 23.7f, 25.0f, 33.3f, 28.2f, 19.7f,
                                           17.5f, 19.3f, 21.6f, 23.1f, 22.5f, 22.5f, 23.6f, 29.1f,
                                           14.4f, 13.2f, 28.4f, 34.6f, 37.5f, 25.9f, 25.3f};
const std::vector<float> kAlbacoreCPUE = {
    61.89f, 78.98f, 55.59f, 44.61f, 56.89f, 38.27f, 33.84f, 36.13f, 41.95f, 36.63f, 36.33f, 38.82f,
    34.32f, 37.64f, 34.01f, 32.16f, 26.88f, 36.61f, 30.07f, 30.75f, 23.36f, 22.36f, 21.91f};

std::string Name(int32_t type) {
    return gModelNames(type);
}

class FitManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        meth_.Create(data_);
    }

    // Periods 1..n with effort, and every column of cols present.
    void Columns(const std::vector<int32_t>& cols, int32_t n) {
        data_.MinTimeP(1960);
        data_.MaxTimeP(1960 + n - 1);
        data_.TimeInts(n);
        for (int32_t c : cols) data_.AddColumn(c);
        if (!data_.ColPresent(Effort_)) data_.AddColumn(Effort_);
        for (int32_t t = 1; t <= n; ++t) {
            for (int32_t c : cols) data_.DB(c, t, 1.0f + 0.5f * static_cast<float>(t));
            data_.DB(Effort_, t, 1.0f);
        }
        data_.DoColumnConversions();
    }

    void Albacore() {
        const auto n = static_cast<int32_t>(kAlbacoreCatch.size());
        Columns({Tot_Catch_wt, Catch_Wt, Var_Abund_Index}, n);
        for (int32_t t = 1; t <= n; ++t) {
            data_.DB(Tot_Catch_wt, t, kAlbacoreCatch[static_cast<size_t>(t - 1)]);
            data_.DB(Catch_Wt, t, kAlbacoreCPUE[static_cast<size_t>(t - 1)]);
        }
    }

    // A cohort of 10000 fished down with q = 0.0005, M = 0.2 and varying
    // effort; its recruitment index is all 0, so the recruitment-index
    // model can find no starting Lambda. With noise the observed catches
    // scatter by 3 % about the true ones, as a gamma fit needs.
    void Cohort(bool noisy = false) {
        const int32_t n = 12;
        Columns({Tot_Catch_Nums, Catch_Nums, Recruit_Index}, n);
        double N = 10000.0;
        for (int32_t t = 1; t <= n; ++t) {
            const double E = 150.0 + 40.0 * (t % 4);
            const double C = 0.0005 * E * std::exp(-0.1) * N / (1.0 + 0.0005 * E / 2.0);
            data_.DB(Effort_, t, static_cast<float>(E));
            data_.DB(Tot_Catch_Nums, t, static_cast<float>(C));
            const double scatter = noisy ? 1.0 + 0.03 * ((t % 3) - 1) : 1.0;
            data_.DB(Catch_Nums, t, static_cast<float>(C * scatter));
            data_.DB(Recruit_Index, t, 0.0f);
            N = std::exp(-0.2) * N - std::exp(-0.1) * C;
        }
    }

    void FitSchaefer(int32_t errorModel = emLeastSquares) {
        s_.pickAnswers.push_back(Name(mtSchaefer));
        mivo::InputParams p;
        p.errorModel = errorModel;
        s_.inputParamsAnswers.push_back(p);
        meth_.FitNewModel(false);
    }

    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> v;
        for (const auto& m : s_.messages) v.push_back(m.text);
        return v;
    }

    mivo::ScriptedServices s_;
    clsMIVOData data_;
    clsMethManager meth_;
};

TEST_F(FitManagerTest, OffersTheModelsWhoseColumnsArePresent) {
    struct Case {
        std::vector<int32_t> cols;
        std::vector<int32_t> offered;  // empty: "No models available"
    };
    const std::vector<Case> cases = {
        {{Tot_Catch_Nums, Catch_Nums}, {}},  // effort is always added here
        {{Tot_Catch_Nums, Catch_Nums, Effort_}, {1, 3}},
        {{Tot_Catch_Nums, Catch_Nums, Recruit_Index}, {1, 2, 3}},
        {{Tot_Catch_wt, Catch_Wt}, {4, 5, 6}},
        {{Tot_Catch_wt, Catch_Wt, Tot_Catch_Nums, Catch_Nums, Recruit_Index}, {1, 2, 3, 4, 5, 6}},
        {{Catch_Wt, Catch_Nums}, {}},
    };
    for (const Case& c : cases) {
        mivo::ScriptedServices s;
        clsMIVOData d;
        clsMethManager m;
        m.Create(d);
        d.TimeInts(5);
        for (int32_t col : c.cols) d.AddColumn(col);
        if (c.offered.empty() && d.ColPresent(Effort_)) d.EraseColumn(Effort_);
        if (!c.offered.empty() && !d.ColPresent(Effort_)) d.AddColumn(Effort_);
        m.FitNewModel(false);
        EXPECT_FALSE(m.MethDefined());
        if (c.offered.empty()) {
            ASSERT_EQ(s.messages.size(), 1u);
            EXPECT_EQ(s.messages[0].text, "No models available for this dataset");
            EXPECT_EQ(s.messages[0].style, 49);
            EXPECT_EQ(s.messages[0].title, "MIVO 3.0");
            EXPECT_TRUE(s.picks.empty());
            continue;
        }
        ASSERT_EQ(s.picks.size(), 1u);
        EXPECT_EQ(s.picks[0].caption, "New Model");
        EXPECT_EQ(s.picks[0].label, "Select Model to Fit;");
        std::vector<std::string> expected;
        for (int32_t type : c.offered) expected.push_back(Name(type));
        EXPECT_EQ(s.picks[0].items, expected);
    }
}

TEST_F(FitManagerTest, StopsModelsThatNeedMorePeriodsThanAreToggledIn) {
    for (int32_t periods : {2, 3}) {
        for (int32_t type = 1; type <= 6; ++type) {
            mivo::ScriptedServices s;
            clsMIVOData d;
            clsMethManager m;
            m.Create(d);
            d.TimeInts(periods);
            for (int32_t col :
                 {Tot_Catch_wt, Catch_Wt, Tot_Catch_Nums, Catch_Nums, Recruit_Index, Effort_})
                d.AddColumn(col);
            for (int32_t t = 1; t <= periods; ++t)
                for (int32_t col = 1; col <= Recruit_Index; ++col)
                    if (d.ColPresent(col)) d.DB(col, t, 10.0f * static_cast<float>(t));
            d.DoColumnConversions();
            ASSERT_EQ(d.NNtPoints(), periods);
            s.pickAnswers.push_back(Name(type));
            m.FitNewModel(false);
            const bool enough = periods >= clsMethManager::MinimumPeriods(type);
            EXPECT_EQ(enough, (type == 1 || type == 3) || periods == 3) << type;
            EXPECT_EQ(s.inputParamsRequests.size(), enough ? 1u : 0u) << type << " " << periods;
            if (!enough) {
                ASSERT_EQ(s.messages.size(), 1u);
                // The headline, then why: every period is used, there are
                // too few of them.
                EXPECT_EQ(s.messages[0].text,
                          "Not Enough Data Points for this model\r\r" + mivo::Trim(Name(type)) +
                              " needs at least 3 periods with a " +
                              (type <= 3 ? "Tot. Catch Nums" : "Tot. Catch Wt") +
                              " and an Effort above 0 that are toggled in. The fit can use 2 of "
                              "the 2 periods. Add periods with their catch and effort (Edit, Add "
                              "Row(s)).");
                EXPECT_EQ(s.messages[0].style, 16432);
                EXPECT_EQ(s.messages[0].context, 20);
            }
            EXPECT_FALSE(m.MethDefined());
        }
    }
}

TEST_F(FitManagerTest, FitsSchaeferAndReportsTheEstimatesWhileHoldingTheBusyScope) {
    Albacore();
    int32_t deepest = 0;
    mivo::BusyScope::OnChange([&] { deepest = std::max(deepest, mivo::BusyScope::Depth()); });
    FitSchaefer(emLogTransform);
    mivo::BusyScope::OnChange(nullptr);
    EXPECT_EQ(deepest, 1);
    EXPECT_FALSE(mivo::BusyScope::Held());

    ASSERT_TRUE(meth_.MethDefined()) << (s_.messages.empty() ? "" : s_.messages[0].text);
    EXPECT_TRUE(s_.messages.empty());
    // New-fit defaults reach the dialog: M 0.2, IP 1, lag 0, Z 1, least squares.
    ASSERT_EQ(s_.inputParamsRequests.size(), 1u);
    const mivo::InputParamsRequest& q = s_.inputParamsRequests[0];
    EXPECT_EQ(q.modelType, mtSchaefer);
    EXPECT_TRUE(q.varianceColumnPresent);
    EXPECT_EQ(q.values.errorModel, emLeastSquares);
    EXPECT_FLOAT_EQ(q.values.naturalMortality, 0.2f);
    EXPECT_FLOAT_EQ(q.values.initialProportion, 1.0f);
    EXPECT_FLOAT_EQ(q.values.z, 1.0f);
    EXPECT_FLOAT_EQ(q.values.lag, 0.0f);

    // Polacheck, Hilborn and Punt (1993) report K = 239.6 and r = 0.328 for
    // this series under the observation-error (log) fit; their index is the
    // start-of-year biomass, ours the mean over the year, hence 4 %.
    constexpr double kFormTolerance = 0.04;
    EXPECT_NEAR(meth_.K(), 239.6, kFormTolerance * 239.6);
    EXPECT_NEAR(meth_.R(), 0.328, kFormTolerance * 0.328);
    EXPECT_NEAR(meth_.MSY(), meth_.R() * meth_.K() / 4.0, 1e-3 * meth_.MSY());
    EXPECT_EQ(meth_.ErrorModel(), emLogTransform);

    EXPECT_EQ(s_.statusTexts,
              (std::vector<std::string>{"Computing Model Parameters ...", "Ready..."}));
    ASSERT_EQ(s_.reports.size(), 1u);
    EXPECT_TRUE(s_.parametersVisible);
    const mivo::ParamReport& r = s_.reports[0];
    EXPECT_EQ(r.modelRows[0].value, FormatNumber(meth_.K(), ""));
    EXPECT_EQ(r.rSqr, FormatNumber(meth_.RSqr(), "##0.000"));
    EXPECT_TRUE(data_.ColPresent(Exp_CPUE));
    EXPECT_FALSE(s_.graphs.empty());
}

TEST_F(FitManagerTest, RefitWithTheOldMethodKeepsTheOptionsAndAsksOnlyForTheInputs) {
    Albacore();
    FitSchaefer(emLogTransform);
    ASSERT_TRUE(meth_.MethDefined());
    s_.inputParamsAsShown = 1;
    meth_.FitNewModel(true);
    EXPECT_TRUE(meth_.MethDefined());
    EXPECT_EQ(s_.picks.size(), 1u);
    ASSERT_EQ(s_.inputParamsRequests.size(), 2u);
    EXPECT_EQ(s_.inputParamsRequests[1].modelType, mtSchaefer);
    EXPECT_EQ(s_.inputParamsRequests[1].values.errorModel, emLogTransform);
    EXPECT_EQ(meth_.CurrMethType(), mtSchaefer);
}

TEST_F(FitManagerTest, RefitRefusesAModelWhoseColumnsWereErased) {
    Albacore();
    FitSchaefer();
    ASSERT_TRUE(meth_.MethDefined());
    data_.EraseColumn(Catch_Wt);
    s_.messages.clear();
    s_.inputParamsAsShown = 1;
    meth_.FitNewModel(true);
    EXPECT_FALSE(meth_.MethDefined());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"No models available for this dataset"});
    EXPECT_EQ(s_.inputParamsRequests.size(), 1u);
}

TEST_F(FitManagerTest, CancellingThePickListAfterAFitLeavesNoFit) {
    Albacore();
    FitSchaefer();
    ASSERT_TRUE(meth_.MethDefined());
    meth_.FitNewModel(false);
    EXPECT_FALSE(meth_.MethDefined());
    EXPECT_EQ(meth_.Model(), nullptr);
    EXPECT_FALSE(data_.ColPresent(Exp_CPUE));
    EXPECT_FALSE(s_.parametersVisible);
}

TEST_F(FitManagerTest, AFailedFinalEstimationLeavesNoFitAndOnlyTheModelsMessage) {
    Albacore();
    s_.pickAnswers.push_back(Name(mtSchaefer));
    mivo::InputParams p;
    p.setStartingEstimates = true;
    s_.inputParamsAnswers.push_back(p);
    // Both parameters fixed at a stock the catches crash: nothing to minimise.
    s_.startValsAnswers.push_back(mivo::StartValsAnswer{true, true, 1.0, 0.01});
    meth_.FitNewModel(false);
    EXPECT_FALSE(meth_.MethDefined());
    EXPECT_EQ(meth_.Model(), nullptr);
    for (const auto& m : s_.messages) EXPECT_NE(m.title, "clsMethManager_FitNewModel") << m.text;
    ASSERT_FALSE(s_.statusTexts.empty());
    EXPECT_EQ(s_.statusTexts.back(), "Ready...");
    EXPECT_TRUE(s_.reports.empty());
}

// When the starting estimates fail: the depletion models fit least squares
// by regression alone, so they send the user to another model; otherwise
// the user is asked for starting values. A user who chose manual starting
// values is told nothing.
TEST_F(FitManagerTest, FailedStartingEstimatesFollowTheExcuseRule) {
    struct Case {
        int32_t type, errorModel;
        bool manual;
        // What the one box says after the excuse and its reason ("": nothing,
        // the reason says what to do); nullptr: no box at all.
        const char* told;
    };
    const std::vector<Case> cases = {
        {mtRecruitIndex, emLeastSquares, false, "Please try another model."},
        {mtRecruitIndex, emLogTransform, false, "Please enter starting estimates manually."},
        {mtRecruitIndex, emGamma, false, "Please enter starting estimates manually."},
        {mtRecruitIndex, emLeastSquares, true, nullptr},
        // Nothing caught: no starting value would help.
        {mtSchaefer, emLeastSquares, false, ""},
        {mtFox, emWeightedLeastSquares, false, ""},
        // (A log fit of these catches is refused before its starting estimates.)
        {mtPellaTomlinson, emLeastSquares, true, nullptr},
    };
    for (const Case& c : cases) {
        mivo::ScriptedServices s;
        clsMIVOData d;
        clsMethManager m;
        m.Create(d);
        const int32_t n = 6;
        d.TimeInts(n);
        for (int32_t col : {Tot_Catch_wt, Catch_Wt, Tot_Catch_Nums, Catch_Nums, Recruit_Index,
                            Var_Abund_Index, Effort_})
            d.AddColumn(col);
        for (int32_t t = 1; t <= n; ++t) {
            // No catch at all: no production model finds a K; no recruits:
            // the recruitment-index model finds no Lambda.
            d.DB(Effort_, t, 100.0f + 10.0f * static_cast<float>(t % 3));
            d.DB(Tot_Catch_wt, t, 0.0f);
            d.DB(Catch_Wt, t, 0.0f);
            d.DB(Tot_Catch_Nums, t, 500.0f / static_cast<float>(t));
            d.DB(Catch_Nums, t, 500.0f / static_cast<float>(t));
            d.DB(Recruit_Index, t, 0.0f);
            d.DB(Var_Abund_Index, t, 1.0f);
        }
        d.DoColumnConversions();
        s.pickAnswers.push_back(Name(c.type));
        mivo::InputParams p;
        p.errorModel = c.errorModel;
        p.setStartingEstimates = c.manual;
        s.inputParamsAnswers.push_back(p);
        m.FitNewModel(false);
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.errorModel));
        EXPECT_FALSE(m.MethDefined());
        if (!c.told) {
            EXPECT_TRUE(s.messages.empty()) << s.messages[0].text;
            EXPECT_EQ(s.startValsRequests.size(), 1u);
            continue;
        }
        // One box: the fixed text first, the reason after it, then what follows.
        ASSERT_EQ(s.messages.size(), 1u);
        const std::string& text = s.messages[0].text;
        EXPECT_EQ(text.rfind(gFitOutcomes(ecNoStartingEstimates) + "\r\r", 0), 0u) << text;
        if (*c.told)
            EXPECT_NE(text.find(std::string("\r\r") + c.told), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("Please"), std::string::npos) << text;
        EXPECT_EQ(s.messages[0].style, 48);
        const bool asked = std::string(c.told).rfind("Please enter", 0) == 0;
        EXPECT_EQ(s.startValsRequests.size(), asked ? 1u : 0u);
    }
}

TEST_F(FitManagerTest, CopiesTheEstimatesOfTheTypeAndKeepsTheOthers) {
    Albacore();
    FitSchaefer();
    ASSERT_TRUE(meth_.MethDefined());
    const float k = meth_.K(), msy = meth_.MSY();
    ASSERT_GT(k, 0.0f);

    // A single-cohort fit on the same data set: N1, q and the final
    // population change, the production estimates stay as they were.
    Cohort();
    s_.pickAnswers.push_back(Name(mtNoRecruitment));
    s_.inputParamsAsShown = 1;
    meth_.FitNewModel(false);
    ASSERT_TRUE(meth_.MethDefined()) << (s_.messages.empty() ? "" : s_.messages[0].text);
    EXPECT_NEAR(meth_.N1(), 10000.0, 1.0);
    EXPECT_NEAR(meth_.Q(), 0.0005, 1e-6);
    EXPECT_EQ(meth_.K(), k);
    EXPECT_EQ(meth_.MSY(), msy);
    const mivo::Array1<double> e = meth_.Model()->FinalEsts();
    EXPECT_EQ(meth_.FinalPopulation(), static_cast<float>(e(3)));
}

}  // namespace

namespace {

// Every production form under every error model on the albacore series, and
// the single-cohort model under every error model on a fished-down cohort,
// run through the whole road with the dialogs' values as shown.
TEST_F(FitManagerTest, FitsEachModelUnderEachErrorModel) {
    for (const bool production : {true, false}) {
        if (production)
            Albacore();
        else
            Cohort(true);
        for (int32_t type : production ? std::vector<int32_t>{mtFox, mtSchaefer, mtPellaTomlinson}
                                       : std::vector<int32_t>{mtNoRecruitment}) {
            for (int32_t em = emLeastSquares; em <= emWeightedLeastSquares; ++em) {
                SCOPED_TRACE(std::to_string(type) + " " + std::to_string(em));
                if (!production && em == emWeightedLeastSquares) data_.AddColumn(Var_Abund_Index);
                if (!production)
                    for (int32_t t = 1; t <= 12; ++t) data_.DB(Var_Abund_Index, t, 1.0f);
                s_.messages.clear();
                s_.pickAnswers.push_back(Name(type));
                mivo::InputParams p;
                p.errorModel = em;
                if (type == mtPellaTomlinson) p.z = 2.0f;
                s_.inputParamsAnswers.push_back(p);
                meth_.FitNewModel(false);
                EXPECT_TRUE(meth_.MethDefined())
                    << (s_.messages.empty() ? "" : s_.messages[0].text);
                EXPECT_EQ(meth_.ErrorModel(), em);
                EXPECT_TRUE(s_.messages.empty());
            }
        }
    }
}

}  // namespace

namespace {

// A report window that cannot be filled.
class BrokenReport final : public mivo::IFitWindows {
  public:
    void ShowParameters(const mivo::ParamReport&) override {
        mivo::Raise(mivo::rt::OutOfMemory, "frmParams");
    }
    void HideParameters() override {}
    bool ParametersVisible() override { return false; }
    void ShowSavedFits() override {}
    void HideSavedFits() override {}
    bool SavedFitsVisible() override { return false; }
};

TEST_F(FitManagerTest, AFailureAfterTheEstimatesIsToldAndTheFitKept) {
    Albacore();
    BrokenReport broken;
    mivo::ServiceTable t = mivo::Services::Current();
    t.fitWindows = &broken;
    const mivo::ServiceTable before = mivo::Services::Install(t);
    FitSchaefer();
    mivo::Services::Install(before);
    EXPECT_TRUE(meth_.MethDefined());
    EXPECT_GT(meth_.K(), 0.0f);
    ASSERT_EQ(s_.messages.size(), 1u);
    EXPECT_EQ(mivo::Trim(s_.messages[0].title), mivo::kProgramTitle);
    EXPECT_EQ(s_.statusTexts.back(), "Ready...");
}

TEST_F(FitManagerTest, TheLagGoesToTheModelRoundedHalfToEven) {
    Albacore();
    for (const auto& [typed, sent] : {std::pair{2.5f, 2}, {3.5f, 4}, {1.0f, 1}}) {
        s_.pickAnswers.push_back(Name(mtSchaefer));
        mivo::InputParams p;
        p.lag = typed;
        s_.inputParamsAnswers.push_back(p);
        meth_.FitNewModel(false);
        ASSERT_NE(meth_.Model(), nullptr);
        EXPECT_EQ(meth_.Model()->LAG(), sent) << typed;
    }
}

}  // namespace

// A depletion fit whose natural mortality is too high for its catch rates:
// the regression's stock comes out below zero. The fixed texts stand, and
// each is followed by why and what to change, in the user's terms.
TEST_F(FitManagerTest, AnUnderflowingDepletionStartSaysWhyAndWhatToChange) {
    const int32_t type = mtNoRecruitment;
    mivo::ScriptedServices s;
    clsMIVOData d;
    clsMethManager m;
    m.Create(d);
    const int32_t n = 12;
    d.TimeInts(n);
    for (int32_t col : {Tot_Catch_Nums, Catch_Nums, Effort_}) d.AddColumn(col);
    for (int32_t t = 1; t <= n; ++t) {
        // Catch rates that barely fall, which a mortality of 2 per
        // period cannot give.
        d.DB(Effort_, t, 100.0f);
        d.DB(Tot_Catch_Nums, t, 500.0f - 5.0f * static_cast<float>(t));
        d.DB(Catch_Nums, t, 500.0f - 5.0f * static_cast<float>(t));
    }
    d.DoColumnConversions();
    s.pickAnswers.push_back(Name(type));
    mivo::InputParams p;
    p.errorModel = emLeastSquares;
    p.naturalMortality = 2.0f;
    s.inputParamsAnswers.push_back(p);
    m.FitNewModel(false);
    EXPECT_FALSE(m.MethDefined());
    // One box: the outcome, why, then what to fit instead.
    ASSERT_EQ(s.messages.size(), 1u);
    const std::string& why = s.messages[0].text;
    EXPECT_EQ(why.rfind(gFitOutcomes(ecPopUnderflow) + "\r\r", 0), 0u) << why;
    const size_t reason = why.find("natural mortality of 2 per period");
    const size_t next = why.find("\r\rPlease try another model. ");
    EXPECT_NE(reason, std::string::npos) << why;
    EXPECT_NE(next, std::string::npos) << why;
    EXPECT_LT(reason, next) << why;
    EXPECT_NE(why.find("lower natural mortality", next), std::string::npos) << why;
}

namespace {

// Eight periods of a fishery: effort, total catch, catch (the catch rates'
// numerator) and, where given, the recruitment index.
struct StartSeries {
    std::vector<float> effort, total, catches, recruits;
};

// A cohort of 10000 fished with q = 0.0005 under M = 0.2, catches exact.
StartSeries CohortSeries() {
    StartSeries s;
    double N = 10000.0;
    for (int32_t t = 0; t < 8; ++t) {
        const float E = std::array{100.0f, 120.0f, 110.0f, 130.0f}[static_cast<size_t>(t % 4)];
        const double C = 0.0005 * E * N;
        s.effort.push_back(E);
        s.total.push_back(static_cast<float>(C));
        s.catches.push_back(static_cast<float>(C));
        N = std::exp(-0.2) * N - C;
    }
    return s;
}

StartSeries WithTotal(StartSeries s, float catchEachPeriod) {
    s.total.assign(s.total.size(), catchEachPeriod);
    return s;
}

StartSeries WithRecruits(StartSeries s, std::vector<float> recruits) {
    s.recruits = std::move(recruits);
    return s;
}

}  // namespace

// Each place where the starting estimates give up, reached through a small
// series: the outcome's fixed text, then what in the data or the inputs
// caused it; after "Please try another model." what to fit instead.
TEST(StartFailures, SayWhatInTheDataOrTheInputsToChange) {
    InitGlobals();
    const StartSeries cohort = CohortSeries();
    StartSeries catchRatesFallAtRecruitment = cohort;
    catchRatesFallAtRecruitment.catches = {500, 400, 300, 250, 200, 160, 120, 100};
    const struct {
        const char* what;
        int32_t type, errorModel;
        float mortality, initialProportion;
        StartSeries series;
        int32_t excuse;
        const char* reason;   // the start of the reason after the fixed text
        const char* instead;  // after "Please try another model."; nullptr: not told
    } cases[] = {
        {"a depletion model with nothing caught", mtNoRecruitment, emLogTransform, 0.2f, 1.0f,
         WithTotal(cohort, 0.0f), ecNoStartingEstimates,
         "Every catch in the Tot. Catch Nums column is 0", nullptr},
        {"nothing caught under least squares", mtConstantRecruitment, emLeastSquares, 0.2f, 1.0f,
         WithTotal(cohort, 0.0f), ecNoStartingEstimates,
         "Every catch in the Tot. Catch Nums column is 0", nullptr},
        {"a mortality no stock outlives", mtNoRecruitment, emLogTransform, 20.0f, 1.0f, cohort,
         ecNoStartingEstimates,
         "The stock runs out before the last catch is taken, even when the starting stock is "
         "doubled 99 times: with a natural mortality of 20 per period",
         nullptr},
        {"no stock and no recruits at the start", mtConstantRecruitment, emLeastSquares, 0.0f, 0.0f,
         cohort, ecNoStartingEstimates,
         "With an initial proportion of 0 and no natural mortality to bring recruits in",
         "This model fits least squares by that regression alone. Fit again (Fit, New Fit) with "
         "the Log Transform"},
        {"a production model with nothing caught", mtSchaefer, emLogTransform, 0.2f, 1.0f,
         WithTotal(cohort, 0.0f), ecNoStartingEstimates,
         "Every catch in the Tot. Catch Wt column is 0", nullptr},
        {"a biomass that starts at nothing", mtFox, emLeastSquares, 0.2f, 0.0f, cohort,
         ecNoStartingEstimates, "With an initial proportion of 0 the biomass starts at nothing",
         nullptr},
        {"a biomass too small at the start for any K", mtPellaTomlinson, emLogTransform, 0.2f,
         1E-30f, WithTotal(cohort, 1E9f), ecNoStartingEstimates,
         "No carrying capacity K up to the largest number the program computes with lets the "
         "biomass take every catch at the growth rate r = 0.1 the search starts from: with an "
         "initial proportion of 1E-30",
         nullptr},
        {"no recruitment to scale Lambda by", mtRecruitIndex, emGamma, 0.2f, 1.0f,
         WithRecruits(cohort, std::vector<float>(8, 0.0f)), ecNoStartingEstimates,
         "The Recruit. Index column gives no recruitment", nullptr},
        {"no recruitment under least squares", mtRecruitIndex, emLeastSquares, 0.2f, 1.0f,
         WithRecruits(cohort, std::vector<float>(8, 0.0f)), ecNoStartingEstimates,
         "The Recruit. Index column gives no recruitment",
         "This model fits least squares by that regression alone. Fit again (Fit, New Fit) with "
         "the Log Transform"},
        {"catch rates that fall where recruits come in", mtRecruitIndex, emLeastSquares, 0.2f, 1.0f,
         WithRecruits(catchRatesFallAtRecruitment, {0, 10, 0, 10, 0, 10, 0, 10}), ecPopUnderflow,
         "The starting estimates, from the regression of the catch rates on the "
         "catches taken and the recruitment index, give a recruitment (Lambda) below zero",
         "This model fits least squares by that regression alone. Fit again (Fit, New Fit) with "
         "the Log Transform"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mivo::ScriptedServices s;
        clsMIVOData d;
        clsMethManager m;
        m.Create(d);
        const auto n = static_cast<int32_t>(c.series.effort.size());
        d.TimeInts(n);
        const bool numbers = c.type <= mtConstantRecruitment;
        const int32_t totalColumn = numbers ? Tot_Catch_Nums : Tot_Catch_wt;
        const int32_t catchColumn = numbers ? Catch_Nums : Catch_Wt;
        for (int32_t col : {totalColumn, catchColumn, int32_t{Effort_}}) d.AddColumn(col);
        if (!c.series.recruits.empty()) d.AddColumn(Recruit_Index);
        for (int32_t t = 1; t <= n; ++t) {
            const auto i = static_cast<size_t>(t - 1);
            d.DB(Effort_, t, c.series.effort[i]);
            d.DB(totalColumn, t, c.series.total[i]);
            d.DB(catchColumn, t, c.series.catches[i]);
            if (!c.series.recruits.empty()) d.DB(Recruit_Index, t, c.series.recruits[i]);
        }
        d.DoColumnConversions();
        s.pickAnswers.push_back(Name(c.type));
        mivo::InputParams p;
        p.errorModel = c.errorModel;
        p.naturalMortality = c.mortality;
        p.initialProportion = c.initialProportion;
        s.inputParamsAnswers.push_back(p);
        m.FitNewModel(false);

        EXPECT_FALSE(m.MethDefined());
        // One box, whose end says what follows: another model, the
        // starting values (which the script cancels, quietly), or, where
        // nothing was caught, nothing.
        ASSERT_EQ(s.messages.size(), 1u);
        const std::string& text = s.messages[0].text;
        const std::string told = gFitOutcomes(c.excuse) + "\r\r" + c.reason;
        EXPECT_EQ(text.rfind(told, 0), 0u) << text;
        EXPECT_EQ(s.messages[0].title, mivo::kProgramTitle);
        const bool nothingCaught = std::string(c.reason).rfind("Every catch", 0) == 0;
        const bool asksForStarts = text.ends_with("\r\rPlease enter starting estimates manually.");
        if (c.instead)
            EXPECT_NE(text.find(std::string("\r\rPlease try another model. ") + c.instead),
                      std::string::npos)
                << text;
        else
            EXPECT_EQ(text.find("Please try another model."), std::string::npos) << text;
        EXPECT_EQ(asksForStarts, !c.instead && !nothingCaught) << text;
    }
}
