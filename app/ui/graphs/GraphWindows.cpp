#include "GraphWindows.h"

#include "GraphSeams.h"

IGraphWindow* GraphWindows::Find(const std::string& title) const {
    const auto i = windows_.IndexOf(title);
    return i ? windows_.Item(*i).get() : nullptr;
}

IGraphWindow& GraphWindows::Add(GraphWindowPtr w) {
    const std::string title = w->Title();
    // The displaced window goes for good (removing the entry releases it):
    // nothing could reach it once its entry is gone.
    if (const auto i = windows_.IndexOf(title)) windows_.Remove(*i);
    IGraphWindow& added = *w;
    windows_.Add(std::move(w), title);
    return added;
}

void GraphWindows::Clear(bool bootstrapOnly) {
    // From the end, so that removing keeps the positions still to visit.
    for (int32_t i = windows_.Count(); i >= 1; --i) {
        const IGraphWindow& w = *windows_.Item(i);
        if (!bootstrapOnly || (w.IsModelGraph() && w.GraphType() == mivo::mgHistogram))
            windows_.Remove(i);
    }
}

std::vector<std::string> GraphWindows::MenuTitles() const {
    std::vector<std::string> titles;
    for (const auto& entry : windows_) titles.push_back(entry.second->UserTitle());
    return titles;
}

void GraphWindows::ShowTitled(const std::string& userTitle) {
    for (auto& entry : windows_)
        if (entry.second->UserTitle() == userTitle) entry.second->ShowWindow();
}

void GraphWindows::TogglePoint(int32_t lPoint) {
    for (auto& entry : windows_) {
        if (entry.second->IsModelGraph())
            entry.second->TogglePoint(lPoint);
        else
            entry.second->CloseWindow();
    }
}

void GraphWindows::HighlightPoint(int32_t lThisSet, int32_t lPoint) {
    for (auto& entry : windows_)
        if (entry.second->IsModelGraph()) entry.second->HighlightPoint(lThisSet, lPoint);
}
