// Typing into cells by keyboard in the real windows, key after key into
// whatever holds the focus, as a user's keyboard delivers them: the key that
// opens a cell's editor is the value's first character, in the data grid and
// in the scenario editor alike; a number too large for a cell is told so;
// a Ctrl chord whose command is off types nothing.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "BusyScope.h"
#include "MainDataGrid.h"
#include "QtGrid.h"
#include "QtGridEditBox.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "clsProjScenario.h"
#include "frmMIVO3.h"
#include "frmProjections.h"
#include "modDataStatics.h"

namespace {

using namespace uitest;

// Each character as a key press and release into the focused widget, then
// Enter.
void TypeAndEnter(const QString& text) {
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no widget has the focus";
        QTest::keyClick(focus, c.toLatin1());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

class TypingRoad : public MainWindowTest {
  protected:
    // The active main window with a new data set of three periods of
    // effort, in edit mode.
    frmMIVO3& NewEffortSet() {
        frmMIVO3& w = Window();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        mivo::NewDataSetAnswer answer{"Plaice", 1990, 1992, {}};
        answer.colChosen[Effort_] = true;
        services.newDataSetAnswers.push_back(answer);
        dialogs.answers.push_back((data / "plaice.mv3").string());
        w.Action("mnuNew")->trigger();
        EXPECT_TRUE(w.EditMode());
        return w;
    }
};

TEST_F(TypingRoad, TheFirstKeyIsTheFirstCharacterInTheDataGrid) {
    frmMIVO3& w = NewEffortSet();
    ASSERT_TRUE(w.EditMode());
    mivo::QtGrid& g = w.grdData();
    mivo::QtGridEditBox& box = w.GridEditor().txtEdit();
    g.Row(1);
    g.Col(2);
    g.SetFocus();

    // Letters are refused when stored, but the editor holds what was typed.
    TypeAndEnter("abc");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "Data must be numeric.");
    ASSERT_TRUE(box.isVisible());
    EXPECT_EQ(box.text(), "abc");
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(w.objData().DB(Effort_, 1), -1.0f);

    // Several values in a row, each opened by its first character.
    const char* typed[] = {"+12.5", "7", "-1"};
    for (int t = 1; t <= 3; ++t) {
        g.Row(t);
        g.Col(2);
        g.SetFocus();
        TypeAndEnter(typed[t - 1]);
        EXPECT_FALSE(box.isVisible()) << t;
    }
    EXPECT_EQ(w.objData().DB(Effort_, 1), 12.5f);
    EXPECT_EQ(w.objData().DB(Effort_, 2), 7.0f);
    EXPECT_EQ(w.objData().DB(Effort_, 3), -1.0f);
    EXPECT_EQ(g.TextMatrix(1, 2), "12.5");
    EXPECT_EQ(services.messages.size(), 1u);
}

TEST_F(TypingRoad, ANumberTooLargeForACellIsToldSoAndStoresNothing) {
    frmMIVO3& w = NewEffortSet();
    ASSERT_TRUE(w.EditMode());
    mivo::QtGrid& g = w.grdData();
    mivo::QtGridEditBox& box = w.GridEditor().txtEdit();

    // Beyond a Single, and beyond even a Double: both are numbers.
    for (const char* typed : {"1e300", "-1e400"}) {
        SCOPED_TRACE(typed);
        services.messages.clear();
        g.Row(1);
        g.Col(2);
        g.SetFocus();
        TypeAndEnter(QString::fromLatin1(typed));
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text,
                  std::string(typed) +
                      " is too large a number: a cell holds numbers from -3.4E+38 to 3.4E+38.");
        ASSERT_TRUE(box.isVisible()) << "the edit stays open to mend";
        EXPECT_EQ(box.text().toStdString(), typed);
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_EQ(w.objData().DB(Effort_, 1), -1.0f);
    }
}

