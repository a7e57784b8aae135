#pragma once
// The decisions of the File commands that depend only on names and answers,
// apart from the window that carries them out.
#include <cstdint>
#include <string>

// The main window's caption for a data set: "MIVO 3.0 - <file name> -
// <description>", the file name without its folder and the description
// without surrounding blanks.
std::string MainCaption(const std::string& dsfName, const std::string& dsDesc);

// True when the name's extension is ".mv3" in any letter case.
bool IsDataSetFileName(const std::string& name);

// The name offered by a save dialog: the base name of the data set's file,
// or, for a data set without one, its description (made fit for a file
// name), followed by extension; empty when there is neither.
std::string OfferedFileName(const std::string& dsfName, const std::string& dsDesc,
                            const std::string& extension);

// Whether a data set may be let go after the save question was answered
// (vbYes, vbNo or vbCancel) and, for Yes, the save ran: only when the user
// said No, or said Yes and nothing is left unsaved.
bool MayLetGo(int16_t answer, bool unsavedAfterSave);

// The folder a file dialog opens in for a file of that name; empty (the
// dialog's own choice) for no name.
std::string FolderOf(const std::string& name);
