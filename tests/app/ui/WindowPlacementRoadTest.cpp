// Every window the program opens, each reached through its menu road from
// the real main window, on a 1400 x 900 and on a 1024 x 768 screen with a
// panel along the bottom: each lies inside the screen's available area,
// leaves the main window's menu bar clear, and is at least as large as its
// content asks.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "ContourView.h"
#include "MainGraphs.h"
#include "ModelTypes.h"
#include "ProjectionSteps.h"
#include "QtFileDialogs.h"
#include "QtFitServices.h"
#include "QtGraph.h"
#include "QtGrid.h"
#include "QtServices.h"
#include "TwoListPanel.h"
#include "UiTestSupport.h"
#include "WindowPlacer.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "frmASCIIWizard.h"
#include "frmAbout.h"
#include "frmInputParams.h"
#include "frmMIVO3.h"
#include "frmModelGraph.h"
#include "frmMultiPickItem.h"
#include "frmParams.h"
#include "frmPickItem.h"
#include "frmProjGraph.h"
#include "frmProjections.h"
#include "frmSetRange.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

using namespace uitest;

constexpr int kPanelPx = 30;  // a panel along the screen's bottom edge

struct Screen {
    int width, height;
};

// Checks every window as it comes up, once Qt and the placement are done
// with it, and remembers which it saw.
class WindowChecks : public QObject {
  public:
    explicit WindowChecks(QRect area) : area_(area) { qApp->installEventFilter(this); }
    ~WindowChecks() override { qApp->removeEventFilter(this); }

    frmMIVO3* main = nullptr;
    std::set<std::string> seen;        // class names
    std::set<const QWidget*> checked;  // for the classes without a name of their own

