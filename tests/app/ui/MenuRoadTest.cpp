// The main window's menus as a user drives them: every graph of a fit chosen
// again and again from the Graph menu, by its item and by the keyboard, while
// the window's state changes under the open menu; the commands that read or
// write the whole set refused while a projection with bands runs; the grid
// holding the keyboard after Open and New; and the details of the saved-fits
// window, the number-format dialog and the fit's input boxes.
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "MainGraphs.h"
#include "ModelTypes.h"
#include "QtEditDialogs.h"
#include "QtFitServices.h"
#include "QtGrid.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "clsProjScenario.h"
#include "frmFitManager.h"
#include "frmMIVO3.h"
#include "frmModelGraph.h"
#include "frmNumberFormat.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

using namespace uitest;

const fs::path kExamples = MIVO_EXAMPLES_DIR;

// Runs f on the modal dialog the next command opens, once it is up.
void OnNextModal(std::function<void(QWidget&)> f) {
    QTimer::singleShot(0, [f = std::move(f)] {
        QWidget* m = QApplication::activeModalWidget();
        ASSERT_NE(m, nullptr);
        QApplication::setActiveWindow(m);
        f(*m);
    });
}

// Sets the menus again whenever a graph window comes up, as a desktop does
// when the window system moves the focus to it.
class MenusOnShow : public QObject {
  public:
    explicit MenusOnShow(frmMIVO3& w) : w_(w) { qApp->installEventFilter(this); }
    ~MenusOnShow() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<frmModelGraph*>(watched))
            w_.EnableControls();
        return false;
    }

  private:
    frmMIVO3& w_;
};

class MenuRoad : public MainWindowTest {
  protected:
    MenuRoad() { saved_ = gSettings; }
    ~MenuRoad() override { gSettings = saved_; }

    // Imports the albacore series and saves it as `file`.
    frmMIVO3& OpenAlbacoreAs(const fs::path& file) {
        frmMIVO3& w = Window();
        services.textImportAnswers.push_back(
            mivo::test::WizardAnswer(1967, 1989, {0, Tot_Catch_wt, Abund_Index}));
        dialogs.answers.push_back((kExamples / "albacore.txt").string());
        dialogs.answers.push_back(file.string());
        w.mnuOpen_Click();
        EXPECT_TRUE(w.FileOpen());
        return w;
    }

    // The Graph menu opened by Alt+G, as the keyboard opens it.
    QMenu* OpenGraphMenuByKey(frmMIVO3& w) {
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, Qt::Key_G, Qt::AltModifier);
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_EQ(m, w.Menu("mnuWindow"));
        return m;
    }

    std::vector<frmModelGraph*> Visible(frmMIVO3& w) {
        std::vector<frmModelGraph*> shown;
        for (int32_t i = 1; i <= w.Graphs().Count(); ++i)
            if (auto* g = dynamic_cast<frmModelGraph*>(&w.Graphs().Windows().Item(i)))
                if (g->isVisible()) shown.push_back(g);
        return shown;
    }
    void HideGraphs(frmMIVO3& w) {
        for (frmModelGraph* g : Visible(w)) g->close();
    }

    MinimiserSettings saved_;
};

