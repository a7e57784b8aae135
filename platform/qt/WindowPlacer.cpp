#include "WindowPlacer.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <optional>
#include <vector>

#include "WindowPlacement.h"

namespace mivo {

namespace {

WindowPlacer::AreaOf& AreaFunction() {
    static WindowPlacer::AreaOf area;
    return area;
}

ScreenRect ToRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// Windows the filter leaves alone: menus, tooltips and the like place
// themselves at the pointer.
bool Placed(const QWidget& w) {
    if (!w.isWindow()) return false;
    switch (w.windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Drawer:
        case Qt::Tool:
            return true;
        default:
            return false;
    }
}

// The main window that is shown, other than w itself: the one without an
// owner, never a window of its own (the scenario editor) with a menu bar.
const QMainWindow* MainWindowBeside(const QWidget& w) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(top);
        if (main && main != &w && !main->parentWidget() && main->isVisible() &&
            !main->isMinimized())
            return main;
    }
    return nullptr;
}

// The frame around a window's client area. A window that has not been on
// the screen yet has no frame of its own: it will get one like the main
// window's.
QMargins FrameOf(const QWidget& w, const QMainWindow* main) {
    const auto margins = [](const QWidget& f) {
        const QRect frame = f.frameGeometry(), client = f.geometry();
        return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                        frame.right() - client.right(), frame.bottom() - client.bottom());
    };
    const QMargins own = margins(w);
    if (!own.isNull() || !main) return own;
    return margins(*main);
}

// Room in a title bar beside the title: the window's icon and its three
// buttons, with the window manager's margins.
constexpr int kTitleBarRoomPx = 120;

// The width at which the window's title shows whole; window managers draw
// titles in a bold face of about the program's font.
int TitleWidth(const QWidget& w) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(w.windowTitle()) + kTitleBarRoomPx;
}

// The client size w needs for its content, its title included.
QSize ContentSize(const QWidget& w) {
    QSize size = w.size();
    const QSize hint = w.sizeHint();
    if (hint.isValid()) size = size.expandedTo(hint);
    size.setWidth(std::max(size.width(), TitleWidth(w)));
    if (w.hasHeightForWidth())
        size.setHeight(std::max(size.height(), w.heightForWidth(size.width())));
    return size.boundedTo(w.maximumSize());
}

// A cascade's step when a window has no frame to measure yet: about a
// title bar's height.
constexpr int32_t kCascadeStepPx = 30;

// The frames of the windows on the screen other than w and the main window.
std::vector<ScreenRect> ShownBeside(const QWidget& w, const QMainWindow& main) {
    std::vector<ScreenRect> shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == &w || top == &main || !Placed(*top) || !top->isVisible() || top->isMinimized())
            continue;
        shown.push_back(ToRect(top->frameGeometry()));
    }
    return shown;
}

}  // namespace

WindowPlacer::WindowPlacer() {
    qApp->installEventFilter(this);
}

WindowPlacer::~WindowPlacer() {
    qApp->removeEventFilter(this);
}

void WindowPlacer::AvailableArea(AreaOf area) {
    AreaFunction() = std::move(area);
}

QRect WindowPlacer::AvailableArea(const QWidget& w) {
    if (AreaFunction()) return AreaFunction()(w);
    const QWidget* main = MainWindowBeside(w);
    const QScreen* screen = (main ? main : &w)->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void WindowPlacer::Place(QWidget& w) {
    if (!Placed(w) || (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    // A message box fits itself to its text (wrapping a long one) only in
    // its own show handling, after this; asked to lay out now, it is placed
    // at the size it opens with.
    if (qobject_cast<QMessageBox*>(&w)) {
        QEvent layout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(&w, &layout);
    }
    const QRect area = AvailableArea(w);
    if (area.isEmpty()) return;
    const QMainWindow* main = MainWindowBeside(w);
    std::optional<ScreenRect> menuBar;
    if (main && main->menuWidget() && main->menuWidget()->isVisible()) {
        const QWidget* bar = main->menuWidget();
        menuBar = ToRect(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()));
    }
    const QMargins frame = FrameOf(w, main);
    // Until a window has a frame of its own, Qt's position is its client
    // area's corner; from then on the frame's.
    const bool framed = !(w.frameGeometry() == w.geometry());
    const QPoint toFrame = framed ? QPoint() : QPoint(frame.left(), frame.top());
    const QSize client = ContentSize(w);
    const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
    ScreenRect want{w.x() - toFrame.x(), w.y() - toFrame.y(),
                    client.width() + frame.left() + frame.right(),
                    client.height() + frame.top() + frame.bottom()};
    // A window nobody placed opens over the middle of its parent window, or
    // of the main window, as Qt's dialogs would.
    if (!w.testAttribute(Qt::WA_Moved)) {
        const QWidget* parent = w.parentWidget() ? w.parentWidget()->window() : nullptr;
        const QWidget* over = parent && parent->isVisible() ? parent : main;
        if (main && over == main && !w.isModal()) {
            // The main window's modeless windows (report, graphs, saved
            // fits) stay open side by side: centred, each would hide the
            // one before.
            const int32_t step = std::max(frame.top(), kCascadeStepPx);
            const int32_t top = menuBar ? menuBar->Bottom() : main->geometry().top();
            want = CascadeWindow(want, main->frameGeometry().left() + step, top + step, step,
                                 ShownBeside(w, *main));
        } else {
            const QRect middle = over ? over->frameGeometry() : area;
            want.left = middle.center().x() - want.width / 2;
            want.top = middle.center().y() - want.height / 2;
        }
    }
    const ScreenSize minimum{std::max(least.width(), 0) + frame.left() + frame.right(),
                             std::max(least.height(), 0) + frame.top() + frame.bottom()};
    const ScreenRect r = PlaceWindow(ToRect(area), menuBar, want, minimum);
    const QSize size(r.width - frame.left() - frame.right(),
                     r.height - frame.top() - frame.bottom());
    if (size != w.size()) w.resize(size);
    // Moved even where it stays, so that the window system keeps the place.
    w.move(QPoint(r.left, r.top) + toFrame);
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    // Show arrives before the window reaches the screen, so the window
    // system sees the placed rectangle.
    if (event->type() == QEvent::Show && watched->isWidgetType() && !event->spontaneous())
        Place(*static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

}  // namespace mivo
