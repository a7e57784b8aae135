// Projection scenarios set up in the real main window: the yellowfin series
// opened and fitted, Projections > Set Up Scenarios, two scenarios typed in,
// the set closed with its save question answered Yes, and opened again with
// the scenarios as they were typed.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "ProjScenarioEditor.h"
#include "QtGrid.h"
#include "QtGridEditBox.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "frmMIVO3.h"
#include "frmProjections.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

using namespace uitest;

class ScenarioRoad : public MainWindowTest {
  protected:
    // Types text into the cell at (row, col) of the editor's grid, as keys:
    // the first key opens the edit, Enter stores it.
    void Type(frmProjections& p, int32_t row, int32_t col, const QString& text) {
        mivo::QtGrid& g = p.grdProj();
        g.Row(row);
        g.Col(col);
        g.SetFocus();
        QTest::keyClick(&g, text.at(0).toLatin1());
        mivo::QtGridEditBox& box = p.txtEdit();
        ASSERT_TRUE(box.isVisible()) << row << "," << col;
        QTest::keyClicks(&box, text.mid(1));
        QTest::keyClick(&box, Qt::Key_Return);
        ASSERT_FALSE(box.isVisible()) << (Shown().empty() ? "" : Shown().back());
    }

    static int32_t Value(const clsMIVOData& d, const std::string& title, int32_t k) {
        auto& data = const_cast<clsMIVOData&>(d);
        return static_cast<int32_t>(data.ProjScenario(title)->Vector(d.NAPoints() + k).ToDouble());
    }

    ProgramFitWindows fitWindows_;
};

TEST_F(ScenarioRoad, TwoScenariosTypedInTheEditorAreThereWhenTheFileOpensAgain) {
    frmMIVO3& w = Window();
    QApplication::setActiveWindow(&w);
    const fs::path text = fs::path(MIVO_EXAMPLES_DIR) / "yellowfin.txt";
    const fs::path file = data / "yellowfin.mv3";
    const auto rows = TextFileRows(text);
    services.textImportAnswers.push_back(
        mivo::test::WizardAnswer(static_cast<int16_t>(rows.front()[0]),
                                 static_cast<int16_t>(rows.back()[0]), {0, Tot_Catch_wt, Effort_}));
    dialogs.answers.push_back(text.string());
    dialogs.answers.push_back(file.string());  // the Save As after the import
    w.Action("mnuOpen")->trigger();
    ASSERT_TRUE(w.FileOpen());
    ASSERT_EQ(w.objData().DSFName(), file.string());

    EXPECT_FALSE(w.Action("mnuViewProj")->isEnabled()) << "no fit yet";
    FitSchaefer();
    w.EnableControls();
    ASSERT_TRUE(w.Action("mnuViewProj")->isEnabled());
    w.Action("mnuViewProj")->trigger();
    frmProjections* p = w.ProjEditor();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isVisible());
    mivo::QtGrid& g = p->grdProj();
    // The first showing makes Scenario1 with one step, the year after the data.
    EXPECT_EQ(g.TextMatrix(0, 1).toStdString(), "Scenario1");
    EXPECT_EQ(g.TextMatrix(1, 1).toStdString(), "Effort");
    EXPECT_EQ(g.TextMatrix(2, 0).toStdString(), "1956");

    // Scenario1: effort over two years.
    Type(*p, 2, 1, "6000");
    p->Action("mnuAddRow")->trigger();
    EXPECT_EQ(g.TextMatrix(3, 0).toStdString(), "1957");
    Type(*p, 3, 1, "6500");

    // Scenario2: retyped as total catch weight and renamed.
    p->Action("mnuAdd")->trigger();
    EXPECT_EQ(g.TextMatrix(0, 2).toStdString(), "Scenario2");
    QComboBox& units = p->cmbUnits();
    ASSERT_TRUE(units.isVisible());
    units.setCurrentIndex(1);
    emit units.activated(1);
    EXPECT_EQ(g.TextMatrix(1, 2).toStdString(), "Total Catch Weight");
    Type(*p, 2, 2, "90000");
    EXPECT_FALSE(units.isVisible()) << "leaving the type cell hides the list";
    Type(*p, 3, 2, "85000");
    g.Row(0);
    g.Col(2);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {},
                       g.visualRect(g.model()->index(0, 2)).center());
    ASSERT_TRUE(p->txtEdit().isVisible());
    p->txtEdit().selectAll();
    QTest::keyClicks(&p->txtEdit(), "Quota");
    QTest::keyClick(&p->txtEdit(), Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(0, 2).toStdString(), "Quota");
    EXPECT_EQ(p->ProjName(), "Quota");
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().back());

    // The close box only hides the editor.
    p->close();
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(w.ProjEditor(), p);

    // The edits changed the set: closing it asks, and Yes saves.
    ASSERT_TRUE(w.objData().IsDirty());
    services.messageAnswers.push_back(mivo::vbYes);
    w.Action("mnuClose")->trigger();
    ASSERT_FALSE(w.FileOpen());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, ResText(1926));
    EXPECT_EQ(w.ProjEditor(), nullptr) << "the editor goes with its data set";

    dialogs.answers.push_back(file.string());
    w.Action("mnuOpen")->trigger();
    ASSERT_TRUE(w.FileOpen());
    const clsMIVOData& d = w.objData();
    ASSERT_EQ(d.NumProjScenarios(), 2);
    EXPECT_EQ(d.NumPts(), 2);
    auto& set = const_cast<clsMIVOData&>(d);
    EXPECT_EQ(set.ProjScenario(1)->Title(), "Scenario1");
    EXPECT_EQ(set.ProjScenario(1)->VecType(), 0);
    EXPECT_EQ(set.ProjScenario(2)->Title(), "Quota");
    EXPECT_EQ(set.ProjScenario(2)->VecType(), 1);
    EXPECT_EQ(Value(d, "Scenario1", 1), 6000);
    EXPECT_EQ(Value(d, "Scenario1", 2), 6500);
    EXPECT_EQ(Value(d, "Quota", 1), 90000);
    EXPECT_EQ(Value(d, "Quota", 2), 85000);

    // And the editor shows them again.
    FitSchaefer();
    w.EnableControls();
    w.Action("mnuViewProj")->trigger();
    ASSERT_NE(w.ProjEditor(), nullptr);
    mivo::QtGrid& again = w.ProjEditor()->grdProj();
    EXPECT_EQ(again.TextMatrix(0, 2).toStdString(), "Quota");
    EXPECT_EQ(again.TextMatrix(1, 2).toStdString(), "Total Catch Weight");
    EXPECT_EQ(again.TextMatrix(3, 1).toStdString(), "6500");
    EXPECT_EQ(again.TextMatrix(2, 2).toStdString(), "90000");
    EXPECT_EQ(again.TextMatrix(3, 0).toStdString(), "1957");
    EXPECT_FALSE(w.objData().IsDirty()) << "showing the scenarios changes nothing";
}

}  // namespace