TEST_F(MenuRoad, EveryGraphChosenAgainAndAgainByItsItemAndByKeyShowsThatGraph) {
    frmMIVO3& w = OpenAlbacoreAs(data / "albacore.mv3");
    FitSchaefer();
    w.show();
    MenusOnShow focusMoves(w);

    QMenu* menu = OpenGraphMenuByKey(w);
    ASSERT_NE(menu, nullptr);
    std::vector<QString> titles;
    for (QAction* a : menu->actions()) titles.push_back(a->text());
    menu->hide();
    ASSERT_EQ(titles.size(), static_cast<size_t>(w.Graphs().Count()));
    ASSERT_GE(titles.size(), 5u);

    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < titles.size(); ++i) {
            const std::string title = titles[i].toStdString();
            // By the item: the menu open, the window's state set again (as
            // when the focus moves), then the item chosen.
            HideGraphs(w);
            menu = OpenGraphMenuByKey(w);
            ASSERT_NE(menu, nullptr);
            QPointer<QAction> item = menu->actions().at(static_cast<qsizetype>(i));
            w.EnableControls();
            ASSERT_FALSE(item.isNull()) << "an item freed under the open menu";
            EXPECT_EQ(menu->actions().at(static_cast<qsizetype>(i)), item.data());
            item->trigger();
            menu->hide();
            EXPECT_FALSE(item.isNull()) << "the item freed while it fired: " << title;
            std::vector<frmModelGraph*> shown = Visible(w);
            ASSERT_EQ(shown.size(), 1u) << title;
            EXPECT_EQ(shown[0]->UserTitle(), title);

            // By key: Alt+G, Down to the entry, Enter.
            HideGraphs(w);
            menu = OpenGraphMenuByKey(w);
            ASSERT_NE(menu, nullptr);
            // The keyboard opens the menu on its first entry.
            for (size_t k = 0; k < i; ++k) QTest::keyClick(menu, Qt::Key_Down);
            w.EnableControls();
            QTest::keyClick(menu, Qt::Key_Return);
            EXPECT_FALSE(menu->isVisible());
            shown = Visible(w);
            ASSERT_EQ(shown.size(), 1u) << title;
            EXPECT_EQ(shown[0]->UserTitle(), title);
        }
    }
    // The list still names every graph, once each.
    menu = OpenGraphMenuByKey(w);
    ASSERT_NE(menu, nullptr);
    std::vector<QString> after;
    for (QAction* a : menu->actions()) after.push_back(a->text());
    menu->hide();
    EXPECT_EQ(after, titles);
}

// A progress window that runs a step at its first Cancel poll: the user
// acting while the run goes on.
class ProgressThatActs final : public mivo::IProgressFactory {
  public:
    ProgressThatActs(mivo::IProgressFactory& inner, std::function<void()> act)
        : inner_(inner), act_(std::move(act)) {}
    std::unique_ptr<mivo::IProgress> NewProgress() override {
        return std::make_unique<Progress>(inner_.NewProgress(), *this);
    }

  private:
    class Progress final : public mivo::IProgress {
      public:
        Progress(std::unique_ptr<mivo::IProgress> inner, ProgressThatActs& owner)
            : inner_(std::move(inner)), owner_(owner) {}
        void Caption(const std::string& t) override { inner_->Caption(t); }
        void Max(int16_t m) override { inner_->Max(m); }
        void Value(int16_t v) override { inner_->Value(v); }
        bool CancelPressed() override {
            if (owner_.act_) std::exchange(owner_.act_, nullptr)();
            return inner_->CancelPressed();
        }

      private:
        std::unique_ptr<mivo::IProgress> inner_;
        ProgressThatActs& owner_;
    };
    mivo::IProgressFactory& inner_;
    std::function<void()> act_;
};

TEST_F(MenuRoad, WholeSetCommandsAreRefusedWhileAProjectionWithBandsRuns) {
    const fs::path file = data / "albacore.mv3";
    frmMIVO3& w = OpenAlbacoreAs(file);
    clsMIVOData& d = w.objData();
    // A catch scenario of ten periods beyond the data, saved with the set.
    auto s = std::make_unique<clsProjScenario>();
    s->Title("Quota");
    s->VecType(1);
    for (int32_t t = d.NAPoints() + 1; t <= 201; ++t) s->Vector(t, 25.0);
    d.AddProjScenario(std::move(s), "Quota");
    d.NumPts(10);
    w.mnuSave_Click();
    services.optionsAnswers.push_back(
        mivo::MinimiserOptions{500, 50, DEFAULT_FTOL, DEFAULT_XTOL, 3});
    w.Action("mnuSettings")->trigger();
    FitSchaefer();
    w.Action("mnuGenerateConfInts")->trigger();
    ASSERT_TRUE(w.objMeth().IsBSDone());
    w.EnableControls();
    ASSERT_TRUE(w.Action("mnuProjWithCI")->isEnabled());
    const std::string before = ReadAll(file);
    const int32_t periods = d.NAPoints();

    const char* const wholeSet[] = {"mnuSave",       "mnuSaveAs",          "mnuPrint",
                                    "mnuTextExport", "mnuFileDescription", "mnuFormat",
                                    "mnuNumber"};
    std::map<std::string, bool> enabledDuringRun;
    bool ran = false;
    const size_t asked = dialogs.requests.size(), inputs = services.inputs.size(),
                 printed = services.printed.size(), formats = services.numberFormatRequests.size(),
                 fonts = services.fontRequests.size();
    ProgressThatActs progress(*mivo::Services::Current().progress, [&] {
        ran = true;
        EXPECT_GT(d.NAPoints(), periods) << "the run's periods are in the set";
        for (const char* name : wholeSet) {
            enabledDuringRun[name] = w.Action(name)->isEnabled();
            w.Action(name)->trigger();
        }
        // Called as the menus would: each command checks for itself.
        w.mnuSave_Click();
        w.mnuSaveAs_Click();
        w.mnuPrint_Click();
        w.mnuTextExport_Click();
        w.mnuFileDescription_Click();
        w.mnuFormat_Click();
        w.mnuNumber_Click();
    });
    mivo::ServiceTable t = mivo::Services::Current();
    t.progress = &progress;
    const mivo::ServiceTable previous = mivo::Services::Install(t);
    services.pickAnswers.push_back("Quota");
    services.rangeAnswers.push_back(mivo::RangeAnswer{0.05f, 0.95f});
    w.Action("mnuProjWithCI")->trigger();
    mivo::Services::Install(previous);

    ASSERT_TRUE(ran);
    for (const char* name : wholeSet) EXPECT_FALSE(enabledDuringRun[name]) << name;
    EXPECT_EQ(ReadAll(file), before) << "the file changed during the run";
    EXPECT_EQ(dialogs.requests.size(), asked);
    EXPECT_EQ(services.inputs.size(), inputs);
    EXPECT_EQ(services.printed.size(), printed);
    EXPECT_EQ(services.numberFormatRequests.size(), formats);
    EXPECT_EQ(services.fontRequests.size(), fonts);
    // After the run the set is its own size again and the commands return.
    EXPECT_EQ(d.NAPoints(), periods);
    for (const char* name : wholeSet) EXPECT_TRUE(w.Action(name)->isEnabled()) << name;
}

