#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ErrorLogging.h"
#include "PELK_Error.h"
#include "ScriptedServices.h"
#include "clsNelMead.h"

using namespace mivo;
namespace fs = std::filesystem;
using Point = std::vector<double>;
using modNelMeadMaths::NoValue;

namespace {

// An objective that records every point it is asked for.
class Objective : public INelMead {
  public:
    explicit Objective(std::function<double(const Point&)> f) : f_(std::move(f)) {}
    double MinFunc(Array1<double>& x, int32_t n) override {
        EXPECT_EQ(n, x.Count());
        calls.push_back(x.Values());
        return f_(calls.back());
    }
    std::vector<Point> calls;

  private:
    std::function<double(const Point&)> f_;
};

// Values looked up by point; every other point gets the fallback.
std::function<double(const Point&)> Table(std::map<Point, double> values, double fallback) {
    return [values = std::move(values), fallback](const Point& x) {
        auto it = values.find(x);
        return it == values.end() ? fallback : it->second;
    };
}

int32_t ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        return e.Number();
    }
    return 0;
}

class NelMeadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               (std::string("mivo_nelmead_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ErrorLogging::SetLogFolder(dir_);
        clsNelMead::ResetFailureBoxes();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Every line of every log file in the folder.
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

    // The one log line, which must start with the number and name the texts.
    void ExpectOneLogLine(const std::string& number, const std::string& description,
                          const std::string& title) const {
        const auto lines = LogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(" " + number + " ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(description), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(title), std::string::npos) << lines[0];
    }

    ScriptedServices services_;
    fs::path dir_;
};

// Program-wide defaults of every final fit.
constexpr int32_t kProgramMaxIts = 500;
constexpr float kProgramXTOL = 1E-04f;
constexpr float kProgramFTOL = 1E-07f;

}  // namespace

TEST(RelDiff, RelativeToTheLargerMagnitude) {
    struct Case {
        double a, b, expected;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0},
        {1.0, 2.0, 0.5},   // 1 / 2
        {-1.0, 1.0, 2.0},  // 2 / 1
        {3.0, 3.0, 0.0},
        {-4.0, -1.0, 0.75},              // 3 / 4
        {1.79E+308, 0.0, NoValue},       // the larger magnitude is not below NoValue
        {1.0E+308, -1.0E+308, NoValue},  // the difference overflows
        {std::nan(""), 1.0, NoValue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modNelMeadMaths::RelDiff(c.a, c.b), c.expected) << c.a << " " << c.b;
}

// f(x) = (x - 3)^2 from vertices 0 and 1, defaults (XTOL 1E-4, COEither).
// Every point is a dyadic rational, so the arithmetic is exact.
//  Simplex: f(0) = 9, f(1) = 4.
//  Step 1: best 1 (x = 1), worst 0; c = 1, r = 2 (f 1 <= 4), expansion
//          e = 2r - c = 3 (f 0 < 4): the worst becomes 3.
//  Step p >= 2: vertices 3 (f 0) and 3 - d with d = 2^(3 - p); c = 3,
//          r = 3 + d has f = d^2, not strictly below the worst's d^2, so
//          the contraction k = 3 - d/2 (f d^2/4) replaces the worst.
//  rtol is 2 at every pass (the best value is 0), so only the parameter
//  test can end the run: RelDiff(3, 3 - d) = d/3 < 1E-4 first when
//  d = 2^-12, at pass 15, after 14 steps and 4 + 13 * 2 = 30 calls.
TEST_F(NelMeadTest, OneParameterTraceExpandsThenContractsUntilTheParameterTest) {
    Objective obj([](const Point& x) { return (x[0] - 3) * (x[0] - 3); });
    clsNelMead nm;
    nm.Create(obj, 1);
    nm.SetParameter(1, 0.0, 1.0, -100.0, 100.0);
    nm.Minimise();

    std::vector<Point> expected = {{0}, {1}, {2}, {3}};
    for (int p = 2; p <= 14; ++p) {
        const double d = std::ldexp(1.0, 3 - p);
        expected.push_back({3 + d});
        expected.push_back({3 - d / 2});
    }
    EXPECT_EQ(obj.calls, expected);
    EXPECT_TRUE(nm.MinOK());
    EXPECT_TRUE(nm.MinXTOLOK());
    EXPECT_FALSE(nm.MinFTOLOK());
    EXPECT_EQ(nm.IterationsOnConvergence(), 14);
    EXPECT_EQ(nm.MinFuncVal(), 0.0);
    EXPECT_EQ(nm.Parameter(1), 3.0);
    EXPECT_TRUE(LogLines().empty());
}

// f(x, y) = (x - 1)^2 + (y - 1)^2, vertices (0,0) (1,0) (0,1), 3 steps.
//  Simplex values 2, 1, 1. Pass 1: best 2 (the tie with 3 keeps the
//  earlier), worst 1, second 2. c = (0.5, 0.5), r = (1, 1) f 0 <= 1,
//  e = (1.5, 1.5) f 0.5 < 1: vertex 1 := e.
//  Pass 2: values 0.5, 1, 1: best 1, worst 2 (ties keep 2), second 3.
//  c = (0.75, 1.25), r = (0.5, 2.5) f 2.5, not below the worst's 1;
//  k = (0.875, 0.625) f 0.15625 < 1: vertex 2 := k.
//  Pass 3: values 0.5, 0.15625, 1: best 2, worst 3, second 1.
//  c = (1.1875, 1.0625), r = (2.375, 1.125) f 1.90625;
//  k = (0.59375, 1.03125) f 0.166015625 < 1: vertex 3 := k.
//  Pass 4: 3 steps taken = AmoebaIts: error 2984.
TEST_F(NelMeadTest, TwoParameterTraceThenStepLimit) {
    Objective obj([](const Point& x) { return (x[0] - 1) * (x[0] - 1) + (x[1] - 1) * (x[1] - 1); });
    clsNelMead nm;
    nm.Create(obj, 2);
    nm.SetParameter(1, 0.0, 1.0, -10.0, 10.0);
    nm.SetParameter(2, 0.0, 1.0, -10.0, 10.0);
    nm.AmoebaIts(3);
    nm.Minimise();

    const std::vector<Point> expected = {{0, 0},         {1, 0},         {0, 1},
                                         {1, 1},         {1.5, 1.5},     {0.5, 2.5},
                                         {0.875, 0.625}, {2.375, 1.125}, {0.59375, 1.03125}};
    EXPECT_EQ(obj.calls, expected);
    EXPECT_FALSE(nm.MinOK());
    EXPECT_EQ(nm.MinFuncVal(), NoValue);
    EXPECT_EQ(nm.IterationsOnConvergence(), 3);
    // Not converged: Parameter reads the first vertex as it was left.
    EXPECT_EQ(nm.Parameter(1), 1.5);
    EXPECT_EQ(nm.Parameter(2), 1.5);
    ExpectOneLogLine("2984", "Maximum Iterations Exceeded", "clsNelMead_Minimise");
    EXPECT_TRUE(services_.messages.empty());
    // The best vertex so far, the contraction (0.875, 0.625), stays readable
    // for a caller that carries the search on from it.
    EXPECT_TRUE(nm.StepLimitReached());
    EXPECT_EQ(nm.BestSoFar(1), 0.875);
    EXPECT_EQ(nm.BestSoFar(2), 0.625);
    EXPECT_EQ(nm.BestSoFarValue(), 0.15625);
    nm.AmoebaIts(kProgramMaxIts);
    nm.Minimise();
    EXPECT_TRUE(nm.MinOK());
    EXPECT_FALSE(nm.StepLimitReached());
    EXPECT_EQ(nm.BestSoFarValue(), nm.MinFuncVal());
}

// f(x) = (x - 2.25)^2 from vertices 0 (f 5.0625) and 1 (f 1.5625), 2 steps,
// under several allowed ranges. Step 1: c = 1, r = 2 (f 0.0625), e = 3
// (f 0.5625): e is below the best value 1.5625 though above f(r), so
// the expanded point is kept (it must beat the best vertex, not r).
TEST_F(NelMeadTest, ExpansionRuleAndRangeBarrier) {
    struct Case {
        const char* name;
        double rangeHi;
        std::vector<Point> calls;
        double firstVertex;  // vertex 1 after the two steps
    };
    const Case cases[] = {
        // Step 2: vertices 3 (0.5625), 1; c = 3, r = 5 (f 7.5625) rejected,
        // k = 2 (f 0.0625) replaces vertex 2.
        {"wide range", 10.0, {{0}, {1}, {2}, {3}, {5}, {2}}, 3.0},
        // e = 3 lies on the bound, so it is in range. Step 2: r = 5 is out
        // of range, not evaluated; k = 2.
        {"expansion on the bound", 3.0, {{0}, {1}, {2}, {3}, {2}}, 3.0},
        // e = 3 is out of range: r = 2 is kept. Step 2: vertices 2, 1;
        // c = 2, r = 3 out of range; k = 1.5 (f 0.5625).
        {"expansion out of range", 2.5, {{0}, {1}, {2}, {1.5}}, 2.0},
        // r = 2 is out of range: contraction k = 0.5 (f 3.0625) replaces
        // vertex 1. Step 2: best 1 (x = 1), worst 0.5; c = 1, r = 1.5
        // (f 0.5625), e = 2 out of range: r is kept.
        {"reflection out of range", 1.99, {{0}, {1}, {0.5}, {1.5}}, 1.5},
    };
    for (const Case& c : cases) {
        Objective obj([](const Point& x) { return (x[0] - 2.25) * (x[0] - 2.25); });
        clsNelMead nm;
        nm.Create(obj, 1);
        nm.SetParameter(1, 0.0, 1.0, 0.0, c.rangeHi);
        nm.AmoebaIts(2);
        nm.Minimise();
        EXPECT_EQ(obj.calls, c.calls) << c.name;
        EXPECT_EQ(nm.Parameter(1), c.firstVertex) << c.name;
        EXPECT_EQ(nm.IterationsOnConvergence(), 2) << c.name;
    }
}

// When neither the reflection nor the contraction beats the worst vertex,
// every other vertex moves halfway to the best and is evaluated again, in
// vertex order, with no range check. One step, then the step limit.
TEST_F(NelMeadTest, ShrinkReevaluatesEveryVertexButTheBest) {
    {
        // Vertices 0 (f 1, best) and 1 (f 2, worst). c = 0, r = -1 (f 5);
        // k = 0.5 (f 3, not below 2): vertex 2 := (1 + 0) / 2 = 0.5, again.
        Objective obj(Table({{{0}, 1}, {{1}, 2}, {{-1}, 5}, {{0.5}, 3}}, 100));
        clsNelMead nm;
        nm.Create(obj, 1);
        nm.SetParameter(1, 0.0, 1.0, -5.0, 5.0);
        nm.AmoebaIts(1);
        nm.Minimise();
        const std::vector<Point> expected = {{0}, {1}, {-1}, {0.5}, {0.5}};
        EXPECT_EQ(obj.calls, expected);
        EXPECT_EQ(nm.Parameter(1), 0.0);
    }
    {
        // Values 1, 1, 3: vertices 1 and 2 tie for best and the earlier one
        // keeps it; worst 3. c = (0.5, 0), r = (1, -1) (f 10), k = (0.25,
        // 0.5) (f 10, not below 3): toward vertex 1, vertex 2 := (0.5, 0),
        // then vertex 3 := (0, 0.5); vertex 1 is not evaluated again.
        Objective obj(Table({{{0, 0}, 1}, {{1, 0}, 1}, {{0, 1}, 3}}, 10));
        clsNelMead nm;
        nm.Create(obj, 2);
        nm.SetParameter(1, 0.0, 1.0, -5.0, 5.0);
        nm.SetParameter(2, 0.0, 1.0, -5.0, 5.0);
        nm.AmoebaIts(1);
        nm.Minimise();
        const std::vector<Point> expected = {{0, 0},      {1, 0},   {0, 1},  {1, -1},
                                             {0.25, 0.5}, {0.5, 0}, {0, 0.5}};
        EXPECT_EQ(obj.calls, expected);
        EXPECT_EQ(nm.Parameter(1), 0.0);
        EXPECT_EQ(nm.Parameter(2), 0.0);
    }
}

// Equal values at the three starting vertices: the ranking keeps vertex 1
// as best and makes vertex 2 the worst, the function test (rtol 0) is met
// at pass 1 but counts only from pass 2, and it stays met although the
// values then differ. c = (0, 0.5), r = (-1, 1) (f 1 <= 5), e = (-2, 1.5)
// (f 100, not below 5): vertex 2 := r. Pass 2 converges with value 1.
TEST_F(NelMeadTest, FunctionTestIsStickyAndCountsFromTheNextPass) {
    Objective obj(Table({{{0, 0}, 5}, {{1, 0}, 5}, {{0, 1}, 5}, {{-1, 1}, 1}}, 100));
    clsNelMead nm;
    nm.Create(obj, 2);
    nm.SetParameter(1, 0.0, 1.0, -5.0, 5.0);
    nm.SetParameter(2, 0.0, 1.0, -5.0, 5.0);
    nm.ConvergeOn(COFunction);
    nm.Minimise();
    const std::vector<Point> expected = {{0, 0}, {1, 0}, {0, 1}, {-1, 1}, {-2, 1.5}};
    EXPECT_EQ(obj.calls, expected);
    EXPECT_TRUE(nm.MinOK());
    EXPECT_TRUE(nm.MinFTOLOK());
    EXPECT_FALSE(nm.MinXTOLOK());  // not computed under COFunction
    EXPECT_EQ(nm.IterationsOnConvergence(), 1);
    EXPECT_EQ(nm.MinFuncVal(), 1.0);
    EXPECT_EQ(nm.Parameter(1), -1.0);  // the best vertex, vertex 2
    EXPECT_EQ(nm.Parameter(2), 1.0);
}

// A degenerate simplex (start low = start high) of a constant 7: the
// parameter spread is 0 and rtol is 0 from the first pass.
TEST_F(NelMeadTest, EachConvergenceRule) {
    struct Case {
        ConvergeType rule;
        bool ok;
        int32_t steps;
        bool ftolOK, xtolOK;
    };
    const Case cases[] = {
        {COParameter, true, 0, true, true},
        {COEither, true, 0, true, true},
        // The function test needs a second pass; each step is a reflection
        // onto the same point and an expansion onto it again.
        {COFunction, true, 1, true, false},
        {COboth, true, 1, true, true},
        // Any other rule never converges: the step limit ends the run.
        {static_cast<ConvergeType>(4), false, 5, true, false},
    };
    for (const Case& c : cases) {
        Objective obj([](const Point&) { return 7.0; });
        clsNelMead nm;
        nm.Create(obj, 2);
        nm.SetParameter(1, 2.0, 2.0, 0.0, 5.0);
        nm.SetParameter(2, 3.0, 3.0, 0.0, 5.0);
        nm.ConvergeOn(c.rule);
        nm.AmoebaIts(5);
        nm.Minimise();
        EXPECT_EQ(nm.MinOK(), c.ok) << c.rule;
        EXPECT_EQ(nm.IterationsOnConvergence(), c.steps) << c.rule;
        EXPECT_EQ(nm.MinFTOLOK(), c.ftolOK) << c.rule;
        EXPECT_EQ(nm.MinXTOLOK(), c.xtolOK) << c.rule;
        EXPECT_EQ(obj.calls.size(), 3u + 2u * static_cast<size_t>(c.steps)) << c.rule;
        EXPECT_EQ(nm.MinFuncVal(), c.ok ? 7.0 : NoValue) << c.rule;
    }
}

// rtol is rounded to Single before it is compared with FTOL. Values 1 and
// 1 + delta give rtol = 2 delta / (2 + delta), so delta = 2 t / (2 - t)
// gives rtol = t (to about 1E-16). The Singles next to FTOL = 1E-07f are
// 2^-47 (7.1E-15) apart: t = FTOL - 1.5E-15 rounds to FTOL itself (not
// below it, though a Double comparison would pass), t = FTOL - 5E-15 rounds
// to the Single below FTOL.
TEST_F(NelMeadTest, FunctionTestIsMadeInSinglePrecision) {
    const double ftol = static_cast<double>(kProgramFTOL);
    struct Case {
        double t;
        bool passed;
    };
    const Case cases[] = {{ftol - 1.5E-15, false}, {ftol - 5E-15, true}};
    for (const Case& c : cases) {
        const double delta = 2 * c.t / (2 - c.t);
        Objective obj(Table({{{0}, 1.0}, {{1}, 1.0 + delta}}, 100));
        clsNelMead nm;
        nm.Create(obj, 1);
        nm.SetParameter(1, 0.0, 1.0, 0.0, 1.0);
        nm.FTOL(kProgramFTOL);
        nm.AmoebaIts(0);
        nm.Minimise();
        EXPECT_EQ(nm.MinFTOLOK(), c.passed) << c.t;
    }
}

// Each failure ends the run quietly: logged under the minimiser's title,
// never shown, never raised; MinOK False and no minimum value.
TEST_F(NelMeadTest, FailedRunsAreLoggedNotShownNorRaised) {
    struct Case {
        const char* name;
        std::function<double(const Point&)> f;
        double hi2;  // start high of parameter 2
        int32_t amoebaIts;
        size_t calls;
        const char* number;
        const char* description;
    };
    const auto bowl = [](const Point& x) { return x[0] * x[0] + x[1] * x[1] + 1; };
    int count = 0;
    const auto throwsOnThird = [&count](const Point&) -> double {
        if (++count == 3) RaiseApp(2260, "clsProduction_INelMead_MinFunc", "Unexpected Error.");
        return 1.0;
    };
    const Case cases[] = {
        // Vertex 3 has parameter 2 at 9, outside [0, 5]: vertices 1 and 2
        // are evaluated, vertex 3 is not.
        {"start vertex out of range", bowl, 9.0, 500, 2, "2983", "Parameter has gone out of Range"},
        {"no steps allowed", bowl, 1.0, 0, 3, "2984", "Maximum Iterations Exceeded"},
        {"negative step limit acts as 0", bowl, 1.0, -1, 3, "2984", "Maximum Iterations Exceeded"},
        // rtol = 0 / 0.
        {"best and worst both 0", [](const Point&) { return 0.0; }, 1.0, 500, 3, "6", "Overflow"},
        {"objective raises", throwsOnThird, 1.0, 500, 3, "2260", "Unexpected Error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        count = 0;
        Objective obj(c.f);
        clsNelMead nm;
        nm.Create(obj, 2);
        nm.SetParameter(1, 0.0, 1.0, 0.0, 5.0);
        nm.SetParameter(2, 0.0, c.hi2, 0.0, 5.0);
        nm.AmoebaIts(c.amoebaIts);
        EXPECT_NO_THROW(nm.Minimise());
        EXPECT_EQ(obj.calls.size(), c.calls);
        EXPECT_FALSE(nm.MinOK());
        EXPECT_EQ(nm.MinFuncVal(), NoValue);
        EXPECT_EQ(nm.IterationsOnConvergence(), 0);
        ExpectOneLogLine(c.number, c.description, "clsNelMead_Minimise");
    }
    EXPECT_TRUE(services_.messages.empty());
}

TEST_F(NelMeadTest, RunWithoutCreateIsLoggedNotCrashed) {
    clsNelMead nm;
    EXPECT_NO_THROW(nm.Minimise());
    EXPECT_FALSE(nm.MinOK());
    ExpectOneLogLine("9", "Subscript out of range", "clsNelMead_Minimise");

    // Nor after a Create that failed: the objective is never called.
    Objective obj([](const Point&) { return 1.0; });
    EXPECT_EQ(ErrorOf([&] { nm.Create(obj, 0); }), rt::SubscriptOutOfRange);
    nm.Minimise();
    EXPECT_TRUE(obj.calls.empty());
    EXPECT_EQ(LogLines().size(), 2u);
    EXPECT_EQ(ErrorOf([&] { nm.Parameter(1); }), rt::SubscriptOutOfRange);
}

// The steps of a failed run stay readable after a later out-of-range start
// (which fails before the iterations start), and a later good run starts
// afresh from the stored start values.
TEST_F(NelMeadTest, RunsAfterAFailedRunStartAfresh) {
    Objective obj([](const Point& x) { return (x[0] - 3) * (x[0] - 3); });
    clsNelMead nm;
    nm.Create(obj, 1);
    nm.SetParameter(1, 0.0, 1.0, -100.0, 100.0);
    nm.AmoebaIts(4);
    nm.Minimise();
    EXPECT_FALSE(nm.MinOK());
    EXPECT_EQ(nm.IterationsOnConvergence(), 4);

    nm.SetParameter(1, 0.0, 1.0, 0.5, 100.0);  // vertex 1 now lies outside the range
    obj.calls.clear();
    nm.Minimise();
    EXPECT_TRUE(obj.calls.empty());
    EXPECT_EQ(nm.IterationsOnConvergence(), 4);
    EXPECT_EQ(nm.Parameter(1), 0.0);

    nm.SetParameter(1, 0.0, 1.0, -100.0, 100.0);
    nm.AmoebaIts(500);
    obj.calls.clear();
    nm.Minimise();
    ASSERT_GE(obj.calls.size(), 2u);
    EXPECT_EQ(obj.calls[0], Point{0});
    EXPECT_EQ(obj.calls[1], Point{1});
    EXPECT_TRUE(nm.MinOK());
    EXPECT_EQ(nm.IterationsOnConvergence(), 14);  // as in the one-parameter trace
}

// A bad parameter index is shown once (exclamation icon, the class as
// title) and logged every time; nothing is stored and nothing is raised.
TEST_F(NelMeadTest, ParameterIndexOutOfBoundsIsShownOnceAndLoggedEachTime) {
    Objective obj([](const Point&) { return 1.0; });
    clsNelMead nm;
    nm.Create(obj, 2);
    nm.SetParameter(1, 0.25, 1.0, 0.0, 5.0);
    nm.SetParameter(2, 0.5, 1.0, 0.0, 5.0);
    EXPECT_NO_THROW(nm.SetParameter(0, 9.0, 9.0, 9.0, 9.0));
    EXPECT_NO_THROW(nm.SetParameter(3, 9.0, 9.0, 9.0, 9.0));

    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].text, "Parameter out of Bounds\r");
    EXPECT_EQ(services_.messages[0].style, 48);
    EXPECT_EQ(services_.messages[0].title, PELK_Error::FormatTitle(mivo::kProgramTitle));
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.rfind(" 2982 ", 0), 0u) << line;
        EXPECT_NE(line.find("PELK Error"), std::string::npos);
        EXPECT_NE(line.find("clsNelMead_SetParameter"), std::string::npos);
    }

    // The next command may show it again.
    clsNelMead::ResetFailureBoxes();
    nm.SetParameter(-1, 0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(services_.messages.size(), 2u);

    // Nothing was stored: the run starts from the earlier values.
    nm.AmoebaIts(0);
    nm.Minimise();
    ASSERT_EQ(obj.calls.size(), 3u);
    EXPECT_EQ(obj.calls[0], (Point{0.25, 0.5}));
}

