// The production models' final estimation runs the minimiser from up to
// three starting growth rates and keeps the best accepted run. Here each
// start minimises a bowl of its own, with a known lowest value, so
// the choice between the starts can be checked.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "ModelTestSupport.h"
#include "clsProduction.h"
#include "modMIVOGlobals.h"

namespace {

// How one start's objective behaves: a bowl with its lowest value at its
// centre, a run that sees nothing but penalties, or an objective that fails.
// The valid bowls together make one landscape.
struct StartBowl {
    double K = 1000.0, r = 0.3;  // centre of the bowl
    double bottom = 1.0;         // value at the centre
    enum Kind { Valid, AllPenalties, Raises } kind = Valid;
    double startR = 0.0;  // when above 0, the start's r in place of the program's
};

class ProductionProbe : public clsProduction {
  public:
    std::vector<StartBowl> bowls;
    std::vector<double> startR;  // r of each start, as FindMinFeasibleK saw it

    // Every toggled-in period has X = 1000.
    void CalcPopTraj() override {
        PopCrashed_ = false;
        SumX_ = 0.0;
        for (int16_t t : ToggledPeriods()) {
            Per().XVec(t) = 1000.0;
            SumX_ += 1000.0;
        }
    }
    void SetFixed2(bool v) { Fixed2_ = v; }

