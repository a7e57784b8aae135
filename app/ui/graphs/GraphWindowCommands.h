#pragma once
// What the model and projection graph windows share: the toolbar of four
// commands (edit, print, copy the picture, copy the numbers), F1 help at the
// window's context, printing the window without its toolbar, and the
// clipboard commands with their messages.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QCloseEvent;
class QPrinter;
class QToolBar;
class QWidget;

namespace mivo {
class QtGraph;
}

// The toolbar's buttons, keyed "EditGraph", "PrintGraph", "CopyGraph" and
// "CopyData"; a click calls click with the key. F1 opens help at context.
QToolBar* MakeGraphToolbar(QWidget& window, int32_t helpContext,
                           const std::function<void(const QString&)>& click);

// Lays the toolbar over the graph, which fills the rest of the window.
void LayOutGraphWindow(QWidget& window, QToolBar& toolbar, QWidget& graph);

// The user's close only hides the window, which stays in the Graph menu;
// the program's own close, while it releases the window, goes ahead.
void CloseOrHide(QWidget& window, QCloseEvent* event, bool releasing);

// Prints the window without its toolbar, scaled to the page, through the
// program's printer: setUp asks for the printer (false: nothing printed);
// with no printer installed the graph goes into a PDF file named after its
// title, and the user is told where. A failure is told in the user's terms;
// the toolbar comes back on every road.
using PrintSetUp = std::function<bool(QPrinter&)>;
void PrintGraphWindow(QWidget& window, QToolBar& toolbar, const std::string& title,
                      const PrintSetUp& setUp);

// Leaves the graph's picture on the clipboard and says so.
void CopyGraphPicture(mivo::QtGraph& plot);

// Clears the clipboard and puts the text there, with the message of
// success (style okStyle) or, when there is no text, of failure.
void CopyGraphText(const std::optional<std::string>& text, int32_t okStyle, int32_t failStyle);

// A value as the graph stores it: a Single, kept in the Single range.
float ToGraphSingle(double v);
