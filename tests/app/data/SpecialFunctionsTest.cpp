// Special functions against closed forms, the standard library and
// references computed here in long double by other routes (Poisson sums,
// a longer asymptotic series), on both sides of every switch of method.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ErrorLogging.h"
#include "PELK_Error.h"
#include "ScriptedServices.h"
#include "modGSer.h"
#include "modGammLn.h"
#include "modGcf.h"
#include "modMaths.h"

namespace {

namespace fs = std::filesystem;

// Lanczos series of six terms: error below 2E-10 (Press et al. 1986), a
// little more with the ten-digit coefficients; plus rounding of large values.
constexpr double kLnGammaTol = 5e-10;
// Series and fraction stop at a relative change of 3E-07; the tail they
// leave is at most a few times that.
constexpr double kIncGammaTol = 1e-6;
// Chebyshev fit of erfc: fractional error below 1.2E-07 everywhere.
constexpr double kErfcRelTol = 1.2e-7;
// Asymptotic series cut after 1/(252x⁶): the next term, 1/(240x⁸), is
// 1.5E-10 at x = 8.5; plus −γ to ten digits.
constexpr double kDigammaTol = 1e-9;

constexpr double kEulerGamma = std::numbers::egamma;

// ψ(x) in long double: recurrence up to x ≥ 30, then the asymptotic series
// to the 1/x¹⁰ term (error below 1E-17 there).
long double RefDigamma(long double x) {
    long double s = 0;
    while (x < 30) {
        s += 1 / x;
        x += 1;
    }
    const long double z = 1 / (x * x);
    return std::log(x) - 1 / (2 * x) -
           z * (1.0L / 12 - z * (1.0L / 120 - z * (1.0L / 252 - z * (1.0L / 240 - z / 132)))) - s;
}

// Q(n, x) for whole n: e^−x Σ_{k<n} x^k/k!, the Poisson tail.
long double RefGammaQWhole(int n, long double x) {
    long double q = 0;
    for (int k = 0; k < n; ++k) q += std::exp(k * std::log(x) - x - std::lgamma(k + 1.0L));
    return q;
}

// The Wilson–Hilferty value with the program's constant 0.7071 and the
// library's erfc.
double WilsonHilferty(double a, double x) {
    const double h = 0.1111111111111111 / a;
    const double y = (std::cbrt(x / a) - 1.0 + h) / std::sqrt(h);
    return 1.0 - std::erfc(y * 0.7071) / 2.0;
}

template <typename F>
int32_t ErrorNumberOf(F&& f, std::string* source = nullptr) {
    try {
        f();
    } catch (const mivo::AppError& e) {
        if (source) *source = e.Source();
        return e.Number();
    }
    return 0;
}

TEST(GammLn, MatchesTheLibraryAndClosedForms) {
    for (double xx : {0.1, 0.5, 0.9, 1.0, 1.5, 2.0, 3.7, 10.0, 50.5, 171.0, 1000.0, 1e5}) {
        SCOPED_TRACE(xx);
        const double ref = std::lgamma(xx);
        EXPECT_NEAR(GammLn(xx), ref, kLnGammaTol + 1e-15 * std::fabs(ref));
    }
    EXPECT_NEAR(GammLn(0.5), 0.5 * std::log(std::numbers::pi), kLnGammaTol);  // Γ(1/2) = √π
    EXPECT_NEAR(GammLn(6.0), std::log(120.0), kLnGammaTol);                   // 5!
    EXPECT_NEAR(GammLn(1.0), 0.0, kLnGammaTol);
}

// A gamma shape times a small expected catch reaches tiny arguments, where
// ln Γ(x) is about -ln x. Before, below 1.1E-16 the series divided by zero,
// and above that it lost digits in proportion to 1E-16 / x.
TEST(GammLn, TinyArgumentsKeepTheirDigits) {
    for (double xx : {2e-6, 1e-6, 9.9e-7, 1e-9, 1e-13, 4.7859131332087379e-17, 1e-30, 1e-300}) {
        SCOPED_TRACE(xx);
        const double ref = std::lgamma(xx);
        EXPECT_NEAR(GammLn(xx), ref, kLnGammaTol + 1e-15 * std::fabs(ref));
    }
}

TEST(GammLn, FaultsAreRunTimeErrors) {
    EXPECT_EQ(ErrorNumberOf([] { GammLn(0.0); }), mivo::rt::DivisionByZero);  // 76.18…/0
    EXPECT_EQ(ErrorNumberOf([] { GammLn(-5.0); }), mivo::rt::InvalidCall);    // ln(−0.5)
    EXPECT_EQ(ErrorNumberOf([] { GammLn(std::nan("")); }), mivo::rt::InvalidCall);
}

TEST(GammP, MatchesClosedFormsOnBothSidesOfTheSeriesFractionSwitch) {
    struct Case {
        double a, x;
        long double p;
    };
    auto whole = [](int n, double x) { return 1 - RefGammaQWhole(n, x); };
    const std::vector<Case> cases{
        {1, 0.3, 1 - std::exp(-0.3L)},  // P(1, x) = 1 − e^−x
        {1, 1.999, 1 - std::exp(-1.999L)},
        {1, 2.0, 1 - std::exp(-2.0L)},  // x = a + 1: the fraction
        {1, 7.5, 1 - std::exp(-7.5L)},
        {0.5, 0.2, std::erf(std::sqrt(0.2L))},  // P(1/2, x) = erf(√x)
        {0.5, 1.5, std::erf(std::sqrt(1.5L))},
        {3, 0.01, whole(3, 0.01)},
        {3, 3.999, whole(3, 3.999)},
        {3, 4.0, whole(3, 4.0)},
        {10, 10.999, whole(10, 10.999)},
        {10, 11.0, whole(10, 11.0)},
        {10, 30.0, whole(10, 30.0)},
        {200, 190.0, whole(200, 190.0)},
        {200, 200.999, whole(200, 200.999)},
        {200, 201.0, whole(200, 201.0)},
        {200, 240.0, whole(200, 240.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a " << c.a << " x " << c.x);
        EXPECT_NEAR(GammP(c.a, c.x), static_cast<double>(c.p), kIncGammaTol);
        EXPECT_NEAR(GammQ(c.a, c.x), static_cast<double>(1 - c.p), kIncGammaTol);
    }
}

TEST(GammP, AboveShape200IsTheNormalApproximation) {
    // At x = 190 the approximation is 2.4E-05 off the exact value: shape 200
    // must give the exact one, 200.5 the approximation.
    EXPECT_NEAR(GammP(200.0, 190.0), static_cast<double>(1 - RefGammaQWhole(200, 190.0)),
                kIncGammaTol);
    const double wh = WilsonHilferty(200.5, 190.0);
    EXPECT_NEAR(GammP(200.5, 190.0), wh, kErfcRelTol);
    EXPECT_NEAR(GammP(1000.0, 1000.0), WilsonHilferty(1000.0, 1000.0), kErfcRelTol);
    EXPECT_NEAR(GammP(250.0, 0.0), 0.0, 1e-15);
}

TEST(GammP, ZeroAndNegativeX) {
    EXPECT_EQ(GammP(3.0, 0.0), 0.0);
    std::string source;
    EXPECT_NE(ErrorNumberOf([] { GammP(3.0, -1.0); }, &source), 0);
    EXPECT_EQ(source, "GSER");
    // Above 200 a negative x is a fractional power of a negative number.
    EXPECT_EQ(ErrorNumberOf([] { GammP(250.0, -1.0); }), mivo::rt::InvalidCall);
}

TEST(GSER, ZeroNegativeAndUnconvergedX) {
    double gamser = 0.75, gln = 0.0;
    GSER(gamser, 4.0, 0.0, gln);
    EXPECT_EQ(gamser, 0.0);
    EXPECT_NEAR(gln, std::log(6.0), kLnGammaTol);

    gamser = 0.75;
    std::string source;
    EXPECT_NE(ErrorNumberOf([&] { GSER(gamser, 4.0, -0.5, gln); }, &source), 0);
    EXPECT_EQ(source, "GSER");
    EXPECT_EQ(gamser, 0.75);

    // a = 1000, x = 999: the terms shrink by x/(a + n), too slowly for 100
    // of them. The partial sum is still stored before the error.
    gamser = -1.0;
    source.clear();
    EXPECT_NE(ErrorNumberOf([&] { GSER(gamser, 1000.0, 999.0, gln); }, &source), 0);
    EXPECT_EQ(source, "GSER");
    EXPECT_GT(gamser, 0.0);
    EXPECT_LT(gamser, 1.0);
}

// GCF reports its faults; the log goes to a folder of the test's own.
class GCFReports : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               (std::string("mivo_gcf_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ErrorLogging::SetLogFolder(dir_);
        services_.now = std::chrono::system_clock::now();
        ResetGCFErrorDisplay();
    }
    void TearDown() override {
        ResetGCFErrorDisplay();
        fs::remove_all(dir_);
    }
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

TEST_F(GCFReports, AFaultIsReportedAndTheValueKept) {
    // Shape 0: ln Γ(0) divides by zero inside the fraction.
    double gammcf = 0.25, gln = 0.0;
    GCF(0.0, 5.0, gammcf, gln);
    EXPECT_EQ(gammcf, 0.25);
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].style, mivo::vbCritical);
    // Shown under the program's title; the log names the procedure.
    EXPECT_EQ(services_.messages[0].title, PELK_Error::FormatTitle(mivo::kProgramTitle));
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(" 11 ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("GCF"), std::string::npos);
}

TEST_F(GCFReports, ARunOfFaultsShowsOneBoxAndLogsEveryFault) {
    double gammcf = 0.0, gln = 0.0;
    for (int i = 0; i < 5; ++i) GCF(0.0, 5.0 + i, gammcf, gln);
    EXPECT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(LogLines().size(), 5u);
    ResetGCFErrorDisplay();  // the next fit
    GCF(0.0, 5.0, gammcf, gln);
    EXPECT_EQ(services_.messages.size(), 2u);
    EXPECT_EQ(LogLines().size(), 6u);
}

TEST_F(GCFReports, TheSwitchAtXEqualAPlusOneShowsInHowFaultsEnd) {
    // With shape 0 both methods fail in ln Γ(0): below x = a + 1 the series
    // raises to the caller, from x = a + 1 on the fraction reports and Q is 0.
    EXPECT_EQ(ErrorNumberOf([] { GammQ(0.0, 0.999); }), mivo::rt::DivisionByZero);
    EXPECT_TRUE(services_.messages.empty());
    double q = -1.0;
    EXPECT_EQ(ErrorNumberOf([&] { q = GammQ(0.0, 1.0); }), 0);
    EXPECT_EQ(q, 0.0);
    EXPECT_EQ(services_.messages.size(), 1u);
}

TEST_F(GCFReports, AnUnsettledFractionServesUnreported) {
    // Near x = a + 1 at a large shape the fraction needs more than 100 steps.
    double gammcf = -1.0, gln = 0.0;
    GCF(20000.0, 20001.0, gammcf, gln);
    EXPECT_GT(gammcf, 0.0);
    EXPECT_LT(gammcf, 1.0);
    EXPECT_TRUE(services_.messages.empty());
    EXPECT_TRUE(LogLines().empty());
}

TEST(Erfc, MatchesTheLibraryToTheFitsAccuracy) {
    for (double x : {-8.9, -3.0, -1.0, -0.5, 0.0, 0.3, 1.0, 2.0, 4.0, 6.0, 8.9, 9.0}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(Erfc(x), std::erfc(x), kErfcRelTol * std::erfc(x));
    }
    EXPECT_GT(Erfc(9.0), 0.0);  // ±9 themselves are computed
    EXPECT_EQ(Erfc(9.001), 0.0);
    EXPECT_EQ(Erfc(-9.001), 2.0);
    EXPECT_NE(ErrorNumberOf([] { Erfc(std::nan("")); }), 0);
}

TEST(NormalCDF, KeepsTheConstant07071) {
    for (double z : {-2.0, 0.0, 1.0, 3.0}) {
        SCOPED_TRACE(z);
        const double u = z * 0.7071;
        EXPECT_NEAR(NormalCDF(z), 1.0 - std::erfc(u) / 2.0,
                    kErfcRelTol * std::erfc(u) / 2.0 + 1e-16);
    }
    // With 1/√2 in place of 0.7071, Φ(1) would be 2.3E-06 higher.
    const double exact = 1.0 - std::erfc(1.0 / std::numbers::sqrt2) / 2.0;
    EXPECT_GT(exact - NormalCDF(1.0), 2e-6);
}

TEST(Digamma, MatchesClosedFormsAndAReferenceAcrossTheSwitches) {
    EXPECT_NEAR(Digamma(1.0), -kEulerGamma, kDigammaTol);
    EXPECT_NEAR(Digamma(0.5), -kEulerGamma - 2.0 * std::numbers::ln2, kDigammaTol);
    double h9 = 0.0;  // ψ(10) = −γ + H₉
    for (int k = 1; k <= 9; ++k) h9 += 1.0 / k;
    EXPECT_NEAR(Digamma(10.0), -kEulerGamma + h9, kDigammaTol);
    for (double x : {1e-5, 0.3, 2.0, 8.4999, 8.5, 8.5001, 50.0, 1e6}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(Digamma(x), static_cast<double>(RefDigamma(x)), kDigammaTol * (1 + 1 / x));
    }
    // Below 1E-05 only −γ − 1/x: it leaves out ζ(2)·x = 1.6E-06 at 1E-06.
    EXPECT_NEAR(Digamma(1e-6), static_cast<double>(RefDigamma(1e-6L)), 2e-6);
    EXPECT_EQ(ErrorNumberOf([] { Digamma(0.0); }), mivo::rt::DivisionByZero);
    EXPECT_NE(ErrorNumberOf([] { Digamma(std::nan("")); }), 0);
}

// The value and derivatives the gamma shape search uses: the value is
// LnMinusDigamma's own (the search's root is that of the same score), and
// the derivatives are those of that very function, checked against central
// differences on both sides of the series' start and at the tiny shapes of
// the expansion at 0.
TEST(LnMinusDigamma, WithDerivativesAgreesWithTheFunctionAndItsDerivatives) {
    // Same value to 1e-12 relative; a central difference of step h·x has
    // a truncation error of order h² and a rounding error of order 1e-16/h
    // (of the slope's size over h for the curvature).
    constexpr double kSameValue = 1e-12, kStep = 1e-5, kDifferenceTol = 1e-8;
    constexpr double kCurvatureTol = 1e-6;
    // Shapes whose recurrence ends exactly at 8.5 (0.5, 1.5, ...) are left
    // out: there the recurrence takes one step more just below them, and the
    // series' 1E-10 truncation error is a step of the function.
    for (double x :
         {1e-6, 3e-5, 1e-3, 0.1, 0.6, 1.0, 2.0, 3.7, 8.0, 8.4999, 8.5, 9.0, 20.0, 1e3, 1e6}) {
        SCOPED_TRACE(x);
        const Derivatives g = LnMinusDigammaWithDerivatives(x);
        const double f = LnMinusDigamma(x);
        EXPECT_NEAR(g.value, f, kSameValue * std::fabs(f));
        const double h = kStep * x;
        // The difference stays on one side of the branch points 1E-05 and 8.5.
        // There a one-sided difference, whose error is of order h.
        const bool oneSided = x == 8.5 || x == 8.4999;
        const double lo = (x == 8.5) ? x : x - h, hi = (x == 8.4999) ? x : x + h;
        const double d = (LnMinusDigamma(hi) - LnMinusDigamma(lo)) / (hi - lo);
        EXPECT_NEAR(g.slope, d, (oneSided ? 3.0 * kStep : kDifferenceTol) * std::fabs(d));
        const double d2 =
            (LnMinusDigammaWithDerivatives(hi).slope - LnMinusDigammaWithDerivatives(lo).slope) /
            (hi - lo);
        EXPECT_NEAR(g.curvature, d2, (oneSided ? 3.0 * kStep : kCurvatureTol) * std::fabs(d2));
    }
}

TEST(LnMinusDigamma, MatchesClosedFormsAndKeepsPrecisionForLargeX) {
    EXPECT_NEAR(LnMinusDigamma(1.0), kEulerGamma, kDigammaTol);
    EXPECT_NEAR(LnMinusDigamma(0.5), kEulerGamma + std::numbers::ln2, kDigammaTol);
    for (double x : {0.3, 8.4999, 8.5, 20.0}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(LnMinusDigamma(x),
                    static_cast<double>(std::log(static_cast<long double>(x)) - RefDigamma(x)),
                    kDigammaTol);
    }
    // ln x − ψ(x) ≈ 1/(2x) + 1/(12x²): a difference of two numbers near 13.8
    // would keep only 10 of its digits.
    const double x = 1e6;
    EXPECT_NEAR(LnMinusDigamma(x), 1 / (2 * x) + 1 / (12 * x * x), 1e-15 / (2 * x));
    EXPECT_EQ(ErrorNumberOf([] { LnMinusDigamma(0.0); }), mivo::rt::InvalidCall);
}

TEST(OrderOfMagnitude, UpperTestIsAboveNine) {
    struct Case {
        double x;
        int16_t n;
    };
    for (const Case c : std::vector<Case>{{1, 0},
                                          {9, 0},
                                          {9.5, 1},
                                          {10, 1},
                                          {90, 1},
                                          {91, 2},
                                          {900, 2},
                                          {0.5, -1},
                                          {0.1, -1},
                                          {0.01, -2},
                                          {95, 2},
                                          {2e300, 300},
                                          {5e-300, -300}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(OrderOfMagnitude(c.x), c.n);
    }
}

TEST(OrderOfMagnitude, NoExponentIsAnOverflowError) {
    for (double x : {0.0, -0.0, -1.0, -1e-300, std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(ErrorNumberOf([x] { OrderOfMagnitude(x); }), mivo::rt::Overflow);
    }
}

TEST(SmallHelpers, PowerSquareMinMax) {
    EXPECT_NEAR(Power(8.0, 1.0 / 3.0), 2.0, 1e-15);
    EXPECT_EQ(Power(-2.0, 3.0), -8.0);
    EXPECT_EQ(Power(10.0, -2.0), 0.01);
    EXPECT_EQ(ErrorNumberOf([] { Power(-8.0, 1.0 / 3.0); }), mivo::rt::InvalidCall);
    EXPECT_EQ(ErrorNumberOf([] { Power(0.0, -1.0); }), mivo::rt::InvalidCall);
    EXPECT_EQ(ErrorNumberOf([] { Power(10.0, 400.0); }), mivo::rt::Overflow);

    EXPECT_EQ(Square(-1.5), 2.25);
    EXPECT_EQ(ErrorNumberOf([] { Square(1e200); }), mivo::rt::Overflow);

    EXPECT_EQ(MinDbl(1.0, 2.0), 1.0);
    EXPECT_EQ(MaxDbl(1.0, 2.0), 2.0);
    // Equal values give the second argument: +0 and −0 compare equal.
    EXPECT_TRUE(std::signbit(MinDbl(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(MaxDbl(-0.0, 0.0)));
}

}  // namespace
