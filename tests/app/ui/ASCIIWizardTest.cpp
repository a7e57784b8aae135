// The text-import wizard driven as the user would: cells chosen in the grid,
// entries chosen in the list, the buttons pressed; and the whole import of
// an example file with the real wizard answering the data layer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "ImportColumnRule.h"
#include "QtGrid.h"
#include "QtTextImportWizard.h"
#include "ScriptedServices.h"
#include "TimingColumnCheck.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "frmASCIIWizard.h"
#include "frmMIVO3.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

namespace fs = std::filesystem;
using Column = std::vector<std::string>;

const fs::path kExamples = MIVO_EXAMPLES_DIR;

// A wizard holding the given file columns; the first row of each is its
// heading.
void Fill(frmASCIIWizard& w, const std::vector<Column>& columns) {
    std::vector<std::string> headings;
    std::vector<Column> values;
    for (const Column& c : columns) {
        headings.push_back(c.front());
        values.emplace_back(c.begin() + 1, c.end());
    }
    w.collFlexHeadings(headings);
    w.collFlexData(values);
}

// The user clicks a cell of the grid.
void Click(frmASCIIWizard& w, int32_t row, int32_t col) {
    mivo::QtGrid& g = *w.grdASCII;
    g.scrollTo(g.model()->index(row, col));
    const QRect cell = g.visualRect(g.model()->index(row, col));
    ASSERT_TRUE(cell.isValid()) << "cell " << row << "," << col << " is not on screen";
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
}

// The data columns the list offers, in order, 0 for "(None)".
std::vector<int32_t> Offered(const frmASCIIWizard& w) {
    std::vector<int32_t> ks;
    for (int i = 0; i < w.cboDBCols->count(); ++i) ks.push_back(w.cboDBCols->itemData(i).toInt());
    return ks;
}

// The user picks the entry of data column k; false when it is not offered.
bool Choose(frmASCIIWizard& w, int32_t k) {
    const int i = w.cboDBCols->findData(k);
    if (i < 0) return false;
    w.cboDBCols->setCurrentIndex(i);
    emit w.cboDBCols->activated(i);  // what a pick from the open list sends
    return true;
}

class ASCIIWizard : public ::testing::Test {
  protected:
    ASCIIWizard() {
        w.show();
        (void)QTest::qWaitForWindowExposed(&w);
    }

    // Step 2 with text column `timing` (from 0) as the periods.
    void ToStep2(int32_t timing) {
        Click(w, 2, timing);
        ASSERT_TRUE(w.cmdNext->isEnabled());
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        ASSERT_EQ(w.Step(), 2);
    }

    mivo::ScriptedServices services;
    frmASCIIWizard w;
};

// Year, effort, CPUE, its variance and catch numbers over three years.
const std::vector<Column> kSurvey = {
    {"Year", "1990", "1991", "1992"}, {"Effort", "3", "4", "5"},   {"CPUE", "0.5", "0.6", "0.7"},
    {"Var", "0.1", "0.1", "0.2"},     {"Catch", "10", "12", "14"},
};

