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

class PublishedSeriesTest : public ::testing::TestWithParam<std::tuple<int32_t, int32_t>> {
  protected:
    std::unique_ptr<clsProduction> Fitted(int32_t form, int32_t fitOp) {
        const std::vector<double> effort(prodtest::kAlbacoreCatch.size(), 1.0),
            var(prodtest::kAlbacoreCatch.size(), 1.0);
        prodtest::FillWeightData(data_, prodtest::kAlbacoreCatch, prodtest::kAlbacoreCPUE, effort,
                                 &var);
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
    const std::vector<double> effort(prodtest::kAlbacoreCatch.size(), 1.0);
    prodtest::FillWeightData(d, prodtest::kAlbacoreCatch, prodtest::kAlbacoreCPUE, effort);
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
