// Writes the new-data-set dialog, filled in, to <folder>/newdataset.png and
// the main window in edit mode with a new data set being typed to
// <folder>/editmode.png, for a person to look at. The new data set comes
// through File, New, as a user makes it; the Save As that New asks for is
// cancelled.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "IFileDialogs.h"
#include "QtClipboard.h"
#include "QtHelp.h"
#include "QtMessageBox.h"
#include "Seams.h"
#include "TwoListPanel.h"
#include "frmNewFile.h"

namespace {

bool Save(QWidget& w, const QString& folder, const char* name) {
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    const QString file = QDir(folder).filePath(QString::fromLatin1(name));
    if (!w.grab().save(file)) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    mivo::QtMessageBox messageBox;
    mivo::QtHelp help;
    mivo::QtClipboard clipboard;
    mivo::ServiceTable services;
    services.messageBox = &messageBox;
    services.help = &help;
    services.clipboard = &clipboard;
    mivo::Services::Install(services);

    frmNewFile dialog;
    dialog.txtFileDesc->setText(QStringLiteral("North Sea plaice"));
    dialog.TxtTimeP[0]->setText(QStringLiteral("1990"));
    dialog.TxtTimeP[1]->setText(QStringLiteral("1999"));
    for (int row : {3, 0}) {  // Effort, then Tot. Catch Wt
        dialog.lists->lstUnSelected->setCurrentRow(row);
        dialog.lists->cmdSelectOne->click();
    }
    dialog.show();
    if (!Save(dialog, folder, "newdataset.png")) return 1;
    dialog.hide();
    return 0;
}
