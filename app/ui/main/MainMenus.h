#pragma once
// The main window's menu bar: the whole menu tree, each menu and item an
// action named after its design name, captioned by its string-table id
// until the window loads its texts, and enabled from one MenuState.
//
// A menu is a list of items; a new item is one line in Build (name, caption
// id, shortcut, command, the procedure named when it fails) and, when it is
// not always enabled, one rule in MenuState.cpp.
#include <QKeySequence>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "MenuState.h"

class QAction;
class QMenu;
class frmMIVO3;

class MainMenus {
  public:
    // One entry of a menu; an entry without a name is a separator.
    struct Item {
        const char* name = nullptr;
        int32_t caption = 0;
        QKeySequence shortcut{};
        std::function<void()> command{};
        const char* procedure = "";
    };

    // report is called, inside the catch, when a command raises: a
    // command's error never ends the program.
    MainMenus(frmMIVO3& window, std::function<void(const char* procedure)> report);

    // Builds the whole menu tree into the window's menu bar.
    void Build();

    // A menu on the menu bar, or a submenu of parent; onShow runs each time
    // it opens.
    QMenu* AddMenu(const char* name, int32_t caption, std::initializer_list<Item> items,
                   QMenu* parent = nullptr, std::function<void()> onShow = {});

    // Sets every menu and item for the program's state.
    void Update(const MenuState& s);

    // Choosing an item of the Graph menu's list calls chosen with its text.
    void OnWindowChosen(std::function<void(const std::string&)> chosen);
    // The Graph menu lists these titles. The list changes only while the
    // menu is closed and none of its items runs (otherwise at its next
    // showing), and an item's action is never freed while it could still be
    // firing: freeing it there crashed inside Qt or opened another graph.
    void WindowList(const std::vector<std::string>& titles);

    QAction* Action(const char* name) const;
    QMenu* Menu(const char* name) const;

  private:
    QAction* AddItem(QMenu* menu, const Item& item);
    // Brings the Graph menu's items to windowTitles_, when it is safe.
    void FillWindowList();

    std::vector<std::string> windowTitles_;
    std::function<void(const std::string&)> windowChosen_;
    int32_t windowItemsRunning_ = 0;

    frmMIVO3& window_;
    std::function<void(const char*)> report_;
    std::vector<QMenu*> menus_;
    std::vector<QAction*> actions_;
};