TEST_F(MenuRoad, TheGridHoldsTheKeyboardAfterOpenAndNew) {
    frmMIVO3& w = OpenAlbacoreAs(data / "albacore.mv3");
    w.show();
    QApplication::setActiveWindow(&w);
    mivo::QtGrid& g = w.grdData();
    EXPECT_EQ(QApplication::focusWidget(), &g);

    // Ctrl+M, then 99 and Enter on the first catch cell.
    QTest::keyClick(&g, Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(w.EditMode());
    const int32_t catchCol = w.GridColOfCol(Tot_Catch_wt);
    g.Row(w.FixedRows());
    g.Col(catchCol);
    // Each key goes where the keyboard is: the first opens the cell's edit.
    for (Qt::Key k : {Qt::Key_9, Qt::Key_9, Qt::Key_Return})
        QTest::keyClick(QApplication::focusWidget(), k);
    EXPECT_FLOAT_EQ(w.objData().DB(Tot_Catch_wt, 1), 99.0f);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_FALSE(w.EditMode());

    // New: the grid has the keyboard for the first value.
    services.messageAnswers.push_back(mivo::vbNo);  // the changed set is not saved
    mivo::NewDataSetAnswer a;
    a.description = "typed";
    a.minTimeP = 2000;
    a.maxTimeP = 2004;
    a.colChosen[Effort_] = true;
    services.newDataSetAnswers.push_back(a);
    dialogs.answers.push_back((data / "typed.mv3").string());
    w.chkTogg(1)->setFocus();  // the keyboard elsewhere before the command
    w.Action("mnuNew")->trigger();
    ASSERT_TRUE(w.FileOpen());
    EXPECT_EQ(QApplication::focusWidget(), &g);
}

TEST_F(MenuRoad, SavedFitsHideOnEscapeAndLoadFitGivesTheMainWindowTheFocus) {
    QtFitServices windows;
    mivo::ServiceTable t = mivo::Services::Current();
    t.fitWindows = &windows;
    t.mainWindow = &windows;
    const mivo::ServiceTable previous = mivo::Services::Install(t);
    gFitReloaded = false;

    frmMIVO3& w = OpenAlbacoreAs(data / "albacore.mv3");
    w.show();
    FitSchaefer();
    w.Action("mnuFitManager")->trigger();
    frmFitManager* fits = windows.SavedFitsWindow();
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(fits->window()->parentWidget(), &w) << "a window of the main window";
    services.inputAnswers.push_back("base case");
    fits->cmdAdd->click();
    ASSERT_EQ(fits->grdFits->Rows(), 2);

    // Escape hides it, wherever the keyboard is in it.
    QApplication::setActiveWindow(fits);
    fits->grdFits->setFocus();
    QTest::keyClick(fits->grdFits, Qt::Key_Escape);
    EXPECT_FALSE(fits->isVisible());

    // Load Fit: the main window takes the focus back.
    w.Action("mnuFitManager")->trigger();
    ASSERT_TRUE(fits->isVisible());
    QApplication::setActiveWindow(fits);
    fits->grdFits->Row(1);
    services.messageAnswers.push_back(mivo::vbYes);  // drop the current fit
    fits->cmdLoad->click();
    ASSERT_TRUE(w.objMeth().MethDefined());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }, 1000));

    mivo::Services::Install(previous);
    gFitReloaded = false;
}

