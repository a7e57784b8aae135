// The range dialog: its rule as a table, and the window driven through
// clsSetRange as a caller uses it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "RangeCheck.h"
#include "ScriptedServices.h"
#include "clsSetRange.h"
#include "frmSetRange.h"

namespace {

using Focus = RangeCheck::Focus;

// The low text is looked at first: if it is not a number the focus is Low, even when both are
// empty. The other refusals in the table give High, including a low value that is numeric but too
// large for a Single.
TEST(RangeRule, AcceptsOnlyNumbersThatFitASingleWithHighAboveLow) {
    struct Case {
        const char *low, *high;
        bool ok;
        // Refused rows carry zeros here, which are not compared.
        float lowValue, highValue;
        Focus focus;
    } cases[] = {
        {"0.05", "0.95", true, 0.05f, 0.95f, Focus::None},
        {"0", "1", true, 0.0f, 1.0f, Focus::None},
        {"-3", "1E3", true, -3.0f, 1000.0f, Focus::None},
        {" 0.1 ", "0.9", true, 0.1f, 0.9f, Focus::None},
        {"1", "1", false, 0, 0, Focus::High},       // equal values
        {"0.95", "0.5", false, 0, 0, Focus::High},  // high below low
        {"abc", "0.9", false, 0, 0, Focus::Low},    // low not a number
        {"0.1", "abc", false, 0, 0, Focus::High},   // high not a number
        {"", "", false, 0, 0, Focus::Low},          // nothing typed
        {"0", "1E39", false, 0, 0, Focus::High},    // beyond a Single
        {"-1E39", "0", false, 0, 0, Focus::High},   // low numeric but too large
        {"0.1", "inf", false, 0, 0, Focus::High},   // not a number here
        {"0x10", "20", false, 0, 0, Focus::Low},    // hex is no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.low) + " / " + c.high);
        const RangeCheck r = CheckRange(c.low, c.high);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.focus, c.focus);
        if (c.ok) {
            // The comparison is exact, so "0.05" must come back as the same Single as the literal
            // 0.05f.
            EXPECT_EQ(r.low, c.lowValue);
            EXPECT_EQ(r.high, c.highValue);
        }
    }
}

// Types the two texts and presses OK, recording where the focus went.
struct Typist {
    // With c true the typist reads the window and cancels without typing, so the two texts are not
    // used.
    Typist(QString l, QString h, bool c = false)
        : low(std::move(l)), high(std::move(h)), cancel(c) {}
    QString low, high;
    bool cancel = false;
    // What the window showed on opening, before anything was typed.
    QString shownLow, shownHigh, title, frame, hiLabel, loLabel;
    // The name of the focused box: the dialog and its boxes go when it closes.
    std::optional<QString> focus;
    bool stayedOpen = false;
    // Runs as the ShowWith callback in place of a user. It reads the texts first, so they are the
    // caller's own, then types and presses OK. If the pair is refused it cancels, which ends the
    // question with false.
    void operator()(frmSetRange& w) {
        shownLow = w.txtLow->text();
        shownHigh = w.txtHigh->text();
        title = w.windowTitle();
        frame = w.Frame1->title();
        hiLabel = w.lblHigh->text();
        loLabel = w.lblLow->text();
        // The window has to be shown, or isVisible after OK would be false for a refused pair too.
        w.show();
        if (cancel) {
            w.cmdCancel_Click();
            return;
        }
        w.txtLow->setText(low);
        w.txtHigh->setText(high);
        w.cmdOK_Click();
        // Read before the Cancel below, which would close a window that a refused pair had left
        // open.
        stayedOpen = w.isVisible();
        // focusWidget gives the child that last received the focus within this window, so the
        // answer does not depend on the window being active.
        if (QWidget* f = w.focusWidget()) focus = f->objectName();
        if (stayedOpen) w.cmdCancel_Click();
    }
};

