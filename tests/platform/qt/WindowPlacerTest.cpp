// The placement filter on real windows, offscreen.
#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>

#include "WindowPlacer.h"

namespace {

// A main window owned by another window (the scenario editor is one) is not
// the program's main window: a window may open over its menu bar.
TEST(WindowPlacer, AMainWindowWithAnOwnerIsNotTheMainWindow) {
    mivo::WindowPlacer placer;
    const QRect area(0, 0, 1024, 738);
    mivo::WindowPlacer::AvailableArea([&area](const QWidget&) { return area; });
    struct Reset {
        ~Reset() { mivo::WindowPlacer::AvailableArea(nullptr); }
    } reset;
    QWidget owner;  // never shown
    QMainWindow editor(&owner, Qt::Window);
    editor.menuBar()->addMenu(QStringLiteral("&Edit"));
    editor.setGeometry(100, 100, 400, 300);
    editor.show();
    ASSERT_TRUE(editor.menuBar()->isVisible());

    QDialog box;
    box.setGeometry(120, 100, 200, 100);
    box.show();
    EXPECT_EQ(box.geometry().topLeft(), QPoint(120, 100));
}

}  // namespace