TEST_F(MenuRoad, ScrollingTheDecimalPlacesSelectsTheFirstEntryShown) {
    QtEditDialogs editDialogs;
    mivo::ServiceTable t = mivo::Services::Current();
    t.editDialogs = &editDialogs;
    const mivo::ServiceTable previous = mivo::Services::Install(t);

    frmMIVO3& w = OpenAlbacoreAs(data / "albacore.mv3");
    w.show();
    mivo::QtGrid& g = w.grdData();
    const int32_t catchCol = w.GridColOfCol(Tot_Catch_wt);
    g.Row(w.FixedRows());
    g.Col(catchCol);
    g.ColSel(catchCol);
    int chosen = -1;
    OnNextModal([&](QWidget& m) {
        auto* dialog = qobject_cast<frmNumberFormat*>(&m);
        ASSERT_NE(dialog, nullptr);
        QListWidget* list = dialog->lstDecPlaces;
        list->setCurrentRow(0);  // 15 places, the list at its top
        QApplication::processEvents();
        // Two wheel notches down the list, as the mouse scrolls it.
        QScrollBar* bar = list->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 2) << "the list must scroll";
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QApplication::processEvents();
        chosen = list->currentRow();
        EXPECT_EQ(list->currentRow(), bar->value());
        EXPECT_EQ(list->itemAt(1, 1), list->currentItem());
        dialog->cmdOK->click();
    });
    w.Action("mnuNumber")->trigger();
    EXPECT_EQ(chosen, 2);
    // 15 − 2 places.
    EXPECT_EQ(w.objData().ColFormat(Tot_Catch_wt), "0." + std::string(13, '0'));
    mivo::Services::Install(previous);
}

TEST_F(MenuRoad, AClickInAFitBoxSelectsItsTextAsTabDoes) {
    QtFitServices real;
    mivo::ServiceTable t = mivo::Services::Current();
    t.inputParams = &real;
    t.modelDialogs = &real;
    t.mainWindow = &real;
    const mivo::ServiceTable previous = mivo::Services::Install(t);
    frmMIVO3& w = OpenAlbacoreAs(data / "albacore.mv3");
    w.show();
    std::vector<std::string> clickedBoxes;
    // Clicks each open box of the dialog, the keyboard first on a button so
    // that the click is what brings the focus.
    auto clickEachBox = [&](QWidget& m) {
        for (QLineEdit* box : m.findChildren<QLineEdit*>()) {
            if (!box->isEnabled()) continue;
            m.findChild<QPushButton*>(QStringLiteral("cmdOK"))->setFocus();
            box->deselect();
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, box->height() / 2));
            QApplication::processEvents();
            EXPECT_EQ(box->selectedText(), box->text()) << box->objectName().toStdString();
            clickedBoxes.push_back(box->objectName().toStdString());
        }
    };
    std::function<void(QWidget&)> ranges = [&](QWidget& m) {
        clickEachBox(m);
        QMetaObject::invokeMethod(&m, "reject");
    };
    OnNextModal([&](QWidget& m) {
        clickEachBox(m);
        // Watch the minimisation: the contour ranges come next.
        QCheckBox* watch = m.findChild<QCheckBox*>(QStringLiteral("chkViewMin"));
        ASSERT_NE(watch, nullptr);
        watch->setChecked(true);
        OnNextModal(ranges);
        QPushButton* ok = m.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    services.pickAnswers.push_back(gModelNames(mtSchaefer));
    w.Action("mnuNewModel")->trigger();
    for (const char* name : {"txtInitProp", "txtLag", "txtP1Lo", "txtP1HI", "txtP2Lo", "txtP2Hi"})
        EXPECT_NE(std::find(clickedBoxes.begin(), clickedBoxes.end(), name), clickedBoxes.end())
            << name;
    mivo::Services::Install(previous);
}

}  // namespace
