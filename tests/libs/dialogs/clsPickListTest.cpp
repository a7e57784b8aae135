/*
 * Checks the single-choice list dialog, first as a bare window and then through the object callers
 * use. The window tests load an array and inspect the list, the chosen index and the text. The
 * object tests answer either from a ShowWith callback or, for the real modal path, from a timer
 * that fires while PickItem waits. Chosen indexes count from 1, and 0 means nothing was chosen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "AppError.h"
#include "clsPickList.h"
#include "frmPickItem.h"

namespace {

// Builds an array whose first index is lo. The upper bound is lo plus the count less one, so three
// texts fill 1 to 3 by default and 0 to 2 when lo is 0.
mivo::Array1<std::string> Items(std::initializer_list<std::string> texts, int32_t lo = 1) {
    mivo::Array1<std::string> a(lo + static_cast<int32_t>(texts.size()) - 1, {}, lo);
    int32_t i = lo;
    for (const auto& t : texts) a(i++) = t;
    return a;
}

QStringList Shown(const frmPickItem& w) {
    QStringList out;
    for (int k = 0; k < w.lstPickList->count(); ++k) out << w.lstPickList->item(k)->text();
    return out;
}

// Gives the number of the AppError that f raises, or 0 if it raises none, so an unexpected success
// fails the comparison. Exceptions of other types pass through to the test framework.
int32_t ErrorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const mivo::AppError& e) {
        return e.Number();
    }
    return 0;
}

}  // namespace

TEST(PickItemWindow, ShowsItemsInArrayOrderWithFirstSelected) {
    frmPickItem w;
    w.vntListContents(Items({"Zeta", "Alpha", "Alpha"}));
    EXPECT_EQ(Shown(w), (QStringList{"Zeta", "Alpha", "Alpha"}));
    // Each entry carries its array index as user data, which is what tells the two "Alpha" entries
    // apart.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(w.lstPickList->item(k)->data(Qt::UserRole).toInt(), k + 1);
    EXPECT_EQ(w.lstPickList->currentRow(), 0);
}

// Element 0 is skipped, so the list has two entries although the array holds three.
TEST(PickItemWindow, ArrayFromZeroShowsElementsOneOnwards) {
    frmPickItem w;
    w.vntListContents(Items({"never", "one", "two"}, 0));
    EXPECT_EQ(Shown(w), (QStringList{"one", "two"}));
}

TEST(PickItemWindow, ArrayWithoutElementOneIsSubscriptError) {
    frmPickItem w;
    // A good list is loaded first so that the last check can show that a refused array leaves the
    // old entries in place.
    w.vntListContents(Items({"kept"}));
    EXPECT_EQ(ErrorNumberOf([&] { w.vntListContents(mivo::Array1<std::string>()); }),
              mivo::rt::SubscriptOutOfRange);
    EXPECT_EQ(ErrorNumberOf([&] { w.vntListContents(Items({"only zero"}, 0)); }),
              mivo::rt::SubscriptOutOfRange);
    EXPECT_EQ(Shown(w), QStringList{"kept"});
}

TEST(PickItemWindow, OkWithoutSelectionDoesNothing) {
    frmPickItem w;
    w.vntListContents(Items({"a", "b"}));
    // Clearing the selection leaves the current row at 0 in Qt, so OK has to be refused for want
    // of a selection, not of a current row.
    w.lstPickList->clearSelection();
    w.cmdOK->click();
    EXPECT_FALSE(w.mblnOK);
    EXPECT_EQ(w.intChosen, 0);
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST(PickItemWindow, EnterAndDoubleClickInTheListPressOk) {
    for (const bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter" : "double click");
        frmPickItem w;
        w.vntListContents(Items({"a", "b", "c"}));
        w.lstPickList->setCurrentRow(2);
        if (byEnter) {
            QTest::keyClick(w.lstPickList, Qt::Key_Return);
        } else {
            // Emitting the signal tests the connection without needing the position of the item on
            // the screen.
            emit w.lstPickList->itemDoubleClicked(w.lstPickList->item(2));
        }
        EXPECT_TRUE(w.mblnOK);
        EXPECT_EQ(w.intChosen, 3);
        EXPECT_EQ(w.strChosen, "c");
    }
}

TEST(PickList, AcceptedChoiceTellsEqualTextsApart) {
    clsPickList pick;
    QString title, prompt;
    // The callback runs inside PickItem, so the caption and label set after this call are already
    // on the window when it reads them.
    pick.ShowWith([&](frmPickItem& w) {
        title = w.windowTitle();
        prompt = w.lblPickList->text();
        w.lstPickList->setCurrentRow(2);
        w.cmdOK->click();
    });
    pick.Caption("Choose Model");
    pick.Label("Available models:");
    // "Same" stands at 1 and 3; choosing list row 2 must give index 3, which the text alone could
    // not show.
    ASSERT_TRUE(pick.PickItem(Items({"Same", "Other", "Same"})));
    EXPECT_EQ(title, "Choose Model");
    EXPECT_EQ(prompt, "Available models:");
    EXPECT_EQ(pick.intChosenIndex(), 3);
    EXPECT_EQ(pick.strChosenText(), "Same");
}

TEST(PickList, OkRightAwayTakesTheFirstItem) {
    clsPickList pick;
    pick.ShowWith([](frmPickItem& w) { w.cmdOK->click(); });
    ASSERT_TRUE(pick.PickItem(Items({"first", "second"})));
    EXPECT_EQ(pick.intChosenIndex(), 1);
    EXPECT_EQ(pick.strChosenText(), "first");
}

TEST(PickList, CancelAndEscapeAnswerFalseAndKeepNothing) {
    const std::vector<std::pair<const char*, std::function<void(frmPickItem&)>>> ways = {
        {"Cancel button", [](frmPickItem& w) { w.cmdCancel->click(); }},
        {"Escape", [](frmPickItem& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    for (const auto& [name, answer] : ways) {
        SCOPED_TRACE(name);
        clsPickList pick;
        pick.ShowWith([&](frmPickItem& w) {
            // The second entry is made current before the window is dismissed, so a choice that
            // leaked through would show as index 2 and "b".
            w.lstPickList->setCurrentRow(1);
            answer(w);
        });
        EXPECT_FALSE(pick.PickItem(Items({"a", "b"})));
        EXPECT_EQ(pick.intChosenIndex(), 0);
        EXPECT_EQ(pick.strChosenText(), "");
    }
}

// The real modal path: the window is shown with exec and answered from the event loop.
TEST(PickList, ModalWindowClosedFromTheTitleBarAnswersFalse) {
    clsPickList pick;
    // The timer has to be set before PickItem, which blocks until the window closes. It fires from
    // the event loop, when the dialog is the active modal widget.
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        modal->close();
    });
    EXPECT_FALSE(pick.PickItem(Items({"a", "b"})));
    EXPECT_EQ(pick.intChosenIndex(), 0);
}

TEST(PickList, ModalWindowAnswersEnterOnAChosenItem) {
    clsPickList pick;
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<frmPickItem*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->lstPickList->setCurrentRow(1);
        // Key_Enter is the keypad key; the window test above sends Key_Return, so both are
        // covered.
        QTest::keyClick(w->lstPickList, Qt::Key_Enter);
    });
    ASSERT_TRUE(pick.PickItem(Items({"a", "b"})));
    EXPECT_EQ(pick.intChosenIndex(), 2);
    EXPECT_EQ(pick.strChosenText(), "b");
}

// Once a question has been answered, the caption, the label and a second question all raise error
// 91. The first answer stays readable afterwards.
TEST(PickList, ObjectServesOneQuestionOnly) {
    clsPickList pick;
    pick.ShowWith([](frmPickItem& w) { w.cmdOK->click(); });
    ASSERT_TRUE(pick.PickItem(Items({"a"})));
    constexpr int32_t objectNotSet = 91;
    EXPECT_EQ(ErrorNumberOf([&] { pick.Caption("again"); }), objectNotSet);
    EXPECT_EQ(ErrorNumberOf([&] { pick.Label("again"); }), objectNotSet);
    EXPECT_EQ(ErrorNumberOf([&] { pick.PickItem(Items({"b"})); }), objectNotSet);
    EXPECT_EQ(pick.intChosenIndex(), 1);
}
