#include "PELK_Error.h"

#include "ErrorLogging.h"
#include "MainThreadCalls.h"
#include "QuietErrors.h"
#include "UserBoxes.h"

namespace {
constexpr size_t kTitleWidth = 40;
constexpr size_t kWrapColumn = 40;
}  // namespace

std::string PELK_Error::FormatTitle(const std::string& s) {
    if (s.size() > kTitleWidth) return s.substr(0, kTitleWidth - 3) + "...";
    return s + std::string(kTitleWidth - s.size(), ' ');
}

std::string PELK_Error::WrapPrompt(const std::string& p) {
    // Trailing spaces and carriage returns go; one carriage return ends the text.
    size_t end = p.size();
    while (end > 0 && (p[end - 1] == ' ' || p[end - 1] == '\r')) --end;
    const std::string work = p.substr(0, end) + "\r";

    // Lines break at the first space at column 40 or later. A carriage return
    // inside the text is a break of its own: it ends the line and restarts
    // the count, and the line gets no further carriage return.
    std::string out;
    size_t lineStart = 0;
    while (lineStart < work.size()) {
        size_t breakAt = std::string::npos;
        bool atReturn = false;
        for (size_t i = lineStart; i < work.size(); ++i) {
            if (work[i] == '\r') {
                if (i + 1 < work.size()) {
                    breakAt = i;
                    atReturn = true;
                }
                break;
            }
            if (work[i] == ' ' && i - lineStart + 1 >= kWrapColumn) {
                breakAt = i;
                break;
            }
        }
        if (breakAt == std::string::npos) {
            out += work.substr(lineStart);
            break;
        }
        out += work.substr(lineStart, breakAt - lineStart + 1);
        if (!atReturn) out += '\r';
        lineStart = breakAt + 1;
    }
    return out;
}

int16_t PELK_Error::ShowMessage(const std::string& prompt, std::optional<int32_t> buttons,
                                const std::optional<std::string>& procedureName,
                                const std::optional<std::string>& helpFile,
                                std::optional<int32_t> context) const {
    if (prompt.empty()) {
        ErrorLogging::LogError(ERR_NULL_MESSAGE, "Null message passed to ShowMessage.", "");
        return 0;
    }
    const int32_t style = buttons.value_or(mivo::vbExclamation);
    // A box with no title of its own carries the program's.
    const std::string title = (procedureName && !procedureName->empty())
                                  ? FormatTitle(*procedureName)
                                  : FormatTitle(mivo::kProgramTitle);
    const bool withHelp = helpFile.has_value() && context.has_value();
    const std::string text = WrapPrompt(prompt);
    if (withHelp)
        return mivo::Services::MessageBox().Show(text, style + mivo::vbMsgBoxHelpButton, title,
                                                 *helpFile, *context);
    return mivo::Services::MessageBox().Show(text, style, title, "", 0);
}

bool PELK_Error::HandleRuntimeError(const mivo::AppError& e, const std::string& title, bool display,
                                    bool logError) const {
    const bool real = IsRealError(e);
    // The title names the procedure for the log; the user's box carries the
    // program's title. A command that holds QuietErrors tells the user itself.
    if (display && real && !QuietErrors::Active()) {
        const std::string boxTitle = mivo::kProgramTitle;
        if (!e.HelpFile().empty())
            ShowMessage(e.Description(), mivo::vbCritical, boxTitle, e.HelpFile(), e.HelpContext());
        else
            ShowMessage(e.Description(), mivo::vbCritical, boxTitle);
    }
    if (logError && real) ErrorLogging::LogError(e.Number(), e.Description(), title);
    return real;
}

bool PELK_Error::HandleError(mivo::AppError& rtErr, const std::optional<std::string>& title,
                             bool display, bool logError) const {
    const std::string t = title.value_or(rtErr.Source());
    const bool r = IsRealError(rtErr);
    // The box and the log belong to the main thread.
    mivo::OnMainThread([reporter = *this, e = rtErr, t, display, logError] {
        reporter.HandleRuntimeError(e, t, display, logError);
    });
    rtErr.Clear();
    return r;
}
