#pragma once
// The main window's collection of open graph windows, keyed by title in the
// order they were added, and what it does to them: a new window displaces
// (and frees) one of the same title, clearing frees all windows or only the
// bootstrap histograms, a period toggle reaches every model graph and closes
// the other graphs, a highlight reaches every model graph. Free of Qt, so
// that the rules can be tested with stand-in windows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KeyedCollection.h"

// What the collection needs of a graph window.
class IGraphWindow {
  public:
    virtual ~IGraphWindow() = default;
    virtual std::string Title() const = 0;
    // The title as the user last edited it.
    virtual std::string UserTitle() const = 0;
    // A model graph window (points that toggle and highlight), as against a
    // projection graph.
    virtual bool IsModelGraph() const = 0;
    // The ModelGraphType of a model graph window.
    virtual int32_t GraphType() const = 0;
    virtual void ShowWindow() = 0;
    // Hides the window for good; its entry may stay in the collection.
    virtual void CloseWindow() = 0;
    // The collection lets go of the window: it is closed and freed (a
    // window may be freed only once its pending events have run).
    virtual void Release() = 0;
    virtual void TogglePoint(int32_t lPoint) = 0;
    virtual void HighlightPoint(int32_t lThisSet, int32_t lPoint) = 0;
};

struct GraphWindowRelease {
    void operator()(IGraphWindow* w) const { w->Release(); }
};
using GraphWindowPtr = std::unique_ptr<IGraphWindow, GraphWindowRelease>;

class GraphWindows {
  public:
    int32_t Count() const { return windows_.Count(); }
    // Window i, from 1.
    IGraphWindow& Item(int32_t i) { return *windows_.Item(i); }
    // The window stored under a title (letter case ignored), or nullptr.
    IGraphWindow* Find(const std::string& title) const;

    // Adds the window under its title. A window already held under that
    // title is closed and freed. Returns the added window.
    IGraphWindow& Add(GraphWindowPtr w);
    // Closes and frees every window, or only the bootstrap histograms.
    void Clear(bool bootstrapOnly);

    // The Graph menu's list: the user titles, in the collection's order.
    std::vector<std::string> MenuTitles() const;
    // Shows every window whose user title is the text (several when
    // titles coincide).
    void ShowTitled(const std::string& userTitle);

    // Period lPoint moved into or out of the fit: model graphs move the
    // point, other graphs are closed and keep their entries.
    void TogglePoint(int32_t lPoint);
    void HighlightPoint(int32_t lThisSet, int32_t lPoint);

  private:
    mivo::KeyedCollection<GraphWindowPtr> windows_;
};