TEST_F(ASCIIWizard, LoadsAtStep1AndHidesTheChosenTimingColumnAfterNext) {
    Fill(w, kSurvey);
    mivo::QtGrid& g = *w.grdASCII;
    EXPECT_EQ(w.windowTitle(), "ASCII File Import : Step 1 Of 2");
    EXPECT_EQ(w.fmeSel->title(), "Timing");
    EXPECT_EQ(w.LblSel->text().left(34), "This screen is used for selecting ");
    EXPECT_EQ(w.cmdNext->text(), "&Next >");
    EXPECT_EQ(w.cmdHelp->text(), "&Help");
    EXPECT_FALSE(w.cboDBCols->isVisible());
    EXPECT_FALSE(w.lblMIVO->isVisible());
    EXPECT_FALSE(w.cmdBack->isEnabled());
    EXPECT_FALSE(w.cmdFinish->isEnabled());
    // Headings in row 0, values below, all left and top.
    ASSERT_EQ(g.Cols(), 5);
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 2), "CPUE");
    EXPECT_EQ(g.TextMatrix(3, 4), "14");
    EXPECT_EQ(g.ColAlignment(4), mivo::QtGrid::AlignLeftTop);
    // The first column is marked whole, and Next takes what is marked.
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(g.Row(), 0);
    EXPECT_EQ(g.RowSel(), 3);
    EXPECT_TRUE(w.cmdNext->isEnabled());
    QTest::mouseClick(w.cmdNext, Qt::LeftButton);

    EXPECT_EQ(w.Step(), 2);
    EXPECT_EQ(w.TimingColumn(), 0);
    EXPECT_EQ(g.ColWidth(0), 0) << "the timing column is hidden";
    EXPECT_EQ(w.windowTitle(), "ASCII File Import : Step 2 Of 2");
    EXPECT_EQ(w.fmeSel->title(), "Data Columns");
    EXPECT_TRUE(w.cboDBCols->isVisible());
    EXPECT_TRUE(w.cboDBCols->isEnabled());
    EXPECT_TRUE(w.lblMIVO->isVisible());
    EXPECT_TRUE(w.cmdBack->isEnabled());
    EXPECT_FALSE(w.cmdFinish->isEnabled()) << "nothing assigned yet";
    EXPECT_FALSE(w.cmdNext->isEnabled());
    EXPECT_EQ(g.Col(), 1) << "the first column left in view";
    EXPECT_EQ(g.RowSel(), 3);
    EXPECT_EQ(Offered(w), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    EXPECT_EQ(w.cboDBCols->currentText(), "(None)");
    EXPECT_EQ(w.cboDBCols->itemText(0), "Tot. Catch Wt");
    EXPECT_EQ(w.cboDBCols->itemText(8), "Recruit. Index");
    // A move in step 2 does not enable Next.
    Click(w, 1, 2);
    EXPECT_FALSE(w.cmdNext->isEnabled());
}

// The periods come from the first and last values alone, rounded half to
// even; a column whose first or last value is no period says why.
TEST(TimingColumn, PeriodsAreTheFirstAndLastValuesRoundedHalfToEven) {
    const std::string no = "The column \"Year\" cannot give the periods: ";
    const std::string outside = " lies outside the periods a data set can number, -32768 to 32767.";
    struct Case {
        Column values;
        int16_t first, last;
        std::string refusal;
    } cases[] = {
        {{"1990", "7", "2005"}, 1990, 2005, ""},  // what lies between does not count
        {{"1990.5", "0", "1991.5"}, 1990, 1992, ""},
        {{"2.5", "0", "-0.5"}, 2, 0, ""},  // order is not checked here
        {{"-32768.5", "0", "32767.4"}, -32768, 32767, ""},
        {{"1990"}, 1990, 1990, ""},
        {{"1990", "0", "32767.5"}, 0, 0, no + "its last value, 32767.5," + outside},
        {{"1990", "0", "40000"}, 0, 0, no + "its last value, 40000," + outside},
        {{"-32769", "0", "1990"}, 0, 0, no + "its first value, -32769," + outside},
        {{"1e5", "0", "1e6"}, 0, 0, no + "its first value, 1e5," + outside},
        {{"n/a", "0", "1990"}, 0, 0, no + "its first value, n/a, is not a number."},
        {{}, 0, 0, no + "it holds no values."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.empty() ? "no values" : c.values.front());
        const TimingColumnCheck check = CheckTimingColumn("Year", c.values);
        EXPECT_EQ(check.refusal, c.refusal);
        EXPECT_EQ(check.Accepted(), c.refusal.empty());
        EXPECT_EQ(check.first, c.first);
        EXPECT_EQ(check.last, c.last);
    }
}

