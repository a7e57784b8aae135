#pragma once
// The one table of the narrow interfaces through which the core (errors,
// data layer, numerical libraries, models) reaches windows, the user, the
// printer, the clock and chance. The program installs Qt implementations at
// start-up; tests install scripted ones. With nothing installed the core
// runs headless: boxes answer their default button, inputs are cancelled,
// progress is silent.
//
// The interfaces live by family, each in its own header that includes this
// one: the user's boxes and lists (UserBoxes.h), system services
// (SystemServices.h), graphs and progress (GraphSeams.h), and the fit's
// dialogs and windows (FitSeams.h). A file that calls an interface includes
// its family; this header alone serves one that only installs a table.
#include <memory>

namespace mivo {

class IMessageBox;
class IInputBox;
class IPickList;
class IRangeDialog;
class IEditDialogs;
class ITextImportWizard;

class IClock;
class IRandom;
class IHelp;
class IBusyPointer;
class IEventPump;
class IClipboard;
class ITextPrinter;

class IProgress;
class IProgressFactory;
class IContourWindow;
class IContourWindowFactory;
class IModelGraphSink;

class IInputParamsDialog;
class IModelDialogs;
class IOptionsDialog;
class IFitWindows;
class IMainWindowServices;

// The process-wide seams, by family. An unset entry falls back to the
// headless default.
struct ServiceTable {
    // The user's boxes and lists.
    IMessageBox* messageBox = nullptr;
    IInputBox* inputBox = nullptr;
    IPickList* pickList = nullptr;
    IRangeDialog* rangeDialog = nullptr;
    IEditDialogs* editDialogs = nullptr;
    ITextImportWizard* textImport = nullptr;
    // System services.
    IClock* clock = nullptr;
    IRandom* random = nullptr;
    IHelp* help = nullptr;
    IBusyPointer* busy = nullptr;
    IEventPump* events = nullptr;
    IClipboard* clipboard = nullptr;
    ITextPrinter* printer = nullptr;
    // Graphs and progress.
    IProgressFactory* progress = nullptr;
    IContourWindowFactory* contour = nullptr;
    IModelGraphSink* modelGraphs = nullptr;
    // The fit's dialogs and windows.
    IInputParamsDialog* inputParams = nullptr;
    IModelDialogs* modelDialogs = nullptr;
    IOptionsDialog* optionsDialog = nullptr;
    IFitWindows* fitWindows = nullptr;
    IMainWindowServices* mainWindow = nullptr;
};

// The installed entry of each seam, or its headless default. Each family's
// source file defines its own accessors beside its defaults.
class Services {
  public:
    static IMessageBox& MessageBox();
    static IInputBox& InputBox();
    static IPickList& PickList();
    static IRangeDialog& RangeDialog();
    static IEditDialogs& EditDialogs();
    static ITextImportWizard& TextImport();

    static IClock& Clock();
    static IRandom& Random();
    static IHelp& Help();
    static IBusyPointer& Busy();
    // Lets pending window events run once.
    static void DoEvents();
    static IClipboard& Clipboard();
    static ITextPrinter& Printer();

    static std::unique_ptr<IProgress> NewProgress();
    static std::unique_ptr<IContourWindow> NewContourWindow();
    static IModelGraphSink& ModelGraphs();

    static IInputParamsDialog& InputParams();
    static IModelDialogs& ModelDialogs();
    static IOptionsDialog& OptionsDialog();
    static IFitWindows& FitWindows();
    static IMainWindowServices& MainWindow();

    // Installs a table; returns the previous one so a test can restore it.
    static ServiceTable Install(const ServiceTable& t);
    static const ServiceTable& Current();

  private:
    template <typename T>
    static T& Or(T* installed, T& fallback) {
        return installed ? *installed : fallback;
    }
};

}  // namespace mivo
