// How a model reads its catch series from the data set, the sums it keeps,
// and the computed columns and R squared it writes back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ErrorNumbers.h"
#include "ModelTestSupport.h"
#include "clsProduction.h"

namespace {

using modeltest::BoundModel;
using modeltest::FillDataSet;

// Sums and discounted catches are Singles.
constexpr double kSingleTol = 1e-6;

class DataLinkTest : public mivo::test::LoggedTest {
  protected:
    clsMIVOData data_;
};

TEST_F(DataLinkTest, ColumnRefsCountThePeriodsWithCatchesAndDropThoseWithoutEffort) {
    std::vector<double> C(10, 50.0), E(10, 5.0);
    E[3] = 0.0;  // period 4 has no effort
    FillDataSet(data_, C, C, E);
    data_.CatchNums(2, 44.0);
    clsSingleCohort m;
    m.Create(data_);
    m.WhichMeth(1);
    m.SetColumnRefs();

    EXPECT_EQ(data_.NAPoints(), 10);
    EXPECT_EQ(data_.NDPoints(), 11);
    EXPECT_EQ(data_.NNtPoints(), 9);
    EXPECT_FALSE(data_.Included(4));
    EXPECT_FALSE(data_.ToggledIn(4));
    EXPECT_TRUE(data_.Included(5));
    EXPECT_EQ(m.CatchVector(2), 44.0f);
    EXPECT_EQ(m.ObsTCatchRef(2), 50.0f);
    EXPECT_EQ(m.CatchRef(2), 50.0f);
    EXPECT_EQ(m.ObsTCatchRef(11), MissingValue);

    // The production models read the weight columns.
    data_.AddColumn(Tot_Catch_wt);
    data_.AddColumn(Catch_Wt);
    for (int32_t t = 1; t <= 10; ++t) {
        data_.TotCatchWt(t, 7.0 * t);
        data_.CatchWt(t, 6.0 * t);
    }
    clsProduction p;
    p.Create(data_);
    p.SetColumnRefs();
    EXPECT_EQ(p.ObsTCatchRef(3), 21.0f);
    EXPECT_EQ(p.CatchVector(3), 18.0f);
}

TEST_F(DataLinkTest, CatchSeriesThatCannotBeFittedAreRefusedNamingThePeriod) {
    struct Case {
        const char* name;
        int periods;
        int missingTotal;   // period whose total catch is missing, 0 for none
        int missingFitted;  // period whose fitted catch is missing, 0 for none
        const char* mentions;
    };
    const Case cases[] = {
        {"all 200 periods", 200, 0, 0, "all 200 periods, up to period 200 (2189)"},
        {"gap in the totals", 10, 5, 0, "period 5 (1994)"},
        {"effort without a catch to fit", 10, 0, 3, "Period 3 (1992)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsMIVOData d;
        std::vector<double> C(c.periods, 10.0), E(c.periods, 1.0);
        FillDataSet(d, C, C, E);
        if (c.missingTotal) d.TotCatchNums(c.missingTotal, MissingValue);
        if (c.missingFitted) d.CatchNums(c.missingFitted, MissingValue);
        clsSingleCohort m;
        m.Create(d);
        m.WhichMeth(1);
        try {
            m.SetColumnRefs();
            ADD_FAILURE() << "not refused";
        } catch (const mivo::AppError& e) {
            EXPECT_EQ(e.Number(), ERR_BAD_DATA);
            EXPECT_NE(e.Description().find(c.mentions), std::string::npos) << e.Description();
        }
    }
    // 199 periods are the most a fit can use.
    clsMIVOData d;
    std::vector<double> C(199, 10.0), E(199, 1.0);
    FillDataSet(d, C, C, E);
    clsSingleCohort m;
    m.Create(d);
    m.WhichMeth(1);
    EXPECT_EQ(mivo::test::ErrorOf([&] { m.SetColumnRefs(); }), 0);
    EXPECT_EQ(d.NDPoints(), 200);
}

TEST_F(DataLinkTest, DiscountedCatchesAndSumsFollowTheToggledInPeriods) {
    // M = 0.2; totals 100, -5, 80, 60 (a negative total counts as no catch);
    // fitted catches 90, 10, 70, 50; efforts 2, 3, 4, 5; period 3 toggled out.
    //   DiscCatch(2) = 100
    //   DiscCatch(3) = 100·e^-0.2 + 0          =  81.87307531
    //   DiscCatch(4) = 81.87307531·e^-0.2 + 80 = 147.03200460
    //   DiscCatch(5) = 147.0320046·e^-0.2 + 60 = 180.37962386
    //   ΣC = 100 + 80 + 60 = 240; ΣC over toggled-in = 90 + 10 + 50 = 150;
    //   ΣE² over toggled-in = 4 + 9 + 25 = 38.
    FillDataSet(data_, {100, -5, 80, 60}, {90, 10, 70, 50}, {2, 3, 4, 5});
    data_.Toggle(3);
    auto m = BoundModel(data_, 1, 0.2f);
    EXPECT_EQ(data_.NAPoints(), 4);
    const double disc[] = {0.0, 100.0, 81.87307531, 147.0320046, 180.3796239};
    for (int16_t t = 1; t <= 5; ++t)
        EXPECT_NEAR(m->DiscCatch(t), disc[t - 1], kSingleTol * 200) << t;
    EXPECT_EQ(m->SumC(), 240.0f);
    EXPECT_EQ(m->SumCV(), 150.0f);
    EXPECT_EQ(m->SumE2(), 38.0f);
}

// A least-squares fit of 12 periods with 10% noise, for the column tests.
class FittedColumns : public DataLinkTest {
  protected:
    void SetUp() override {
        const modeltest::Cohort c{4000.0, 0.005, 0.1, modeltest::VaryingEffort(12, 30.0)};
        C_ = modeltest::AsStored(modeltest::TrueCatches(c));
        Y_ = modeltest::AsStored(modeltest::WithNoise(C_, 0.1, 11));
        E_ = c.E;
        FillDataSet(data_, C_, Y_, E_);
        model_ = BoundModel(data_, 1, 0.1f);
        ASSERT_TRUE(model_->CalcInitEstimates());
        ASSERT_TRUE(model_->CalcFinalEstimates());
    }
    std::vector<double> C_, Y_, E_;
    std::unique_ptr<clsSingleCohort> model_;
};

TEST_F(FittedColumns, HoldObservedAndExpectedCatchesAndTheStock) {
    model_->CalcCPUEVectors();
    for (int32_t c : {Exp_CPUE, Obs_CPUE, Exp_Catch_Nums, Pop_Nums})
        EXPECT_TRUE(data_.ColPresent(c)) << c;
    EXPECT_FALSE(data_.ColPresent(Pop_Wt));  // no mean weights
    const double q = *model_->Q();
    const double eM2 = std::exp(-0.1 / 2.0);
    for (int16_t t = 1; t <= 12; ++t) {
        const double N = model_->Nt(t);
        EXPECT_NEAR(data_.ObsCPUE(t), Y_[t - 1] / E_[t - 1], kSingleTol * Y_[t - 1] / E_[t - 1])
            << t;
        // Expected CPUE = q × mid-period stock.
        const double cpue = q * (eM2 * N - C_[t - 1] / 2.0);
        EXPECT_NEAR(data_.ExpCPUE(t), cpue, 1e-5 * cpue) << t;
        EXPECT_NEAR(data_.ExpCatchNums(t), data_.ExpCPUE(t) * E_[t - 1], 1e-5 * cpue * E_[t - 1])
            << t;
    }
    for (int16_t t = 1; t <= 13; ++t) EXPECT_EQ(data_.PopNums(t), model_->Nt(t)) << t;
}

TEST_F(FittedColumns, MeanWeightGivesTheStockInWeightWithoutInventingValues) {
    data_.AddColumn(Mean_Wt);
    for (int32_t t = 1; t <= 12; ++t) data_.MeanWt(t, 0.5 + 0.01 * t);
    data_.MeanWt(6, MissingValue);

    model_->CalcCPUEVectors();
    ASSERT_TRUE(data_.ColPresent(Pop_Wt));
    EXPECT_NEAR(data_.PopWt(3), 0.53 * model_->Nt(3), kSingleTol * model_->Nt(3));
    // A missing mean weight leaves the stock in weight missing.
    EXPECT_EQ(data_.PopWt(6), MissingValue);
    // The final stock takes the mean weight of the last data period.
    EXPECT_FLOAT_EQ(data_.MeanWt(13), 0.62f);
    EXPECT_NEAR(data_.PopWt(13), 0.62 * model_->Nt(13), kSingleTol * model_->Nt(13));

    // A mean weight the user typed for the final stock is kept.
    clsMIVOData d;
    FillDataSet(d, C_, Y_, E_);
    d.AddColumn(Mean_Wt);
    for (int32_t t = 1; t <= 12; ++t) d.MeanWt(t, 0.5);
    d.MeanWt(13, 0.9);
    auto m = BoundModel(d, 1, 0.1f);
    ASSERT_TRUE(m->CalcInitEstimates());
    ASSERT_TRUE(m->CalcFinalEstimates());
    m->CalcCPUEVectors();
    EXPECT_FLOAT_EQ(d.MeanWt(13), 0.9f);
    EXPECT_NEAR(d.PopWt(13), 0.9 * m->Nt(13), kSingleTol * m->Nt(13));
}

TEST_F(FittedColumns, ExpectedCPUEOfZeroOrLessIsShownAsASmallPositiveValue) {
    // A stock that crashes in period 2 leaves nothing to catch afterwards:
    // the mid-period stock e^-M/2·0 - C/2 is negative.
    model_->SetWorkEstimates({C_[0] * 1.01, *model_->Q(), 0.0});
    model_->CalcPopTraj();
    ASSERT_TRUE(model_->PopCrashed());
    model_->CalcCPUEVectors();
    for (int16_t t = 3; t <= 12; ++t) {
        EXPECT_FLOAT_EQ(data_.ExpCPUE(t), 0.0001f) << t;
        EXPECT_FLOAT_EQ(data_.ExpCatchNums(t), static_cast<float>(0.0001f * E_[t - 1])) << t;
    }
}

TEST_F(FittedColumns, RSquaredIsCentredOnTheScaleOfTheErrorModel) {
    model_->CalcCPUEVectors();
    // 1 - var(residual) / var(observed), population variances over the
    // toggled-in periods, with catches transformed as the error model says.
    data_.Toggle(4);
    struct Case {
        int32_t fitOp;
        double (*f)(double);
    };
    const Case cases[] = {{1, [](double y) { return y; }},
                          {4, [](double y) { return y; }},
                          {2, [](double y) { return std::log(y); }},
                          {3, [](double y) { return std::sqrt(y); }}};
    for (const Case& c : cases) {
        double so = 0, so2 = 0, sr = 0, sr2 = 0;
        int n = 0;
        for (int32_t t = 1; t <= 12; ++t) {
            if (!data_.ToggledIn(t)) continue;
            const double o = c.f(data_.CatchNums(t));
            const double r = o - c.f(data_.ExpCatchNums(t));
            so += o;
            so2 += o * o;
            sr += r;
            sr2 += r * r;
            ++n;
        }
        const double vObs = so2 / n - (so / n) * (so / n), vRes = sr2 / n - (sr / n) * (sr / n);
        model_->FitOp(c.fitOp);
        model_->SetRSquared();
        EXPECT_NEAR(model_->RSqr(), 1.0 - vRes / vObs, 1e-5) << c.fitOp;
    }
    // With no period toggled in there is nothing to explain.
    for (int16_t t = 1; t <= 12; ++t)
        if (data_.ToggledIn(t)) data_.Toggle(t);
    model_->SetRSquared();
    EXPECT_EQ(model_->RSqr(), 0.0f);
}

}  // namespace
