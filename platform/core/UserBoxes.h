#pragma once
// The user's boxes and lists: message and input boxes, the pick list,
// the range dialog, the dialogs of editing a data set and the text-import
// wizard. Headless, boxes answer their default button and the rest cancel.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Seams.h"

namespace mivo {

// The title of every message box that has none of its own.
inline constexpr const char kProgramTitle[] = "MIVO 3.0";

// Message-box buttons as the old runtime numbered them.
enum MsgResult : int16_t {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

// Style bits: the button set in the low nibble, the icon, the Help button.
enum MsgStyle : int32_t {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbMsgBoxHelpButton = 16384
};

class IMessageBox {
  public:
    virtual ~IMessageBox() = default;
    // Shows the text ("\r" breaks lines) and returns the button pressed.
    // With a help file a Help button opens help at the context and leaves
    // the box open.
    virtual int16_t Show(const std::string& text, int32_t style, const std::string& title,
                         const std::string& helpFile, int32_t context) = 0;
};

class IInputBox {
  public:
    virtual ~IInputBox() = default;
    // The text entered, or nullopt when the user cancelled. A maxLength
    // above 0 limits the text as it is typed (and cuts a longer default).
    virtual std::optional<std::string> Ask(const std::string& prompt, const std::string& title,
                                           const std::string& defaultText,
                                           int32_t maxLength = 0) = 0;
};

// The pick list: one text chosen from a list. nullopt when cancelled.
class IPickList {
  public:
    virtual ~IPickList() = default;
    virtual std::optional<std::string> PickItem(const std::string& caption,
                                                const std::string& label,
                                                const std::vector<std::string>& items) = 0;
};

// The range dialog: a low and a high number, accepted only when high is
// greater than low. nullopt when the user cancelled.
struct RangeRequest {
    std::string caption, rangeLabel, hiLabel, loLabel;
    float low = 0.0f, high = 0.0f;
};
struct RangeAnswer {
    float low = 0.0f, high = 0.0f;
};
class IRangeDialog {
  public:
    virtual ~IRangeDialog() = default;
    virtual std::optional<RangeAnswer> GetRange(const RangeRequest& r) = 0;
};

// A font as a grid cell carries it.
struct FontSpec {
    std::string name;
    float size = 8.0f;
    bool bold = false, italic = false;
    bool operator==(const FontSpec&) const = default;
};

// The new data set as its dialog describes it; colChosen by data column 1..9.
struct NewDataSetAnswer {
    std::string description;
    int32_t minTimeP = 1, maxTimeP = 10;
    std::array<bool, 10> colChosen{};
};

// A two-list choice: items with their starting flags (True: selected).
struct MultiPickRequest {
    std::string caption, label, pickedLabel, unpickedLabel;
    std::vector<std::string> items;
    std::vector<bool> flags;
};

// The number-format dialog's starting state: decimals, category (1 fixed,
// 2 standard, 3 scientific) and the value its sample shows.
struct NumberFormatRequest {
    int16_t decPlaces = 0;
    int32_t tFormat = 1;
    float sample = 0.0f;
};

// The dialogs of editing a data set; each answers nullopt on Cancel.
class IEditDialogs {
  public:
    virtual ~IEditDialogs() = default;
    virtual std::optional<NewDataSetAnswer> NewDataSet() = 0;
    // The flags as the user left them.
    virtual std::optional<std::vector<bool>> MultiPick(const MultiPickRequest& r) = 0;
    // The format string chosen.
    virtual std::optional<std::string> NumberFormat(const NumberFormatRequest& r) = 0;
    // Sizes are limited to 1 to 20 points.
    virtual std::optional<FontSpec> Font(const FontSpec& preset) = 0;
};

// The text-import wizard: shown the file's headings and its columns of
// tokens, it hands back the time range and the data column of each file
// column (0 for none), or nullopt when the user cancelled.
struct TextImportRequest {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> columns;  // one per file column, tokens in row order
    // What the import tells about the file beside its columns (lines left
    // out, a description cut), one sentence each.
    std::vector<std::string> notes;
};
struct TextImportAnswer {
    int16_t minTimeP = 0, maxTimeP = 0;
    std::vector<int32_t> userColRef;  // per file column, in file order
    int32_t timingColumn = -1;        // the file column (from 0) that holds the periods
};

class ITextImportWizard {
  public:
    virtual ~ITextImportWizard() = default;
    virtual std::optional<TextImportAnswer> Run(const TextImportRequest& r) = 0;
};

}  // namespace mivo
