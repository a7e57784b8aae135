// The fit dialogs' forms: enable rules by model type and error model, and the
// check of every typed value, as tables.
#include <gtest/gtest.h>

#include "ErrorModel.h"
#include "FitDialogForms.h"
#include "ModelCatalogue.h"
#include "modMIVOGlobals.h"

namespace {

// Drives three dialog forms directly, with no window: each test builds a form from a request
// struct, sets its text or options, and reads back what the form then allows. Accept() returns an
// empty result when the values pass, or a refusal with a message and, for two of the forms, the
// box at fault. Tables build a new form for every row, so no row depends on an earlier one.
// InitGlobals() runs before any form is made, either through this helper or at the start of the
// test.
mivo::InputParamsRequest Request(int32_t type, int32_t errorModel, bool variance = true) {
    InitGlobals();
    mivo::InputParamsRequest r;
    r.modelType = type;
    r.varianceColumnPresent = variance;
    r.values.errorModel = errorModel;
    return r;
}

TEST(InputParamsForm, EnablesTheBoxesAndOptionsOfEachModelAndErrorModel) {
    using F = InputParamsForm;
    // The boxes array is indexed by F::Box in the loop below, so its order must match the values
    // of InitProp, Lag, ZShape and Mort.
    struct Case {
        int32_t type, errorModel;
        std::array<bool, 4> boxes;  // initial proportion, lag, Z, mortality
        bool setMan, viewMin;
    };
    // For types 1 to 3 the error model decides the last two columns: 1 and 4 turn both options
    // off, 2 turns both on, and 3 turns on only the first. The rows for types 4 to 6 have both on,
    // even with error model 1 or 4.
    const std::vector<Case> cases = {
        {1, 1, {false, false, false, true}, false, false},
        {1, 3, {false, false, false, true}, true, false},
        {1, 4, {false, false, false, true}, false, false},
        {2, 1, {false, false, false, true}, false, false},
        {2, 2, {false, false, false, true}, true, true},
        {3, 3, {true, false, false, true}, true, false},
        {3, 4, {true, false, false, true}, false, false},
        {4, 1, {true, true, false, false}, true, true},
        {5, 2, {true, true, false, false}, true, true},
        {6, 4, {true, true, true, false}, true, true},
    };
    for (const Case& c : cases) {
        F f(Request(c.type, c.errorModel));
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.errorModel));
        for (F::Box b : {F::InitProp, F::Lag, F::ZShape, F::Mort}) {
            EXPECT_EQ(f.BoxEnabled(b), c.boxes[b]) << b;
            // A disabled box must be blank and an enabled one must start with a value, so the text
            // is checked against the same flag.
            EXPECT_EQ(f.BoxText(b).empty(), !c.boxes[b]) << b;
        }
        EXPECT_EQ(f.ErrorModel(), c.errorModel);
        EXPECT_EQ(f.SetManEnabled(), c.setMan);
        EXPECT_EQ(f.ViewMinEnabled(), c.viewMin);
    }
    // A new Schaefer fit: 1 and 0 in its boxes, named after the model.
    F s(Request(mtSchaefer, emLeastSquares));
    EXPECT_EQ(s.Title(), gModelNames(mtSchaefer));
    EXPECT_EQ(s.BoxText(F::InitProp), "1");
    EXPECT_EQ(s.BoxText(F::Lag), "0");
}

TEST(InputParamsForm, SwitchingTheErrorModelAppliesTheRegressionRule) {
    InputParamsForm f(Request(mtNoRecruitment, emLeastSquares));
    EXPECT_FALSE(f.SetManEnabled());
    f.ChooseErrorModel(emGamma);
    EXPECT_TRUE(f.SetManEnabled());
    EXPECT_FALSE(f.ViewMinEnabled());
    // Ticked while it is allowed, so that the switch back to least squares has something to clear;
    // disabling the option alone would leave it set.
    f.SetMan(true);
    f.ChooseErrorModel(emLeastSquares);
    EXPECT_FALSE(f.SetMan());
}

TEST(InputParamsForm, WeightedLeastSquaresWithoutTheVarianceColumnFallsBack) {
    InputParamsForm f(Request(mtSchaefer, emWeightedLeastSquares, false));
    EXPECT_FALSE(f.ErrorModelEnabled(emWeightedLeastSquares));
    // The form replaces the requested model while it is being built; the later ChooseErrorModel
    // call shows that the same choice is also ignored afterwards.
    EXPECT_EQ(f.ErrorModel(), emLeastSquares);
    f.ChooseErrorModel(emWeightedLeastSquares);
    EXPECT_EQ(f.ErrorModel(), emLeastSquares);
}

