// Values as the grid shows them, through the real main window: a new set's
// columns after a paste and after typing, a text import whose catch the
// index overwrites, and the fit's computed columns all read as the status
// bar's number panel does; a number format the user chooses in
// Edit > Number stays theirs and comes back with the file where it shows
// every value. Values typed with more digits than a Single holds show seven
// in the grid, the status bar and copies; a file whose columns carry the
// "0" of earlier versions opens showing every value.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "MainDataGrid.h"
#include "QtFitServices.h"
#include "QtGrid.h"
#include "QtGridEditBox.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "frmFitManager.h"
#include "frmMIVO3.h"
#include "modColumnFormat.h"
#include "modDataStatics.h"

namespace {

using namespace uitest;

// While alive, the program's own report and saved-fits windows; every
// question still scripted.
class ProgramFitLog {
  public:
    ProgramFitLog() {
        mivo::ServiceTable t = mivo::Services::Current();
        t.fitWindows = &windows;
        t.mainWindow = &windows;
        previous_ = mivo::Services::Install(t);
    }
    ~ProgramFitLog() { mivo::Services::Install(previous_); }
    ProgramFitLog(const ProgramFitLog&) = delete;
    ProgramFitLog& operator=(const ProgramFitLog&) = delete;

    QtFitServices windows;

  private:
    mivo::ServiceTable previous_;
};

class ShownValuesRoad : public MainWindowTest {
  protected:
    // Every cell of data column c, as the grid shows it, against the number
    // panel, which shows the stored value (seven significant digits) when the
    // cell is entered.
    void ExpectShownAsStored(int32_t c, const char* what) {
        frmMIVO3& w = Window();
        mivo::QtGrid& g = w.grdData();
        const int32_t col = w.GridColOfCol(c);
        ASSERT_NE(col, 0) << what;
        for (int32_t t = 1; t <= w.objData().TimeInts(); ++t) {
            g.Row(t);
            g.Col(col);
            // The same number, though a column may show more decimals (1.20).
            bool number = false;
            EXPECT_EQ(g.TextMatrix(t, col).toDouble(&number), w.NumberPanel().toDouble())
                << what << ", period " << t << ": " << g.TextMatrix(t, col).toStdString() << " for "
                << w.NumberPanel().toStdString();
            EXPECT_TRUE(number) << what << ", period " << t;
        }
    }
    // Imports examples/albacore.txt (catch weight and index) through the
    // Open command, saved as `file` when the program asks after the import.
    void ImportAlbacoreAs(const fs::path& file) {
        const fs::path albacore = fs::path(MIVO_EXAMPLES_DIR) / "albacore.txt";
        const auto rows = TextFileRows(albacore);
        services.textImportAnswers.push_back(mivo::test::WizardAnswer(
            static_cast<int16_t>(rows.front()[0]), static_cast<int16_t>(rows.back()[0]),
            {0, Tot_Catch_wt, Abund_Index}));
        dialogs.answers.push_back(albacore.string());
        dialogs.answers.push_back(file.string());
        Window().mnuOpen_Click();
    }
    void TriggerEdit(const char* name) {
        Window().mnuEdit_Click();  // the menu opens: its states are recomputed
        QAction* a = Window().Action(name);
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
};

TEST_F(ShownValuesRoad, ANewSetsPastedAndTypedValuesShowAsTheyAre) {
    frmMIVO3& w = Window();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    mivo::NewDataSetAnswer answer{"Hake", 1965, 1968, {}};
    answer.colChosen[Tot_Catch_wt] = true;
    answer.colChosen[Abund_Index] = true;
    services.newDataSetAnswers.push_back(answer);
    dialogs.answers.push_back((data / "hake.mv3").string());
    w.Action("mnuNew")->trigger();
    ASSERT_TRUE(w.EditMode());

    mivo::QtGrid& g = w.grdData();
    services.clipboard = "94\t1.78\r\n212\t0.45\r\n195\t0.91\r\n";
    g.Row(1);
    g.Col(2);
    g.SetFocus();
    TriggerEdit("mnuPaste");
    EXPECT_EQ(g.TextMatrix(2, 3), "0.45");
    EXPECT_EQ(g.TextMatrix(1, 3), "1.78");

    // Typed by keys into the last period's index.
    g.Row(4);
    g.Col(3);
    g.SetFocus();
    for (const char* key : {"0", ".", "4", "5"}) QTest::keyClick(QApplication::focusWidget(), *key);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.objData().DB(Abund_Index, 4), 0.45f);
    EXPECT_EQ(g.TextMatrix(4, 3), "0.45");
    ExpectShownAsStored(Abund_Index, "pasted and typed index");

