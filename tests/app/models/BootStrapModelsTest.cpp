// Bootstrap runs of the constant-recruitment, recruitment-index and
// production models: replicates of a perfect fit under every error model,
// the markers and redo rules of rejected refits, the failure warning, and
// least-squares runs of a fit whose regression columns are gone.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ConvergeType.h"
#include "ErrorModel.h"
#include "ErrorNumbers.h"
#include "ModelCatalogue.h"
#include "ModelTestSupport.h"
#include "ProductionTestSupport.h"
#include "clsBootStrap.h"
#include "clsConstRecruit.h"
#include "clsMultReg.h"
#include "clsProduction.h"
#include "clsRecruitINdex.h"
#include "clsRegression.h"
#include "modMIVOGlobals.h"

namespace {

// Bootstrap refits on one thread while alive.
struct OneThread {
    OneThread() { clsModelBase::WorkerThreads(1); }
    ~OneThread() { clsModelBase::WorkerThreads(0); }
};

using modeltest::FillDataSet;

constexpr int32_t kRowK = 1, kRowq = 2, kRowr = 3, kRowN = 4, kRowLambda = 5, kRowMSY = 7,
                  kRowRY = 8;
// A refit of data that the fit already matches returns the fit to within
// the minimiser's parameter tolerance (XTOL 1E-4) and Single rounding.
constexpr double kRefitTol = 5e-4;
// Replicates of catches with 0.1% noise: about 3 standard deviations.
constexpr double kNearPerfectTol = 1e-2;
constexpr int32_t kReplicates = 6;

// Exposes the protected state the tests set up.
template <class Model>
class Probe : public Model {
  public:
    void SetFitted(int16_t t, float v) { this->Per().FittedVec(t) = v; }
    void SetResid(int16_t t, float v) { this->Per().ResidVec(t) = v; }
    // Attempts that fail before the model's own refit runs, in order; the
    // plan goes with the worker copy that refits, so it holds for a run on
    // one thread.
    std::deque<bool> failPlan;
    std::unique_ptr<clsModelBase> NewWorkerCopy() const override {
        return std::make_unique<Probe>(*this);
    }
    bool BootstrapRefit(typename Model::BootKind kind, int16_t b) override {
        if (!failPlan.empty()) {
            const bool fail = failPlan.front();
            failPlan.pop_front();
            if (fail) return false;
        }
        return Model::BootstrapRefit(kind, b);
    }
    void ClearRegressionColumns() {
        for (auto* v : {&this->Reg().PtsX1, &this->Reg().PtsX2, &this->Reg().PtsX3,
                        &this->Reg().PtsY, &this->Reg().PtsWt})
            v->Resize(0);
        for (auto* v :
             {&this->Reg().X1, &this->Reg().X2, &this->Reg().X3, &this->Reg().Y, &this->Reg().Wt})
            v->Resize(0);
    }
};

// A numbers stock that gains R(t) recruits at the start of period t:
//   N(t+1) = e^(-M)·(N(t) + R(t)) - e^(-M/2)·C(t),
//   Nmid(t) = e^(-M/2)·(N(t) + R(t)) - C(t)/2,
// with every catch exactly q·E·Nmid: C = q·E·e^(-M/2)·(N + R) / (1 + q·E/2).
std::vector<double> RecruitedCatches(double N1, double q, double M, const std::vector<double>& R,
                                     const std::vector<double>& E) {
    std::vector<double> C;
    const double eM = std::exp(-M), eM2 = std::exp(-M / 2.0);
    double N = N1;
    for (size_t t = 0; t < E.size(); ++t) {
        const double c = q * E[t] * eM2 * (N + R[t]) / (1.0 + q * E[t] / 2.0);
        C.push_back(c);
        N = eM * (N + R[t]) - eM2 * c;
    }
    return C;
}

class BootStrapModelsTest : public mivo::test::LoggedTest {
  protected:
    BootStrapModelsTest() {
        InitGlobals();
        saved_ = {gNumBootStraps, gConvergeOn, gMaxIts};
        gNumBootStraps = kReplicates;
    }
    ~BootStrapModelsTest() override {
        gNumBootStraps = saved_[0];
        gConvergeOn = saved_[1];
        gMaxIts = saved_[2];
    }

