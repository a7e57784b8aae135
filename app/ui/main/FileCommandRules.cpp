/*
 * Stateless helpers that derive captions, offered file names, folders and the let-go decision from
 * their arguments alone.
 */
#include "FileCommandRules.h"

#include <filesystem>

#include "Convert.h"
#include "MUtility.h"
#include "UserBoxes.h"

std::string MainCaption(const std::string& dsfName, const std::string& dsDesc) {
    return "MIVO 3.0 - " + GetFileName(dsfName) + " - " + mivo::Trim(dsDesc);
}

bool IsDataSetFileName(const std::string& name) {
    return mivo::EqualsNoCase(GetFileExt(name), ".mv3");
}

std::string OfferedFileName(const std::string& dsfName, const std::string& dsDesc,
                            const std::string& extension) {
    std::string base = GetFileBase(dsfName);
    // With no file and the description "..a/b", the slash becomes "_", the two dots go, and ".txt"
    // gives "a_b.txt". A description of dots alone ends empty, so no bare extension is offered.
    if (base.empty()) {
        base = mivo::Trim(dsDesc);
        // A folder separator or a leading dot would make another name.
        for (char& c : base)
            if (c == '/' || c == '\\' || c == '\0') c = '_';
        while (!base.empty() && base.front() == '.') base.erase(0, 1);
    }
    return base.empty() ? std::string() : base + extension;
}

bool MayLetGo(int16_t answer, bool unsavedAfterSave) {
    if (answer == mivo::vbNo) return true;
    if (answer == mivo::vbYes) return !unsavedAfterSave;
    // vbCancel, like an answer that is neither Yes nor No, keeps the data set.
    return false;
}

std::string FolderOf(const std::string& name) {
    if (name.empty()) return {};
    return std::filesystem::path(name).parent_path().string();
}
