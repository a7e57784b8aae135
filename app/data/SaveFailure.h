#pragma once
// What the user is told when a save of the data-set file fails: one message
// with the failing object's own text first (when one of the records failed),
// then the reason in the user's terms, then that the file on disk is
// unchanged. The save holds a SaveFailureReport while it runs; the objects
// whose records fail then leave the telling to it.
#include <string>

#include "AppError.h"

class SaveFailureReport {
  public:
    SaveFailureReport();
    ~SaveFailureReport();
    SaveFailureReport(const SaveFailureReport&) = delete;
    SaveFailureReport& operator=(const SaveFailureReport&) = delete;

    // A save holds one: a failing record's object notes its text and does
    // not show it.
    static bool Active();
    // The first failing object's own text ("Save Method in ... failed").
    static void NoteObjectText(const std::string& text);

    // The message for error e, raised while the data set was saved as
    // fileName (which is unchanged on disk) at the step the save names
    // ("writing the new file", ...).
    std::string Text(const mivo::AppError& e, const std::string& fileName,
                     const std::string& step) const;
};

// Why a save or write failed, in the user's terms; a failed record's own
// cause where the object driver kept one.
std::string SaveFailureReason(const mivo::AppError& e);

// What the user is told when a data-set file cannot be opened: the failing
// object's own text first ("Read Method in ... failed"), then the file's
// name and what is wrong with it. The open holds a ReadFailureReport while
// it runs; the objects whose records fail leave the telling to it.
class ReadFailureReport {
  public:
    ReadFailureReport();
    ~ReadFailureReport();
    ReadFailureReport(const ReadFailureReport&) = delete;
    ReadFailureReport& operator=(const ReadFailureReport&) = delete;

    static bool Active();
    // The first failing object's own text.
    static void NoteObjectText(const std::string& text);

    // The message for error e, raised while fileName was read.
    std::string Text(const mivo::AppError& e, const std::string& fileName) const;
};

// What is wrong with a file whose reading failed with e, in the user's
// terms; a failed record's own cause where the object driver kept one.
std::string ReadFailureReason(const mivo::AppError& e);
