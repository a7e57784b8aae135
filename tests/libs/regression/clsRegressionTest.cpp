// Straight-line fits checked against sums worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ErrorLogging.h"
#include "ScriptedServices.h"
#include "clsRegression.h"

namespace {

namespace fs = std::filesystem;
using mivo::Array1;

// Every result below is a ratio of small integers or its square root, worked
// by hand; the only error is the rounding of a few sums of doubles.
constexpr double kTol = 1e-12;

Array1<double> Vec(std::vector<double> v) {
    Array1<double> a(static_cast<int32_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) a(static_cast<int64_t>(i) + 1) = v[i];
    return a;
}

void Load(clsRegression& r, const std::vector<double>& x, const std::vector<double>& y,
          const std::vector<double>* w = nullptr) {
    r.Create(static_cast<int32_t>(x.size()));
    if (w) r.Weights(Vec(*w));
    r.X(Vec(x));
    r.Y(Vec(y));
}

// Failures are logged into a folder of the test's own and never shown.
class RegressionLog : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("mivo_regression_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ErrorLogging::SetLogFolder(dir_);
        services_.now = std::chrono::system_clock::now();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        for (const auto& f : fs::directory_iterator(dir_)) {
            std::ifstream in(f.path());
            for (std::string l; std::getline(in, l);) lines.push_back(l);
        }
        return lines;
    }

    fs::path dir_;
    mivo::ScriptedServices services_;
};

TEST(clsRegression, UnweightedFitOfThreePointsMatchesHandSums) {
    // (1,1), (2,2), (3,4): n 3, Sx 6, Sy 7, Sxx 14, Syy 21, Sxy 17, x̄ 2, St2 2.
    clsRegression r;
    Load(r, {1, 2, 3}, {1, 2, 4});
    ASSERT_TRUE(r.Fit());
    EXPECT_NEAR(r.B(), 1.5, kTol);           // (−1·1 + 0·2 + 1·4) / 2
    EXPECT_NEAR(r.A(), -2.0 / 3.0, kTol);    // (7 − 6·1.5) / 3
    EXPECT_NEAR(r.Chi2(), 1.0 / 6.0, kTol);  // residuals 1/6, −1/3, 1/6
    // σ_dat = √(Chi2 / (n − 2)) = √(1/6); SigA = √((1 + 36/6)/3)·σ_dat.
    EXPECT_NEAR(r.SigA(), std::sqrt(7.0 / 18.0), kTol);
    EXPECT_NEAR(r.SigB(), std::sqrt(1.0 / 12.0), kTol);
    EXPECT_NEAR(r.VarY(), 1.0 / 18.0, kTol);  // Chi2 / n
    EXPECT_NEAR(r.NoConstantB(), 17.0 / 14.0, kTol);
    EXPECT_NEAR(r.NoConstantVarY(), 5.0 / 42.0, kTol);  // (21 − 17²/14) / 3
    EXPECT_NEAR(r.NoConstantSEb(), std::sqrt(5.0 / 588.0), kTol);
}

TEST(clsRegression, WeightedFitOfPointsOnALine) {
    // y = 3 + 2x at x 1, 2, 4 with weights 1, 4, 1/4: ss 21/4, Sx 10, Sxx 21,
    // Sxy 72, Syy 1005/4, St2 = Sxx − Sx²/ss = 41/21.
    clsRegression r;
    const std::vector<double> w{1, 4, 0.25};
    Load(r, {1, 2, 4}, {5, 7, 11}, &w);
    ASSERT_TRUE(r.Fit());
    EXPECT_NEAR(r.B(), 2.0, kTol);
    EXPECT_NEAR(r.A(), 3.0, kTol);
    EXPECT_NEAR(r.Chi2(), 0.0, kTol);
    EXPECT_NEAR(r.VarY(), 0.0, 1e-10);  // a difference of sums near 250
    // Weighted: no scaling by the scatter. SigA² = Sxx / (ss·St2).
    EXPECT_NEAR(r.SigA(), std::sqrt(84.0 / 41.0), kTol);
    EXPECT_NEAR(r.SigB(), std::sqrt(21.0 / 41.0), kTol);
    EXPECT_NEAR(r.NoConstantB(), 24.0 / 7.0, kTol);      // 72 / 21
    EXPECT_NEAR(r.NoConstantVarY(), 41.0 / 49.0, kTol);  // (1005/4 − 72²/21) / (21/4)
    EXPECT_NEAR(r.NoConstantSEb(), std::sqrt(41.0 / 1029.0), kTol);
}

TEST(clsRegression, PointsOnALineThroughTheOriginFitPerfectly) {
    // y = 3x: the origin line leaves no residual, but for these abscissae
    // Syy − Sxy²/Sxx rounds to a hair below zero. That is a perfect fit, not
    // a failure.
    const std::vector<double> x{0.3, 1.1, 2.2, 5.7};
    std::vector<double> y;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (double xi : x) {
        y.push_back(3.0 * xi);
        sxx += xi * xi;
        syy += y.back() * y.back();
        sxy += xi * y.back();
    }
    ASSERT_LT(syy - sxy * sxy / sxx, 0.0) << "the data no longer reach the rounding case";

    clsRegression r;
    Load(r, x, y);
    ASSERT_TRUE(r.Fit());
    EXPECT_NEAR(r.NoConstantB(), 3.0, kTol);
    EXPECT_NEAR(r.NoConstantVarY(), 0.0, kTol);
    EXPECT_EQ(r.NoConstantSEb(), 0.0);
}

