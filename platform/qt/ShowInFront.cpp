#include "ShowInFront.h"

#include <QWidget>

namespace mivo {

void ShowInFront(QWidget& w) {
    const bool wasShown = w.isVisible();
    // show() leaves a minimised window on the taskbar.
    if (w.windowState() & Qt::WindowMinimized)
        w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
    w.show();
    w.raise();
    if (wasShown) w.activateWindow();
}

}  // namespace mivo
