#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "ErrorLogging.h"
#include "PELK_Error.h"
#include "ScriptedServices.h"
#include "clsSolver.h"

using namespace mivo;
namespace fs = std::filesystem;

namespace {

// A function that records every argument it is given.
class Function : public ISolver {
  public:
    explicit Function(std::function<float(float)> f) : f_(std::move(f)) {}
    float Fn(float x) override {
        xs.push_back(x);
        return f_(x);
    }
    std::vector<float> xs;

  private:
    std::function<float(float)> f_;
};

int32_t ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        return e.Number();
    }
    return 0;
}

// Relative agreement expected of walk points computed by repeated Single
// multiplications (a few roundings of 2^-24 each).
constexpr float kWalkRelTol = 1E-6f;

class SolverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               (std::string("mivo_solver_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ErrorLogging::SetLogFolder(dir_);
        clsSolver::ResetFailureBoxes();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string text(std::istreambuf_iterator<char>(in), {});
            size_t start = 0, end;
            while ((end = text.find("\r\n", start)) != std::string::npos) {
                lines.push_back(text.substr(start, end - start));
                start = end + 2;
            }
        }
        return lines;
    }

    ScriptedServices services_;
    fs::path dir_;
};

}  // namespace

// Roots known in closed form or to more digits than a Single holds. On
// return the root lies between b and a point at most 2 tol1 away, with
// tol1 = Tol/2 + 6E-8 |b|; the function is evaluated in Single precision,
// whose sign near the root is uncertain within a few units of 2^-24 |x|.
TEST_F(SolverTest, BrentFindsKnownRoots) {
    struct Case {
        const char* name;
        std::function<float(float)> f;
        float lo, hi;
        double tol;
        double root;
    };
    constexpr double kSinglePrecisionSlack = 1E-6;  // relative, for the Single evaluations
    const Case cases[] = {
        {"x^2 - 2", [](float x) { return x * x - 2.0f; }, 1.0f, 2.0f, 1E-6, std::sqrt(2.0)},
        {"x^2 - 2, default Tol", [](float x) { return x * x - 2.0f; }, 0.0f, 5.0f, 0.01,
         std::sqrt(2.0)},
        // Fixed point of cos: 0.739085133215160641655 (Dottie number).
        {"cos x - x", [](float x) { return std::cos(x) - x; }, 0.0f, 1.0f, 1E-6,
         0.739085133215160641655},
        // Wallis's cubic, the classic test of root finders: 2.0945514815423265915.
        {"x^3 - 2x - 5", [](float x) { return x * x * x - 2.0f * x - 5.0f; }, 2.0f, 3.0f, 1E-6,
         2.0945514815423265915},
        {"exp x - 10", [](float x) { return std::exp(x) - 10.0f; }, 0.0f, 5.0f, 1E-5,
         std::log(10.0)},
        // Ends given the other way round, decreasing function.
        {"1 - x / 3", [](float x) { return 1.0f - x / 3.0f; }, 7.0f, -2.0f, 1E-6, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Function fn(c.f);
        clsSolver s;
        s.Create();
        if (c.tol != 0.01) s.Tol(c.tol);
        const float x = s.root(fn, c.lo, c.hi);
        EXPECT_NEAR(x, c.root, c.tol + 1.2E-7 * std::fabs(c.root) + kSinglePrecisionSlack * c.root);
        EXPECT_LE(fn.xs.size(), 102u);
        EXPECT_NE(std::find(fn.xs.begin(), fn.xs.end(), x), fn.xs.end());  // an evaluated point
    }
    EXPECT_TRUE(services_.messages.empty());
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(SolverTest, AnExactZeroIsReturnedAtOnce) {
    clsSolver s;
    s.Create();
    Function atLow([](float x) { return x - 1.0f; });
    EXPECT_EQ(s.root(atLow, 1.0f, 4.0f), 1.0f);
    EXPECT_EQ(atLow.xs, std::vector<float>{1.0f});  // b is not evaluated
    Function atHigh([](float x) { return x - 4.0f; });
    EXPECT_EQ(s.root(atHigh, 1.0f, 4.0f), 4.0f);
    EXPECT_EQ(atHigh.xs, (std::vector<float>{1.0f, 4.0f}));
    // x - 1.5 on [1, 2]: |f| is equal at the ends, so the first step bisects
    // onto 1.5 exactly, where f is 0: returned without a further evaluation.
    Function inside([](float x) { return x - 1.5f; });
    EXPECT_EQ(s.root(inside, 1.0f, 2.0f), 1.5f);
    EXPECT_EQ(inside.xs, (std::vector<float>{1.0f, 2.0f, 1.5f}));
}

// Every failure of the iteration is shown with the stop icon under the
// error's source and logged; all but running out of iterations leave the
// caller with error 94.
TEST_F(SolverTest, FailedRootsAreReportedThenRaiseInvalidUseOfNull) {
    struct Case {
        const char* name;
        std::function<float(float)> f;
        float lo, hi;
        const char* number;
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {"same sign", [](float x) { return x * x + 1.0f; }, 0.0f, 1.0f, "2304",
         "ZBRENT - Root must be bracketed", "ZBRENT"},
        // 1E-30 * 1E-30 underflows to 0 in Single: still the same sign.
        {"tiny values of the same sign", [](float) { return 1E-30f; }, 0.0f, 1.0f, "2304",
         "ZBRENT - Root must be bracketed", "ZBRENT"},
        {"function raises",
         [](float x) -> float {
             if (x > 0.5f) RaiseApp(2260, "clsProduction_ThetaFunc", "Unexpected Error.");
             return x - 1.0f;
         },
         0.0f, 2.0f, "2260", "Unexpected Error.", "clsProduction_ThetaFunc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        services_.messages.clear();
        clsSolver::ResetFailureBoxes();
        Function fn(c.f);
        clsSolver s;
        s.Create();
        EXPECT_EQ(ErrorOf([&] { s.root(fn, c.lo, c.hi); }), rt::InvalidUseOfNull);
        ASSERT_EQ(services_.messages.size(), 1u);
        EXPECT_EQ(services_.messages[0].text, std::string(c.text) + "\r");
        EXPECT_EQ(services_.messages[0].style, 16);
        // Shown under the program's title; the log names the procedure.
        EXPECT_EQ(services_.messages[0].title, PELK_Error::FormatTitle(mivo::kProgramTitle));
        const auto lines = LogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(std::string(" ") + c.number + " ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.text), std::string::npos);
        EXPECT_NE(lines[0].find(c.title), std::string::npos);
    }
}

// sign(x) on [-1, 2] with Tol 0: the tolerance 6E-8 |b| shrinks with b
// toward the root at 0, the function is never exactly 0, so the iterations
// run out: 2 ends + 100 iterations, and the last iterate is returned.
TEST_F(SolverTest, RunningOutOfIterationsReturnsTheLastIterate) {
    Function fn([](float x) { return x > 0.0f ? 1.0f : -1.0f; });
    clsSolver s;
    s.Create();
    s.Tol(0.0);
    float x = 1.0f;
    ASSERT_EQ(ErrorOf([&] { x = s.root(fn, -1.0f, 2.0f); }), 0);
    EXPECT_EQ(fn.xs.size(), 102u);
    EXPECT_EQ(x, fn.xs.back());
    EXPECT_LT(std::fabs(x), 1E-3f);
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].text, "ZBRENT - Exceeding Maximum Iterations\r");
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(" 2305 ", 0), 0u) << lines[0];
}

// The models make a new solver for every root, so the limit on boxes spans
// solver objects: a failure number is shown once until the next command
// resets it, and logged every time.
TEST_F(SolverTest, ALoopOfFailuresShowsOneBoxAndLogsEach) {
    Function fn([](float x) { return x * x + 1.0f; });
    for (int i = 0; i < 5; ++i) {
        clsSolver s;
        s.Create();
        EXPECT_EQ(ErrorOf([&] { s.root(fn, 0.0f, 1.0f); }), rt::InvalidUseOfNull);
    }
    EXPECT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(LogLines().size(), 5u);

    clsSolver::ResetFailureBoxes();
    clsSolver s;
    s.Create();
    EXPECT_EQ(ErrorOf([&] { s.root(fn, 0.0f, 1.0f); }), rt::InvalidUseOfNull);
    EXPECT_EQ(services_.messages.size(), 2u);
}

// Walks from start 1 with multiplier 10 (the gamma catch matrix's call),
// or with a direction given. Points are the Single products of the walk.
TEST_F(SolverTest, BracketWalkInEachDirection) {
    struct Case {
        const char* name;
        std::function<float(float)> f;
        FunctionDirection direction;
        std::vector<float> xs;  // points evaluated, in order
        float lower, upper;
        float root;
    };
    const Case cases[] = {
        // f(1) < 0 < f(10): the first two points bracket the root.
        {"root between start and start x 10",
         [](float x) { return x - 5.0f; },
         UnknownDirection,
         {1.0f, 10.0f},
         1.0f,
         10.0f,
         5.0f},
        // Increasing and positive at 1: the walk divides by 10.
        {"increasing, positive at the start",
         [](float x) { return x - 0.003f; },
         UnknownDirection,
         {1.0f, 10.0f, 0.1f, 0.01f, 0.001f},
         0.001f,
         0.01f,
         0.003f},
        // Decreasing and positive: the walk moves its start to 10 and goes up.
        {"decreasing, positive at the start",
         [](float x) { return 50.0f - x; },
         UnknownDirection,
         {1.0f, 10.0f, 100.0f},
         10.0f,
         100.0f,
         50.0f},
        // A zero exactly at a walk point has sign 0: the walk stops there.
        {"zero at a walk point",
         [](float x) { return x - 10.0f; },
         UnknownDirection,
         {1.0f, 10.0f},
         1.0f,
         10.0f,
         10.0f},
        // A given direction skips the probe at start x 10.
        {"given increasing, negative at the start",
         [](float x) { return x - 500.0f; },
         Increasing,
         {1.0f, 10.0f, 100.0f, 1000.0f},
         100.0f,
         1000.0f,
         500.0f},
        {"given decreasing, negative at the start",
         [](float x) { return 0.05f - x; },
         Decreasing,
         {1.0f, 0.1f, 0.01f},
         0.01f,
         0.1f,
         0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Function fn(c.f);
        clsSolver s;
        s.Create();
        s.BracketRoot(fn, 1.0f, 10.0f, c.direction);
        ASSERT_EQ(fn.xs.size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_NEAR(fn.xs[i], c.xs[i], kWalkRelTol * c.xs[i]) << i;
        EXPECT_NEAR(s.LowerBound(), c.lower, kWalkRelTol * c.lower);
        EXPECT_NEAR(s.UpperBound(), c.upper, kWalkRelTol * c.upper);

        // root reuses the end values the walk left: neither end is evaluated again.
        fn.xs.clear();
        const float x = s.root(fn, s.LowerBound(), s.UpperBound());
        for (float v : fn.xs) {
            EXPECT_NE(v, s.LowerBound());
            EXPECT_NE(v, s.UpperBound());
        }
        // Within the default tolerance 0.01 (plus the relative term).
        EXPECT_NEAR(x, c.root, 0.01 + 1.2E-7 * c.root);
    }
    EXPECT_TRUE(services_.messages.empty());
}

// A solver used without Create has no cached ends and the settings of
// Create: both ends are evaluated and Brent iterates to the root.
TEST_F(SolverTest, WithoutCreateTheEndsAreEvaluatedAndTheRootFound) {
    Function fn([](float x) { return x * x - 2.0f; });
    clsSolver s;
    EXPECT_EQ(s.LowerBound(), -3.4E+38f);
    EXPECT_EQ(s.UpperBound(), 3.4E+38f);
    const float x = s.root(fn, 1.0f, 2.0f);
    ASSERT_GE(fn.xs.size(), 3u);
    EXPECT_EQ(fn.xs[0], 1.0f);
    EXPECT_EQ(fn.xs[1], 2.0f);
    // Default Tol 0.01: within 2 tol1 = 0.01 + 2.4E-7 |x| of √2.
    EXPECT_NEAR(x, std::sqrt(2.0), 0.01 + 1.2E-6);
    EXPECT_TRUE(services_.messages.empty());
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(SolverTest, EndValuesAreUsedOnceThenEvaluatedAgain) {
    Function fn([](float x) { return x - 5.0f; });
    clsSolver s;
    s.Create();
    s.BracketRoot(fn, 1.0f, 10.0f, UnknownDirection);
    fn.xs.clear();
    // The walk's end values stand whatever bounds are passed.
    s.root(fn, 2.0f, 9.0f);
    ASSERT_FALSE(fn.xs.empty());
    EXPECT_NE(fn.xs[0], 2.0f);
    fn.xs.clear();
    // After a normal return they are gone: the next root evaluates its ends.
    s.root(fn, 2.0f, 9.0f);
    ASSERT_GE(fn.xs.size(), 2u);
    EXPECT_EQ(fn.xs[0], 2.0f);
    EXPECT_EQ(fn.xs[1], 9.0f);
}

// A walk that finds no sign change ends quietly on two points of the same
// sign, and the following root reports "not bracketed". The walk never
// evaluates at 0 or past the Single range, and never runs unbounded.
TEST_F(SolverTest, WalkWithoutASignChangeEndsAndRootReportsIt) {
    struct Case {
        const char* name;
        std::function<float(float)> f;
        float start, multiplier;
        float upperLimit;  // UpperBound set before the walk
        size_t maxEvaluations;
    };
    const Case cases[] = {
        // Increasing and positive: divides by 10 until x underflows to 0
        // (Singles reach down to 1.4E-45, about 46 steps).
        {"walk down to 0", [](float x) { return x * x + 1.0f; }, 1.0f, 10.0f, 3.4E+38f, 60},
        // Decreasing and positive: multiplies by 10 up to 1E+38, the next
        // product overflows.
        {"walk up past the Single range", [](float x) { return 1.0f + 1.0f / x; }, 1.0f, 10.0f,
         3.4E+38f, 60},
        // The walk's own upper limit ends it at the first point beyond.
        {"walk up past the upper limit", [](float x) { return 1.0f + 1.0f / x; }, 1.0f, 10.0f,
         1E+4f, 6},
        // Multiplier 1 stands still: 100 steps after the two first points.
        {"multiplier 1", [](float x) { return x + 1.0f; }, 2.0f, 1.0f, 3.4E+38f, 102},
        {"start 0", [](float x) { return x + 1.0f; }, 0.0f, 10.0f, 3.4E+38f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Function fn(c.f);
        clsSolver s;
        s.Create();
        s.UpperBound(c.upperLimit);
        EXPECT_NO_THROW(s.BracketRoot(fn, c.start, c.multiplier, UnknownDirection));
        EXPECT_LE(fn.xs.size(), c.maxEvaluations);
        for (size_t i = 1; i < fn.xs.size(); ++i) {
            EXPECT_NE(fn.xs[i], 0.0f);
            EXPECT_TRUE(std::isfinite(fn.xs[i]));
        }
        EXPECT_TRUE(std::isfinite(s.LowerBound()));
        EXPECT_TRUE(std::isfinite(s.UpperBound()));
        EXPECT_EQ(ErrorOf([&] { s.root(fn, s.LowerBound(), s.UpperBound()); }),
                  rt::InvalidUseOfNull);
        ASSERT_FALSE(LogLines().empty());
        EXPECT_EQ(LogLines().back().rfind(" 2304 ", 0), 0u);
    }
    EXPECT_EQ(services_.messages.size(), 1u);  // one box for the whole series
}
