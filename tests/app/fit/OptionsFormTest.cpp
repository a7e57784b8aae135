// The minimiser-options dialog's form: the box rules as a table, the
// Defaults button, OK with the focus in a box, and the fit manager's command
// that copies the settings in and out.
#include <gtest/gtest.h>

#include "OptionsForm.h"
#include "ScriptedServices.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "modMIVOGlobals.h"

namespace {

// The fixed texts the refusals start with; the reason follows.
const std::string kNumeric = "Value must be numeric and > 0\r\r";
// The bootstrap box has this one text for whatever it refuses: 1001 is too large, 0.3 rounds to 0
// and "letters" is no number, yet all three start the same way. The iterations box, by contrast,
// splits its refusals between two texts.
const std::string kBootStraps = "Value must be in the range 0 < NumBootstraps <=1000\r\r";
// A number too large for its box is told the box's range, not "numeric".
const std::string kItsRange = "Value must be in the range 1 - 32767\r\r";
// Only numbers too large for single precision get this text, such as 1E39. 1E-50 is too small and
// becomes 0 there, so it breaks the "> 0" rule and gets kNumeric instead.
const std::string kTolRange = "Value must be in the range 0 - 3.4E+38\r\r";

// The upper bound of the bootstrap box applies to the number as typed, the lower one to the
// rounded number: 1000.2 is refused although it would round to 1000, while 999.5 passes and is
// stored as 1000, and 0.3 is refused because it rounds to 0.
TEST(OptionsForm, EachBoxTakesOnlyItsValuesAndShowsThemInTheirStoredForm) {
    InitGlobals();
    struct Case {
        int box;
        const char* typed;
        const char* shown;  // nullptr: refused
        // Must point to a text in each row whose shown is nullptr, because the refusal branch
        // dereferences it; accepted rows leave it null.
        const std::string* message;
    } cases[] = {
        {OptionsForm::MaxItsBox, "400", "400", nullptr},
        {OptionsForm::MaxItsBox, "250.5", "250", nullptr},  // halves to even
        {OptionsForm::MaxItsBox, "1.5", "2", nullptr},
        {OptionsForm::MaxItsBox, "40000", nullptr, &kItsRange},  // beyond 16 bits
        {OptionsForm::MaxItsBox, "1e300", nullptr, &kItsRange},
        {OptionsForm::MaxItsBox, "0", nullptr, &kNumeric},
        {OptionsForm::MaxItsBox, "0.4", nullptr, &kNumeric},  // rounds to 0 steps
        {OptionsForm::MaxItsBox, "0.5", nullptr, &kNumeric},  // halves to even: 0
        {OptionsForm::MaxItsBox, "-5", nullptr, &kNumeric},
        {OptionsForm::MaxItsBox, "abc", nullptr, &kNumeric},
        {OptionsForm::BootStrapsBox, "1000", "1000", nullptr},
        {OptionsForm::BootStrapsBox, "999.5", "1000", nullptr},
        {OptionsForm::BootStrapsBox, "1", "1", nullptr},
        {OptionsForm::BootStrapsBox, "1001", nullptr, &kBootStraps},
        {OptionsForm::BootStrapsBox, "1000.2", nullptr, &kBootStraps},  // above before rounding
        {OptionsForm::BootStrapsBox, "0", nullptr, &kBootStraps},
        {OptionsForm::BootStrapsBox, "0.3", nullptr, &kBootStraps},  // rounds to 0 replicates
        {OptionsForm::BootStrapsBox, "letters", nullptr, &kBootStraps},
        {OptionsForm::FTOLBox, "1E-7", "1E-07", nullptr},
        {OptionsForm::FTOLBox, "0.001", "0.001", nullptr},
        {OptionsForm::FTOLBox, "1E-50", nullptr, &kNumeric},   // 0 in single precision
        {OptionsForm::FTOLBox, "1E39", nullptr, &kTolRange},   // beyond single precision
        {OptionsForm::FTOLBox, "1E400", nullptr, &kTolRange},  // beyond double precision
        {OptionsForm::XTOLBox, "0.0001", "0.0001", nullptr},
        {OptionsForm::XTOLBox, "", nullptr, &kNumeric},
        {OptionsForm::XTOLBox, "-0.1", nullptr, &kNumeric},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + ": " + c.typed);
        // A new form for each row, so that a value accepted in one row cannot influence the next.
        OptionsForm form(OptionsForm::DefaultOptions());
        const mivo::MinimiserOptions before = form.Values();
        // Setting the text only types into the box; the rules run when LeaveBox is called, which
        // returns the refusal or nothing.
        form.Text(c.box, c.typed);
        const std::optional<std::string> message = form.LeaveBox(c.box);
        if (c.shown) {
            EXPECT_FALSE(message);
            EXPECT_EQ(form.Text(c.box), c.shown);
        } else {
            ASSERT_TRUE(message);
            // rfind with position 0 tests for a prefix, so the reason that follows the fixed text
            // is left unpinned.
            EXPECT_EQ(message->rfind(*c.message, 0), 0u) << *message;
            EXPECT_EQ(form.Values(), before) << "the last accepted value stays";
        }
    }
}

