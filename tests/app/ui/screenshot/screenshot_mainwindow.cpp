// Opens the albacore example through the File, Open command, as a user
// would, and writes the main window to <folder>/mainwindow.png for a person
// to look at. The file dialogs and the text-import step answer from here:
// the example's Year column is the time column, Catch the total catch
// weight and CPUE the abundance index; the Save As that follows an import
// is cancelled.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <deque>

#include "QtServices.h"
#include "ScreenshotExamples.h"
#include "ScreenshotSave.h"
#include "WindowPlacer.h"
#include "clsMIVOData.h"
#include "frmMIVO3.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    mivo::WindowPlacer placer;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    QtServices services;
    ExampleImport import;
    mivo::ServiceTable table = services.Table();
    table.textImport = &import;
    mivo::Services::Install(table);

    ExampleDialogs dialogs;
    dialogs.answers.push_back(std::string(MIVO_EXAMPLES_DIR) + "/albacore.txt");
    dialogs.answers.push_back(std::nullopt);  // the Save As after the import
    frmMIVO3 window(&dialogs);
    window.resize(820, 560);
    window.show();
    window.mnuOpen_Click();
    if (!window.FileOpen()) {
        std::fprintf(stderr, "The example did not open.\n");
        return 1;
    }
    return SaveShot(window, folder, "mainwindow.png") ? 0 : 1;
}
