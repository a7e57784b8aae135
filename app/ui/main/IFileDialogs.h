#pragma once
// The file dialogs of the File commands. The program shows Qt's; tests
// answer from a script.
#include <optional>
#include <string>

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;          // empty: the dialog's own title
    std::string filter;         // Qt's form: "Text (*.txt *.TXT);;..."
    std::string defaultSuffix;  // added to a typed name without one; no dot
    std::string fileName;       // the name offered
    std::string folder;         // where the dialog starts; empty: its default
};

class IFileDialogs {
  public:
    virtual ~IFileDialogs() = default;
    // The chosen file's full name, or nullopt when the user cancelled. A
    // save dialog has the user confirm the replacing of an existing file.
    virtual std::optional<std::string> Ask(const FileDialogRequest& request) = 0;
};