    // `asked` is the size w's content asked for as it opened: the smaller
    // of that and what it asks now is checked, since a message box wraps
    // its text as it shows itself, and a file list asks for more rows once
    // its folder has been read. Only what it asks now when not given.
    void Check(const QWidget& w, std::optional<QSize> asked = std::nullopt) {
        if (!w.isVisible()) return;
        const std::string name =
            std::string(w.metaObject()->className()) + " \"" + w.windowTitle().toStdString() + "\"";
        SCOPED_TRACE(name);
        seen.insert(w.metaObject()->className());
        checked.insert(&w);
        const QRect r = w.frameGeometry();
        EXPECT_TRUE(area_.contains(r))
            << "at " << r.x() << "," << r.y() << " size " << r.width() << "x" << r.height();
        // The room a window has: below the menu bar when it lies there.
        QRect room = area_;
        if (main && &w != main) {
            const QWidget* bar = main->menuBar();
            const QRect menuBar(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            EXPECT_FALSE(r.intersects(menuBar)) << "over the menu bar at " << r.y();
            if (r.top() > menuBar.bottom()) room.setTop(menuBar.bottom() + 1);
        }
        // As large as its content asks, or as the room allows where the
        // content asks for more (a file list's thirty rows), never smaller
        // than its content's least size. A text that wraps needs the height
        // it takes at the window's width, not at the width of the hint.
        const QSize frame = r.size() - w.size();
        const QSize hint = asked ? asked->boundedTo(w.sizeHint()) : w.sizeHint();
        if (hint.isValid()) {
            const QSize need = hint.boundedTo(room.size() - frame).expandedTo(w.minimumSizeHint());
            EXPECT_GE(w.width(), need.width()) << "asks for " << hint.width();
            if (!w.hasHeightForWidth()) {
                EXPECT_GE(w.height(), need.height()) << "asks for " << hint.height();
            }
        }
        if (w.hasHeightForWidth()) {
            EXPECT_GE(w.height(), w.heightForWidth(w.width()));
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // Seen before the placement, which fits the window to this size.
            if (w->isWindow() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
                QTimer::singleShot(0, w, [this, w, asked = w->sizeHint()] { Check(*w, asked); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QRect area_;
};

// Answers each modal dialog as it opens: what `act` says for its class, or
// Cancel. A dialog that comes back (after one of its own) is asked again.
class ModalDriver {
  public:
    using Act = std::function<void(QWidget&, int visit)>;

    ModalDriver() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    std::map<std::string, Act> acts;

  private:
    void Tick() {
        QWidget* w = QApplication::activeModalWidget();
        // A dialog whose act is running (and letting events run) is not
        // acted on again from inside that act.
        if (!w || w == last_ || acting_.count(w)) return;
        last_ = w;
        const int visit = visits_[w]++;
        const auto act = acts.find(w->metaObject()->className());
        // Acted on later, so the window's checks run first.
        QTimer::singleShot(20, w, [this, w, visit, act] {
            last_ = nullptr;
            acting_.insert(w);
            if (act != acts.end()) {
                act->second(*w, visit);
            } else if (auto* d = qobject_cast<QDialog*>(w)) {
                d->reject();
            }
            acting_.erase(w);
        });
    }

    QTimer timer_;
    QWidget* last_ = nullptr;
    std::set<QWidget*> acting_;
    std::map<QWidget*, int> visits_;
};

void ClickOk(QWidget& w) {
    auto* ok = w.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    ASSERT_NE(ok, nullptr) << w.metaObject()->className();
    ok->click();
}

// The texts a graph draws on its axes, elided ones included.
QStringList DrawnTexts(mivo::QtGraph& g) {
    QStringList texts;
    for (QGraphicsItem* item : g.scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->isVisible())
            texts << t->toPlainText();
    return texts;
}

class WindowPlacementRoad : public MainWindowTest, public ::testing::WithParamInterface<Screen> {
  protected:
    WindowPlacementRoad()
        : area_(0, 0, GetParam().width, GetParam().height - kPanelPx), checks_(area_) {
        mivo::WindowPlacer::AvailableArea([this](const QWidget&) { return area_; });
    }
    ~WindowPlacementRoad() override { mivo::WindowPlacer::AvailableArea(nullptr); }

    // The program's own windows behind every seam that opens one.
    void ProgramWindows() { program_.emplace(); }

    void Trigger(frmMIVO3& w, const char* action) {
        QAction* a = w.Action(action);
        ASSERT_NE(a, nullptr) << action;
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
        QApplication::processEvents();
    }

    static QStringList GraphMenu(frmMIVO3& w) {
        QStringList titles;
        for (QAction* a : w.Menu("mnuWindow")->actions()) titles << a->text();
        return titles;
    }

    // Chooses the graph in the Graph menu, which is rebuilt as it shows.
    static void ChooseGraph(frmMIVO3& w, const QString& title) {
        for (QAction* a : w.Menu("mnuWindow")->actions())
            if (a->text() == title) {
                a->trigger();
                break;
            }
        QApplication::processEvents();
    }

    // Fit, New Fit answered: the Schaefer model from the pick list (or the
    // first entry of any other pick list), the input parameters as shown
    // (the fit drawn on the contour plot when watched), ranges and starting
    // values as offered.
    static void FitActs(ModalDriver& driver, bool watched) {
        driver.acts["frmPickItem"] = [](QWidget& d, int) {
            auto& p = static_cast<frmPickItem&>(d);
            const auto found = p.lstPickList->findItems(
                QString::fromStdString(gModelNames(mtSchaefer)), Qt::MatchExactly);
            if (!found.isEmpty()) p.lstPickList->setCurrentItem(found.front());
            p.cmdOK_Click();
        };
        driver.acts["frmInputParams"] = [watched](QWidget& d, int) {
            static_cast<frmInputParams&>(d).chkViewMin()->setChecked(watched);
            ClickOk(d);
        };
        driver.acts["frmContourRange"] = [](QWidget& d, int) { ClickOk(d); };
        driver.acts["frmStartVals"] = [](QWidget& d, int) { ClickOk(d); };
    }

    QRect area_;
    WindowChecks checks_;
    std::optional<QtServices> program_;
};

TEST_P(WindowPlacementRoad, EveryWindowOpensOnTheScreenClearOfTheMenuBarAndWhole) {
    ModalDriver driver;
    frmMIVO3& w = Window();
    checks_.main = &w;
    gHelpFile =
        (std::filesystem::path(MIVO_EXAMPLES_DIR).parent_path() / "app/resources/MIVO3.html")
            .string();
    QApplication::processEvents();
    ProgramWindows();

    // Help: About, its citation, and the help window.
    driver.acts["frmAbout"] = [](QWidget& d, int visit) {
        if (visit == 0)
            static_cast<frmAbout&>(d).cmdCitation_Click();
        else
            static_cast<QDialog&>(d).accept();
    };
    driver.acts["CitationsForm"] = [](QWidget& d, int) { ClickOk(d); };
    Trigger(w, "mnuAbout");
    Trigger(w, "mnuHelpContents");
    // Options, Settings; File, New; the import wizard of File, Open: each
    // cancelled.
    Trigger(w, "mnuSettings");
    Trigger(w, "mnuNew");
    Open(std::filesystem::path(MIVO_EXAMPLES_DIR) / "albacore.txt");
    EXPECT_FALSE(w.FileOpen());

    // The albacore series, imported as the other roads do.
    {
        mivo::ServiceTable t = mivo::Services::Current();
        t.textImport = &services;
        mivo::Services::Install(t);
        OpenAlbacore();
        t.textImport = program_->Table().textImport;
        mivo::Services::Install(t);
    }
    ASSERT_TRUE(w.FileOpen());
    Trigger(w, "mnuFileDescription");
    // Edit, Number and Format, each cancelled.
    Trigger(w, "mnuNumber");
    Trigger(w, "mnuFormat");

    // Fit, New Fit: the model's pick list, the input parameters with the
    // contour plot, its ranges, then the report and the catch graph.
    FitActs(driver, true);
    Trigger(w, "mnuNewModel");
    ASSERT_TRUE(w.objMeth().MethDefined());

    // Data, Data Plots: the pick list and the plot.
    Trigger(w, "mnuDataPlots");

    // Every graph the Graph menu lists.
    for (const QString& title : GraphMenu(w)) ChooseGraph(w, title);

    // Fit, Generate Conf. Ints: the progress window, the range dialog; the
    // histograms are listed in the Graph menu, not opened, and each shows
    // its labels whole when opened from there.
    driver.acts["frmSetRange"] = [](QWidget& d, int) {
        static_cast<frmSetRange&>(d).cmdOK->click();
    };
    Trigger(w, "mnuGenerateConfInts");
    int histograms = 0;
    for (const QString& title : GraphMenu(w)) {
        auto* g = dynamic_cast<frmModelGraph*>(w.Graphs().Windows().Find(title.toStdString()));
        if (!g || g->GraphType() != mivo::mgHistogram) continue;
        ++histograms;
        EXPECT_FALSE(g->isVisible()) << title.toStdString();
        ChooseGraph(w, title);
        ASSERT_TRUE(g->isVisible());
        for (const QString& t : DrawnTexts(g->mgphPlot()))
            EXPECT_FALSE(t.contains(QStringLiteral("...")) || t.contains(QChar(0x2026)))
                << title.toStdString() << ": " << t.toStdString();
        EXPECT_GE(g->mgphPlot().BarLabels().size(), 3);
    }
    EXPECT_EQ(histograms, 5);  // K, q, r, MSY and replacement yield
    // The report, grown for the intervals while it was shown.
    ASSERT_NE(program_->Fit().ParamsWindow(), nullptr);
    EXPECT_TRUE(program_->Fit().ParamsWindow()->isVisible());
    checks_.Check(*program_->Fit().ParamsWindow());

    // Fit, Fit Manager; Projections, Set Up Scenarios.
    Trigger(w, "mnuFitManager");
    Trigger(w, "mnuViewProj");
    QApplication::processEvents();

    for (const char* window :
         {"frmMIVO3", "frmAbout", "CitationsForm", "QTextBrowser", "frmOptions", "frmNewFile",
          "frmASCIIWizard", "QInputDialog", "frmNumberFormat", "QFontDialog", "frmPickItem",
          "frmInputParams", "frmContourRange", "frmParams", "frmModelGraph", "frmProgress",
          "frmSetRange", "frmFitManager", "frmProjections"})
        EXPECT_TRUE(checks_.seen.count(window)) << window << " was not seen";
    int contours = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (dynamic_cast<ContourView*>(top) && checks_.checked.count(top)) ++contours;
    EXPECT_EQ(contours, 1) << "the contour plot was not seen";
}

// The file dialogs, the text-import wizard's two pages, the print dialog,
// the graph editor, message boxes, the scenario editor with scenarios typed,
// both kinds of projection graph and the dialogs of the Edit menu.
TEST_P(WindowPlacementRoad, FileDialogsProjectionsAndEditDialogsOpenOnTheScreenAndWhole) {
    ModalDriver driver;
    frmMIVO3& w = Window();
    checks_.main = &w;
    QtFileDialogs fileDialogs(&w);
    dialogs.shown = &fileDialogs;
    QApplication::processEvents();
    ProgramWindows();

    // Each file dialog takes the next name, or is cancelled when none is left.
    std::deque<QString> files;
    driver.acts["QFileDialog"] = [&files](QWidget& d, int) {
        auto& f = static_cast<QFileDialog&>(d);
        // Once its folder is read, the list shows every text whole.
        for (QAbstractItemView* view : f.findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || view->objectName() == QLatin1String("sidebar")) continue;
            EXPECT_TRUE(
                QTest::qWaitFor([view] { return view->model()->hasChildren(view->rootIndex()); }));
            auto* tree = qobject_cast<QTreeView*>(view);
            if (!tree) continue;
            for (int c = 0; c < tree->header()->count(); ++c) {
                if (tree->header()->isSectionHidden(c)) continue;
                EXPECT_GE(tree->header()->sectionSize(c), view->sizeHintForColumn(c))
                    << f.windowTitle().toStdString() << ", column " << c;
            }
        }
        if (files.empty()) return f.reject();
        // Typed into the name box: a name chosen from the list waits for
        // the folder to be read.
        auto* name = f.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(files.front());
        files.pop_front();
        static_cast<QDialog&>(f).accept();  // as the Open or Save button does
    };
    // Each message box is answered with the next button, or its default.
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<std::string> boxes;
    driver.acts["QMessageBox"] = [&answers, &boxes](QWidget& d, int) {
        auto& b = static_cast<QMessageBox&>(d);
        boxes.push_back(b.text().toStdString());
        QAbstractButton* button = b.defaultButton();
        if (!answers.empty()) {
            if (QAbstractButton* a = b.button(answers.front())) button = a;
            answers.pop_front();
        }
        ASSERT_NE(button, nullptr) << b.text().toStdString();
        button->click();
    };

    // File, Open of a text file: its pick, the wizard's first page (the
    // years), its second with catch and effort marked in the headings, then
    // Save As for the imported set.
    driver.acts["frmASCIIWizard"] = [this](QWidget& d, int) {
        auto& wz = static_cast<frmASCIIWizard&>(d);
        const auto clickColumn = [&wz](int32_t col) {
            mivo::QtGrid& g = *wz.grdASCII;
            QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                              g.visualRect(g.model()->index(1, col)).center());
        };
        const auto choose = [&wz](int32_t k) {
            const int i = wz.cboDBCols->findData(k);
            ASSERT_GE(i, 0) << k;
            wz.cboDBCols->setCurrentIndex(i);
            emit wz.cboDBCols->activated(i);
        };
        // The first page marks the years column once it has settled.
        ASSERT_TRUE(QTest::qWaitFor([&wz] { return wz.cmdNext->isEnabled(); }));
        QTest::mouseClick(wz.cmdNext, Qt::LeftButton);
        ASSERT_EQ(wz.Step(), 2);
        QApplication::processEvents();
        checks_.Check(wz);
        clickColumn(1);
        choose(Tot_Catch_wt);
        clickColumn(2);
        choose(Effort_);
        clickColumn(1);
        QApplication::processEvents();
        checks_.Check(wz);
        QTest::mouseClick(wz.cmdFinish, Qt::LeftButton);
    };
    const fs::path text = fs::path(MIVO_EXAMPLES_DIR) / "yellowfin.txt";
    files = {QString::fromStdString(text.string()),
             QString::fromStdString((data / "yellowfin.MV3").string())};
    Trigger(w, "mnuOpen");
    ASSERT_TRUE(w.FileOpen());
    EXPECT_EQ(w.objData().DSFName(), (data / "yellowfin.MV3").string());
    EXPECT_TRUE(files.empty());

    // File, Export and File, Save As (cancelled); File, Print with no
    // printer, which says where the PDF file went.
    const QString exported = QString::fromStdString((data / "exported.txt").string());
    files = {exported};
    Trigger(w, "mnuTextExport");
    EXPECT_TRUE(fs::exists(data / "exported.txt"));
    // Again to the same file: the file dialog's own question, answered No,
    // then the dialog cancelled.
    files = {exported};
    answers = {QMessageBox::No};
    const size_t beforeReplace = boxes.size();
    Trigger(w, "mnuTextExport");
    EXPECT_EQ(boxes.size(), beforeReplace + 1);
    Trigger(w, "mnuSaveAs");
    const fs::path pdfs = root / "pdf";
    {
        ProgramPrinter pdf(pdfs);
        Trigger(w, "mnuPrint");
    }
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("PDF"), std::string::npos) << boxes.back();

    // Fit, New Fit; a graph's editor, and Print Graph with a printer: its
    // print dialog, cancelled. (Without one it writes a PDF file and says
    // where in a message box, as File, Print did.)
    FitActs(driver, false);
    Trigger(w, "mnuNewModel");
    ASSERT_TRUE(w.objMeth().MethDefined());
    frmModelGraph* graph = nullptr;
    for (const QString& title : GraphMenu(w))
        if (auto* g = dynamic_cast<frmModelGraph*>(w.Graphs().Windows().Find(title.toStdString()));
            g && g->isVisible())
            graph = g;
    ASSERT_NE(graph, nullptr);
    // The editor shows the graph's titles whole.
    driver.acts["mivo::QtGraphEditor"] = [](QWidget& d, int) {
        for (const QLineEdit* box : d.findChildren<QLineEdit*>()) {
            // A box's frame, margins and cursor take 9 pixels beside its text.
            constexpr int kBoxChromePx = 9;
            EXPECT_GE(box->width(),
                      QFontMetrics(box->font()).horizontalAdvance(box->text()) + kBoxChromePx)
                << box->text().toStdString();
        }
        static_cast<QDialog&>(d).reject();
    };
    graph->tlbUtils_ButtonClick("EditGraph");
    {
        ProgramPrinter printer(pdfs, ProgramPrinter::Output::Printer);
        graph->tlbUtils_ButtonClick("PrintGraph");
    }

    // Projections: the scenario editor with two scenarios typed; Project
    // with both chosen; intervals, then Project With Conf. Ints.
    Trigger(w, "mnuViewProj");
    frmProjections* editor = w.ProjEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(uitest::TypeTwoScenarios(*editor), "");
    QApplication::processEvents();
    checks_.Check(*editor);
    driver.acts["frmMultiPickItem"] = [](QWidget& d, int) {
        auto& p = static_cast<frmMultiPickItem&>(d);
        p.lists->cmdSelectAll->click();
        p.cmdOK->click();
    };
    Trigger(w, "mnuProject");
    auto* projection = dynamic_cast<frmProjGraph*>(w.Graphs().Windows().Find("Projection #1"));
    ASSERT_NE(projection, nullptr);
    EXPECT_TRUE(projection->isVisible());
    driver.acts["frmSetRange"] = [](QWidget& d, int) {
        static_cast<frmSetRange&>(d).cmdOK->click();
    };
    Trigger(w, "mnuGenerateConfInts");
    ASSERT_TRUE(w.objMeth().IsBSDone());
    Trigger(w, "mnuProjWithCI");
    auto* band = dynamic_cast<frmProjGraph*>(w.Graphs().Windows().Find("Projection #2"));
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->isVisible());

    // Edit, Edit Mode (Yes, the fit goes); Insert Column with one column
    // picked (Yes); Insert Row (cancelled); Delete Column of every column,
    // refused.
    answers = {QMessageBox::Yes};
    Trigger(w, "mnuEditMode");
    ASSERT_TRUE(w.EditMode());
    driver.acts["frmMultiPickItem"] = [](QWidget& d, int) {
        auto& p = static_cast<frmMultiPickItem&>(d);
        p.lists->lstUnSelected->setCurrentRow(0);
        p.lists->cmdSelectOne->click();
        p.cmdOK->click();
    };
    answers = {QMessageBox::Yes};
    Trigger(w, "mnuInsertColumn");
    EXPECT_TRUE(answers.empty());
    // Insert Row at the first period: its question, cancelled.
    answers = {QMessageBox::Cancel};
    Trigger(w, "mnuInsertRow");
    EXPECT_TRUE(answers.empty());
    driver.acts["frmMultiPickItem"] = [](QWidget& d, int) {
        auto& p = static_cast<frmMultiPickItem&>(d);
        p.lists->cmdSelectAll->click();
        p.cmdOK->click();
    };
    answers = {QMessageBox::Yes, QMessageBox::Ok};
    const size_t beforeRefusal = boxes.size();
    Trigger(w, "mnuDeleteColumn");
    EXPECT_EQ(boxes.size(), beforeRefusal + 2);
    // Out of edit mode, File, Open once more: the question about the
    // changed set, cancelled.
    Trigger(w, "mnuEditMode");
    ASSERT_FALSE(w.EditMode());
    answers = {QMessageBox::Cancel};
    const size_t beforeQuestion = boxes.size();
    Trigger(w, "mnuOpen");
    EXPECT_EQ(boxes.size(), beforeQuestion + 1);
    EXPECT_TRUE(w.FileOpen());
    QApplication::processEvents();

    for (const char* window :
         {"QFileDialog", "frmASCIIWizard", "QMessageBox", "QPrintDialog", "mivo::QtGraphEditor",
          "frmProjections", "frmMultiPickItem", "frmProjGraph", "frmPickItem", "frmSetRange"})
        EXPECT_TRUE(checks_.seen.count(window)) << window << " was not seen";
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowPlacementRoad,
                         ::testing::Values(Screen{1400, 900}, Screen{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