// A Ctrl chord handed to the grid itself, the held Ctrl in the event alone.
// The application's record of the held modifier keys follows the events it
// routes, and may lag or lead the event being handled (a chord queued while
// a long run pumps events); handed over directly, the chord leaves that
// record at no modifier, so only a grid that goes by the event's own
// modifiers knows the chord for what it is.
void HandCtrlChord(mivo::QtGrid& grid, Qt::Key key) {
    const QString control(QChar(static_cast<char16_t>(key - Qt::Key_A + 1)));
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, control);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier, control);
    ASSERT_EQ(QApplication::keyboardModifiers(), Qt::NoModifier);
    static_cast<QObject&>(grid).event(&press);
    static_cast<QObject&>(grid).event(&release);
}

TEST_F(TypingRoad, ACtrlChordWhoseCommandIsOffTypesNothingInTheGrid) {
    frmMIVO3& w = Window();
    QApplication::setActiveWindow(&w);
    OpenAlbacore();
    ASSERT_TRUE(w.FileOpen());
    ASSERT_FALSE(w.EditMode());
    mivo::QtGrid& g = w.grdData();
    g.Row(w.FixedRows());
    g.Col(w.GridColOfCol(Tot_Catch_wt));
    g.SetFocus();
    const float first = w.objData().DB(Tot_Catch_wt, 1);
    services.messages.clear();

    // Outside edit mode Cut is off; during a run Print is off too, and
    // Ctrl+Z is no command at all.
    HandCtrlChord(g, Qt::Key_X);
    {
        mivo::BusyScope busy;
        EXPECT_FALSE(w.Action("mnuPrint")->isEnabled());
        for (Qt::Key key : {Qt::Key_X, Qt::Key_Z, Qt::Key_P}) HandCtrlChord(g, key);
        // Pressed as a user presses them, through the application.
        for (Qt::Key key : {Qt::Key_X, Qt::Key_Z, Qt::Key_P})
            QTest::keyClick(&g, key, Qt::ControlModifier);
    }
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;
    EXPECT_FALSE(w.GridEditor().txtEdit().isVisible());
    EXPECT_EQ(w.objData().DB(Tot_Catch_wt, 1), first);

    // A plain letter there is typing all the same, and is told so.
    QTest::keyClick(&g, Qt::Key_X);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "You must be in Edit Mode to Edit Data");
}

TEST_F(TypingRoad, TheFirstKeyIsTheFirstCharacterInTheScenarioEditor) {
    ProgramFitWindows fitWindows;
    frmMIVO3& w = Window();
    QApplication::setActiveWindow(&w);
    OpenAlbacore();
    ASSERT_TRUE(w.FileOpen());
    FitSchaefer();
    w.EnableControls();
    w.Action("mnuViewProj")->trigger();
    frmProjections* p = w.ProjEditor();
    ASSERT_NE(p, nullptr);
    QApplication::setActiveWindow(p);
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    mivo::QtGrid& g = p->grdProj();
    ASSERT_EQ(g.TextMatrix(0, 1).toStdString(), "Scenario1");

    // The title, then the first step's value, then the title once more.
    g.Row(0);
    g.Col(1);
    g.SetFocus();
    TypeAndEnter("Catch 20kt");
    EXPECT_EQ(g.TextMatrix(0, 1).toStdString(), "Catch 20kt");
    g.Row(2);
    g.Col(1);
    g.SetFocus();
    TypeAndEnter("+20");
    g.Row(0);
    g.Col(1);
    g.SetFocus();
    TypeAndEnter("Quota 15kt");
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().text;

    clsMIVOData& d = w.objData();
    ASSERT_EQ(d.NumProjScenarios(), 1);
    EXPECT_EQ(d.ProjScenario(1)->Title(), "Quota 15kt");
    EXPECT_EQ(d.ProjScenario(1)->Vector(d.NAPoints() + 1), mivo::Variant(int32_t{20}));
    EXPECT_EQ(g.TextMatrix(0, 1).toStdString(), "Quota 15kt");
}

}  // namespace