TEST_F(NelMeadTest, ParameterBeforeAnyRunAndOutsideItsRange) {
    Objective obj([](const Point&) { return 1.0; });
    clsNelMead nm;
    nm.Create(obj, 2);
    EXPECT_EQ(nm.Parameter(2), 0.0);
    EXPECT_EQ(nm.MinFuncVal(), NoValue);
    EXPECT_EQ(ErrorOf([&] { nm.Parameter(0); }), rt::SubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { nm.Parameter(3); }), rt::SubscriptOutOfRange);
}

// An objective answered in Single, as the log criterion is, is flat to the
// last bit near its minimum. A simplex whose vertices all tie there still
// shrinks until the parameter test is met; it used to take every tied
// reflection and swing between two points until the step limit, failing a
// run that had found its minimum.
TEST_F(NelMeadTest, AFlatSimplexShrinksUntilTheParameterTest) {
    struct Case {
        const char* name;
        ConvergeType rule;
        Point lo, hi;
    };
    // 1 + 1E-8·|x - m|² in Single: every start below is within 0.15 of m,
    // where the rise (2E-10) is far below the Single step at 1 (1.2E-7).
    const Point m = {3.0, -1.0};
    const auto flat = [&m](const Point& x) {
        double s = 0;
        for (size_t j = 0; j < x.size(); ++j) s += (x[j] - m[j]) * (x[j] - m[j]);
        return static_cast<double>(static_cast<float>(1.0 + 1E-8 * s));
    };
    const Case cases[] = {
        {"one parameter, both tests", COboth, {3.0}, {3.1}},
        {"one parameter, parameter test", COParameter, {3.0}, {3.1}},
        {"two parameters, both tests", COboth, {3.0, -1.0}, {3.1, -0.9}},
        {"two parameters, parameter test", COParameter, {2.95, -1.05}, {3.05, -0.95}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = static_cast<int32_t>(c.lo.size());
        Objective obj(flat);
        clsNelMead nm;
        nm.Create(obj, n);
        for (int32_t k = 1; k <= n; ++k) nm.SetParameter(k, c.lo[k - 1], c.hi[k - 1], -10.0, 10.0);
        nm.AmoebaIts(kProgramMaxIts);
        nm.XTOL(kProgramXTOL);
        nm.FTOL(kProgramFTOL);
        nm.ConvergeOn(c.rule);
        nm.Minimise();
        EXPECT_TRUE(nm.MinOK());
        EXPECT_TRUE(nm.MinXTOLOK());
        EXPECT_EQ(nm.MinFuncVal(), 1.0);
        // Each halving of the simplex costs a few calls; 0.1 / 3 falls below
        // XTOL after nine.
        EXPECT_LT(nm.IterationsOnConvergence(), 20);
        for (int32_t k = 1; k <= n; ++k) EXPECT_NEAR(nm.Parameter(k), m[k - 1], 0.15);
        EXPECT_TRUE(LogLines().empty());
    }
}

// Known minima, reached under the program's defaults (500 steps, XTOL
// 1E-4, FTOL 1E-7, both tests). The relative function test cannot be met
// near a minimum value of 0, so each function carries a constant offset.
TEST_F(NelMeadTest, ConvergesToKnownMinimaUnderProgramDefaults) {
    struct Case {
        const char* name;
        std::function<double(const Point&)> f;
        Point lo, hi, rangeLo, rangeHi;
        Point xmin;  // closed form
        double fmin;
    };
    // Location within a few times XTOL of the true minimum; value within
    // 1E-6 relative.
    constexpr double kLocationTol = 5E-4;
    constexpr double kValueRelTol = 1E-6;
    const Case cases[] = {
        // Rosenbrock (1960) + 1: minimum at (1, 1), from the classic start (-1.2, 1).
        {"Rosenbrock",
         [](const Point& x) {
             return 100 * std::pow(x[1] - x[0] * x[0], 2) + std::pow(1 - x[0], 2) + 1;
         },
         {-1.2, 1.0},
         {-1.0, 1.2},
         {-10, -10},
         {10, 10},
         {1, 1},
         1.0},
        // Correlated quadratic: gradient (2u + v, u + 4v) = 0 at u = v = 0,
        // u = x - 3, v = y + 1, Hessian [[2, 1], [1, 4]] positive definite.
        {"quadratic",
         [](const Point& x) {
             const double u = x[0] - 3, v = x[1] + 1;
             return u * u + u * v + 2 * v * v + 5;
         },
         {0.0, 0.0},
         {1.0, 1.0},
         {-10, -10},
         {10, 10},
         {3, -1},
         5.0},
        // x - ln x: derivative 1 - 1/x = 0 at x = 1, value 1; the range
        // keeps every trial point where the logarithm is defined.
        {"x - ln x",
         [](const Point& x) { return x[0] - std::log(x[0]); },
         {0.2},
         {0.3},
         {1E-6},
         {100},
         {1},
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t n = static_cast<int32_t>(c.lo.size());
        Objective obj(c.f);
        clsNelMead nm;
        nm.Create(obj, n);
        for (int32_t k = 1; k <= n; ++k)
            nm.SetParameter(k, c.lo[k - 1], c.hi[k - 1], c.rangeLo[k - 1], c.rangeHi[k - 1]);
        nm.AmoebaIts(kProgramMaxIts);
        nm.XTOL(kProgramXTOL);
        nm.FTOL(kProgramFTOL);
        nm.ConvergeOn(COboth);
        nm.Minimise();
        ASSERT_TRUE(nm.MinOK());
        EXPECT_TRUE(nm.MinFTOLOK());
        EXPECT_TRUE(nm.MinXTOLOK());
        EXPECT_LT(nm.IterationsOnConvergence(), kProgramMaxIts);
        for (int32_t k = 1; k <= n; ++k) EXPECT_NEAR(nm.Parameter(k), c.xmin[k - 1], kLocationTol);
        EXPECT_NEAR(nm.MinFuncVal(), c.fmin, kValueRelTol * c.fmin);
        // The minimum value is the objective at the reported point.
        Point best;
        for (int32_t k = 1; k <= n; ++k) best.push_back(nm.Parameter(k));
        EXPECT_EQ(nm.MinFuncVal(), c.f(best));
        for (const Point& x : obj.calls)
            for (int32_t k = 1; k <= n; ++k) {
                EXPECT_GE(x[k - 1], c.rangeLo[k - 1]);
                EXPECT_LE(x[k - 1], c.rangeHi[k - 1]);
            }
    }
    EXPECT_TRUE(LogLines().empty());
}

// A parameter moved in its logarithm: MinFunc sees it in its own units,
// the range and the parameter test stay in those units, and a start at or
// below 0 is refused as out of range.
TEST_F(NelMeadTest, ALogScaledParameterIsMovedInItsLogarithm) {
    // A bowl in the logarithms about (2, 3), started far off in proportion.
    auto bowl = [](const Point& x) {
        if (x[0] <= 0.0 || x[1] <= 0.0) return 1e30;
        const double a = std::log(x[0] / 2.0), b = std::log(x[1] / 3.0);
        return 1.0 + a * a + 10.0 * (a + b) * (a + b);
    };
    Objective obj(bowl);
    clsNelMead nm;
    nm.Create(obj, 2);
    nm.ConvergeOn(COboth);
    nm.FTOL(kProgramFTOL);
    nm.XTOL(kProgramXTOL);
    nm.AmoebaIts(kProgramMaxIts);
    nm.SetParameter(1, 200.0, 200.0 * 4.0 / 3.0, 0.0, 1e20);
    nm.SetParameter(2, 0.03, 0.03 * 4.0 / 3.0, 0.0, 1e20);
    nm.LogScale(1, true);
    nm.LogScale(2, true);
    nm.Minimise();
    ASSERT_TRUE(nm.MinOK());
    EXPECT_NEAR(nm.Parameter(1), 2.0, 2.0 * 1e-3);
    EXPECT_NEAR(nm.Parameter(2), 3.0, 3.0 * 1e-3);
    // The first call is the start itself, in the parameter's own units, and
    // the simplex never leaves the positive quadrant.
    EXPECT_NEAR(obj.calls[0][0], 200.0, 1e-10);
    EXPECT_NEAR(obj.calls[0][1], 0.03, 1e-15);
    for (const Point& p : obj.calls) {
        EXPECT_GT(p[0], 0.0);
        EXPECT_GT(p[1], 0.0);
    }
    EXPECT_TRUE(LogLines().empty());

    Objective refused(bowl);
    clsNelMead nm1;
    nm1.Create(refused, 1);
    nm1.SetParameter(1, 0.0, 1.0, -1.0, 1.0);
    nm1.LogScale(1, true);
    nm1.Minimise();
    EXPECT_FALSE(nm1.MinOK());
    EXPECT_TRUE(refused.calls.empty());
    ExpectOneLogLine("2983", "Parameter has gone out of Range", "clsNelMead_Minimise");
}
