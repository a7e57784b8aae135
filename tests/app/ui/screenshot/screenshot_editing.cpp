// Writes the new-data-set dialog, filled in, to <folder>/newdataset.png and
// the main window in edit mode with a new data set being typed to
// <folder>/editmode.png, for a person to look at. The new data set comes
// through File, New with the dialog's answers, as a user makes it; the Save
// As that New asks for is cancelled; the values are typed as keys.
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>

#include "IFileDialogs.h"
#include "MainDataGrid.h"
#include "QtGrid.h"
#include "QtGridEditBox.h"
#include "QtServices.h"
#include "ScreenshotSave.h"
#include "TwoListPanel.h"
#include "UserBoxes.h"
#include "WindowPlacer.h"
#include "frmMIVO3.h"
#include "frmNewFile.h"
#include "modDataStatics.h"

namespace {

// The new data set as the dialog above describes it.
class NewDataSetAnswers final : public mivo::IEditDialogs {
  public:
    std::optional<mivo::NewDataSetAnswer> NewDataSet() override {
        mivo::NewDataSetAnswer a{"North Sea plaice", 1990, 1999, {}};
        a.colChosen[Tot_Catch_wt] = true;
        a.colChosen[Effort_] = true;
        return a;
    }
    std::optional<std::vector<bool>> MultiPick(const mivo::MultiPickRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> NumberFormat(const mivo::NumberFormatRequest&) override {
        return std::nullopt;
    }
    std::optional<mivo::FontSpec> Font(const mivo::FontSpec&) override { return std::nullopt; }
};

// Every file dialog is cancelled.
class NoFiles final : public IFileDialogs {
  public:
    std::optional<std::string> Ask(const FileDialogRequest&) override { return std::nullopt; }
};

void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Types the text into the grid's current cell: its first key opens the
// cell's editor, the rest go to the editor; Down (or nothing) ends it.
void Type(frmMIVO3& window, const QString& text, bool commit) {
    Key(&window.grdData(), text.at(0).unicode(), text.left(1));
    QWidget* box = &window.GridEditor().txtEdit();
    for (qsizetype i = 1; i < text.size(); ++i) Key(box, text.at(i).unicode(), text.mid(i, 1));
    if (commit) Key(box, Qt::Key_Down);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    mivo::WindowPlacer placer;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    QtServices services;

    frmNewFile dialog;
    dialog.txtFileDesc->setText(QStringLiteral("North Sea plaice"));
    dialog.TxtTimeP[0]->setText(QStringLiteral("1990"));
    dialog.TxtTimeP[1]->setText(QStringLiteral("1999"));
    for (int row : {3, 0}) {  // Effort, then Tot. Catch Wt
        dialog.lists->lstUnSelected->setCurrentRow(row);
        dialog.lists->cmdSelectOne->click();
    }
    dialog.show();
    if (!SaveShot(dialog, folder, "newdataset.png")) return 1;
    dialog.hide();

    // File, New with the same answers, then a few catches typed in edit
    // mode, the last one still in its editor.
    NewDataSetAnswers answers;
    mivo::ServiceTable table = services.Table();
    table.editDialogs = &answers;
    mivo::Services::Install(table);
    NoFiles files;
    frmMIVO3 window(&files);
    window.resize(820, 560);
    window.show();
    QApplication::setActiveWindow(&window);
    window.mnuNew_Click();
    if (!window.FileOpen() || !window.EditMode()) {
        std::fprintf(stderr, "File, New did not end in edit mode.\n");
        return 1;
    }
    window.grdData().SetFocus();
    const char* catches[] = {"1250", "1410", "980", "1120"};
    for (const char* c : catches) Type(window, QString::fromLatin1(c), true);
    Type(window, QStringLiteral("1070"), false);
    if (!window.GridEditor().txtEdit().isVisible()) std::fprintf(stderr, "No cell editor open.\n");
    return SaveShot(window, folder, "editmode.png") ? 0 : 1;
}
