/*
 * Free functions that graph windows call to build their toolbar and layout and to carry out
 * closing, printing and copying. The toolbar only reports the key of the clicked button through a
 * callback; the window decides which command follows. User messages go through mivo::Services.
 */
#include "GraphWindowCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "AppError.h"
#include "QtGraph.h"
#include "QtTextPrinter.h"
#include "SystemServices.h"
#include "UserBoxes.h"
#include "modMIVOGlobals.h"

namespace {

constexpr const char* kTitle = mivo::kProgramTitle;
constexpr int32_t kGraphCopiedText = 1947, kDataCopiedText = 1948, kCopyFailedText = 1949;

}  // namespace

QToolBar* MakeGraphToolbar(QWidget& window, int32_t helpContext,
                           const std::function<void(const QString&)>& click) {
    window.setProperty("helpContext", helpContext);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    QObject::connect(help, &QShortcut::activated, &window,
                     [helpContext] { mivo::Services::Help().ShowHelp(gHelpFile, helpContext); });

    auto* toolbar = new QToolBar(&window);
    toolbar->setObjectName(QStringLiteral("tlbUtils"));
    struct Button {
        const char* key;
        int32_t tip;
        QStyle::StandardPixmap icon;
    };
    const Button buttons[] = {
        {"EditGraph", 1950, QStyle::SP_FileDialogDetailedView},
        {"PrintGraph", 1951, QStyle::SP_DialogSaveButton},
        {"CopyGraph", 1952, QStyle::SP_DesktopIcon},
        {"CopyData", 1953, QStyle::SP_FileDialogContentsView},
    };
    for (const Button& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction* a = toolbar->addAction(window.style()->standardIcon(b.icon), key);
        a->setObjectName(key);
        a->setToolTip(QString::fromStdString(ResText(b.tip)));
        // click and key are captured by copy, because the caller's function object and the loop's
        // key may be gone when a button is pressed. With the window as context, the connection
        // ends when the window is destroyed.
        QObject::connect(a, &QAction::triggered, &window, [click, key] { click(key); });
    }
    return toolbar;
}

void LayOutGraphWindow(QWidget& window, QToolBar& toolbar, QWidget& graph) {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&toolbar);
    // Stretch 1 against the toolbar's 0 gives the graph the spare height.
    layout->addWidget(&graph, 1);
}

// Ignoring the event alone would leave the window visible, hence the explicit hide(). While
// releasing, the event must be accepted or the close would be cancelled.
void CloseOrHide(QWidget& window, QCloseEvent* event, bool releasing) {
    if (releasing) {
        event->accept();
        return;
    }
    event->ignore();
    window.hide();
}

void PrintGraphWindow(QWidget& window, QToolBar& toolbar, const std::string& title,
                      const PrintSetUp& setUp) {
    mivo::PrintWindow(window, &toolbar, title, "the graph \"" + title + "\"", setUp);
}

void CopyGraphPicture(mivo::QtGraph& plot) {
    plot.CopyGraph();
    mivo::Services::MessageBox().Show(ResText(kGraphCopiedText), mivo::vbInformation, kTitle, {},
                                      0);
}

void CopyGraphText(const std::optional<std::string>& text, int32_t okStyle, int32_t failStyle) {
    QClipboard* clipboard = QApplication::clipboard();
    // Clearing comes before the test, so a failed copy leaves the clipboard empty rather than
    // holding older contents. An empty string still counts as text; only nullopt is a failure.
    clipboard->clear();
    if (!text) {
        mivo::Services::MessageBox().Show(ResText(kCopyFailedText), failStyle, kTitle, {}, 0);
        return;
    }
    clipboard->setText(QString::fromStdString(*text));
    mivo::Services::MessageBox().Show(ResText(kDataCopiedText), okStyle, kTitle, {}, 0);
}

// NaN is handled first, since clamping cannot bring it into range. Clamping precedes the cast
// because converting a double beyond the float range is undefined: 1e300 becomes FLT_MAX, -1e300
// becomes -FLT_MAX, and infinities end at the same limits.
float ToGraphSingle(double v) {
    if (std::isnan(v)) return 0.0f;
    return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), double{FLT_MAX}));
}
