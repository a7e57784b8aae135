#pragma once
// Every top-level window of the program opens wholly on the screen, clear
// of the main window's menu bar, and at least as large as its content.
// One filter on the application does it for every window as it is shown,
// so no window places itself.
#include <QObject>
#include <QRect>
#include <functional>

class QWidget;

namespace mivo {

class WindowPlacer : public QObject {
  public:
    // Installs itself on the application; removes itself when destroyed.
    WindowPlacer();
    ~WindowPlacer() override;

    // The area windows must open in; the screen's available area unless a
    // test gives another.
    using AreaOf = std::function<QRect(const QWidget&)>;
    static void AvailableArea(AreaOf area);
    static QRect AvailableArea(const QWidget& w);

    // Fits w to its content and places it; for a window that resizes
    // itself while shown.
    static void Place(QWidget& w);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace mivo
