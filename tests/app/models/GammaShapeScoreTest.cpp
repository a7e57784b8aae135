// The gamma shape score as Halley's method reads it (in double, with its
// derivatives) against the Single score the bracketing walk and Brent's search
// read, and the highest shape either may try.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "AppError.h"
#include "ErrorCriteria.h"

namespace {

using namespace mivo::criteria;

// Periods 1..5 with expected-catch factors over four orders of magnitude,
// so that one trial shape puts some ν·X(t) below the series' start (8.5)
// and some above it, and θ(t) of either sign.
const std::vector<double> kX = {2.0, 35.0, 400.0, 1500.0, 20000.0};
const std::vector<float> kTheta = {0.3f, -0.2f, 0.05f, -0.1f, 0.02f};
const std::vector<int16_t> kPeriods = {1, 2, 3, 4, 5};

TEST(GammaShapeScore, HalleysScoreIsTheWalksScoreWithItsDerivatives) {
    const GammaScoreMoments m = GammaScoreMomentsOf(kX.data(), kTheta.data(), kPeriods);
    ASSERT_TRUE(m.usable);
    // The Single score rounds each of its five steps to Single (about 6E-08
    // of the largest term, X·[ln a - ψ(a)] up to about X/(2a) = 1/(2ν) per
    // period); a central difference of step h·ν errs by about h², and by
    // the rounding of the two scores over 2h, where the constant Σ X·θ
    // outweighs the ν-dependent part at large shapes.
    constexpr double kSingleSteps = 1e-6, kStep = 1e-5, kDifferenceTol = 1e-7, kRounding = 1e-15;
    // From every ν·X(t) far below 8.5, through the mixed range, to every
    // one in the series range (the closed form from the moments). No ν·X(t)
    // lies near 8.5 or j + 0.5, where the recurrence takes a step more and
    // the series' 1E-10 truncation error makes a step of the score.
    for (double nu : {1e-4, 3.1e-3, 0.05, 0.9, 4.3, 30.0, 1e3}) {
        SCOPED_TRACE(nu);
        const Derivatives s = GammaShapeScoreWithDerivatives(nu, m, kX.data(), kPeriods);
        const float single =
            GammaShapeScore(static_cast<float>(nu), m, kX.data(), kTheta.data(), kPeriods);
        // Measured against the score at the Single ν the walk would try.
        const double atSingle =
            GammaShapeScoreWithDerivatives(static_cast<float>(nu), m, kX.data(), kPeriods).value;
        EXPECT_NEAR(single, atSingle, kSingleSteps * (m.n / nu + std::fabs(m.XTheta)));
        const double h = kStep * nu;
        const double d = (GammaShapeScoreWithDerivatives(nu + h, m, kX.data(), kPeriods).value -
                          GammaShapeScoreWithDerivatives(nu - h, m, kX.data(), kPeriods).value) /
                         (2.0 * h);
        const double d2 = (GammaShapeScoreWithDerivatives(nu + h, m, kX.data(), kPeriods).slope -
                           GammaShapeScoreWithDerivatives(nu - h, m, kX.data(), kPeriods).slope) /
                          (2.0 * h);
        EXPECT_NEAR(s.curvature, d2,
                    kDifferenceTol * std::fabs(d2) + kRounding * std::fabs(s.slope) / h);
        EXPECT_LT(s.slope, 0.0);
        EXPECT_NEAR(s.slope, d, kDifferenceTol * std::fabs(d) + kRounding * std::fabs(s.value) / h);
    }
}

TEST(GammaShapeScore, TheHighestTrialShapeIsOneTheSingleScoreCanWorkOut) {
    // A shape past the ceiling puts ν·X(t) of the largest X beyond the
    // Single range, which the score raises as an overflow (error 6); the
    // walk stops below it instead, and fails there like any unbracketed
    // search.
    const GammaScoreMoments m = GammaScoreMomentsOf(kX.data(), kTheta.data(), kPeriods);
    const double ceiling = GammaShapeCeiling(m);
    EXPECT_NO_THROW(
        GammaShapeScore(static_cast<float>(ceiling), m, kX.data(), kTheta.data(), kPeriods));
    EXPECT_THROW(
        GammaShapeScore(static_cast<float>(ceiling * 1.001), m, kX.data(), kTheta.data(), kPeriods),
        mivo::AppError);
    // Expected-catch factors all below 1 leave the Single range of ν itself.
    const std::vector<double> small = {0.5, 0.25};
    const std::vector<int16_t> two = {1, 2};
    const GammaScoreMoments ms = GammaScoreMomentsOf(small.data(), kTheta.data(), two);
    EXPECT_LE(GammaShapeCeiling(ms), std::numeric_limits<float>::max());
    EXPECT_NO_THROW(GammaShapeScore(static_cast<float>(GammaShapeCeiling(ms)), ms, small.data(),
                                    kTheta.data(), two));
}

}  // namespace