// In step 1 the marked column's periods decide Next; a column that gives
// none leaves Next disabled and says why under the grid, and Next refuses it
// with nothing changed. The import's notes stay in view throughout.
TEST_F(ASCIIWizard, NextFollowsTheMarkedColumnAndSaysWhyItCannot) {
    Fill(w,
         {{"Year", "1990", "1991", "1992"}, {"Big", "1", "2", "40000"}, {"Catch", "1", "2", "3"}});
    const std::string note = "The file goes on after line 202.";
    w.Notes({note});
    EXPECT_TRUE(w.cmdNext->isEnabled()) << "the first column is marked";
    EXPECT_EQ(w.lblNotes->text().toStdString(), note);

    Click(w, 2, 1);
    EXPECT_FALSE(w.cmdNext->isEnabled());
    EXPECT_TRUE(w.lblNotes->isVisible());
    EXPECT_EQ(w.lblNotes->text().toStdString(),
              note + "\n" + CheckTimingColumn("Big", {"1", "40000"}).refusal);
    w.cmdNext_Click();
    EXPECT_EQ(w.Step(), 1);
    EXPECT_EQ(w.TimingColumn(), -1);
    EXPECT_NE(w.grdASCII->ColWidth(1), 0) << "the column stays in view";
    EXPECT_EQ(w.intMinTimeP(), 0);
    EXPECT_EQ(w.intMaxTimeP(), 0);

    Click(w, 1, 0);
    EXPECT_TRUE(w.cmdNext->isEnabled());
    EXPECT_EQ(w.lblNotes->text().toStdString(), note);
    w.cmdNext_Click();
    EXPECT_EQ(w.Step(), 2);
    EXPECT_EQ(w.intMinTimeP(), 1990);
    EXPECT_EQ(w.intMaxTimeP(), 1992);
    EXPECT_EQ(w.lblNotes->text().toStdString(), note);

    // Without notes and with a column that gives periods, nothing is shown.
    Fill(w, kSurvey);
    w.Notes({});
    EXPECT_FALSE(w.lblNotes->isVisible());
}

