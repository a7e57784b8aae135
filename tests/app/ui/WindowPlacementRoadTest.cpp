// Every window the program opens, each reached through its menu road from
// the real main window, on a 1400 x 900 and on a 1024 x 768 screen with a
// panel along the bottom: each lies inside the screen's available area,
// leaves the main window's menu bar clear, and is at least as large as its
// content asks.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <map>
#include <set>

#include "ContourView.h"
#include "MainGraphs.h"
#include "ModelTypes.h"
#include "QtFitServices.h"
#include "QtGraph.h"
#include "QtServices.h"
#include "UiTestSupport.h"
#include "WindowPlacer.h"
#include "clsMethManager.h"
#include "frmAbout.h"
#include "frmInputParams.h"
#include "frmMIVO3.h"
#include "frmModelGraph.h"
#include "frmParams.h"
#include "frmPickItem.h"
#include "frmSetRange.h"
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

    void Check(const QWidget& w) {
        if (!w.isVisible()) return;
        const std::string name =
            std::string(w.metaObject()->className()) + " \"" + w.windowTitle().toStdString() + "\"";
        SCOPED_TRACE(name);
        seen.insert(w.metaObject()->className());
        checked.insert(&w);
        const QRect r = w.frameGeometry();
        EXPECT_TRUE(area_.contains(r))
            << "at " << r.x() << "," << r.y() << " size " << r.width() << "x" << r.height();
        if (main && &w != main) {
            const QWidget* bar = main->menuBar();
            const QRect menuBar(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            EXPECT_FALSE(r.intersects(menuBar)) << "over the menu bar at " << r.y();
        }
        const QSize hint = w.sizeHint();
        if (hint.isValid()) {
            EXPECT_GE(w.width(), hint.width());
            EXPECT_GE(w.height(), hint.height());
        }
        if (w.hasHeightForWidth()) {
            EXPECT_GE(w.height(), w.heightForWidth(w.width()));
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
                QTimer::singleShot(0, w, [this, w] { Check(*w); });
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
        if (!w || w == last_) return;
        last_ = w;
        const int visit = visits_[w]++;
        const auto act = acts.find(w->metaObject()->className());
        // Acted on later, so the window's checks run first.
        QTimer::singleShot(20, w, [this, w, visit, act] {
            last_ = nullptr;
            if (act != acts.end()) {
                act->second(*w, visit);
            } else if (auto* d = qobject_cast<QDialog*>(w)) {
                d->reject();
            }
        });
    }

    QTimer timer_;
    QWidget* last_ = nullptr;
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
    driver.acts["frmPickItem"] = [](QWidget& d, int) {
        auto& p = static_cast<frmPickItem&>(d);
        const auto found = p.lstPickList->findItems(QString::fromStdString(gModelNames(mtSchaefer)),
                                                    Qt::MatchExactly);
        if (!found.isEmpty()) p.lstPickList->setCurrentItem(found.front());
        p.cmdOK_Click();
    };
    driver.acts["frmInputParams"] = [](QWidget& d, int) {
        static_cast<frmInputParams&>(d).chkViewMin()->setChecked(true);
        ClickOk(d);
    };
    driver.acts["frmContourRange"] = [](QWidget& d, int) { ClickOk(d); };
    driver.acts["frmStartVals"] = [](QWidget& d, int) { ClickOk(d); };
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

INSTANTIATE_TEST_SUITE_P(Screens, WindowPlacementRoad,
                         ::testing::Values(Screen{1400, 900}, Screen{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