// The steps build on one another on a single form: 400 iterations enable the button, and going
// back to 500 disables it, so it depends on the current values and not on whether a box was
// edited.
TEST(OptionsForm, DefaultsButtonFollowsEveryValue) {
    InitGlobals();
    OptionsForm form(OptionsForm::DefaultOptions());
    EXPECT_EQ(form.Text(OptionsForm::FTOLBox), "1E-07");
    EXPECT_EQ(form.Text(OptionsForm::XTOLBox), "0.0001");
    EXPECT_FALSE(form.DefaultsEnabled());
    form.Text(OptionsForm::MaxItsBox, "400");
    form.LeaveBox(OptionsForm::MaxItsBox);
    EXPECT_TRUE(form.DefaultsEnabled());
    form.Text(OptionsForm::MaxItsBox, "500");
    form.LeaveBox(OptionsForm::MaxItsBox);
    EXPECT_FALSE(form.DefaultsEnabled());
    form.Text(OptionsForm::FTOLBox, "1E-7");  // the same Single as the default
    form.LeaveBox(OptionsForm::FTOLBox);
    EXPECT_FALSE(form.DefaultsEnabled());

    // The convergence choice has no text to check, so it counts at once, without a LeaveBox call.
    form.ConvergeOn(0);
    EXPECT_EQ(form.ConvergeOn(), 0);
    EXPECT_TRUE(form.DefaultsEnabled());
    form.Text(OptionsForm::BootStrapsBox, "50");
    form.LeaveBox(OptionsForm::BootStrapsBox);
    // Two settings differ from the defaults at this point, the convergence test at 0 and the
    // replicates at 50, so one call has to restore both.
    form.Defaults();
    EXPECT_EQ(form.ConvergeOn(), 3);
    EXPECT_EQ(form.Text(OptionsForm::BootStrapsBox), "500");
    EXPECT_FALSE(form.DefaultsEnabled());

    // A test other than "either" arrives as "both".
    OptionsForm odd(mivo::MinimiserOptions{500, 500, DEFAULT_FTOL, DEFAULT_XTOL, 2});
    EXPECT_EQ(odd.ConvergeOn(), 3);
}

TEST(OptionsForm, OkChecksTheBoxWithTheFocusAndKeepsTheDialogOpenOnARefusal) {
    InitGlobals();
    // LeaveBox is not called in this test: the typed text is still unchecked when Accept gets the
    // box with the focus, so Accept itself has to apply the rules and store the value.
    OptionsForm form(OptionsForm::DefaultOptions());
    form.Text(OptionsForm::BootStrapsBox, "2000");
    const auto refused = form.Accept(OptionsForm::BootStrapsBox);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->box, OptionsForm::BootStrapsBox);
    EXPECT_EQ(refused->message.rfind(kBootStraps, 0), 0u) << refused->message;

    form.Text(OptionsForm::BootStrapsBox, "1000");
    EXPECT_FALSE(form.Accept(OptionsForm::BootStrapsBox));
    EXPECT_EQ(form.Values().bs, 1000);
}

// Runs the command on a real fit manager with scripted dialog answers. The settings are global to
// the process, hence the save and restore around each test.
class OptionsCommand : public ::testing::Test {
  protected:
    // The settings are saved before ResetSettings, which would otherwise overwrite what the
    // destructor has to put back.
    OptionsCommand() {
        InitGlobals();
        saved_ = gSettings;
        ResetSettings();
        meth_.Create(set_);
    }
    ~OptionsCommand() override { gSettings = saved_; }

    MinimiserSettings saved_;
    mivo::ScriptedServices s_;
    clsMIVOData set_;
    clsMethManager meth_;
};

TEST_F(OptionsCommand, OkWritesTheFiveSettingsAndCancelKeepsThem) {
    // An empty answer stands for Cancel. It comes first, while the settings are still the
    // defaults, so the comparison after it would show any value written by a cancelled dialog.
    s_.optionsAnswers.push_back(std::nullopt);
    meth_.MinimisationOptions();
    ASSERT_EQ(s_.optionsShown.size(), 1u);
    EXPECT_EQ(s_.optionsShown[0], OptionsForm::DefaultOptions());
    EXPECT_EQ(gSettings, MinimiserSettings{});

    // Each value differs from its default, so a setting that was not copied back fails its own
    // check below.
    s_.optionsAnswers.push_back(mivo::MinimiserOptions{400, 1000, 1E-5f, 1E-3f, 0});
    meth_.MinimisationOptions();
    EXPECT_EQ(gMaxIts, 400);
    EXPECT_EQ(gNumBootStraps, 1000);
    EXPECT_EQ(gFTOL, 1E-5f);
    EXPECT_EQ(gXTOL, 1E-3f);
    EXPECT_EQ(gConvergeOn, 0);
    EXPECT_EQ(gBSConvergeOn, DEFAULT_BS_CONVERGE_ON) << "never offered";
    EXPECT_GE(s_.eventsPumped, 2);
}

}  // namespace