// Effort and catch (4 to 6) and the abundance index with its variance
// (7, 8) never come in one import, whichever is assigned first.
TEST_F(ASCIIWizard, EffortAndAbundanceIndexExcludeEachOther) {
    Fill(w, kSurvey);
    ToStep2(0);

    Choose(w, Effort_);
    Click(w, 1, 2);  // leaving the column stores the choice
    EXPECT_EQ(w.enuUserColRef(2), Effort_);
    EXPECT_EQ(Offered(w), (std::vector<int32_t>{1, 2, 3, 5, 6, 9, 0}));

    // Released, the index is offered again; taken, it shuts out 4 to 6.
    Click(w, 1, 1);
    ASSERT_TRUE(Choose(w, 0));
    Click(w, 1, 2);
    EXPECT_EQ(Offered(w), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    ASSERT_TRUE(Choose(w, Abund_Index));
    Click(w, 1, 3);
    EXPECT_EQ(Offered(w), (std::vector<int32_t>{1, 2, 3, 8, 9, 0}));
    ASSERT_TRUE(Choose(w, Var_Abund_Index));
    Click(w, 1, 1);
    EXPECT_EQ(Offered(w), (std::vector<int32_t>{1, 2, 3, 9, 0}));
    for (int32_t k : {Effort_, Catch_Wt, Catch_Nums}) EXPECT_FALSE(w.IsColumnAllowed(k)) << k;
    EXPECT_TRUE(w.IsColumnAllowed(Recruit_Index));
}

// Why data columns are missing from the list, said beside it: which are
// shut out, by which text columns, and the rule.
TEST(ImportColumnRule, TheNoteSaysWhatIsNotOfferedAndWhy) {
    const std::string why =
        ": one import brings effort and catch or an abundance index and its variance, never "
        "both, as an index is taken as the catch of one unit of effort.";
    const std::string later =
        " Var. Abund. Index can be added after the import with Edit Mode and Insert Column.";
    const std::vector<std::string> headings = {"Year", "Effort", "CPUE", "Var", "Catch"};
    struct Case {
        std::vector<int32_t> userColRef;
        std::string note;
    } cases[] = {
        {{0, 0, 0, 0, 0}, ""},
        {{0, 0, 0, 0, Tot_Catch_Nums}, ""},  // neither side
        {{0, Effort_, 0, 0, 0},
         "Abundance Index and Var. Abund. Index are not offered while \"Effort\" goes to Effort" +
             why + later},
        {{0, Effort_, 0, 0, Catch_Nums},
         "Abundance Index and Var. Abund. Index are not offered while \"Effort\" goes to Effort "
         "and \"Catch\" goes to Catch Nums" +
             why + later},
        {{0, 0, 0, Var_Abund_Index, 0},
         "Effort, Catch Wt and Catch Nums are not offered while \"Var\" goes to Var. Abund. Index" +
             why},
        {{0, 0, Abund_Index, Var_Abund_Index, 0},
         "Effort, Catch Wt and Catch Nums are not offered while \"CPUE\" goes to Abundance Index "
         "and \"Var\" goes to Var. Abund. Index" +
             why},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(NotOfferedNote(headings, c.userColRef), c.note);
    }
}

// A data column belongs to one text column: it is offered to no other until
// released there by "(None)" or by another data column.
TEST_F(ASCIIWizard, AnAssignedDataColumnIsOfferedNowhereElseUntilReleased) {
    Fill(w, kSurvey);
    ToStep2(0);
    ASSERT_TRUE(Choose(w, Tot_Catch_wt));
    Click(w, 1, 4);
    EXPECT_TRUE(w.blnMIVOColSel(Tot_Catch_wt));
    EXPECT_EQ(w.cboDBCols->findData(Tot_Catch_wt), -1);

    // Back on its column the list ends with its own data column, selected.
    Click(w, 1, 1);
    EXPECT_EQ(Offered(w), (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
    EXPECT_EQ(w.cboDBCols->currentText(), "Tot. Catch Wt");

    ASSERT_TRUE(Choose(w, Mean_Wt));
    Click(w, 1, 4);
    EXPECT_FALSE(w.blnMIVOColSel(Tot_Catch_wt));
    EXPECT_TRUE(w.blnMIVOColSel(Mean_Wt));
    EXPECT_EQ(w.enuUserColRef(2), Mean_Wt);
    EXPECT_EQ(Offered(w), (std::vector<int32_t>{1, 2, 4, 5, 6, 7, 8, 9, 0}));
}

// A pick in the list counts at once: the column's heading shows it and
// Finish is offered; Back clears every assignment and every mark.
TEST_F(ASCIIWizard, AChoiceCountsAtOnceIsMarkedAndBackClearsAll) {
    Fill(w, kSurvey);
    ToStep2(0);
    ASSERT_TRUE(Choose(w, Effort_));
    EXPECT_EQ(w.enuUserColRef(2), Effort_);
    EXPECT_EQ(w.grdASCII->TextMatrix(0, 1), "Effort [Effort]");
    EXPECT_TRUE(w.cmdFinish->isEnabled());
    Click(w, 1, 4);
    ASSERT_TRUE(Choose(w, Catch_Nums));
    EXPECT_EQ(w.enuUserColRef(5), Catch_Nums);
    EXPECT_TRUE(w.blnMIVOColSel(Catch_Nums));
    EXPECT_EQ(w.grdASCII->TextMatrix(0, 4), "Catch [Catch Nums]");
    // Released, the mark goes; with nothing assigned Finish goes too.
    ASSERT_TRUE(Choose(w, 0));
    EXPECT_EQ(w.grdASCII->TextMatrix(0, 4), "Catch");
    Click(w, 1, 1);
    ASSERT_TRUE(Choose(w, 0));
    EXPECT_FALSE(w.cmdFinish->isEnabled());
    w.cmdFinish_Click();
    EXPECT_FALSE(w.OK());
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(Choose(w, Effort_));

    QTest::mouseClick(w.cmdBack, Qt::LeftButton);
    EXPECT_EQ(w.Step(), 1);
    EXPECT_NE(w.grdASCII->ColWidth(0), 0) << "the timing column is back";
    EXPECT_TRUE(w.cmdNext->isEnabled()) << "the marked first column";
    EXPECT_FALSE(w.cmdBack->isEnabled());
    EXPECT_FALSE(w.cmdFinish->isEnabled());
    for (int32_t t = 1; t <= 5; ++t) EXPECT_EQ(w.enuUserColRef(t), 0) << t;
    for (int32_t k = 1; k <= 9; ++k) EXPECT_FALSE(w.blnMIVOColSel(k)) << k;
    EXPECT_EQ(w.grdASCII->TextMatrix(0, 1), "Effort");

    ToStep2(0);
    ASSERT_TRUE(Choose(w, Effort_));
    Click(w, 1, 4);
    ASSERT_TRUE(Choose(w, Catch_Nums));
    QTest::mouseClick(w.cmdFinish, Qt::LeftButton);
    EXPECT_TRUE(w.OK());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.enuUserColRef(2), Effort_);
    EXPECT_EQ(w.enuUserColRef(5), Catch_Nums);
    for (int32_t t : {1, 3, 4}) EXPECT_EQ(w.enuUserColRef(t), 0) << t;
}

// The hidden timing column takes no data column, also when the keys reach
// it; a file of one column leaves nothing to assign, so only Cancel leads
// out.
TEST_F(ASCIIWizard, TheTimingColumnTakesNoDataColumn) {
    Fill(w, {{"Catch", "1", "2"}, {"Year", "1990", "1991"}, {"Effort", "3", "4"}});
    ToStep2(1);
    w.grdASCII->Col(1);  // as the arrow keys can
    EXPECT_EQ(Offered(w), (std::vector<int32_t>{0}));
    EXPECT_FALSE(w.cboDBCols->isEnabled());
    w.grdASCII->Col(2);
    EXPECT_TRUE(w.cboDBCols->isEnabled());
    ASSERT_TRUE(Choose(w, Effort_));
    w.cmdFinish_Click();
    EXPECT_TRUE(w.OK());
    EXPECT_EQ(w.enuUserColRef(2), 0);
    EXPECT_EQ(w.enuUserColRef(3), Effort_);

    w.show();
    Fill(w, {{"Year", "1990", "1991"}});
    ToStep2(0);
    EXPECT_EQ(Offered(w), (std::vector<int32_t>{0}));
    EXPECT_FALSE(w.cboDBCols->isEnabled());
    EXPECT_FALSE(w.cmdFinish->isEnabled());
    w.cmdFinish_Click();
    EXPECT_FALSE(w.OK());
    EXPECT_TRUE(w.cmdCancel->isEnabled());
}

// Headings without data lines, or no headings at all, give no timing
// column: only Cancel leads out.
TEST_F(ASCIIWizard, AFileWithoutValuesOffersNoWayOn) {
    for (const std::vector<Column>& file :
         {std::vector<Column>{{"Year"}, {"Catch"}}, std::vector<Column>{}}) {
        SCOPED_TRACE(file.size());
        Fill(w, file);
        if (!file.empty()) Click(w, 0, 1);
        w.cmdNext_Click();
        EXPECT_EQ(w.Step(), 1);
        EXPECT_FALSE(w.cmdNext->isEnabled());
        EXPECT_FALSE(w.cmdFinish->isEnabled());
        EXPECT_TRUE(w.cmdCancel->isEnabled());
    }
}

TEST_F(ASCIIWizard, HelpShowsItsTopic) {
    Fill(w, kSurvey);
    QTest::mouseClick(w.cmdHelp, Qt::LeftButton);
    QTest::keyClick(&w, Qt::Key_F1);
    using Shown = std::pair<std::string, int32_t>;
    EXPECT_EQ(services.helpShown, (std::vector<Shown>{{gHelpFile, 61}, {gHelpFile, 61}}));
    EXPECT_TRUE(w.isVisible());
}

// ---- through the seam, while the wizard runs modally ----

// Runs `act` on the wizard once it is up and modal.
void WhileShown(const std::function<void(frmASCIIWizard&)>& act, int triesLeft = 50) {
    QTimer::singleShot(triesLeft == 50 ? 0 : 20, [act, triesLeft] {
        auto* w = qobject_cast<frmASCIIWizard*>(QApplication::activeModalWidget());
        if (w == nullptr && triesLeft > 0) {  // not up yet
            WhileShown(act, triesLeft - 1);
            return;
        }
        if (w == nullptr) {
            ADD_FAILURE() << "no modal wizard";
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* any = qobject_cast<frmASCIIWizard*>(top)) any->reject();
            return;
        }
        act(*w);
    });
}

TEST(ASCIIWizardSeam, EveryWayOutButFinishIsCancel) {
    mivo::ScriptedServices services;
    QtTextImportWizard wizard;
    const mivo::TextImportRequest request{{"Year", "Catch"}, {{"1990", "1991"}, {"5", "6"}}, {}};
    const std::function<void(frmASCIIWizard&)> ways[] = {
        [](frmASCIIWizard& w) { QTest::mouseClick(w.cmdCancel, Qt::LeftButton); },
        [](frmASCIIWizard& w) { QTest::keyClick(&w, Qt::Key_Escape); },
        [](frmASCIIWizard& w) { w.close(); },  // the title bar's close button
        [](frmASCIIWizard& w) {                // Cancel after a complete mapping
            w.grdASCII->Row(1);
            w.cmdNext_Click();
            w.cboDBCols->setCurrentIndex(w.cboDBCols->findData(Tot_Catch_wt));
            w.cmdCancel_Click();
        },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(&way - ways);
        WhileShown(way);
        EXPECT_EQ(wizard.Run(request), std::nullopt);
    }
}

TEST(ASCIIWizardSeam, TheDataLayerImportsWhatTheUserMapped) {
    mivo::ScriptedServices services;
    QtTextImportWizard wizard;
    mivo::ServiceTable table = mivo::Services::Current();
    table.textImport = &wizard;
    const mivo::ServiceTable before = mivo::Services::Install(table);
    const fs::path file = kExamples / "albacore.txt";
    const auto rows = uitest::TextFileRows(file);
    ASSERT_GE(rows.size(), 2u);

    std::vector<std::string> headings;
    WhileShown([&headings](frmASCIIWizard& w) {
        for (int32_t c = 0; c < w.grdASCII->Cols(); ++c)
            headings.push_back(w.grdASCII->TextMatrix(0, c).toStdString());
        Click(w, 3, 0);
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        Choose(w, Tot_Catch_wt);
        Click(w, 1, 2);
        Choose(w, Abund_Index);
        QTest::mouseClick(w.cmdFinish, Qt::LeftButton);
    });
    clsMIVOData data;
    data.ImportASCIIFile(file.string());
    mivo::Services::Install(before);

    EXPECT_EQ(headings, (std::vector<std::string>{"Year", "Catch", "CPUE"}));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(data.DSDesc(), "South Atlantic albacore 1967-1989");
    EXPECT_EQ(data.MinTimeP(), static_cast<int32_t>(rows.front()[0]));
    EXPECT_EQ(data.MaxTimeP(), static_cast<int32_t>(rows.back()[0]));
    ASSERT_EQ(data.TimeInts(), static_cast<int32_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto t = static_cast<int32_t>(i + 1);
        EXPECT_EQ(data.DB(Tot_Catch_wt, t), static_cast<float>(rows[i][1])) << t;
        EXPECT_EQ(data.DB(Abund_Index, t), static_cast<float>(rows[i][2])) << t;
    }
    for (int32_t k : {Tot_Catch_Nums, Mean_Wt, Var_Abund_Index, Recruit_Index})
        EXPECT_FALSE(data.ColPresent(k)) << k;
}

}  // namespace

