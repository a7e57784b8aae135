#pragma once
// Gives a window its texts from the string table when it loads. The layout
// carries string-table ids where the texts belong:
// - the window, labels, grids and plain controls: the dynamic property "tag";
// - menus and menu items (QMenu, QAction): their text is the id;
// - tabs of a QTabBar or QTabWidget: the tab bar's tabData and the tab's
//   tool tip;
// - tool-bar buttons: the action's tool tip;
// - column headers (QTreeWidget, QHeaderView): the header's Qt::UserRole data;
// - a grid (QTableWidget): its "tag" gives the dynamic property
//   "formatString" that the grid reads for its headings.
// A plain control takes the leading number of its "tag" for its caption
// (button text, group-box title) and of its tool tip for the tool tip.
// A text that is no id, or an id without a text, leaves that text alone.
class QWidget;

void LoadResStrings(QWidget* frm);