TEST(InputParamsForm, ChecksEveryTypedValue) {
    using F = InputParamsForm;
    struct Case {
        F::Box box;
        const char* text;
        bool accepted;
        const char* shownAfter;  // the box's text after an accepted check
    };
    // A lag is rounded to a whole number with halves going to the even neighbour, so 2.5 becomes 2
    // and 3.5 becomes 4. The value 1e39 is a valid double but too large for a float, and 40000
    // shows that a lag has an upper limit too.
    const std::vector<Case> cases = {
        {F::InitProp, "0", true, "0"},   {F::InitProp, "1", true, "1"},
        {F::InitProp, "1.5", false, ""}, {F::InitProp, "-0.1", false, ""},
        {F::InitProp, "abc", false, ""}, {F::InitProp, "", false, ""},
        {F::ZShape, "0", false, ""},     {F::ZShape, "0.001", true, "0.001"},
        {F::ZShape, "1e39", false, ""},  {F::Lag, "2.5", true, "2"},
        {F::Lag, "3.5", true, "4"},      {F::Lag, "-1", false, ""},
        {F::Lag, "40000", false, ""},    {F::Mort, "0", true, "0"},
        {F::Mort, "-0.2", false, ""},    {F::Mort, "nan", false, ""},
    };
    // Each box's fixed text starts its message; the reason follows.
    const std::array<const char*, 4> messages = {
        "Initial Proportion must lie in the range 0 <= I.P <= 1\r\r", "Time Lag must be >=0\r\r",
        "Z shape parameter must be > 0\r\r", "Natural Mortality must be >= 0\r\r"};
    for (const Case& c : cases) {
        // Pella-Tomlinson uses IP, lag and Z; the recruitment index uses M.
        F f(Request(c.box == F::Mort ? mtRecruitIndex : mtPellaTomlinson, emLogTransform));
        // Taken before typing, so that a refused entry can be shown to leave the stored lag alone.
        const mivo::InputParams before = f.Values();
        f.BoxText(c.box, c.text);
        const auto refusal = f.Accept();
        EXPECT_EQ(!refusal, c.accepted) << c.text;
        if (refusal) {
            EXPECT_EQ(refusal->box, c.box);
            // rfind with position 0 matches only at the start, so this tests the prefix and leaves
            // the reason after it free.
            EXPECT_EQ(refusal->message.rfind(messages[c.box], 0), 0u) << refusal->message;
            EXPECT_EQ(f.Values().lag, before.lag);
        } else {
            EXPECT_EQ(f.BoxText(c.box), c.shownAfter);
        }
    }
}

TEST(StartValsForm, AcceptsNonNegativeNumbersAndOneFreeParameter) {
    InitGlobals();
    struct Case {
        const char *first, *second;
        bool fixed1, fixed2, accepted;
    };
    // 1e400 is beyond the range of a double and is refused like text that is no number. One fixed
    // parameter is fine, but fixing both leaves nothing to estimate.
    const std::vector<Case> cases = {
        {"0", "1E6", false, false, true}, {"-1", "1", false, false, false},
        {"1", "x", false, false, false},  {"1e400", "1", false, false, false},
        {"5", "6", true, false, true},    {"5", "6", true, true, false},
    };
    for (const Case& c : cases) {
        mivo::StartValsRequest r;
        // Only the first name is given, which makes the second fall back to its numbered default.
        r.param1Name = "N1";
        StartValsForm f(r);
        EXPECT_EQ(f.Name(1), "N1");
        EXPECT_EQ(f.Name(2), "Parameter 2");
        f.Text(1) = c.first;
        f.Text(2) = c.second;
        f.Fixed(1) = c.fixed1;
        f.Fixed(2) = c.fixed2;
        const auto refusal = f.Accept();
        EXPECT_EQ(!refusal, c.accepted) << c.first << " " << c.second;
        // With both parameters fixed the values 5 and 6 are themselves valid, so that refusal is
        // not held to the message about starting values.
        if (refusal && !(c.fixed1 && c.fixed2)) {
            EXPECT_EQ(refusal->message, "Starting Value must be >= 0");
        }
        if (!refusal) {
            EXPECT_EQ(f.Answer().fixed1, c.fixed1);
        }
    }
}

TEST(ContourRangeForm, ChecksTheBoundsByPositionAndThePoints) {
    InitGlobals();
    using F = ContourRangeForm;
    struct Case {
        F::Box box;
        const char* text;
        const char* message;  // nullptr: accepted
    };
    // The lower limit depends on position: 0 is accepted for the second parameter, while even 0.5
    // is refused for the first, whose limit is 1.
    const std::vector<Case> cases = {
        {F::P1Lo, "0.5", "Value must be in the range 1 - 3.4E+38"},
        {F::P1Lo, "1", nullptr},
        {F::P2Lo, "0", nullptr},
        {F::P2Lo, "-0.1", "Value must be in the range 0 - 3.4E+38"},
        {F::P1Hi, "4e38", "Value must be in the range 1 - 3.4E+38"},
        {F::Points, "25", nullptr},
        {F::Points, "1", "The number of points must be a whole number from 2 to 200."},
        {F::Points, "201", "The number of points must be a whole number from 2 to 200."},
        {F::Points, "2.5", "The number of points must be a whole number from 2 to 200."},
    };
    for (const Case& c : cases) {
        // These starting values pass as they stand, so a refusal can only come from the one box
        // changed below.
        F f(mivo::ContourRangeRequest{"K", "r", 100, 500, 0.1, 0.9, 20});
        f.Text(c.box) = c.text;
        const auto refusal = f.Accept();
        EXPECT_EQ(!refusal, c.message == nullptr) << c.text;
        if (refusal) {
            EXPECT_EQ(refusal->message, c.message);
        }
    }
    // Each bound is valid alone, so only the comparison of low with high can refuse this range;
    // equal ends count as invalid.
    F equal(mivo::ContourRangeRequest{"K", "r", 100, 100, 0.1, 0.9, 20});
    const auto refusal = equal.Accept();
    // Stops the test here if nothing was refused, since the lines below dereference the result.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message,
              "Invalid Range specified\r\rK runs from 100 to 100: each range's high bound must be "
              "greater than its low bound.");
    EXPECT_EQ(refusal->box, F::P1Lo);
    F good(mivo::ContourRangeRequest{"K", "r", 100, 500, 0.1, 0.9, 20});
    good.Text(F::Points) = "25";
    ASSERT_FALSE(good.Accept());
    EXPECT_EQ(good.Answer().contEvals, 25);
    // A bound that was not retyped comes through Accept() with its requested value.
    EXPECT_EQ(good.Answer().param1Hi, 500);
}

}  // namespace