namespace {

// Step 1 takes grid column `timing` for the periods, step 2 gives grid
// column `col` the data column k, and Finish imports.
void MapTimeAndOneColumn(frmASCIIWizard& w, int32_t timing, int32_t col, int32_t k) {
    Click(w, 1, timing);
    QTest::mouseClick(w.cmdNext, Qt::LeftButton);
    Click(w, 1, col);
    Choose(w, k);
    QTest::mouseClick(w.cmdFinish, Qt::LeftButton);
}

// File > Open of a text file on the program's main window, answered by the
// program's own wizard.
class ImportRoad : public uitest::MainWindowTest {
  protected:
    ImportRoad() {
        mivo::ServiceTable table = mivo::Services::Current();
        table.textImport = &wizard_;
        before_ = mivo::Services::Install(table);
    }
    ~ImportRoad() override { mivo::Services::Install(before_); }

    // File, Open of the file; the Save As that follows is cancelled.
    void OpenThroughTheMenu(const fs::path& file) {
        dialogs.answers.push_back(file.string());
        Window().Action("mnuOpen")->trigger();
    }

  private:
    QtTextImportWizard wizard_;
    mivo::ServiceTable before_;
};

// A file with a byte-order mark, a first line longer than a description
// and 230 data lines: the wizard shows the first 200 and says that the file
// goes on and where the description is cut; a column whose last shown value
// is no period says why Next stays off.
TEST_F(ImportRoad, ALongFileShowsWhatASetHoldsAndSaysWhatIsLeftOut) {
    const std::string title = "Walvis Bay hake, catch per trawl day 1801-2030";
    std::string text = "\xEF\xBB\xBF" + title + "\r\nYear Big Catch\r\n";
    for (int t = 1; t <= 230; ++t)
        text += std::to_string(1800 + t) + " " + (t == 200 ? "40000" : std::to_string(t)) + " " +
                std::to_string(t * 1.5) + "\r\n";
    const fs::path file = data / "walvis.txt";
    uitest::WriteAll(file, text);
    const std::string kept = title.substr(0, 40);

    QStringList notes;
    QString bigNote;
    bool bigNext = true;
    int rows = 0;
    WhileShown([&](frmASCIIWizard& w) {
        notes = w.lblNotes->text().split(QLatin1Char('\n'));
        rows = w.grdASCII->Rows() - 1;
        Click(w, 3, 1);
        bigNext = w.cmdNext->isEnabled();
        bigNote = w.lblNotes->text();
        MapTimeAndOneColumn(w, 0, 2, Tot_Catch_wt);
    });
    frmMIVO3& win = Window();
    OpenThroughTheMenu(file);

    EXPECT_EQ(rows, 200);
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes[0].toStdString(),
              "The first line is longer than the 40 characters a data set keeps as its "
              "description: it is cut to \"" +
                  kept + "\".");
    EXPECT_EQ(notes[1].toStdString(),
              "The file goes on after line 202: only its first 200 data lines are shown and "
              "imported, as a data set holds at most 200 periods.");
    EXPECT_FALSE(bigNext);
    EXPECT_TRUE(bigNote.endsWith(
        QStringLiteral("The column \"Big\" cannot give the periods: its last value, 40000, lies "
                       "outside the periods a data set can number, -32768 to 32767.")))
        << bigNote.toStdString();

