// Multiple regression on answers made first: choose β, make y = Xβ, recover
// β; rank-deficient designs against their minimum-norm answers worked by
// hand; the reported errors against the message boxes and the log.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ErrorLogging.h"
#include "PELK_Error.h"
#include "ScriptedServices.h"
#include "clsMultReg.h"

namespace {

namespace fs = std::filesystem;
using mivo::Array1;

// Exact designs: a backward-stable solve of a well-conditioned system.
constexpr double kTol = 1e-10;

Array1<double> Vec(const std::vector<double>& v) {
    Array1<double> a(static_cast<int32_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) a(static_cast<int64_t>(i) + 1) = v[i];
    return a;
}

struct Problem {
    bool constant;
    std::vector<std::vector<double>> columns;  // independent variables
    std::vector<double> y, w;
};

void FitProblem(clsMultReg& r, const Problem& p) {
    r.Create(p.constant, static_cast<int16_t>(p.columns.size()), static_cast<int16_t>(p.y.size()));
    for (const auto& c : p.columns) r.AddX(Vec(c));
    r.ObsY(Vec(p.y));
    r.Weights(Vec(p.w));
    r.Regress();
}

TEST(clsMultReg, ManufacturedExactFitsAreRecovered) {
    struct Case {
        const char* what;
        bool constant;
        std::vector<double> beta;  // constant last
    };
    const std::vector<Case> cases{
        {"two variables and a constant", true, {2.5, -1.25, 4.0}},
        {"two variables, no constant", false, {-0.003, 750.0}},
        {"constant only", true, {17.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t nx = c.beta.size() - (c.constant ? 1 : 0);
        Problem p{c.constant, std::vector<std::vector<double>>(nx), {}, {}};
        for (int i = 1; i <= 12; ++i) {
            // Catches in thousands, effort in units, as the models' columns.
            const std::vector<double> x{1000.0 * i + 37.0 * (i % 5), 2.0 + std::sin(i)};
            double y = c.constant ? c.beta.back() : 0.0;
            for (size_t k = 0; k < nx; ++k) {
                p.columns[k].push_back(x[k]);
                y += c.beta[k] * x[k];
            }
            p.y.push_back(y);
            p.w.push_back(0.5 + 0.25 * (i % 4));
        }
        clsMultReg r;
        FitProblem(r, p);
        ASSERT_TRUE(r.Success());
        for (size_t k = 0; k < c.beta.size(); ++k)
            EXPECT_NEAR(r.Parameter(static_cast<int16_t>(k + 1)), c.beta[k],
                        kTol * std::fabs(c.beta[k]));
        for (size_t i = 0; i < p.y.size(); ++i)
            EXPECT_NEAR(r.ExpY(static_cast<int16_t>(i + 1)), p.y[i],
                        kTol * std::fabs(p.y[i]) + kTol);
        if (c.constant) {
            ASSERT_TRUE(std::holds_alternative<double>(r.a().value));
            EXPECT_EQ(std::get<double>(r.a().value),
                      r.Parameter(static_cast<int16_t>(c.beta.size())));
        } else {
            EXPECT_EQ(r.a(), mivo::Variant(false));
        }
    }
}

TEST(clsMultReg, InexactFitMatchesTheWeightedNormalEquations) {
    // y on x and a constant with scatter; the answer of (XᵀWX)β = XᵀWy by
    // Cramer's rule, an independent route to the same least-squares line.
    const std::vector<double> x{1, 2, 3, 4, 6, 7}, y{2.1, 3.9, 6.2, 7.8, 12.5, 13.6},
        w{1, 2, 1, 0.5, 3, 1};
    long double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sw += w[i];
        sx += w[i] * x[i];
        sy += w[i] * y[i];
        sxx += w[i] * x[i] * x[i];
        sxy += w[i] * x[i] * y[i];
    }
    const long double det = sxx * sw - sx * sx;
    const double slope = static_cast<double>((sxy * sw - sx * sy) / det);
    const double constant = static_cast<double>((sxx * sy - sx * sxy) / det);

    clsMultReg r;
    FitProblem(r, {true, {x}, y, w});
    ASSERT_TRUE(r.Success());
    EXPECT_NEAR(r.Parameter(1), slope, kTol);
    EXPECT_NEAR(r.Parameter(2), constant, kTol);
}

TEST(clsMultReg, RankDeficientDesignsGiveTheMinimumNormInScaledColumns) {
    // Each column is divided by its range from 0, and the least-norm answer
    // is taken in those scaled columns; worked by hand below.
    struct Case {
        const char* what;
        Problem p;
        std::vector<double> expected;
    };
    const std::vector<Case> cases{
        // x₂ = 2·x₁, both scale to x₁/4; y = 3·x₁ = 12·(x₁/4) splits evenly:
        // 6 and 6 in scaled units, so β = (6/4, 6/8).
        {"proportional columns, no constant",
         {false, {{1, 2, 3, 4}, {2, 4, 6, 8}}, {3, 6, 9, 12}, {1, 1, 1, 1}},
         {1.5, 0.75}},
        // x = 2 everywhere beside the constant: both scale to a column of 1s
        // (x by 1/2: its range runs from 0 to 2), so 6 = u₁ + u₂ with u₁ = u₂
        // = 3, β = (3/2, 3). Scaling from the smallest value (x would keep a
        // scale of 1) would give (2.4, 1.2) instead.
        {"constant column beside the constant",
         {true, {{2, 2, 2}}, {6, 6, 6}, {1, 1, 1}},
         {1.5, 3.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsMultReg r;
        FitProblem(r, c.p);
        ASSERT_TRUE(r.Success());
        for (size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_NEAR(r.Parameter(static_cast<int16_t>(k + 1)), c.expected[k], kTol);
        for (size_t i = 0; i < c.p.y.size(); ++i)
            EXPECT_NEAR(r.ExpY(static_cast<int16_t>(i + 1)), c.p.y[i], kTol);
    }
}

TEST(clsMultReg, ZeroWeightPointIsKeptWithATinyWeight) {
    // An ordinary point of weight 0 moves the answer only by its factor 1E-07
    // (a weight of 1E-14): the fit is that of the other points.
    const Problem three{true, {{1, 2, 4}}, {3, 4, 9}, {1, 1, 2}};
    Problem four = three;
    four.columns[0].push_back(3);
    four.y.push_back(-40);
    four.w.push_back(0);
    clsMultReg r3, r4;
    FitProblem(r3, three);
    FitProblem(r4, four);
    EXPECT_NEAR(r4.Parameter(1), r3.Parameter(1), kTol);
    EXPECT_NEAR(r4.Parameter(2), r3.Parameter(2), kTol);

    // But the point is not dropped: a column that only it fills still gets
    // its coefficient, since the column scaling lifts it to a range of 1.
    // y = 2·x₁ + 3·x₂ at every point.
    clsMultReg r;
    FitProblem(r, {false, {{1, 2, 3, 1}, {0, 0, 0, 5}}, {2, 4, 6, 17}, {1, 1, 1, 0}});
    ASSERT_TRUE(r.Success());
    EXPECT_NEAR(r.Parameter(1), 2.0, kTol);
    EXPECT_NEAR(r.Parameter(2), 3.0, kTol);
}

TEST(clsMultReg, FewerPointsThanColumnsGiveTheMinimumNormAnswer) {
    {
        // One point (3, 4) → 10: scaled row (1, 1), u = (5, 5), β = (5/3, 5/4).
        clsMultReg r;
        FitProblem(r, {false, {{3}, {4}}, {10}, {1}});
        ASSERT_TRUE(r.Success());
        EXPECT_NEAR(r.Parameter(1), 5.0 / 3.0, kTol);
        EXPECT_NEAR(r.Parameter(2), 5.0 / 4.0, kTol);
    }
    // Two points, three columns: in the scaled, weighted matrix S (2 × 3)
    // the least-norm answer is Sᵀ(SSᵀ)⁻¹b, worked here without any SVD.
    const Problem p{true, {{1, 2}, {4, 1}}, {3, 5}, {1, 4}};
    // Rows times √w = (1, 2): (1, 4, 1 | 3) and (4, 2, 2 | 10); ranges from 0:
    // 4, 4 and 2.
    const double s[2][3] = {{0.25, 1.0, 0.5}, {1.0, 0.5, 1.0}}, b[2] = {3, 10};
    const double scale[3] = {0.25, 0.25, 0.5};
    double g[2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            g[i][j] = s[i][0] * s[j][0] + s[i][1] * s[j][1] + s[i][2] * s[j][2];
    const double det = g[0][0] * g[1][1] - g[0][1] * g[1][0];
    const double z[2] = {(g[1][1] * b[0] - g[0][1] * b[1]) / det,
                         (g[0][0] * b[1] - g[1][0] * b[0]) / det};
    clsMultReg r;
    FitProblem(r, p);
    ASSERT_TRUE(r.Success());
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(r.Parameter(static_cast<int16_t>(j + 1)),
                    scale[j] * (s[0][j] * z[0] + s[1][j] * z[1]), kTol);
    EXPECT_NEAR(r.ExpY(1), 3.0, kTol);
    EXPECT_NEAR(r.ExpY(2), 5.0, kTol);
}

TEST(clsMultReg, WithoutWeightsEveryRowTakesTheZeroWeightFactor) {
    // All rows equally down-weighted: the same answer as unit weights.
    clsMultReg r;
    r.Create(true, 1, 3);
    r.AddX(Vec({1, 2, 3}));
    r.ObsY(Vec({5, 7, 9}));
    r.Regress();
    EXPECT_NEAR(r.Parameter(1), 2.0, kTol);
    EXPECT_NEAR(r.Parameter(2), 3.0, kTol);
}

// Reported errors go to a log folder of the test's own.
class MultRegErrors : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               (std::string("mivo_multreg_") +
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

TEST_F(MultRegErrors, BadColumnsAndWeightsAreShownLoggedThenRaisedAs9999) {
    struct Case {
        const char* what;
        void (*act)(clsMultReg&);
        const char* logStart;  // the logged number with its print form
        const char* description;
    };
    const std::vector<Case> cases{
        {"a third column after Create(True, 2, n)",
         [](clsMultReg& r) {
             r.AddX(Vec({1, 1, 1}));
         },
         " 2326 ", "Unable to add X Parameter to Regression."},
        {"a column of the wrong length",
         [](clsMultReg& r) {
             r.Create(true, 2, 3);
             r.AddX(Vec({1, 2}));
         },
         " 2326 ", "Unable to add X Parameter to Regression."},
        {"weights of the wrong length",
         [](clsMultReg& r) {
             r.Weights(Vec({1, 1, 1, 1}));
         },
         " 2327 ", "Incorrect dimension for Regression Weights."},
        {"a negative weight",
         [](clsMultReg& r) {
             r.Weights(Vec({1, -1, 1}));
         },
         " 5 ", "Invalid procedure call or argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services_.messages.clear();
        const size_t before = LogLines().size();
        clsMultReg r;
        r.Create(true, 2, 3);
        r.AddX(Vec({1, 2, 4}));
        r.AddX(Vec({0, 1, 0}));
        try {
            c.act(r);
            FAIL() << "no error";
        } catch (const mivo::AppError& e) {
            EXPECT_EQ(e.Number(), 9999);
            EXPECT_EQ(e.Source(), "clsMultReg");
        }
        ASSERT_EQ(services_.messages.size(), 1u);
        EXPECT_EQ(services_.messages[0].style, mivo::vbCritical);
        EXPECT_EQ(services_.messages[0].title, PELK_Error::FormatTitle(mivo::kProgramTitle));
        EXPECT_EQ(services_.messages[0].text.rfind(c.description, 0), 0u);
        const auto lines = LogLines();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.back().rfind(c.logStart, 0), 0u) << lines.back();
        EXPECT_NE(lines.back().find("clsMultReg"), std::string::npos);
    }
}

TEST_F(MultRegErrors, RefusedThirdColumnLeavesTheConstantColumn) {
    // y = 1·x₁ + 2·x₂ + 5; the refused column must not overwrite the 1s.
    clsMultReg r;
    r.Create(true, 2, 4);
    r.AddX(Vec({1, 2, 3, 5}));
    r.AddX(Vec({2, 0, 1, 1}));
    EXPECT_THROW(r.AddX(Vec({9, 9, 9, 9})), mivo::AppError);
    r.ObsY(Vec({10, 7, 10, 12}));
    r.Weights(Vec({1, 1, 1, 1}));
    r.Regress();
    EXPECT_NEAR(r.Parameter(1), 1.0, kTol);
    EXPECT_NEAR(r.Parameter(2), 2.0, kTol);
    EXPECT_NEAR(std::get<double>(r.a().value), 5.0, kTol);
}

TEST_F(MultRegErrors, ShortYIsCopiedThenRaisedUnreported) {
    clsMultReg r;
    r.Create(true, 0, 3);  // the constant alone: the mean of y
    try {
        r.ObsY(Vec({3, 6}));
        FAIL() << "no error";
    } catch (const mivo::AppError& e) {
        EXPECT_EQ(e.Number(), clsMultReg::ERR_Y_DIMENSION);
        EXPECT_EQ(e.Source(), "clsMultReg");
        EXPECT_EQ(e.Description(), "Incorrect dimension for Y Variables");
    }
    EXPECT_TRUE(services_.messages.empty());
    EXPECT_TRUE(LogLines().empty());
    r.Weights(Vec({1, 1, 1}));
    r.Regress();
    EXPECT_NEAR(r.Parameter(1), 3.0, kTol);  // (3 + 6 + 0) / 3: both elements arrived
}

TEST_F(MultRegErrors, SubscriptErrorsReachTheCaller) {
    clsMultReg r;
    r.Create(false, 1, 2);
    struct Case {
        const char* what;
        void (*act)(clsMultReg&);
    };
    const std::vector<Case> cases{
        {"a longer y",
         [](clsMultReg& r) {
             r.ObsY(Vec({1, 2, 3}));
         }},
        {"a parameter beyond the columns", [](clsMultReg& r) { (void)r.Parameter(2); }},
        {"a fitted value beyond the points", [](clsMultReg& r) { (void)r.ExpY(0); }},
        {"no points", [](clsMultReg& r) { r.Create(true, 1, 0); }},
        {"no columns", [](clsMultReg& r) { r.Create(false, 0, 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.act(r);
            FAIL() << "no error";
        } catch (const mivo::AppError& e) {
            EXPECT_EQ(e.Number(), mivo::rt::SubscriptOutOfRange);
        }
    }
    EXPECT_TRUE(services_.messages.empty());
}

TEST(clsMultReg, FailedRegressDoesNotReportSuccess) {
    clsMultReg r;
    r.Create(false, 1, 2);
    r.AddX(Vec({1, 2}));
    r.ObsY(Vec({1, 2}));
    r.Weights(Vec({1, 1}));
    r.Regress();
    ASSERT_TRUE(r.Success());
    // Weighted by √1E+300, an observation of 1E+200 overflows: the error
    // reaches the caller and the earlier success no longer stands.
    r.Weights(Vec({1e300, 1}));
    r.ObsY(Vec({1e200, 2}));
    try {
        r.Regress();
        FAIL() << "no error";
    } catch (const mivo::AppError& e) {
        EXPECT_EQ(e.Number(), mivo::rt::Overflow);
    }
    EXPECT_FALSE(r.Success());
}

}  // namespace