    // Leaving edit mode works out the catch per unit effort from the index.
    TriggerEdit("mnuEditMode");
    ASSERT_FALSE(w.EditMode());
    ExpectShownAsStored(Catch_Wt, "catch worked out from the index");
    EXPECT_EQ(g.TextMatrix(2, w.GridColOfCol(Catch_Wt)), "0.45");
}

TEST_F(ShownValuesRoad, AnImportedCatchTheIndexOverwritesShowsTheIndexAsItIs) {
    const fs::path text = data / "lobster.txt";
    WriteAll(text, "Lobster\r\nYear Catch CPUE\r\n1990 12 0.45\r\n1991 15 0.91\r\n1992 9 1.2\r\n");
    // Catch as catch weight beside the index: the conversions make the
    // catch weight the index.
    services.textImportAnswers.push_back(
        mivo::test::WizardAnswer(1990, 1992, {0, Catch_Wt, Abund_Index}));
    Open(text);
    frmMIVO3& w = Window();
    ASSERT_TRUE(w.FileOpen());
    ASSERT_EQ(w.objData().CatchWt(1), 0.45f);
    EXPECT_EQ(w.grdData().TextMatrix(1, w.GridColOfCol(Catch_Wt)), "0.45");
    for (int32_t c : {Catch_Wt, Effort_, Abund_Index}) ExpectShownAsStored(c, "imported");
}

TEST_F(ShownValuesRoad, AFitsComputedColumnsShowTheirValuesAndTheUsersFormatStays) {
    ProgramFitWindows fitWindows;
    frmMIVO3& w = Window();
    QApplication::setActiveWindow(&w);
    const fs::path file = data / "albacore.mv3";
    ImportAlbacoreAs(file);
    ASSERT_TRUE(w.FileOpen());
    ASSERT_EQ(w.objData().DSFName(), file.string());
    FitSchaefer();
    mivo::QtGrid& g = w.grdData();
    const clsMIVOData& d = w.objData();
    for (int32_t c = Exp_CPUE; c <= NumDataColumns; ++c)
        if (d.ColPresent(c)) ExpectShownAsStored(c, "computed");
    ASSERT_TRUE(d.ColPresent(Obs_CPUE));
    EXPECT_EQ(g.TextMatrix(1, w.GridColOfCol(Obs_CPUE)), "61.89") << "the data's first CPUE";

    // Edit > Number: the index with three decimals, the expected CPUE with one.
    services.numberFormatAnswers.push_back("0.000");
    g.Row(1);
    g.Col(w.GridColOfCol(Abund_Index));
    w.Action("mnuNumber")->trigger();
    services.numberFormatAnswers.push_back("0.0");
    g.Row(1);
    g.Col(w.GridColOfCol(Exp_CPUE));
    w.Action("mnuNumber")->trigger();
    EXPECT_EQ(g.TextMatrix(1, w.GridColOfCol(Abund_Index)), "61.890");
    w.SetUpDataGrid();
    EXPECT_EQ(d.ColFormat(Exp_CPUE), "0.0");
    EXPECT_EQ(d.ColFormat(Abund_Index), "0.000");

    // Saved and opened again: the user's format comes back with the file.
    w.mnuSave_Click();
    ASSERT_FALSE(w.objData().IsDirty());
    w.mnuClose_Click();
    Open(file);
    ASSERT_TRUE(w.FileOpen());
    EXPECT_EQ(w.objData().ColFormat(Abund_Index), "0.000");
    EXPECT_EQ(w.grdData().TextMatrix(1, w.GridColOfCol(Abund_Index)), "61.890");
}

// Values typed with more digits than a Single holds: the column keeps the
// decimals they were typed with, and every road shows at most the seven
// significant digits the status bar shows.
TEST_F(ShownValuesRoad, ValuesTypedWithMoreDigitsThanASingleHoldsShowSevenEverywhere) {
    const fs::path text = data / "series.txt";
    WriteAll(text,
             "Series\r\nYear Effort Index\r\n1990 12 94.036315\r\n1991 15 0.8442\r\n"
             "1992 9 0.25690742\r\n");
    services.textImportAnswers.push_back(
        mivo::test::WizardAnswer(1990, 1992, {0, Effort_, Abund_Index}));
    Open(text);
    frmMIVO3& w = Window();
    ASSERT_TRUE(w.FileOpen());
    ASSERT_EQ(w.objData().ColFormat(Abund_Index), "0.00000000");
    mivo::QtGrid& g = w.grdData();
    const int32_t col = w.GridColOfCol(Abund_Index);
    const char* expected[] = {"94.03632", "0.8442000", "0.2569074"};
    for (int32_t t = 1; t <= 3; ++t) {
        g.Row(t);
        g.Col(col);
        EXPECT_EQ(g.TextMatrix(t, col), expected[t - 1]) << "grid, period " << t;
    }
    g.Row(1);
    g.Col(col);
    EXPECT_EQ(w.NumberPanel(), "94.03632");
    g.Row(3);
    EXPECT_EQ(w.NumberPanel(), "0.2569074");

    // Edit > Copy of the column: the texts the grid shows.
    g.Row(1);
    g.Col(col);
    g.RowSel(3);
    g.ColSel(col);
    w.Action("mnuCopy")->trigger();
    EXPECT_EQ(services.clipboard, "94.03632\r\n0.8442000\r\n0.2569074\r\n");
}

// A value typed or pasted into a column of one decimal that the column
// would show as another number widens the column, as an import and a reopen
// do, and its other cells follow; a format chosen with Number stays.
TEST_F(ShownValuesRoad, ATypedOrPastedValueWidensItsColumnUnlessTheUserChoseTheFormat) {
    const fs::path text = data / "index.txt";
    const fs::path file = data / "index.mv3";
    WriteAll(text, "Index\r\nYear Effort Index\r\n1990 3 0.5\r\n1991 4 1.2\r\n1992 5 2.0\r\n");
    services.textImportAnswers.push_back(
        mivo::test::WizardAnswer(1990, 1992, {0, Effort_, Abund_Index}));
    dialogs.answers.push_back(text.string());
    dialogs.answers.push_back(file.string());
    frmMIVO3& w = Window();
    QApplication::setActiveWindow(&w);
    w.mnuOpen_Click();
    ASSERT_EQ(w.objData().DSFName(), file.string());

    struct Case {
        const char* value;
        bool pasted, numberFormat;
        const char* shown;  // the value's cell
        const char* other;  // period 2's 1.2
    } cases[] = {
        {"0.8442", false, false, "0.8442", "1.2000"},
        {"94.036315", false, false, "94.03632", "1.20000"},  // a Single's seven digits
        {"0.8442", true, false, "0.8442", "1.2000"},
        {"94.036315", true, false, "94.03632", "1.20000"},
        {"0.7", false, false, "0.7", "1.2"},
        {"0.8442", false, true, "0.8", "1.2"},
        {"94.036315", true, true, "94.0", "1.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + (c.pasted ? " pasted" : " typed") +
                     (c.numberFormat ? ", format chosen with Number" : ""));
        // The saved file again, its index shown with one decimal.
        if (w.objData().IsDirty()) services.messageAnswers.push_back(mivo::vbNo);
        Open(file);
        ASSERT_TRUE(w.FileOpen());
        services.messages.clear();
        ASSERT_EQ(w.objData().ColFormat(Abund_Index), "0.0");
        mivo::QtGrid& g = w.grdData();
        const int32_t col = w.GridColOfCol(Abund_Index);
        if (c.numberFormat) {
            services.numberFormatAnswers.push_back("0.0");
            g.Row(1);
            g.Col(col);
            w.Action("mnuNumber")->trigger();
        }
        TriggerEdit("mnuEditMode");
        ASSERT_TRUE(w.EditMode());
        g.Row(3);
        g.Col(col);
        g.SetFocus();
        if (c.pasted) {
            services.clipboard = std::string(c.value) + "\r\n";
            TriggerEdit("mnuPaste");
        } else {
            for (const char* k = c.value; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        EXPECT_EQ(w.objData().DB(Abund_Index, 3), std::stof(c.value));
        EXPECT_EQ(g.TextMatrix(3, col), c.shown);
        EXPECT_EQ(g.TextMatrix(2, col), c.other);
        if (!c.numberFormat) ExpectShownAsStored(Abund_Index, "typed or pasted");
        EXPECT_TRUE(services.messages.empty());
        TriggerEdit("mnuEditMode");
    }
}

// A file as earlier versions wrote it, with "0" for every column and a
// logged fit: opened again, each value reads as it is, the fit's columns
// with the general format.
TEST_F(ShownValuesRoad, AFileWhoseColumnsCarryZeroFormatsOpensShowingEveryValue) {
    ProgramFitLog fitLog;
    QtFitServices& windows = fitLog.windows;
    frmMIVO3& w = Window();
    QApplication::setActiveWindow(&w);
    const fs::path file = data / "albacore.mv3";
    ImportAlbacoreAs(file);
    ASSERT_TRUE(w.FileOpen());
    FitSchaefer();
    mivo::QtGrid& g = w.grdData();
    const clsMIVOData* d = &w.objData();

    // "0" on every column, as earlier versions stored them.
    services.numberFormatAnswers.push_back("0");
    g.Row(1);
    g.Col(g.FixedCols());
    g.ColSel(g.Cols() - 1);
    w.Action("mnuNumber")->trigger();
    for (int32_t c = 1; c <= NumDataColumns; ++c)
        if (d->ColPresent(c)) {
            ASSERT_EQ(d->ColFormat(c), "0") << c;
        }
    EXPECT_EQ(g.TextMatrix(1, w.GridColOfCol(Obs_CPUE)), "62");
    // Logged from the saved-fits window, with the file saved by it.
    services.inputAnswers.push_back("older");
    w.Action("mnuFitManager")->trigger();
    ASSERT_NE(windows.SavedFitsWindow(), nullptr);
    windows.SavedFitsWindow()->cmdAdd->click();
    w.mnuSave_Click();
    w.mnuClose_Click();
    ASSERT_FALSE(w.FileOpen());

    Open(file);
    ASSERT_TRUE(w.FileOpen());
    d = &w.objData();  // a new set
    EXPECT_EQ(d->ColFormat(Abund_Index), "0.00");
    EXPECT_EQ(g.TextMatrix(1, w.GridColOfCol(Abund_Index)), "61.89");
    g.Row(2);  // the first cell is entered afresh, so the number panel shows it
    for (int32_t c = 1; c < Exp_CPUE; ++c)
        if (d->ColPresent(c)) ExpectShownAsStored(c, "reopened");

    w.Action("mnuFitManager")->trigger();
    ASSERT_NE(windows.SavedFitsWindow(), nullptr);
    frmFitManager& fits = *windows.SavedFitsWindow();
    ASSERT_EQ(fits.grdFits->Rows(), 2);
    fits.grdFits->Row(1);
    fits.cmdLoad->click();
    ASSERT_TRUE(w.objMeth().MethDefined());
    EXPECT_EQ(g.TextMatrix(1, w.GridColOfCol(Obs_CPUE)), "61.89");
    for (int32_t c = Exp_CPUE; c <= NumDataColumns; ++c) {
        if (!d->ColPresent(c)) continue;
        EXPECT_EQ(d->ColFormat(c), kGeneralColumnFormat) << c;
        ExpectShownAsStored(c, "computed, reloaded");
    }
}

}  // namespace