    ASSERT_TRUE(win.FileOpen());
    EXPECT_TRUE(services.messages.empty());
    const clsMIVOData& d = win.objData();
    EXPECT_EQ(d.DSDesc(), kept) << "no byte-order mark, cut at 40 characters";
    EXPECT_EQ(d.MinTimeP(), 1801);
    EXPECT_EQ(d.MaxTimeP(), 2000);
    EXPECT_EQ(d.TimeInts(), 200);
    EXPECT_EQ(d.DB(Tot_Catch_wt, 200), 300.0f);
    EXPECT_FALSE(d.ColPresent(Tot_Catch_Nums));
    EXPECT_EQ(win.windowTitle().toStdString().find("\xC3\xAF"), std::string::npos);
}

// A UTF-8 file whose description Windows-1252 cannot hold: the wizard says
// so under its grid, no box comes, and the window shows the description as
// the data-set file keeps it.
TEST_F(ImportRoad, ADescriptionTheFileCannotHoldIsToldInTheWizardAndShownAsStored) {
    const fs::path file = data / "baltic.txt";
    uitest::WriteAll(file, "Łosoś Bałtyk ≈ test\r\nYear Catch\r\n1990 5\r\n1991 6\r\n");
    QString notes;
    WhileShown([&](frmASCIIWizard& w) {
        notes = w.lblNotes->text();
        MapTimeAndOneColumn(w, 0, 1, Tot_Catch_wt);
    });
    frmMIVO3& win = Window();
    OpenThroughTheMenu(file);

    EXPECT_EQ(notes.toStdString(),
              "The description \"Łosoś Bałtyk ≈ test\" holds characters that the data-set file "
              "cannot store (Ł ś ł ≈): it is kept as \"?oso? Ba?tyk ? test\".");
    ASSERT_TRUE(win.FileOpen());
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(win.objData().DSDesc(), "?oso? Ba?tyk ? test");
    EXPECT_TRUE(win.windowTitle().endsWith(QStringLiteral(" - ?oso? Ba?tyk ? test")))
        << win.windowTitle().toStdString();
}

