/*
 * Builds the main window's menus from tables of items and keeps them enabled or disabled to suit
 * the program's state. Build passes each table to AddMenu, which creates the menu and has AddItem
 * connect each command; Update later walks the collected menus and actions. Object names tie it
 * together: the enabling rule and both lookups find entries by them. Build must therefore run
 * before Update, Action or Menu has anything to work on.
 */
#include "MainMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <utility>

#include "frmMIVO3.h"

namespace {

// A command of the window.
std::function<void()> Call(frmMIVO3& w, void (frmMIVO3::*command)()) {
    // The window is captured by reference, so it must outlive the actions that hold this call.
    return [&w, command] { (w.*command)(); };
}

// An item with a null name stands for a separator; AddMenu tests just the name.
const MainMenus::Item kSeparator{};

}  // namespace

MainMenus::MainMenus(frmMIVO3& window, std::function<void(const char*)> report)
    : window_(window), report_(std::move(report)) {}

void MainMenus::Build() {
    frmMIVO3& w = window_;
    const QKeySequence none;
    AddMenu("mnuFile", 1,
            {
                {"mnuNew", 2, QKeySequence(Qt::CTRL | Qt::Key_N), Call(w, &frmMIVO3::mnuNew_Click),
                 "mnuNew_Click"},
                {"mnuOpen", 3, QKeySequence(Qt::CTRL | Qt::Key_O),
                 Call(w, &frmMIVO3::mnuOpen_Click), "_mnuOpen_Click"},
                kSeparator,
                {"mnuSave", 5, QKeySequence(Qt::CTRL | Qt::Key_S),
                 Call(w, &frmMIVO3::mnuSave_Click), "_mnuSave_Click"},
                {"mnuSaveAs", 6, none, Call(w, &frmMIVO3::mnuSaveAs_Click), "_mnuSaveAs_Click"},
                kSeparator,
                {"mnuPrint", 8, QKeySequence(Qt::CTRL | Qt::Key_P),
                 Call(w, &frmMIVO3::mnuPrint_Click), "_mnuPrint_Click"},
                {"mnuTextExport", 9, none, Call(w, &frmMIVO3::mnuTextExport_Click),
                 "_mnuTextExport_Click"},
                kSeparator,
                {"mnuClose", 12, none, Call(w, &frmMIVO3::mnuClose_Click), "_mnuClose_Click"},
                {"mnuExit", 13, none, Call(w, &frmMIVO3::mnuExit_Click), "_mnuExit_Click"},
            },
            nullptr, Call(w, &frmMIVO3::mnuFile_Click));

    AddMenu("mnuEdit", 14,
            {
                {"mnuFileDescription", 17, none, Call(w, &frmMIVO3::mnuFileDescription_Click),
                 "_mnuFileDescription_Click"},
            });
}

QMenu* MainMenus::AddMenu(const char* name, int32_t caption, std::initializer_list<Item> items,
                          QMenu* parent, std::function<void()> onShow) {
    // Each caption is its string-table number until the window loads.
    const QString id = QString::number(caption);
    QMenu* menu = parent ? parent->addMenu(id) : window_.menuBar()->addMenu(id);
    menu->setObjectName(QString::fromLatin1(name));
    // Submenus are recorded here too, so Update and Menu treat them like top-level menus.
    menus_.push_back(menu);
    for (const Item& item : items) {
        if (item.name)
            AddItem(menu, item);
        else
            menu->addSeparator();
    }
    // onShow runs just before the menu appears, each time it is opened.
    if (onShow) QObject::connect(menu, &QMenu::aboutToShow, menu, std::move(onShow));
    return menu;
}

QAction* MainMenus::AddItem(QMenu* menu, const Item& item) {
    QAction* a = menu->addAction(QString::number(item.caption));
    a->setObjectName(QString::fromLatin1(item.name));
    if (!item.shortcut.isEmpty()) a->setShortcut(item.shortcut);
    // Copies the command, but keeps only the pointer to the procedure name, so that name must be a
    // string that lasts, such as a literal. It also holds this object, which must live as long as
    // the actions can fire.
    QObject::connect(a, &QAction::triggered, menu,
                     [this, command = item.command, procedure = item.procedure] {
                         try {
                             command();
                         } catch (...) {
                             // Errors stop here because an exception must not pass through Qt's
                             // signal delivery; the reporter gets the procedure name and can look
                             // at the exception still being handled.
                             report_(procedure);
                         }
                     });
    actions_.push_back(a);
    return a;
}

void MainMenus::Update(const MenuState& s) {
    // A renamed menu or item also needs its new name in the rule table: a name without a rule
    // stays enabled.
    for (QMenu* m : menus_)
        m->menuAction()->setEnabled(MenuEnabled(m->objectName().toStdString(), s));
    for (QAction* a : actions_) a->setEnabled(MenuEnabled(a->objectName().toStdString(), s));
}

// Names are compared exactly, and a name that was not built gives nullptr, which the caller must
// check for.
QAction* MainMenus::Action(const char* name) const {
    for (QAction* a : actions_)
        if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}

QMenu* MainMenus::Menu(const char* name) const {
    for (QMenu* m : menus_)
        if (m->objectName() == QLatin1String(name)) return m;
    return nullptr;
}
