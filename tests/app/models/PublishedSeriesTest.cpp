// Fits of the production models to a published series: the South Atlantic
// albacore catches and longline CPUE of examples/albacore.txt, entered as
// the program enters an abundance index (effort 1, the index as the fitted
// catch in weight).
#include <gtest/gtest.h>

#include "ErrorModel.h"
#include "ModelCatalogue.h"
#include "ProductionTestSupport.h"
#include "ScriptedServices.h"
#include "clsProduction.h"
#include "modMIVOGlobals.h"

namespace {

const std::vector<double> kCatch = {15.9, 25.7, 28.5, 23.7, 25.0, 33.3, 28.2, 19.7,
                                    17.5, 19.3, 21.6, 23.1, 22.5, 22.5, 23.6, 29.1,
                                    14.4, 13.2, 28.4, 34.6, 37.5, 25.9, 25.3};
const std::vector<double> kCPUE = {61.89, 78.98, 55.59, 44.61, 56.89, 38.27, 33.84, 36.13,
                                   41.95, 36.63, 36.33, 38.82, 34.32, 37.64, 34.01, 32.16,
                                   26.88, 36.61, 30.07, 30.75, 23.36, 22.36, 21.91};

class PublishedSeriesTest : public ::testing::TestWithParam<std::tuple<int32_t, int32_t>> {
  protected:
    std::unique_ptr<clsProduction> Fitted(int32_t form, int32_t fitOp) {
        const std::vector<double> effort(kCatch.size(), 1.0), var(kCatch.size(), 1.0);
        prodtest::FillWeightData(data_, kCatch, kCPUE, effort, &var);
        auto m = modeltest::BoundModel<clsProduction>(data_, fitOp, 0.0f, form);
        if (form == mtPellaTomlinson) m->Z(2.0f);
        EXPECT_TRUE(m->CalcInitEstimates());
        EXPECT_TRUE(m->CalcFinalEstimates());
        return m;
    }
    mivo::ScriptedServices services_;
    clsMIVOData data_;
};

// Every form converges under every error model with the program's default
// convergence test (both the function and the parameter test). The gamma
// fits used to stop with the function test met and the parameter test not,
// because the likelihood was rounded to Single before the simplex saw it.
TEST_P(PublishedSeriesTest, EveryFormConvergesUnderTheDefaultSettings) {
    const auto [form, fitOp] = GetParam();
    ASSERT_EQ(gConvergeOn, COboth);
    auto m = Fitted(form, fitOp);
    EXPECT_TRUE(services_.messages.empty()) << services_.messages.front().text;
    const auto& f = m->FinalEstimates();
    // The catches are 13 to 38 thousand tonnes a year and the index falls to
    // about a third: K must lie a few times above the largest catch.
    EXPECT_GT(f.K, 150.0);
    EXPECT_LT(f.K, 400.0);
    EXPECT_GT(f.r, 0.1);
    EXPECT_LT(f.r, 0.6);
}

INSTANTIATE_TEST_SUITE_P(AlbacoreSeries, PublishedSeriesTest,
                         ::testing::Combine(::testing::Values(mtFox, mtSchaefer, mtPellaTomlinson),
                                            ::testing::Values(emLeastSquares, emLogTransform,
                                                              emGamma, emWeightedLeastSquares)));

// The Schaefer fit under the log error model is the observation-error
// estimator of Polacheck, Hilborn and Punt (1993, Can. J. Fish. Aquat. Sci.
// 50: 2597-2607), who report K = 239.6, r = 0.328, q = 0.2671 and MSY = 19.6
// for this series. Their index follows the biomass at the start of the year,
// ours the mean of the start and the end, so agreement within a few per cent
// is what the two forms allow.
TEST(PublishedSeries, SchaeferLogFitAgreesWithThePublishedObservationErrorEstimates) {
    mivo::ScriptedServices services;
    clsMIVOData d;
    const std::vector<double> effort(kCatch.size(), 1.0);
    prodtest::FillWeightData(d, kCatch, kCPUE, effort);
    auto m = modeltest::BoundModel<clsProduction>(d, emLogTransform, 0.0f, mtSchaefer);
    ASSERT_TRUE(m->CalcInitEstimates());
    ASSERT_TRUE(m->CalcFinalEstimates());
    constexpr double kFormTolerance = 0.04;
    const auto& f = m->FinalEstimates();
    EXPECT_NEAR(f.K, 239.6, kFormTolerance * 239.6);
    EXPECT_NEAR(f.r, 0.328, kFormTolerance * 0.328);
    EXPECT_NEAR(f.q, 0.2671, kFormTolerance * 0.2671);
    EXPECT_NEAR(f.r * f.K / 4.0, 19.6, kFormTolerance * 19.6);
}

}  // namespace