TEST(RangeDialog, ShowsTheCallersTextsAndValuesAndHandsBackAnAcceptedPair) {
    // Collects the messages the dialog would show, so the test can check that an accepted pair
    // causes none.
    mivo::ScriptedServices s;
    clsSetRange range;
    range.Caption("Confidence Interval Range");
    range.RangeLabel("Enter high and low confidence levels");
    range.HiLabel("High interval");
    range.LoLabel("Low interval");
    // The value must be shown as the short text "0.05", not with the extra digits a Single would
    // have when written out in full.
    range.sngLow(0.05);
    range.sngHigh(0.95);
    Typist t{"0.1", "0.9"};
    // std::ref passes the typist itself; a copy would keep the recorded texts and leave t empty.
    range.ShowWith(std::ref(t));
    EXPECT_TRUE(range.GetRange());
    EXPECT_EQ(t.shownLow, "0.05");
    EXPECT_EQ(t.shownHigh, "0.95");
    EXPECT_EQ(t.title, "Confidence Interval Range");
    EXPECT_EQ(t.frame, "Enter high and low confidence levels");
    EXPECT_EQ(t.hiLabel, "High interval");
    EXPECT_EQ(t.loLabel, "Low interval");
    EXPECT_EQ(range.sngLow(), 0.1f);
    EXPECT_EQ(range.sngHigh(), 0.9f);
    EXPECT_TRUE(s.messages.empty());

    // Asked again, the object starts from the pair it accepted.
    Typist again{"0.2", "0.8", true};
    // The second typist cancels, so its "0.2" and "0.8" are not typed and the pair accepted before
    // must survive.
    range.ShowWith(std::ref(again));
    EXPECT_FALSE(range.GetRange());
    EXPECT_EQ(again.shownLow, "0.1");
    EXPECT_EQ(range.sngLow(), 0.1f) << "Cancel keeps the values";
    EXPECT_EQ(range.sngHigh(), 0.9f);
}

TEST(RangeDialog, ARefusedPairIsToldAndTheFocusGoesToTheBoxToMend) {
    struct Case {
        const char *low, *high, *focusBox, *why;
    } cases[] = {
        {"abc", "0.9", "txtLow", "\"abc\" in Low interval is not a number."},
        {"0.1", "x", "txtHigh", "\"x\" in High interval is not a number."},
        {"1", "1", "txtHigh", "High interval (1) must be greater than Low interval (1)."},
        {"0.1", "1e39", "txtHigh", "1e39 in High interval is too large a number."},
        {"1e400", "0.9", "txtLow", "1e400 in Low interval is too large a number."},
    };
    // The messages name each box by the label the caller set. 1e400 is beyond even a double and
    // sends the focus to the low box, while -1E39 in the rule table, which a double can hold,
    // sends it to the high one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        // A new recorder and dialog for each row keep the message count at one and the starting
        // values at 0.025 and 0.975.
        mivo::ScriptedServices s;
        clsSetRange range;
        range.Caption("Confidence Interval Range");
        range.LoLabel("Low interval");
        range.HiLabel("High interval");
        range.sngLow(0.025);
        range.sngHigh(0.975);
        Typist t{c.low, c.high};
        range.ShowWith(std::ref(t));
        EXPECT_FALSE(range.GetRange());
        EXPECT_TRUE(t.stayedOpen);
        ASSERT_EQ(s.messages.size(), 1u);
        // The fixed text, then what is wrong and the rule, under the dialog's title.
        EXPECT_EQ(s.messages[0].text,
                  std::string("Invalid Range Specified\r\r") + c.why +
                      " Enter a number in each box, High interval greater than Low interval.");
        EXPECT_EQ(s.messages[0].title, "Confidence Interval Range");
        EXPECT_EQ(s.messages[0].style, mivo::vbExclamation);
        ASSERT_TRUE(t.focus.has_value());
        EXPECT_EQ(*t.focus, c.focusBox);
        // The refused text was typed into the box, but the object keeps the low value it was
        // given.
        EXPECT_EQ(range.sngLow(), 0.025f);
    }
}

// With nothing set, the title, frame and labels are empty, while the low box shows "0" because a
// number is always written into it.
TEST(RangeDialog, TextsNeverSetShowEmpty) {
    clsSetRange range;
    Typist t{"", "", true};
    range.ShowWith(std::ref(t));
    range.GetRange();
    EXPECT_EQ(t.title, "");
    EXPECT_EQ(t.frame, "");
    EXPECT_EQ(t.hiLabel, "");
    EXPECT_EQ(t.loLabel, "");
    EXPECT_EQ(t.shownLow, "0");
}

}  // namespace
