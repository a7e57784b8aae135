#include "WindowPlacer.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <optional>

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

// The main window that is shown, other than w itself.
const QMainWindow* MainWindowBeside(const QWidget& w) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(top);
        if (main && main != &w && main->isVisible() && !main->isMinimized()) return main;
    }
    return nullptr;
}

// The frame around a window's client area, from a window that has one
// already; a window not yet shown has no frame of its own.
QMargins FrameOf(const QWidget& w, const QMainWindow* main) {
    const QWidget* framed = w.isVisible() ? &w : main;
    if (!framed) return {};
    const QRect frame = framed->frameGeometry(), client = framed->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// The client size w needs for its content.
QSize ContentSize(const QWidget& w) {
    QSize size = w.size();
    const QSize hint = w.sizeHint();
    if (hint.isValid()) size = size.expandedTo(hint);
    if (w.hasHeightForWidth())
        size.setHeight(std::max(size.height(), w.heightForWidth(size.width())));
    return size.boundedTo(w.maximumSize());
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
    const QRect area = AvailableArea(w);
    if (area.isEmpty()) return;
    const QMainWindow* main = MainWindowBeside(w);
    std::optional<ScreenRect> menuBar;
    if (main && main->menuWidget() && main->menuWidget()->isVisible()) {
        const QWidget* bar = main->menuWidget();
        menuBar = ToRect(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()));
    }
    const QMargins frame = FrameOf(w, main);
    const QSize client = ContentSize(w);
    const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
    // Qt's x() and y() are the frame's corner; sizes are the client's.
    ScreenRect want{w.x(), w.y(), client.width() + frame.left() + frame.right(),
                    client.height() + frame.top() + frame.bottom()};
    // A window nobody placed opens over the middle of the main window, as
    // Qt's dialogs do over their parent; a dialog keeps that position.
    if (!w.testAttribute(Qt::WA_Moved) && !qobject_cast<const QDialog*>(&w)) {
        const QRect over = main ? main->frameGeometry() : area;
        want.left = over.center().x() - want.width / 2;
        want.top = over.center().y() - want.height / 2;
    }
    const ScreenSize minimum{std::max(least.width(), 0) + frame.left() + frame.right(),
                             std::max(least.height(), 0) + frame.top() + frame.bottom()};
    const ScreenRect r = PlaceWindow(ToRect(area), menuBar, want, minimum);
    const QSize size(r.width - frame.left() - frame.right(),
                     r.height - frame.top() - frame.bottom());
    if (size != w.size()) w.resize(size);
    // Moved even where it stays, so that the window system keeps the place.
    w.move(r.left, r.top);
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    // Show arrives before the window reaches the screen, so the window
    // system sees the placed rectangle.
    if (event->type() == QEvent::Show && watched->isWidgetType() && !event->spontaneous())
        Place(*static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

}  // namespace mivo
