/*
 * Fixes the edge behaviour of the numeric conversions, the checked arithmetic and AppError: how
 * halves round, where a range ends, which texts count as numbers and which error number each
 * failure raises. Most conversions are driven by tables whose failing row is printed with its
 * input. ParseNumber and CDbl are run on the same bad texts, the first answering with an empty
 * optional and the second with an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AppError.h"
#include "Checked.h"
#include "Convert.h"
#include "TestSupport.h"

using namespace mivo;
using mivo::test::ErrorOf;

namespace {}  // namespace

TEST(Convert, IntegersRoundHalfToEvenAndOverflowWithError6) {
    struct Case {
        double x;
        int32_t expected;  // 0 in err means a value
        int32_t err;
    };
    // Halves go to the even neighbour, as the old CInt/CLng did.
    const Case cases[] = {
        {0.5, 0, 0},
        {1.5, 2, 0},
        {2.5, 2, 0},
        {-0.5, 0, 0},
        {-1.5, -2, 0},
        {-2.5, -2, 0},
        {2.4999, 2, 0},
        {2.5001, 3, 0},
        {32767.0, 32767, 0},
        {32767.5, 0, rt::Overflow},
        {-32768.0, -32768, 0},
        {-32768.5, -32768, 0},
        {-32769.0, 0, rt::Overflow},
    };
    // The range applies to the rounded value: -32768.5 goes to the even -32768 and fits, while
    // 32767.5 goes to 32768 and overflows.
    for (const Case& c : cases) {
        if (c.err) {
            EXPECT_EQ(ErrorOf([&] { CInt(c.x); }), c.err) << c.x;
        } else {
            EXPECT_EQ(CInt(c.x), c.expected) << c.x;
        }
    }
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    EXPECT_EQ(CLng(-2147483648.5), -2147483648LL);  // -2147483648.5 rounds to the even -2147483648
    EXPECT_EQ(ErrorOf([] { CLng(2147483647.5); }), rt::Overflow);
    // NaN compares false with both limits, so a plain "below or above" test would let it through.
    EXPECT_EQ(ErrorOf([] { CInt(std::numeric_limits<double>::quiet_NaN()); }), rt::Overflow);
}

TEST(Convert, SingleOverflowIsError6) {
    // The largest Single is about 3.4028e38, which lies between this value and the next.
    EXPECT_EQ(CSng(3.4e38), 3.4e38f);
    EXPECT_EQ(ErrorOf([] { CSng(3.5e38); }), rt::Overflow);
    EXPECT_EQ(ErrorOf([] { CSng(-1e300); }), rt::Overflow);
    // Infinity converts to a float without complaint, so it needs a check of its own.
    EXPECT_EQ(ErrorOf([] { CheckedSingle(std::numeric_limits<double>::infinity()); }),
              rt::Overflow);
}

TEST(Convert, TextToNumberAcceptsOnlyPlainDecimalForms) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"12.5", true, 12.5}, {"  -3 ", true, -3.0}, {"+4", true, 4.0},       {".5", true, 0.5},
        {"5.", true, 5.0},    {"1e3", true, 1000.0}, {"1.5E-2", true, 0.015}, {"\t7\t", true, 7.0},
        {"", false, 0},       {"   ", false, 0},     {"inf", false, 0},       {"-inf", false, 0},
        {"nan", false, 0},    {"NaN", false, 0},     {"infinity", false, 0},  {"0x10", false, 0},
        {"1,5", false, 0},    {"1e", false, 0},      {"e5", false, 0},        {".", false, 0},
        {"1 2", false, 0},    {"1e999", false, 0},   {"12abc", false, 0},
    };
    for (const Case& c : cases) {
        // The refused texts include forms that the C library's strtod accepts, such as "inf",
        // "nan" and "0x10", and numbers followed by other characters.
        auto v = ParseNumber(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
        // A failed EXPECT does not end the test, so v is tested again before it is dereferenced.
        if (c.ok && v) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
        // "1e999" is well formed but too large, and still counts as a type mismatch here, not an
        // overflow.
        if (!c.ok) {
            EXPECT_EQ(ErrorOf([&] { CDbl(c.text); }), rt::TypeMismatch) << c.text;
        }
    }
}

TEST(Convert, ANumberBeyondADoubleIsToldFromNoNumber) {
    const struct {
        const char* text;
        BeyondDouble beyond;
    } cases[] = {
        {"1e400", BeyondDouble::TooLarge},
        {" -2.5E+309 ", BeyondDouble::TooLarge},
        {"0.01e311", BeyondDouble::TooLarge},
        {"1e-400", BeyondDouble::TooSmall},
        {"-0.0001e-330", BeyondDouble::TooSmall},
        {"1000e-330", BeyondDouble::TooSmall},
        {"1e99999999999999999999", BeyondDouble::TooLarge},
        // A Double holds these, or they are no number at all.
        {"1e300", BeyondDouble::None},
        {"0e99999", BeyondDouble::None},
        {"1e-320", BeyondDouble::None},
        {"abc", BeyondDouble::None},
        {"inf", BeyondDouble::None},
        {"1e400x", BeyondDouble::None},
        {"", BeyondDouble::None},
    };
    // The size of the whole number decides, not its exponent alone: 0.01e311 is 1e309 and too
    // large, 1000e-330 is 1e-327 and too small, and 0e99999 is simply zero. 1e-320 is still held,
    // as a subnormal. The longest exponent would not fit a 64-bit integer, so its digits cannot
    // just be converted.
    for (const auto& c : cases) EXPECT_EQ(NumberBeyondDouble(c.text), c.beyond) << c.text;
}

TEST(Convert, ValReadsTheLeadingNumber) {
    EXPECT_DOUBLE_EQ(Val("1357abc"), 1357.0);
    // The exponent belongs to the number, 12.5 times 10, and reading stops at the x. Text without
    // a leading number gives 0 and raises nothing.
    EXPECT_DOUBLE_EQ(Val("  12.5e1x"), 125.0);
    EXPECT_DOUBLE_EQ(Val("abc"), 0.0);
    EXPECT_DOUBLE_EQ(Val(""), 0.0);
    EXPECT_DOUBLE_EQ(Val("-7 "), -7.0);
}

TEST(Checked, RaisesWhereTheOldRuntimeRaised) {
    EXPECT_EQ(ErrorOf([] { CheckedDiv(1.0, 0.0); }), rt::DivisionByZero);
    // Zero over zero has an error number of its own, so the numerator matters as well as the
    // divisor.
    EXPECT_EQ(ErrorOf([] { CheckedDiv(0.0, 0.0); }), rt::Overflow);
    EXPECT_EQ(ErrorOf([] { CheckedLog(0.0); }), rt::InvalidCall);
    EXPECT_EQ(ErrorOf([] { CheckedLog(-1.0); }), rt::InvalidCall);
    EXPECT_EQ(ErrorOf([] { CheckedSqrt(-1e-300); }), rt::InvalidCall);
    EXPECT_EQ(ErrorOf([] { CheckedExp(1000.0); }), rt::Overflow);
    EXPECT_EQ(ErrorOf([] { CheckedMul(1e200, 1e200); }), rt::Overflow);
    EXPECT_EQ(ErrorOf([] { CheckedPow(0.0, -1.0); }), rt::InvalidCall);
    EXPECT_EQ(ErrorOf([] { CheckedPow(-2.0, 0.5); }), rt::InvalidCall);
    // A negative base is accepted with a whole exponent; the 0.5 above would need a root of -2.
    EXPECT_DOUBLE_EQ(CheckedPow(-2.0, 3.0), -8.0);
    EXPECT_DOUBLE_EQ(CheckedSqrt(0.0), 0.0);
    EXPECT_DOUBLE_EQ(CheckedLog(std::exp(1.0)), 1.0);
}

TEST(AppErrorTest, CarriesNumberSourceAndClassicText) {
    AppError e(rt::InputPastEndOfFile, "Reader");
    EXPECT_EQ(e.Description(), "Input past end of file");
    EXPECT_EQ(e.AppNumber(), -1);
    // AppNumber is the distance from vbObjectError, here 2253; a runtime error such as the one
    // above answers -1.
    AppError a(vbObjectError + 2253, "clsMIVOData_Read", "ReadObj Failure.");
    EXPECT_EQ(a.AppNumber(), 2253);
    EXPECT_EQ(AppError(vbObjectError, "x").AppNumber(),
              -1);  // the base itself is no application error
    a.Clear();
    EXPECT_EQ(a.Number(), 0);
    EXPECT_TRUE(a.Description().empty());
}

TEST(Convert, SinglesAreWrittenWithUpToSevenSignificantDigits) {
    struct Case {
        float x;
        const char* text;
    };
    const Case cases[] = {
        {12.5f, "12.5"},         {-1.0f, "-1"},    {0.1f, "0.1"},
        {1990.0f, "1990"},       {1e-5f, "1E-05"}, {12345678.0f, "1.234568E+07"},
        {1234567.0f, "1234567"}, {0.0f, "0"},      {-0.0f, "0"},
        {3.4e38f, "3.4E+38"},
    };
    // Seven digits are written plainly, but the eight of 12345678 are rounded to 1.234568 with an
    // exponent. Negative zero loses its sign.
    for (const Case& c : cases) EXPECT_EQ(SingleText(c.x), c.text) << c.x;
}
