/*
 * Runs the real main window inside a test, with its surroundings replaced. The fixture makes a
 * private folder tree, points TMPDIR and the log folder into it, and undoes this when destroyed.
 * Tests queue answers in the scripted services and dialogs first, then trigger a command, which
 * takes them as it asks. Dialogs that run modally are worked by a timer instead, and small scope
 * objects swap single entries of the service table. The globals gSource and gTarget are shared
 * with the program, so they are cleared around each test.
 */
#include "UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Convert.h"
#include "ErrorLogging.h"
#include "ModelCatalogue.h"
#include "TestSupport.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "frmMIVO3.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"
#include "modObjIO.h"

namespace uitest {

namespace {
constexpr int kDriverTickMs = 10;
// Thirty seconds for the whole road.
constexpr int kDriverMaxTicks = 3000;
}  // namespace

DialogDriver::DialogDriver() = default;
DialogDriver::~DialogDriver() = default;

// Hands each newly active modal window to the next step, in order. Polling by timer works because
// a modal dialog's own event loop still delivers timeouts while the test is blocked in the call
// that opened it. A second call replaces the timer and drops the steps left.
void DialogDriver::Drive(std::vector<Step> steps) {
    timer_ = std::make_unique<QTimer>();
    timer_->setInterval(kDriverTickMs);
    QTimer* timer = timer_.get();
    QObject::connect(timer, &QTimer::timeout,
                     [timer, steps = std::move(steps), next = size_t{0},
                      last = static_cast<QWidget*>(nullptr), ticks = 0]() mutable {
                         QWidget* w = QApplication::activeModalWidget();
                         // The tick after the last step makes one final check: a modal window
                         // other than the one that step handled is a failure.
                         if (++ticks > kDriverMaxTicks || next == steps.size()) {
                             if (w && next == steps.size() && w != last) {
                                 ADD_FAILURE()
                                     << "unexpected dialog " << w->objectName().toStdString()
                                     << " (" << w->metaObject()->className() << " "
                                     << w->windowTitle().toStdString() << ")";
                                 // Rejecting ends the dialog's loop, so the blocked test can go
                                 // on.
                                 if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
                             }
                             timer->stop();
                             return;
                         }
                         if (!w || w == last) return;
                         // Set before the step runs, so a dialog that stays open over several
                         // ticks uses up one step.
                         last = w;
                         steps[next++](w);
                     });
    timer_->start();
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Skips two heading lines, then reads numbers up to the first field that is not one: "1990 12 x 3"
// gives {1990, 12}. Lines without a leading number give no row.
std::vector<std::vector<double>> TextFileRows(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    std::vector<std::vector<double>> rows;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        for (double v; fields >> v;) row.push_back(v);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

MainWindowTest::MainWindowTest() {
    std::string tmpl = (fs::temp_directory_path() / "mivo_ui_XXXXXX").string();
    // mkdtemp writes the unique name over the X's, so it needs the string's own buffer.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("no test folder");
    root = tmpl;
    tmp = root / "tmp";
    data = root / "data";
    logs = root / "logs";
    for (const auto& d : {tmp, data, logs}) fs::create_directory(d);
    if (const char* old = std::getenv("TMPDIR")) oldTmpDir_ = old;
    ::setenv("TMPDIR", tmp.c_str(), 1);
    ErrorLogging::SetLogFolder(logs);
    services.now = std::chrono::system_clock::now();
    gSource.clear();
    gTarget.clear();
}

MainWindowTest::~MainWindowTest() {
    // The window goes first, while its folders and the services still exist.
    window_.reset();
    gSource.clear();
    gTarget.clear();
    if (oldTmpDir_)
        ::setenv("TMPDIR", oldTmpDir_->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    // After TMPDIR is restored, since temp_directory_path reads it and would otherwise name the
    // folder about to be removed.
    ErrorLogging::SetLogFolder(fs::temp_directory_path());
    std::error_code ec;
    fs::remove_all(root, ec);
}

frmMIVO3& MainWindowTest::Window() {
    if (!window_) {
        window_ = std::make_unique<frmMIVO3>(&dialogs);
        window_->show();
    }
    return *window_;
}

void MainWindowTest::Open(const fs::path& file) {
    dialogs.answers.push_back(file.string());
    Window().mnuOpen_Click();
}

// Changes one entry in a copy of the current table. The destructor puts the whole earlier table
// back, so nested replacements must end in reverse order.
ProgramFitWindows::ProgramFitWindows() {
    mivo::ServiceTable t = mivo::Services::Current();
    t.mainWindow = &fit_;
    previous_ = mivo::Services::Install(t);
}

ProgramFitWindows::~ProgramFitWindows() {
    mivo::Services::Install(previous_);
}

ProgramPrinter::ProgramPrinter(const fs::path& pdfFolder, Output output)
    : printer({pdfFolder, output}) {
    mivo::ServiceTable t = mivo::Services::Current();
    t.printer = &printer;
    previous_ = mivo::Services::Install(t);
}

ProgramPrinter::~ProgramPrinter() {
    mivo::Services::Install(previous_);
}

// The assertion leaves just this method; a calling test runs on after a failed fit.
void MainWindowTest::FitSchaefer() {
    services.pickAnswers.push_back(gModelNames(mtSchaefer));
    services.inputParamsAsShown = 1;
    Window().Action("mnuNewModel")->trigger();
    const std::vector<std::string> shown = Shown();
    ASSERT_TRUE(Window().objMeth().MethDefined()) << (shown.empty() ? "" : shown.back());
}

void MainWindowTest::OpenAlbacore() {
    const fs::path file = fs::path(MIVO_EXAMPLES_DIR) / "albacore.txt";
    const auto rows = TextFileRows(file);
    services.textImportAnswers.push_back(mivo::test::WizardAnswer(
        static_cast<int16_t>(rows.front()[0]), static_cast<int16_t>(rows.back()[0]),
        {0, Tot_Catch_wt, Abund_Index}));
    Open(file);
}

// Fills five years, 1990 to 1994; period 3 gets effort 30 and catch 1003.
void MainWindowTest::WriteDataSet(const fs::path& file, const std::string& desc,
                                  const std::function<void(clsMIVOData&)>& fill) {
    const std::string source = gSource, target = gTarget;
    {
        clsMIVOData d;
        clsMethManager m;
        m.Create(d);
        d.DSFName(file.string());
        d.DSDesc(desc);
        d.MinTimeP(1990);
        d.MaxTimeP(1994);
        d.TimeInts(5);
        d.AddColumn(Effort_);
        d.AddColumn(Catch_Wt);
        for (int32_t t = 1; t <= 5; ++t) {
            d.DB(Effort_, t, 10.0f * static_cast<float>(t));
            d.DB(Catch_Wt, t, 1000.0f + static_cast<float>(t));
            d.Included(t, true);
            d.ToggledIn(t, true);
        }
        // Runs after the defaults, so a test can override them.
        if (fill) fill(d);
        gSource.clear();
        gTarget.clear();
        m.SaveAsMIVO3();
        // gSource was emptied above, so a name here comes from the save.
        fs::remove(gSource);
    }
    gSource = source;
    gTarget = target;
}

std::vector<std::string> MainWindowTest::Shown() const {
    std::vector<std::string> out;
    for (const auto& m : services.messages) {
        std::string text = m.text;
        // Carriage returns vanish without a space: "missing.\r\r3 cells" reads "missing.3 cells".
        std::erase(text, '\r');
        out.push_back(mivo::RTrim(text));
    }
    return out;
}

}  // namespace uitest
