// Typing into cells by keyboard in the real windows, key after key into
// whatever holds the focus, as a user's keyboard delivers them: the key that
// opens a cell's editor is the value's first character, in the data grid and
// in the scenario editor alike.
#include <QAction>
#include <QApplication>
#include <QTest>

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

class TypingRoad : public MainWindowTest {};

TEST_F(TypingRoad, TheFirstKeyIsTheFirstCharacterInTheDataGrid) {
    frmMIVO3& w = Window();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    mivo::NewDataSetAnswer answer{"Plaice", 1990, 1992, {}};
    answer.colChosen[Effort_] = true;
    services.newDataSetAnswers.push_back(answer);
    dialogs.answers.push_back((data / "plaice.mv3").string());
    w.Action("mnuNew")->trigger();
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