TEST(clsRegression, ZeroWeightPointDropsOutExceptFromVarYDivisor) {
    const std::vector<double> x{1, 2, 3, 5}, y{2, 3, 7, 8}, w{1, 2, 0.5, 1};
    clsRegression four;
    Load(four, x, y, &w);
    ASSERT_TRUE(four.Fit());

    clsRegression five;
    std::vector<double> x5 = x, y5 = y, w5 = w;
    x5.insert(x5.begin() + 2, 100.0);
    y5.insert(y5.begin() + 2, -50.0);
    w5.insert(w5.begin() + 2, 0.0);
    Load(five, x5, y5, &w5);
    ASSERT_TRUE(five.Fit());

    EXPECT_NEAR(five.A(), four.A(), kTol);
    EXPECT_NEAR(five.B(), four.B(), kTol);
    EXPECT_NEAR(five.SigA(), four.SigA(), kTol);
    EXPECT_NEAR(five.SigB(), four.SigB(), kTol);
    EXPECT_NEAR(five.Chi2(), four.Chi2(), kTol);
    EXPECT_NEAR(five.NoConstantB(), four.NoConstantB(), kTol);
    EXPECT_NEAR(five.NoConstantVarY(), four.NoConstantVarY(), kTol);
    EXPECT_NEAR(five.NoConstantSEb(), four.NoConstantSEb(), kTol);
    ASSERT_GT(four.VarY(), 0.0);
    EXPECT_NEAR(five.VarY(), four.VarY() * 4.0 / 5.0, kTol);
}

TEST(clsRegression, ReusedObjectGivesTheResultsOfAFreshOne) {
    const std::vector<double> w{1, 2, 0.5, 1};
    clsRegression reused;
    Load(reused, {0, 4, 9}, {5, -1, 3});
    ASSERT_TRUE(reused.Fit());
    Load(reused, {1, 2, 3, 5}, {2, 3, 7, 8}, &w);
    ASSERT_TRUE(reused.Fit());

    clsRegression fresh;
    Load(fresh, {1, 2, 3, 5}, {2, 3, 7, 8}, &w);
    ASSERT_TRUE(fresh.Fit());
    EXPECT_EQ(reused.A(), fresh.A());
    EXPECT_EQ(reused.B(), fresh.B());
    EXPECT_EQ(reused.Chi2(), fresh.Chi2());
    EXPECT_EQ(reused.VarY(), fresh.VarY());
    EXPECT_EQ(reused.NoConstantVarY(), fresh.NoConstantVarY());
}

TEST(clsRegression, ArraysShorterThanThePointsAreSubscriptErrors) {
    clsRegression r;
    r.Create(3);
    try {
        r.X(Vec({1, 2}));
        FAIL() << "no error";
    } catch (const mivo::AppError& e) {
        EXPECT_EQ(e.Number(), mivo::rt::SubscriptOutOfRange);
    }
    // Surplus elements are ignored; float arrays convert.
    Array1<float> yf(4, 1.0f);
    EXPECT_NO_THROW(r.Y(yf));
}

TEST_F(RegressionLog, FailuresAreLoggedNotShownAndFitReturnsFalse) {
    struct Case {
        const char* what;
        std::vector<double> x, y, w;  // w empty: unweighted
        int32_t number;               // logged number
    };
    const std::vector<Case> cases{
        {"two unweighted points divide by n - 2 = 0", {0, 1}, {1, 3}, {}, mivo::rt::Overflow},
        {"all x equal leaves no slope", {2, 2, 2}, {1, 5, 3}, {}, mivo::rt::Overflow},
        {"all weights zero leave no sum of weights",
         {1, 2, 3},
         {1, 5, 3},
         {0, 0, 0},
         mivo::rt::Overflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = LogLines().size();
        clsRegression r;
        Load(r, c.x, c.y, c.w.empty() ? nullptr : &c.w);
        EXPECT_FALSE(r.Fit());
        const auto lines = LogLines();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.back().rfind(" " + std::to_string(c.number) + " ", 0), 0u) << lines.back();
        EXPECT_NE(lines.back().find("System Error"), std::string::npos);
        EXPECT_NE(lines.back().find("clsRegression"), std::string::npos);
    }
    EXPECT_TRUE(services_.messages.empty());
}

TEST_F(RegressionLog, ZeroPointsIsErrorInCreateThenLoggedByFit) {
    clsRegression r;
    EXPECT_THROW(r.Create(0), mivo::AppError);
    EXPECT_FALSE(r.Fit());
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(" 2281 ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("PELK Error"), std::string::npos);
    EXPECT_NE(lines[0].find("Cannot Regress with Zero Points."), std::string::npos);
    EXPECT_TRUE(services_.messages.empty());
}

TEST_F(RegressionLog, FailedFitKeepsPreviousValuesOfResultsNotReached) {
    clsRegression r;
    Load(r, {1, 2, 3}, {1, 2, 4});
    ASSERT_TRUE(r.Fit());
    // Two points on y = 1 + 2x: slope, intercept and chi-square are new, the
    // scatter 0/0 fails, so VarY and the origin line keep the first fit's.
    Load(r, {0, 1}, {1, 3});
    EXPECT_FALSE(r.Fit());
    EXPECT_NEAR(r.B(), 2.0, kTol);
    EXPECT_NEAR(r.A(), 1.0, kTol);
    EXPECT_EQ(r.Chi2(), 0.0);
    EXPECT_NEAR(r.SigB(), std::sqrt(2.0), kTol);  // √(1/St2), not yet scaled
    EXPECT_NEAR(r.VarY(), 1.0 / 18.0, kTol);
    EXPECT_NEAR(r.NoConstantB(), 17.0 / 14.0, kTol);
    EXPECT_NEAR(r.NoConstantVarY(), 5.0 / 42.0, kTol);
}

}  // namespace