// The depletion example maps catch numbers and effort: the list for its
// variance column then lacks the index and its variance, and says why
// beside the list; with nothing of either side taken nothing is said.
TEST_F(ImportRoad, TheWizardSaysWhyTheIndexIsNotOfferedBesideEffort) {
    struct Seen {
        bool visible = false;
        std::string text;
        std::vector<int32_t> offered;
    };
    Seen atStep1, beforeEffort, onVar;
    WhileShown([&](frmASCIIWizard& w) {
        auto seen = [&w] {
            return Seen{w.lblNotOffered->isVisible(), w.lblNotOffered->text().toStdString(),
                        Offered(w)};
        };
        atStep1 = seen();
        Click(w, 1, 0);
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        Click(w, 1, 1);
        Choose(w, Tot_Catch_Nums);
        Click(w, 1, 2);
        beforeEffort = seen();
        Choose(w, Effort_);
        Click(w, 1, 3);
        Choose(w, Mean_Wt);
        Click(w, 1, 4);
        Choose(w, Recruit_Index);
        Click(w, 1, 5);
        onVar = seen();
        QTest::mouseClick(w.cmdFinish, Qt::LeftButton);
    });
    frmMIVO3& win = Window();
    OpenThroughTheMenu(kExamples / "depletion.txt");

    EXPECT_FALSE(atStep1.visible);
    EXPECT_FALSE(beforeEffort.visible) << "catch numbers shut nothing out";
    EXPECT_EQ(beforeEffort.text, "");
    EXPECT_TRUE(onVar.visible);
    EXPECT_EQ(onVar.text,
              "Abundance Index and Var. Abund. Index are not offered while \"Effort\" goes to "
              "Effort: one import brings effort and catch or an abundance index and its variance, "
              "never both, as an index is taken as the catch of one unit of effort. Var. Abund. "
              "Index can be added after the import with Edit Mode and Insert Column.");
    EXPECT_EQ(onVar.offered, (std::vector<int32_t>{Tot_Catch_wt, Catch_Wt, Catch_Nums, 0}));

    ASSERT_TRUE(win.FileOpen());
    EXPECT_TRUE(services.messages.empty());
    const clsMIVOData& d = win.objData();
    EXPECT_EQ(d.MinTimeP(), 2001);
    EXPECT_EQ(d.TimeInts(), 20);
    for (int32_t k : {Tot_Catch_Nums, Effort_, Mean_Wt, Recruit_Index})
        EXPECT_TRUE(d.ColPresent(k)) << k;
    EXPECT_FALSE(d.ColPresent(Var_Abund_Index));
}

