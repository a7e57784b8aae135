// MIVO 3: fisheries stock assessment.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include "QtHelp.h"
#include "QtMessageBox.h"
#include "Seams.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    mivo::QtMessageBox messageBox;
    mivo::QtInputBox inputBox;
    mivo::QtHelp help;
    mivo::QtBusyPointer busy;
    mivo::ServiceTable services;
    services.messageBox = &messageBox;
    services.inputBox = &inputBox;
    services.help = &help;
    services.busy = &busy;
    mivo::Services::Install(services);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("MIVO 3.0"));
    window.resize(900, 600);
    window.statusBar()->showMessage(QStringLiteral("Ready..."));
    window.show();
    return app.exec();
}
