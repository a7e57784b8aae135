// The production models' equilibrium yield curve: the surplus production of
// the final estimates at 51 biomass levels from 0 to K.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "TestSupport.h"
#include "clsMIVOData.h"
#include "clsProduction.h"

namespace {

constexpr int kPoints = 51;
// The production is a Single; its biomass argument too.
constexpr double kSingleTol = 1e-6;

class CurveProbe : public clsProduction {
  public:
    CurveProbe(clsMIVOData& d, int32_t form, double K, double r, float Z) {
        Create(d);
        WhichMeth(form);
        this->Z(Z);
        FinalEstRec.K = K;
        FinalEstRec.r = r;
    }
    void Plot() { PlotEquilibriumYieldCurve(); }
};

class YieldCurveTest : public mivo::test::LoggedTest {
  protected:
    const mivo::ModelGraph& Curve(int32_t form, double K, double r, float Z = 1.0f) {
        services_.graphs.clear();
        CurveProbe m(data_, form, K, r, Z);
        m.Plot();
        EXPECT_EQ(services_.graphs.size(), 1u);
        return services_.graphs.at(0);
    }
    clsMIVOData data_;
};

TEST_F(YieldCurveTest, SchaeferCurvePeaksAtAQuarterOfRKHalfwayToK) {
    // P(B) = r·B·(1 - B/K) with r = 0.5, K = 1000: B = 0, 20, ..., 1000;
    // 0 at both ends and r·K/4 = 125 at B = K/2, the 26th point.
    const mivo::ModelGraph& g = Curve(5, 1000.0, 0.5);
    EXPECT_EQ(g.Title, "Equilibrium Yield Curve");
    EXPECT_EQ(g.XTitle, "Biomass");
    EXPECT_EQ(g.YTitle, "Yield");
    EXPECT_EQ(g.GraphType, 2);
    EXPECT_FALSE(g.WithToggs);
    ASSERT_EQ(g.NumPoints, kPoints);
    for (int i = 1; i <= kPoints; ++i) {
        const double B = 20.0 * (i - 1);
        EXPECT_DOUBLE_EQ(g.XData(i), B) << i;
        EXPECT_NEAR(g.YData(i), 0.5 * B * (1.0 - B / 1000.0), kSingleTol * 125.0) << i;
        EXPECT_LE(g.YData(i), g.YData(26)) << i;
    }
    EXPECT_EQ(g.YData(1), 0.0);
    EXPECT_EQ(g.YData(kPoints), 0.0);
    EXPECT_EQ(g.YData(26), 125.0);
}

TEST_F(YieldCurveTest, EachFormDrawsItsProductionNeverBelowZero) {
    // Closed forms of P(B) for B in (0, K]; B = 0 has no production.
    const double K = 1234.567, r = 0.3;
    struct Case {
        int32_t form;
        float Z;
        std::function<double(double)> P;
    };
    const Case cases[] = {
        {4, 1.0f, [&](double B) { return r * B * std::log(K / B); }},
        {5, 1.0f, [&](double B) { return r * B * (1.0 - B / K); }},
        // Z = 1 is the Schaefer curve.
        {6, 1.0f, [&](double B) { return r * B * (1.0 - B / K); }},
        {6, 2.0f, [&](double B) { return r * B * (1.0 - (B / K) * (B / K)); }},
    };
    const double peak = r * K;  // above every curve here: the scale of the error
    for (const Case& c : cases) {
        const mivo::ModelGraph& g = Curve(c.form, K, r, c.Z);
        ASSERT_EQ(g.NumPoints, kPoints);
        // Fox fails at B = 0 (ln 0) and answers 0 like the others.
        EXPECT_EQ(g.YData(1), 0.0) << c.form;
        for (int i = 2; i <= kPoints; ++i) {
            const double B = K / 50.0 * (i - 1);
            EXPECT_NEAR(g.XData(i), B, 1e-9 * K) << c.form << " " << i;
            EXPECT_NEAR(g.YData(i), std::max(c.P(B), 0.0), kSingleTol * peak) << c.form << " " << i;
            EXPECT_GE(g.YData(i), 0.0) << c.form << " " << i;
        }
        // At B = K the Single biomass 1234.56702 lies above K: the tiny
        // negative production is drawn as none.
        EXPECT_EQ(g.YData(kPoints), 0.0) << c.form;
    }
}

}  // namespace
