#pragma once
// Error reporting for every component: message boxes whose title is exactly
// 40 characters and whose text is wrapped, and the daily error log.
#include <cstdint>
#include <optional>
#include <string>

#include "AppError.h"

class PELK_Error {
  public:
    // Library error numbers above the component-error base; logged only.
    static constexpr int32_t ERR_NULL_MESSAGE = mivo::vbObjectError + 1;
    static constexpr int32_t ERR_NOT_ERRORS_OBJECT = mivo::vbObjectError + 2;

    // Shows the prompt and returns the button pressed; 0 (and a log line)
    // for an empty prompt. Style defaults to 48, the title to the program's;
    // a help file is used only together with a context.
    int16_t ShowMessage(const std::string& prompt, std::optional<int32_t> buttons = std::nullopt,
                        const std::optional<std::string>& procedureName = std::nullopt,
                        const std::optional<std::string>& helpFile = std::nullopt,
                        std::optional<int32_t> context = std::nullopt) const;

    // Reports the error (shown with the stop icon under the program's title,
    // logged with the title as its source, or both) and clears it; not shown
    // while a QuietErrors lives on the main thread. True
    // when it was a real error (any number but 3146).
    bool HandleError(mivo::AppError& rtErr, const std::optional<std::string>& title = std::nullopt,
                     bool display = true, bool logError = true) const;

    static std::string FormatTitle(const std::string& s);
    static std::string WrapPrompt(const std::string& p);

  private:
    static bool IsRealError(const mivo::AppError& e) { return e.Number() != 3146; }
    bool HandleRuntimeError(const mivo::AppError& e, const std::string& title, bool display,
                            bool logError) const;
};
