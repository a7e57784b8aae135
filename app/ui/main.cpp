// MIVO 3: fisheries stock assessment. The program is its main window: the
// Qt implementations of the core's seams are installed, the window is shown
// and the event loop runs until the window is closed.
#include <QApplication>

#include "LongRuns.h"
#include "QtClipboard.h"
#include "QtEditDialogs.h"
#include "QtEventPump.h"
#include "QtFitServices.h"
#include "QtHelp.h"
#include "QtMessageBox.h"
#include "QtTextImportWizard.h"
#include "QtTextPrinter.h"
#include "Seams.h"
#include "WindowPlacer.h"
#include "clsContourFactory.h"
#include "clsProgress.h"
#include "clsSetRange.h"
#include "frmMIVO3.h"
#include "frmOptions.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    mivo::WindowPlacer placer;

    mivo::QtMessageBox messageBox;
    mivo::QtInputBox inputBox;
    mivo::QtHelp help;
    mivo::QtBusyPointer busy;
    mivo::QtTextPrinter printer;
    mivo::QtEventPump events;
    QtTextImportWizard textImport;
    clsProgressFactory progress;
    TrackedProgressFactory trackedProgress(progress);
    clsContourFactory contours;
    mivo::QtClipboard clipboard;
    QtEditDialogs editDialogs;
    QtFitServices fitServices;
    QtRangeDialog rangeDialog;
    QtOptionsDialog optionsDialog;
    mivo::ServiceTable services;
    services.messageBox = &messageBox;
    services.inputBox = &inputBox;
    services.help = &help;
    services.busy = &busy;
    services.printer = &printer;
    services.progress = &trackedProgress;
    services.events = &events;
    services.contour = &contours;
    services.textImport = &textImport;
    services.clipboard = &clipboard;
    services.editDialogs = &editDialogs;
    fitServices.AddTo(services);
    services.rangeDialog = &rangeDialog;
    services.optionsDialog = &optionsDialog;
    mivo::Services::Install(services);

    frmMIVO3 window;
    window.show();
    return app.exec();
}