  protected:
    // Each start but a start from the user's values begins here.
    bool FindMinFeasibleK(EstimateSet& est) override {
        startR.push_back(est.r);
        const StartBowl& b = bowls.at(startR.size() - 1);
        if (b.startR > 0.0) est.r = b.startR;
        est.K = 900.0;
        est.q = 0.01;
        return true;
    }
    // A start whose bowl sees only penalties or fails does so while it runs;
    // otherwise the objective is the lowest of the valid bowls, so that each
    // start settles in the bowl nearest it and the one carried on to rest
    // stays in its own.
    double Bowl(double K, double r) {
        const size_t start = std::max<size_t>(startR.size(), 1);
        const StartBowl& b = bowls.at(start - 1);
        if (b.kind == StartBowl::AllPenalties) return kPenaltyInfeasible;
        if (b.kind == StartBowl::Raises) throw std::runtime_error("objective fault");
        ValidEvalSeen_ = true;
        double lowest = 0.0;
        size_t which = 0;
        for (size_t i = 0; i < bowls.size(); ++i) {
            const StartBowl& c = bowls[i];
            if (c.kind != StartBowl::Valid) continue;
            const double v = c.bottom + std::pow(std::log(K / c.K), 2) + std::pow(r - c.r, 2);
            if (which == 0 || v < lowest) {
                lowest = v;
                which = i + 1;
            }
        }
        // The q and gamma pair that an objective leaves belong to its trial;
        // q also tells which bowl made it.
        Q_ = K / 1e6 + static_cast<double>(which) * 1e-12;
        Gam().SetPair(K / 7.0, 3.0 * r);
        Gam().MarkFailed(false);
        return lowest;
    }
    double MinLSQFunction(double K, double r) override { return Bowl(K, r); }
    double MinLogFunction(double K, double r) override { return Bowl(K, r); }
    double MinGammaFunction(double K, double r) override { return Bowl(K, r); }
};

class ProductionStartsTest : public mivo::test::LoggedTest {
  protected:
    void SetUp() override {
        data_.MinTimeP(2000);
        for (int32_t c : {Tot_Catch_wt, Catch_Wt, Effort_}) data_.AddColumn(c);
        for (int32_t t = 1; t <= 5; ++t) {
            data_.TotCatchWt(t, 100.0);
            data_.CatchWt(t, 90.0 + t);
            data_.Effort(t, 10.0);
        }
        data_.DoColumnConversions();
    }
    std::unique_ptr<ProductionProbe> Probe(int32_t fitOp, std::vector<StartBowl> bowls) {
        auto m = std::make_unique<ProductionProbe>();
        m->Create(data_);
        m->SetColumnRefs();
        m->FitOp(fitOp);
        m->bowls = std::move(bowls);
        return m;
    }
    clsMIVOData data_;
};

// The simplex stops when its vertices lie within XTOL = 1E-4 of each other.
constexpr double kBowlTol = 1e-3;

TEST_F(ProductionStartsTest, KeepsTheStrictlyBestAcceptedStart) {
    // Starts 2 and 3 of the first case run the same simplex on the same bowl
    // and reach the same value: the later one must not replace the earlier.
    const StartBowl b1{1200.0, 0.2, 5.0}, b2{1500.0, 0.6, 3.0}, b4{1300.0, 0.9, 4.0},
        fault{0, 0, 0, StartBowl::Raises};
    StartBowl twin2 = b2, twin3 = b2;
    twin2.startR = twin3.startR = 0.55;
    struct Case {
        const char* name;
        std::vector<StartBowl> bowls;
        StartBowl best;
        int bestBowl;
    };
    const Case cases[] = {
        {"second lowest, third equal", {b1, twin2, twin3}, b2, 2},
        {"first start fails", {fault, b2, b4}, b2, 2},
        {"last is best", {b1, b4, b2}, b2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Probe(1, c.bowls);
        ASSERT_TRUE(m->CalcFinalEstimates());
        EXPECT_EQ(m->startR, (std::vector<double>{0.1, 0.5, 2.0}));
        const auto& f = m->FinalEstimates();
        EXPECT_NEAR(f.K, c.best.K, kBowlTol * c.best.K);
        EXPECT_NEAR(f.r, c.best.r, kBowlTol);
        // Least squares: Var is the best objective value, q the objective's q
        // at the returned point, in the best bowl.
        EXPECT_NEAR(f.Var, c.best.bottom, 1e-7);
        EXPECT_DOUBLE_EQ(f.q, f.K / 1e6 + c.bestBowl * 1e-12);
        EXPECT_DOUBLE_EQ(*m->Q(), f.q);
        // Every period's residual √w·(C - X·q).
        EXPECT_NEAR(m->ResidVec(2), 92.0 - 1000.0 * f.q, 1e-4);
    }
}

TEST_F(ProductionStartsTest, GammaFitKeepsTheBestStartInSingles) {
    auto m = Probe(3, {{1200.0, 0.2, 5.0}, {1500.0, 0.6, 3.0}, {1800.0, 1.5, 4.0}});
    ASSERT_TRUE(m->CalcFinalEstimates());
    const auto& f = m->FinalEstimates();
    EXPECT_EQ(f.K, static_cast<double>(static_cast<float>(f.K)));
    EXPECT_EQ(f.r, static_cast<double>(static_cast<float>(f.r)));
    EXPECT_NEAR(f.K, 1500.0, kBowlTol * 1500.0);
    // The gamma pair of the returned point, each rounded to Single.
    const double shape = static_cast<float>(f.K / 7.0), rate = static_cast<float>(3.0 * f.r);
    EXPECT_EQ(m->GammaShape(), shape);
    EXPECT_EQ(m->GammaRate(), rate);
    EXPECT_DOUBLE_EQ(f.q, shape / rate);
    EXPECT_DOUBLE_EQ(f.Var, 1.0 / rate);
}

TEST_F(ProductionStartsTest, FailureOfEveryStartReportsTheLastOne) {
    // Runs that converge on penalties alone are refused, and say that every
    // trial was rejected, not which convergence tests they met; a run that
    // a fault of the objective ends says what went wrong, or nothing where
    // the fault is one the user cannot act on (an exception of the library).
    const StartBowl none{0, 0, 0, StartBowl::AllPenalties}, fault{0, 0, 0, StartBowl::Raises};
    struct Case {
        std::vector<StartBowl> bowls;
        std::string text;
    };
    const Case cases[] = {
        {{none, none, fault}, "Minimisation Failed."},
        {{fault, none, none},
         std::string("Minimisation Failed.\r\n") + clsModelBase::kNoUsableTrialText},
    };
    for (const Case& c : cases) {
        services_.messages.clear();
        auto m = Probe(2, c.bowls);
        EXPECT_FALSE(m->CalcFinalEstimates());
        EXPECT_EQ(m->Excuse(), 3);
        EXPECT_FALSE(m->Q().has_value());
        ASSERT_EQ(services_.messages.size(), 1u);
        EXPECT_EQ(services_.messages[0].text, c.text);
    }
}

TEST_F(ProductionStartsTest, UserValuesOrAFixedGrowthRateGiveOneStart) {
    auto user = Probe(1, {{1500.0, 0.6, 3.0}});
    user->SetStartingEsts(true);
    user->SetInitEstimates({1100.0, 0.01, 0.4, 0.0});
    ASSERT_TRUE(user->CalcFinalEstimates());
    EXPECT_TRUE(user->startR.empty());
    EXPECT_NEAR(user->FinalEstimates().K, 1500.0, kBowlTol * 1500.0);

    // r held fixed keeps the first starting rate in every vertex.
    auto fixed = Probe(1, {{1500.0, 0.6, 3.0}});
    fixed->SetFixed2(true);
    ASSERT_TRUE(fixed->CalcFinalEstimates());
    EXPECT_EQ(fixed->startR, (std::vector<double>{0.1}));
    // As the data set keeps it: a Single.
    EXPECT_EQ(fixed->FinalEstimates().r, static_cast<double>(0.1f));
}

}  // namespace
