#pragma once
// The answers of the screenshot programs' file dialogs and text-import step:
// the example's Year column is the time column, Catch the total catch
// weight, CPUE the abundance index and Effort the effort.
#include <deque>
#include <optional>
#include <string>

#include "IFileDialogs.h"
#include "UserBoxes.h"
#include "modDataStatics.h"

namespace {

class ExampleDialogs final : public IFileDialogs {
  public:
    std::deque<std::optional<std::string>> answers;
    std::optional<std::string> Ask(const FileDialogRequest&) override {
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

class ExampleImport final : public mivo::ITextImportWizard {
  public:
    std::optional<mivo::TextImportAnswer> Run(const mivo::TextImportRequest& r) override {
        mivo::TextImportAnswer a;
        for (size_t i = 0; i < r.headings.size(); ++i) {
            const std::string& h = r.headings[i];
            if (h == "Year" && !r.columns[i].empty()) {
                a.minTimeP = static_cast<int16_t>(std::stoi(r.columns[i].front()));
                a.maxTimeP = static_cast<int16_t>(std::stoi(r.columns[i].back()));
                a.timingColumn = static_cast<int32_t>(i);
            }
            a.userColRef.push_back(h == "Catch"    ? Tot_Catch_wt
                                   : h == "CPUE"   ? Abund_Index
                                   : h == "Effort" ? Effort_
                                                   : 0);
        }
        return a;
    }
};

}  // namespace
