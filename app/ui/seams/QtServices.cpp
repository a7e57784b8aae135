#include "QtServices.h"

#include "LongRuns.h"
#include "QtClipboard.h"
#include "QtEditDialogs.h"
#include "QtEventPump.h"
#include "QtFitServices.h"
#include "QtHelp.h"
#include "QtMessageBox.h"
#include "QtTextImportWizard.h"
#include "QtTextPrinter.h"
#include "clsContourFactory.h"
#include "clsProgress.h"
#include "clsSetRange.h"
#include "frmOptions.h"

struct QtServices::Parts {
    mivo::QtMessageBox messageBox;
    mivo::QtInputBox inputBox;
    QtRangeDialog rangeDialog;
    QtEditDialogs editDialogs;
    QtTextImportWizard textImport;

    mivo::QtHelp help;
    mivo::QtBusyPointer busy;
    mivo::QtEventPump events;
    mivo::QtClipboard clipboard;
    mivo::QtTextPrinter printer;

    clsProgressFactory progress;
    // Every progress window counted, so that a long run holds the data set.
    TrackedProgressFactory trackedProgress{progress};
    clsContourFactory contours;

    QtOptionsDialog optionsDialog;
    // The pick list, the fit's dialogs and windows, and the main window's
    // services to the fit manager.
    QtFitServices fit;
};

QtServices::QtServices() : parts_(std::make_unique<Parts>()) {
    Parts& p = *parts_;
    // What is installed stays where no Qt implementation replaces it: the
    // main window's graph sink, a test's clock.
    table_ = mivo::Services::Current();
    table_.messageBox = &p.messageBox;
    table_.inputBox = &p.inputBox;
    table_.rangeDialog = &p.rangeDialog;
    table_.editDialogs = &p.editDialogs;
    table_.textImport = &p.textImport;
    table_.help = &p.help;
    table_.busy = &p.busy;
    table_.events = &p.events;
    table_.clipboard = &p.clipboard;
    table_.printer = &p.printer;
    table_.progress = &p.trackedProgress;
    table_.contour = &p.contours;
    table_.optionsDialog = &p.optionsDialog;
    p.fit.AddTo(table_);
    previous_ = mivo::Services::Install(table_);
}

QtServices::~QtServices() {
    mivo::Services::Install(previous_);
}

QtFitServices& QtServices::Fit() {
    return parts_->fit;
}
