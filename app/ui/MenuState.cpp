#include "MenuState.h"

namespace {

struct Rule {
    std::string_view name;
    bool (*enabled)(const MenuState&);
};

bool Free(const MenuState& s) {
    return !s.busy;
}
bool Open(const MenuState& s) {
    return s.fileOpen;
}
bool OpenAndFree(const MenuState& s) {
    return s.fileOpen && !s.busy;
}

// Commands that would release or replace the data set wait for a long
// operation to end; the others only need a data set.
constexpr Rule kRules[] = {
    {"mnuNew", Free},          {"mnuOpen", Free},
    {"mnuSave", Open},         {"mnuSaveAs", Open},
    {"mnuPrint", Open},        {"mnuTextExport", Open},
    {"mnuClose", OpenAndFree}, {"mnuExit", Free},
    {"mnuEdit", Open},         {"mnuFileDescription", Open},
};

}  // namespace

bool MenuEnabled(std::string_view name, const MenuState& s) {
    for (const Rule& r : kRules)
        if (r.name == name) return r.enabled(s);
    return true;
}