// A table as R writes it, with no description line and a heading in UTF-8
// without a byte-order mark: the wizard shows its first data line as the
// headings and says under the grid what was taken for what; the heading
// line becomes the description, read as UTF-8.
TEST_F(ImportRoad, AHeadingLineOfNumbersIsToldUnderTheGrid) {
    const fs::path file = data / "r-table.txt";
    uitest::WriteAll(file, "Ann\xC3\xA9\x65 Catch Effort\n1990 5 3\n1991 6 4\n1992 7 5\n");
    QStringList headings;
    QString notes;
    bool notesVisible = false;
    WhileShown([&](frmASCIIWizard& w) {
        for (int32_t c = 0; c < w.grdASCII->Cols(); ++c) headings << w.grdASCII->TextMatrix(0, c);
        notes = w.lblNotes->text();
        notesVisible = w.lblNotes->isVisible();
        MapTimeAndOneColumn(w, 0, 1, Tot_Catch_wt);
    });
    frmMIVO3& win = Window();
    OpenThroughTheMenu(file);

    EXPECT_EQ(headings, (QStringList{"1990", "5", "3"}));
    EXPECT_TRUE(notesVisible);
    EXPECT_EQ(notes.toStdString(),
              "The second line holds only numbers: the first line was taken as the description "
              "and the second as the column headings. A file with no description line needs one "
              "added at the top.");
    ASSERT_TRUE(win.FileOpen());
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(win.objData().DSDesc(), "Ann\xC3\xA9\x65 Catch Effort");
    EXPECT_TRUE(win.windowTitle().endsWith(QString::fromUtf8("Ann\xC3\xA9\x65 Catch Effort")))
        << win.windowTitle().toStdString();
    EXPECT_EQ(win.objData().MinTimeP(), 1991);
    EXPECT_EQ(win.objData().TimeInts(), 2);
}

}  // namespace
