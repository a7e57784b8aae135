// MIVO 3: fisheries stock assessment. The program is its main window: the
// Qt implementations of the core's seams are installed, the window is shown
// and the event loop runs until the window is closed.
#include <QApplication>

#include "QtServices.h"
#include "WindowPlacer.h"
#include "frmMIVO3.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    mivo::WindowPlacer placer;
    QtServices services;

    frmMIVO3 window;
    window.show();
    return app.exec();
}