    template <class Model>
    std::unique_ptr<Probe<Model>> Fit(int32_t meth, int32_t fitOp, float M) {
        auto m = modeltest::BoundModel<Probe<Model>>(data_, fitOp, M, meth);
        // Without noise only the parameter test can end a gamma fit.
        modeltest::FitWithConvergeOn(*m, fitOp == emGamma ? COParameter : gConvergeOn);
        return m;
    }

    // K = 10000, q = 0.0005, M = 0.2, starting unexploited.
    void ConstRecruitData(bool noise) {
        const double K = 10000.0, q = 0.0005, M = 0.2;
        E_ = modeltest::VaryingEffort(20, 200.0);
        const std::vector<double> R(E_.size(), (std::exp(M) - 1.0) * K);
        C_ = modeltest::AsStored(RecruitedCatches(K, q, M, R, E_));
        Fill(noise);
    }
    // N1 = 10000, Lambda = 2, q = 0.0005, M = 0.05, an index between 100 and 300.
    void RecruitIndexData(bool noise) {
        const double N1 = 10000.0, L = 2.0, q = 0.0005, M = 0.05;
        E_ = modeltest::VaryingEffort(20, 200.0);
        std::vector<double> RI, R;
        for (size_t t = 0; t < E_.size(); ++t) {
            RI.push_back(static_cast<float>(200.0 + 100.0 * std::cos(0.9 * t)));
            R.push_back(L * RI.back());
        }
        C_ = modeltest::AsStored(RecruitedCatches(N1, q, M, R, E_));
        Fill(noise);
        data_.AddColumn(Recruit_Index);
        for (size_t t = 0; t < RI.size(); ++t)
            data_.RecruitIndex(static_cast<int32_t>(t + 1), RI[t]);
        data_.DoColumnConversions();
    }
    // Schaefer K = 10000, r = 0.4, q = 0.0005, effort rising and falling.
    void SchaeferData(bool noise) {
        const prodtest::Stock s{5, 10000.0, 0.4, 0.0005};
        for (int t = 0; t < 20; ++t) E_.push_back(100.0 + 600.0 * std::sin(M_PI * t / 19.0));
        C_ = modeltest::AsStored(prodtest::TrueCatches(s, E_));
        Y_ = noise ? modeltest::AsStored(modeltest::WithNoise(C_, 0.05, 31)) : C_;
        for (size_t t = 0; t < C_.size(); ++t) var_.push_back(static_cast<float>(0.5 + 0.05 * t));
        prodtest::FillWeightData(data_, C_, Y_, E_, &var_);
    }
    void Fill(bool noise) {
        Y_ = noise ? modeltest::AsStored(modeltest::WithNoise(C_, noise_, 17)) : C_;
        for (size_t t = 0; t < C_.size(); ++t) var_.push_back(static_cast<float>(0.5 + 0.05 * t));
        FillDataSet(data_, C_, Y_, E_, &var_);
    }

    // Every replicate's row p equals want within tol_.
    template <class Model>
    void ExpectRow(Probe<Model>& m, int32_t p, double want, const char* name) {
        for (int32_t b = 1; b <= kReplicates; ++b)
            EXPECT_NEAR(m.BootStrap(p, b), want, tol_ * std::fabs(want)) << name << " " << b;
    }

