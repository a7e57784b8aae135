/*
 * Drives clsProgress and its frmProgress window with a scripted clock, and checks the time texts,
 * range errors, cancelling and window lifetime. Most tests set Max, open the window with Value 0,
 * step with further Value calls, then read the window's widgets directly. Value does most of the
 * work: it shows, updates or closes the window and runs pending events. Window() is null once a
 * run has ended, so tests that inspect a closed window take its pointer beforehand.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <chrono>
#include <cmath>
#include <limits>

#include "AppError.h"
#include "ScriptedServices.h"
#include "clsProgress.h"
#include "frmProgress.h"

using namespace std::chrono;

namespace {

// A scripted clock at a given time of day on 1 March 2024 (UTC).
system_clock::time_point At(int h, int m, int s) {
    return sys_days{year{2024} / 3 / 1} + hours{h} + minutes{m} + seconds{s};
}

// Returns a copy of the AppError that f raises, or number 0 if f returns normally, so a missing
// error fails the caller's check on the number. Other exception types pass through to the test
// framework.
mivo::AppError ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const mivo::AppError& e) {
        return e;
    }
    return mivo::AppError(0, "", "no error");
}

}  // namespace

// Negative, NaN and infinite inputs all give zero time. Hours wrap at 24: 86400 + 3661 s leaves
// 3661 s, or 01:01:01. Past a day, 3661.5 and 3662.5 both round to the even 3662, hence the same
// text twice.
TEST(ProgressFormatTime, HoursMinutesSeconds) {
    const struct {
        float s;
        const char* text;
    } cases[] = {
        {0.0f, "00:00:00"},
        {-1.0f, "00:00:00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00:00"},
        {std::numeric_limits<float>::infinity(), "00:00:00"},
        {59.9f, "00:00:59"},   // whole seconds are cut, not rounded
        {998.0f, "00:16:38"},  // (500/1 - 1) * 2 s
        {86399.0f, "23:59:59"},
        {86400.0f, "00:00:00"},                // a whole day wraps round
        {86400.0f + 3661.0f, "01:01:01"},      // one day, one hour, one minute, one second
        {2 * 86400.0f + 3661.5f, "01:01:02"},  // past a day the seconds round half to even
        {2 * 86400.0f + 3662.5f, "01:01:02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(clsProgress::FormatTime(c.s), c.text);
    }
}

TEST(Progress, MaxBelowOneIsError100AndKeepsTheMaximum) {
    clsProgress p;
    p.Max(7);
    for (int16_t bad : {int16_t{0}, int16_t{-3}}) {
        const mivo::AppError e = ErrorOf([&] { p.Max(bad); });
        EXPECT_EQ(e.Number(), 100);  // a plain run-time number, not above the component base
        EXPECT_EQ(e.Description(), "Maximum must be greater than 0");
        EXPECT_EQ(p.Max(), 7);
    }
}

TEST(Progress, ValueOutsideTheRangeClosesTheWindowThenRaises) {
    // The nearest values outside 0 to 5 on either side.
    for (int16_t bad : {int16_t{6}, int16_t{-1}}) {
        SCOPED_TRACE(bad);
        // Declared before p, so the scripted services outlive the progress object that runs under
        // them.
        mivo::ScriptedServices s;
        clsProgress p;
        p.Max(5);
        p.Value(0);
        // The window must be open here, or the null check after the error would prove nothing.
        ASSERT_TRUE(p.Window() && p.Window()->isVisible());
        const mivo::AppError e = ErrorOf([&] { p.Value(bad); });
        EXPECT_EQ(e.Number(), 100);
        EXPECT_EQ(e.Description(), "Value must be greater than 0 and smaller than 5");
        EXPECT_EQ(p.Window(), nullptr);
    }
}

TEST(Progress, ValueZeroShowsTheWindowWithNoTimeLeft) {
    mivo::ScriptedServices s;
    clsProgress p;
    p.Caption("Bootstrapping");
    p.Max(10);
    p.Value(0);
    frmProgress* w = p.Window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Bootstrapping");
    EXPECT_EQ(w->lblTimeElapsed->text(), "Time elapsed: 00:00:00");
    // The estimate is elapsed × (Max / Value − 1), which is undefined at step 0, so the label
    // stays empty.
    EXPECT_EQ(w->lblTimeLeft->text(), "");
    EXPECT_EQ(p.Value(), 0);
}

// The models set Value 0 before Max: the window starts with the bar's own range.
TEST(Progress, ValueZeroBeforeMaxThenSteps) {
    mivo::ScriptedServices s;
    clsProgress p;
    p.Value(0);
    // Max has to reach a window that is already open; 1 is then below 3, so the window stays.
    p.Max(3);
    p.Value(1);
    ASSERT_NE(p.Window(), nullptr);
    EXPECT_EQ(p.Value(), 1);
    EXPECT_EQ(p.Max(), 3);
}

// Time left is elapsed × (max / v − 1): 5 s at step 1 of 4 leaves 15 s, even across midnight. With
// the clock 30 s back both times would be negative and show as zero.
TEST(Progress, ElapsedAndRemainingTimeFromTheClock) {
    const struct {
        const char* name;
        system_clock::time_point start;
        int step;  // seconds between the Value 0 and the Value v
        int16_t max, v;
        const char* elapsed;
        const char* left;
    } cases[] = {
        {"2 s at step 1 of 500", At(10, 0, 0), 2, 500, 1, "00:00:02", "00:16:38"},
        {"halfway", At(10, 0, 0), 90, 10, 5, "00:01:30", "00:01:30"},
        {"run over midnight", At(23, 59, 58), 5, 4, 1, "00:00:05", "00:00:15"},
        {"clock set back", At(10, 0, 0), -30, 4, 1, "00:00:00", "00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mivo::ScriptedServices s;
        s.now = c.start;
        s.clockStep =
            seconds{c.step};  // the Value 0 reads the start, the next read is a step later
        clsProgress p;
        p.Max(c.max);
        p.Value(0);
        p.Value(c.v);
        frmProgress* w = p.Window();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->lblTimeElapsed->text().toStdString(),
                  std::string("Time elapsed: ") + c.elapsed);
        EXPECT_EQ(w->lblTimeLeft->text().toStdString(),
                  std::string("Estimated time left: ") + c.left);
        EXPECT_EQ(w->prgProgress->value(), c.v);
    }
}

TEST(Progress, ValueAtTheMaximumClosesWithoutMovingTheBar) {
    mivo::ScriptedServices s;
    clsProgress p;
    p.Max(1);
    p.Value(0);
    frmProgress* w = p.Window();
    ASSERT_NE(w, nullptr);
    p.Value(1);
    EXPECT_EQ(p.Window(), nullptr);
    // The window object is still read after Window() has gone null, so Value may hide it but must
    // not destroy it before returning.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->prgProgress->value(), 0);
}

// Cancel from the button and from the window's close button are the same
// request: nothing closes until the next Value, and the flag holds until a
// new window is loaded.
TEST(Progress, CancelStopsTheRunAtTheNextValue) {
    const std::pair<const char*, std::function<void(frmProgress&)>> ways[] = {
        {"Cancel button", [](frmProgress& w) { w.cmdCancel->click(); }},
        {"window closed", [](frmProgress& w) { w.close(); }},
    };
    for (const auto& [name, cancel] : ways) {
        SCOPED_TRACE(name);
        mivo::ScriptedServices s;
        clsProgress p;
        p.Max(10);
        p.Value(0);
        p.Value(1);
        EXPECT_FALSE(p.CancelPressed());
        cancel(*p.Window());
        EXPECT_TRUE(p.CancelPressed());
        // 2 is well inside the range of 10, so only the cancel request can close the window here.
        p.Value(2);
        EXPECT_EQ(p.Window(), nullptr);
        EXPECT_TRUE(p.CancelPressed());
        p.Caption("next run");  // loads a fresh window
        EXPECT_FALSE(p.CancelPressed());
        // The fresh window brings its own range, so the earlier Max of 10 is lost and must be set
        // again for each run.
        EXPECT_EQ(p.Max(), 100);
    }
}

TEST(Progress, CancelPressedRunsPendingEvents) {
    mivo::ScriptedServices s;
    clsProgress p;
    p.Max(10);
    p.Value(0);
    frmProgress* w = p.Window();
    // The queued click waits in the event queue, so the flag is still false on the next line and
    // turns true only if CancelPressed runs events before it answers.
    QMetaObject::invokeMethod(w->cmdCancel, &QPushButton::click, Qt::QueuedConnection);
    EXPECT_FALSE(w->blnCancelPressed);
    EXPECT_TRUE(p.CancelPressed());
}

TEST(Progress, ValueRunsPendingEvents) {
    mivo::ScriptedServices s;
    clsProgress p;
    p.Max(10);
    p.Value(0);
    frmProgress* w = p.Window();
    QMetaObject::invokeMethod(w->cmdCancel, &QPushButton::click, Qt::QueuedConnection);
    p.Value(1);
    // Reads the field itself, because CancelPressed would run the events and hide whether Value
    // had done so.
    EXPECT_TRUE(w->blnCancelPressed);
}

TEST(Progress, ReleasingTheObjectClosesTheWindow) {
    mivo::ScriptedServices s;
    clsProgressFactory factory;
    std::unique_ptr<mivo::IProgress> any = factory.NewProgress();
    // The factory hands out the interface; the cast reaches Window(), while any keeps ownership.
    auto* p = dynamic_cast<clsProgress*>(any.get());
    ASSERT_NE(p, nullptr);
    p->Max(4);
    p->Value(0);
    // A QPointer turns null when its object is destroyed, where a raw pointer would dangle. The
    // window must therefore be gone by the time reset returns, not merely hidden.
    QPointer<frmProgress> w = p->Window();
    ASSERT_TRUE(w && w->isVisible());
    any.reset();
    EXPECT_TRUE(w.isNull());
}