    clsMIVOData data_;
    std::vector<double> E_, C_, Y_, var_;
    double noise_ = 0.05;
    double tol_ = kRefitTol;
    std::vector<int32_t> saved_;
};

// --- replicates of a perfect fit ---

struct PerfectCase {
    const char* name;
    int32_t meth;
    int32_t fitOp;
};

class PerfectFitRefits : public BootStrapModelsTest,
                         public ::testing::WithParamInterface<PerfectCase> {};

TEST_P(PerfectFitRefits, EveryReplicateReturnsTheFinalEstimates) {
    // The catches equal their expectation to Single precision: every pseudo
    // data set is the fitted one, so every refit must return the fit. Under
    // weighted least squares a pseudo value that scaled the fitted catch by
    // 1/√w as well would be off by up to 40%.
    const PerfectCase pc = GetParam();
    switch (pc.meth) {
        case mtConstantRecruitment: {
            ConstRecruitData(false);
            auto m = Fit<clsConstRecruit>(pc.meth, pc.fitOp, 0.2f);
            const mivo::Array1<double> est = m->FinalEsts();
            m->CalcBootStraps();
            ASSERT_TRUE(m->IsBSDone());
            ExpectRow(*m, kRowK, est(1), "K");
            ExpectRow(*m, kRowq, est(2), "q");
            ExpectRow(*m, kRowRY, est(3), "replacement yield");
            break;
        }
        case mtRecruitIndex: {
            // The noise-free gamma fit of this model finds no finite shape:
            // with 0.1% noise the replicates spread by about 0.3%.
            noise_ = 0.001;
            if (pc.fitOp == emGamma) tol_ = kNearPerfectTol;
            RecruitIndexData(pc.fitOp == emGamma);
            auto m = Fit<clsRecruitINdex>(pc.meth, pc.fitOp, 0.05f);
            const mivo::Array1<double> est = m->FinalEsts();
            m->CalcBootStraps();
            ASSERT_TRUE(m->IsBSDone());
            ExpectRow(*m, kRowN, est(1), "N1");
            ExpectRow(*m, kRowq, est(2), "q");
            ExpectRow(*m, kRowLambda, est(3), "Lambda");
            break;
        }
        default: {
            SchaeferData(false);
            auto m = Fit<clsProduction>(pc.meth, pc.fitOp, 0.0f);
            const mivo::Array1<double> est = m->FinalEsts();
            m->CalcBootStraps();
            ASSERT_TRUE(m->IsBSDone());
            ExpectRow(*m, kRowK, est(1), "K");
            ExpectRow(*m, kRowq, est(2), "q");
            ExpectRow(*m, kRowr, est(3), "r");
            ExpectRow(*m, kRowMSY, est(4), "MSY");
            ExpectRow(*m, kRowRY, est(5), "replacement yield");
            break;
        }
    }
    // No replicate failed: no warning, no message of the bound.
    EXPECT_TRUE(services_.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryModelAndErrorModel, PerfectFitRefits,
    ::testing::Values(
        PerfectCase{"ConstRecruitLeastSquares", mtConstantRecruitment, emLeastSquares},
        PerfectCase{"ConstRecruitLog", mtConstantRecruitment, emLogTransform},
        PerfectCase{"ConstRecruitGamma", mtConstantRecruitment, emGamma},
        PerfectCase{"ConstRecruitWeighted", mtConstantRecruitment, emWeightedLeastSquares},
        PerfectCase{"RecruitIndexLeastSquares", mtRecruitIndex, emLeastSquares},
        PerfectCase{"RecruitIndexLog", mtRecruitIndex, emLogTransform},
        PerfectCase{"RecruitIndexGamma", mtRecruitIndex, emGamma},
        PerfectCase{"RecruitIndexWeighted", mtRecruitIndex, emWeightedLeastSquares},
        PerfectCase{"SchaeferLeastSquares", mtSchaefer, emLeastSquares},
        PerfectCase{"SchaeferLog", mtSchaefer, emLogTransform},
        PerfectCase{"SchaeferGamma", mtSchaefer, emGamma},
        PerfectCase{"SchaeferWeighted", mtSchaefer, emWeightedLeastSquares}),
    [](const auto& info) { return std::string(info.param.name); });

// --- rejected refits ---

TEST_F(BootStrapModelsTest, ConstantRecruitmentRegressionWithoutPositiveQIsStoredWithMarkers) {
    // Fitted values that rise with X2 give every replicate q = -P2 < 0:
    // K = 1E+20, q = 0 and replacement yield 0 are stored, nothing redone.
    ConstRecruitData(true);
    auto m = Fit<clsConstRecruit>(mtConstantRecruitment, emLeastSquares, 0.2f);
    const double M = 0.2;
    float A = 0.0f;
    for (int16_t t = 1; t <= 20; ++t) {
        A = static_cast<float>(C_[t - 1] + std::exp(-M) * A);
        const double E = static_cast<float>(E_[t - 1]);
        m->SetFitted(t, static_cast<float>(1e-4 * (E * A - E * C_[t - 1] / 2.0)));
        m->SetResid(t, 0.0f);
    }
    m->CalcBootStraps();
    ASSERT_TRUE(m->IsBSDone());
    for (int32_t b = 1; b <= kReplicates; ++b) {
        EXPECT_EQ(m->BootStrap(kRowK, b), 1e20f);
        EXPECT_EQ(m->BootStrap(kRowq, b), 0.0f);
        EXPECT_EQ(m->BootStrap(kRowRY, b), 0.0f);
    }
    EXPECT_EQ(m->RejectedReplicates(), kReplicates);
    const auto polls = std::count(services_.progressLog.begin(), services_.progressLog.end(),
                                  std::string("CancelPressed"));
    EXPECT_EQ(polls, kReplicates + 3);  // no redo; three rows sorted
}

// Pseudo observations of 0 give a regression slope of exactly 0, and ones
// proportional to X1 a slope within rounding of 0, of either sign, with a
// quotient N1 or K far above the data. Neither ends the run with an error: the
// no-recruitment and constant-recruitment models store the markers of a
// rejected refit, the recruitment-index model redoes the replicate (here
// until the attempts run out, every replicate being the same).
struct ZeroSlopeCase {
    const char* name;
    int32_t meth;
    bool exactZero;
};

class ZeroSlope : public BootStrapModelsTest, public ::testing::WithParamInterface<ZeroSlopeCase> {
  protected:
    // Fitted values c·X1(t) (0 when exactZero) and no residuals.
    template <class Model>
    void SetPseudoData(Probe<Model>& m, const std::function<double(int)>& x1) {
        for (int16_t t = 1; t <= 20; ++t) {
            m.SetFitted(t, GetParam().exactZero ? 0.0f : static_cast<float>(1e-3 * x1(t)));
            m.SetResid(t, 0.0f);
        }
    }
    // Every replicate holds the markers, or (near 0) a valid refit.
    template <class Model>
    void ExpectMarkersOrValid(Probe<Model>& m, int32_t stockRow) {
        ASSERT_TRUE(m.IsBSDone());
        for (int32_t b = 1; b <= kReplicates; ++b) {
            const float q = m.BootStrap(kRowq, b), S = m.BootStrap(stockRow, b);
            const bool markers = q == 0.0f && S == 1e20f;
            EXPECT_TRUE(markers || (!GetParam().exactZero && q > 0.0f)) << b;
        }
        EXPECT_TRUE(services_.messages.empty());
    }
};

TEST_P(ZeroSlope, IsARejectedReplicateNeverAnError) {
    const ZeroSlopeCase zc = GetParam();
    switch (zc.meth) {
        case mtNoRecruitment: {
            const modeltest::Design des = modeltest::ShortDesign(0.05);
            E_ = des.cohort.E;
            FillDataSet(data_, des.C, des.Y, E_, &des.var);
            auto m = Fit<clsSingleCohort>(zc.meth, emLeastSquares, 0.05f);
            // X1(t) = E(t)·e^(-M(t-½))
            SetPseudoData(*m, [&](int t) { return E_[t - 1] * std::exp(-0.05 * (t - 0.5)); });
            m->CalcBootStraps();
            ExpectMarkersOrValid(*m, kRowN);
            break;
        }
        case mtConstantRecruitment: {
            ConstRecruitData(true);
            auto m = Fit<clsConstRecruit>(zc.meth, emLeastSquares, 0.2f);
            // X1(t) = E(t)·e^(M/2) with InitDep 1
            SetPseudoData(*m, [&](int t) { return E_[t - 1] * std::exp(0.1); });
            m->CalcBootStraps();
            ExpectMarkersOrValid(*m, kRowK);
            break;
        }
        default: {
            RecruitIndexData(true);
            auto m = Fit<clsRecruitINdex>(zc.meth, emLeastSquares, 0.05f);
            SetPseudoData(*m, [&](int t) { return E_[t - 1] * std::exp(-0.05 * (t - 0.5)); });
            m->CalcBootStraps();
            const bool boundReached =
                services_.messages.size() == 1u &&
                services_.messages[0].text.find(std::to_string(10 * kReplicates) + " refits") !=
                    std::string::npos;
            if (zc.exactZero) {
                EXPECT_FALSE(m->IsBSDone());
                EXPECT_TRUE(boundReached);
            } else {
                EXPECT_TRUE(m->IsBSDone() || boundReached);
            }
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    DepletionModels, ZeroSlope,
    ::testing::Values(ZeroSlopeCase{"NoRecruitmentExact", mtNoRecruitment, true},
                      ZeroSlopeCase{"NoRecruitmentNear", mtNoRecruitment, false},
                      ZeroSlopeCase{"ConstRecruitExact", mtConstantRecruitment, true},
                      ZeroSlopeCase{"ConstRecruitNear", mtConstantRecruitment, false},
                      ZeroSlopeCase{"RecruitIndexExact", mtRecruitIndex, true},
                      ZeroSlopeCase{"RecruitIndexNear", mtRecruitIndex, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootStrapModelsTest, SchaeferRefitWithNegativeQIsStoredWithMarkers) {
    // Negative fitted catches and no residuals make pseudo-catches whose
    // slope through the origin is negative at every K and r: each replicate
    // is stored as K = 3.4E+38, q = 0, r = 0 with MSY and replacement yield
    // 0 (those of r = 0), and nothing is redone.
    SchaeferData(true);
    auto m = Fit<clsProduction>(mtSchaefer, emLeastSquares, 0.0f);
    for (int16_t t = 1; t <= 20; ++t) {
        m->SetFitted(t, -static_cast<float>(C_[t - 1]));
        m->SetResid(t, 0.0f);
    }
    m->CalcBootStraps();
    ASSERT_TRUE(m->IsBSDone());
    for (int32_t b = 1; b <= kReplicates; ++b) {
        EXPECT_EQ(m->BootStrap(kRowK, b), 3.4e38f);
        EXPECT_EQ(m->BootStrap(kRowq, b), 0.0f);
        EXPECT_EQ(m->BootStrap(kRowr, b), 0.0f);
        EXPECT_EQ(m->BootStrap(kRowMSY, b), 0.0f);
        EXPECT_EQ(m->BootStrap(kRowRY, b), 0.0f);
    }
    EXPECT_EQ(m->RejectedReplicates(), kReplicates);
    const auto polls = std::count(services_.progressLog.begin(), services_.progressLog.end(),
                                  std::string("CancelPressed"));
    EXPECT_EQ(polls, kReplicates + 5);  // no redo; five rows sorted
    // The fit stands as it was.
    EXPECT_EQ(m->WorkEstimates(), m->FinalEstimates());
}

TEST_F(BootStrapModelsTest, RecruitmentIndexInvalidRegressionsAreRedoneUntilTheAttemptsRunOut) {
    // Fitted values that rise with X2 = E·(A - C/2) give every replicate
    // q = -P2 < 0: each attempt is redone, and the run ends with the message
    // of the bound after ten attempts per replicate.
    RecruitIndexData(true);
    auto m = Fit<clsRecruitINdex>(mtRecruitIndex, emLeastSquares, 0.05f);
    const double eM = std::exp(-0.05);
    float A = 0.0f;
    for (int16_t t = 1; t <= 20; ++t) {
        A = static_cast<float>(eM * A + C_[t - 1]);
        const double E = static_cast<float>(E_[t - 1]);
        m->SetFitted(t, static_cast<float>(1e-4 * (E * A - E * C_[t - 1] / 2.0)));
        m->SetResid(t, 0.0f);
    }
    m->CalcBootStraps();
    EXPECT_FALSE(m->IsBSDone());
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_NE(services_.messages[0].text.find(std::to_string(10 * kReplicates) + " refits"),
              std::string::npos);
    EXPECT_EQ(m->BootStrap(kRowN, 1), 0.0f);  // nothing stored
}

struct WarningCase {
    int32_t replicates;
    std::deque<bool> failPlan;
    const char* shown;  // the share in the warning, or nullptr for none
};

TEST_F(BootStrapModelsTest, RecruitmentIndexWarnsWhenMoreThanATenthOfAttemptsFailed) {
    // failures / (replicates + failures): 1 of 10 is exactly 10%, no warning;
    // 1 of 9 is 11%; 3 of 8 is 37.5%, shown rounded.
    const WarningCase cases[] = {{9, {true}, nullptr},
                                 {8, {true}, "11"},
                                 {5, {false, true, true, false, true}, "38"},
                                 {20, {}, nullptr}};
    RecruitIndexData(true);
    auto m = Fit<clsRecruitINdex>(mtRecruitIndex, emLeastSquares, 0.05f);
    const OneThread oneThread;
    for (const WarningCase& wc : cases) {
        SCOPED_TRACE(wc.replicates);
        services_.messages.clear();
        gNumBootStraps = wc.replicates;
        m->failPlan = wc.failPlan;
        m->CalcBootStraps();
        ASSERT_TRUE(m->IsBSDone());
        if (!wc.shown) {
            EXPECT_TRUE(services_.messages.empty());
            continue;
        }
        ASSERT_EQ(services_.messages.size(), 1u);
        const auto& msg = services_.messages[0];
        EXPECT_EQ(msg.style, mivo::vbExclamation);
        EXPECT_EQ(msg.title, "MIVO 3.0");
        EXPECT_EQ(msg.text, std::string("Warning!  ") + wc.shown +
                                "% of the bootstrap fits failed to converge or they produced "
                                "invalid estimates.  The estimated confidence intervals are "
                                "likely to be unreliable. ");
    }
}

// --- a fit without its regression columns ---

class ReloadedFit : public BootStrapModelsTest {
  protected:
    // The least-squares replicates of row p from a fit that kept its
    // regression columns and from one that lost them, as a reloaded fit has.
    template <class Model>
    void ExpectSameReplicates(int32_t meth, float M, int32_t p) {
        std::vector<float> runs[2];
        for (int clear = 0; clear < 2; ++clear) {
            auto m = Fit<Model>(meth, emWeightedLeastSquares, M);
            if (clear) m->ClearRegressionColumns();
            m->CalcBootStraps();
            ASSERT_TRUE(m->IsBSDone());
            for (int32_t b = 1; b <= kReplicates; ++b) runs[clear].push_back(m->BootStrap(p, b));
        }
        EXPECT_EQ(runs[0], runs[1]);
    }
};

TEST_F(ReloadedFit, ConstantRecruitmentRebuildsItsRegressionColumns) {
    ConstRecruitData(true);
    ExpectSameReplicates<clsConstRecruit>(mtConstantRecruitment, 0.2f, kRowK);
}

TEST_F(ReloadedFit, RecruitmentIndexRebuildsItsRegressionColumns) {
    RecruitIndexData(true);
    ExpectSameReplicates<clsRecruitINdex>(mtRecruitIndex, 0.05f, kRowLambda);
}

}  // namespace

// --- the same replicates on any number of threads ---

struct ThreadCase {
    const char* name;
    int32_t meth;
    int32_t fitOp;
};

class BootstrapThreads : public BootStrapModelsTest,
                         public ::testing::WithParamInterface<ThreadCase> {
  protected:
    static constexpr int32_t kThreadReplicates = 40;

    // Every cell of the store after a run on n threads from the same seed.
    template <class Model>
    std::vector<float> Run(Probe<Model>& m, int32_t n) {
        clsModelBase::WorkerThreads(n);
        services_.now = {};  // the run seeds the stream from the clock
        m.CalcBootStraps();
        clsModelBase::WorkerThreads(0);
        EXPECT_TRUE(m.IsBSDone()) << n << " threads";
        std::vector<float> cells;
        for (int32_t p = 1; p <= 8; ++p)
            for (int32_t b = 1; b <= kThreadReplicates; ++b) cells.push_back(m.BootStrap(p, b));
        return cells;
    }

    template <class Model>
    void ExpectSameOnOneAndFourThreads(float M) {
        const ThreadCase c = GetParam();
        auto m = Fit<Model>(c.meth, c.fitOp, M);
        ASSERT_TRUE(m->CalcFinalEstimates());
        m->CalcCPUEVectors();
        gNumBootStraps = kThreadReplicates;
        const std::vector<float> one = Run(*m, 1);
        const std::vector<float> four = Run(*m, 4);
        // Bit for bit: the comparison is of the floats themselves.
        EXPECT_EQ(one, four);
        // A run that stored nothing would pass the comparison too.
        EXPECT_NE(one, std::vector<float>(one.size(), 0.0f));
    }
};

TEST_P(BootstrapThreads, GiveTheReplicatesOfOneThread) {
    const ThreadCase c = GetParam();
    switch (c.meth) {
        case mtNoRecruitment: {
            const modeltest::Design des = modeltest::ShortDesign(0.05);
            E_ = des.cohort.E;
            FillDataSet(data_, des.C, des.Y, E_, &des.var);
            ExpectSameOnOneAndFourThreads<clsSingleCohort>(0.05f);
            break;
        }
        case mtConstantRecruitment:
            ConstRecruitData(true);
            ExpectSameOnOneAndFourThreads<clsConstRecruit>(0.2f);
            break;
        case mtRecruitIndex:
            RecruitIndexData(true);
            ExpectSameOnOneAndFourThreads<clsRecruitINdex>(0.05f);
            break;
        default:
            SchaeferData(true);
            ExpectSameOnOneAndFourThreads<clsProduction>(0.0f);
            break;
    }
}

std::vector<ThreadCase> EveryModelAndErrorModel() {
    static const std::pair<const char*, int32_t> models[] = {
        {"NoRecruitment", mtNoRecruitment}, {"ConstantRecruitment", mtConstantRecruitment},
        {"RecruitIndex", mtRecruitIndex},   {"Fox", mtFox},
        {"Schaefer", mtSchaefer},           {"PellaTomlinson", mtPellaTomlinson}};
    static const std::pair<const char*, int32_t> errors[] = {
        {"LeastSquares", emLeastSquares},
        {"WeightedLeastSquares", emWeightedLeastSquares},
        {"Log", emLogTransform},
        {"Gamma", emGamma}};
    static std::vector<std::string> names;
    std::vector<ThreadCase> cases;
    names.reserve(std::size(models) * std::size(errors));
    for (const auto& [model, meth] : models)
        for (const auto& [error, fitOp] : errors) {
            names.push_back(std::string(model) + error);
            cases.push_back({names.back().c_str(), meth, fitOp});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryModel, BootstrapThreads,
                         ::testing::ValuesIn(EveryModelAndErrorModel()),
                         [](const auto& info) { return std::string(info.param.name); });
