/*
 * Builds the main window's menu bar from tables of items and keeps the menus and actions in lists
 * for later lookup and enabling. Choosing an item runs a command of the window, and an exception
 * from it ends in the report callback under the item's procedure name. The object name given to
 * each menu and table item is the key by which Update, Action and Menu work. Build has to run
 * before the window loads its texts, since captions start as string-table numbers. The list of
 * graph windows is kept apart: its titles are stored first and turned into menu items when the
 * menu can be changed.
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
    // The window is held by reference, so it has to outlive the menus that run the command.
    return [&w, command] { (w.*command)(); };
}

// An item without a name stands for a separator; AddMenu tests for that.
const MainMenus::Item kSeparator{};

}  // namespace

MainMenus::MainMenus(frmMIVO3& window, std::function<void(const char*)> report)
    : window_(window), report_(std::move(report)) {}

void MainMenus::Build() {
    frmMIVO3& w = window_;
    const QKeySequence none;
    // The call after the item list runs each time the menu is about to open, not when an item is
    // chosen, so the window can act before the items are seen.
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
                {"mnuEditMode", 15, QKeySequence(Qt::CTRL | Qt::Key_M),
                 Call(w, &frmMIVO3::mnuEditMode_Click), "mnuEditMode_Click"},
                kSeparator,
                {"mnuFileDescription", 17, none, Call(w, &frmMIVO3::mnuFileDescription_Click),
                 "_mnuFileDescription_Click"},
                kSeparator,
                {"mnuDeleteRow", 19, none, Call(w, &frmMIVO3::mnuDeleteRow_Click),
                 "mnuDeleteRow_Click"},
                {"mnuInsertRow", 20, none, Call(w, &frmMIVO3::mnuInsertRow_Click),
                 "mnuInsertRow_Click"},
                {"mnuDeleteColumn", 21, none, Call(w, &frmMIVO3::mnuDeleteColumn_Click),
                 "mnuDeleteColumn_Click"},
                {"mnuAddRow", 23, none, Call(w, &frmMIVO3::mnuAddRow_Click), "mnuAddRow_Click"},
                {"mnuInsertColumn", 22, none, Call(w, &frmMIVO3::mnuInsertColumn_Click),
                 "mnuInsertColumn_Click"},
                kSeparator,
                {"mnuCut", 24, QKeySequence(Qt::CTRL | Qt::Key_X), Call(w, &frmMIVO3::mnuCut_Click),
                 "mnuCut_Click"},
                {"mnuCopy", 25, QKeySequence(Qt::CTRL | Qt::Key_C),
                 Call(w, &frmMIVO3::mnuCopy_Click), "mnuCopy_Click"},
                {"mnuPaste", 26, QKeySequence(Qt::CTRL | Qt::Key_V),
                 Call(w, &frmMIVO3::mnuPaste_Click), "mnuPaste_Click"},
                kSeparator,
                {"mnuFormat", 28, none, Call(w, &frmMIVO3::mnuFormat_Click), "mnuFormat_Click"},
                {"mnuNumber", 29, none, Call(w, &frmMIVO3::mnuNumber_Click), "mnuNumber_Click"},
            },
            nullptr, Call(w, &frmMIVO3::mnuEdit_Click));

    AddMenu(
        "mnuData", 30,
        {{"mnuDataPlots", 31, none, Call(w, &frmMIVO3::mnuDataPlots_Click), "mnuDataPlots_Click"}});

    AddMenu(
        "mnuFit", 32,
        {
            {"mnuNewModel", 33, none, Call(w, &frmMIVO3::mnuNewModel_Click), "mnuNewModel_Click"},
            {"mnuNewParams", 34, none, Call(w, &frmMIVO3::mnuNewParams_Click),
             "mnuNewParams_Click"},
            {"mnuParameters", 35, none, Call(w, &frmMIVO3::mnuParameters_Click),
             "mnuParameters_Click"},
            kSeparator,
            {"mnuGenerateConfInts", 37, none, Call(w, &frmMIVO3::mnuGenerateConfInts_Click),
             "mnuGenerateConfInts_Click"},
            {"mnuDisplayConfInts", 38, none, Call(w, &frmMIVO3::mnuDisplayConfInts_Click),
             "mnuDisplayConfInts_Click"},
            kSeparator,
            {"mnuFitManager", 40, none, Call(w, &frmMIVO3::mnuFitManager_Click),
             "mnuFitManager_Click"},
        },
        nullptr, Call(w, &frmMIVO3::EnableControls));

    AddMenu(
        "mnuProjection", 41,
        {
            {"mnuViewProj", 42, none, Call(w, &frmMIVO3::mnuViewProj_Click), "mnuViewProj_Click"},
            {"mnuProject", 43, none, Call(w, &frmMIVO3::mnuProject_Click), "mnuProject_Click"},
            {"mnuProjWithCI", 44, none, Call(w, &frmMIVO3::mnuProjWithCI_Click),
             "mnuProjWithCI_Click"},
        },
        nullptr, Call(w, &frmMIVO3::EnableControls));

    // The graph windows' list follows the collection; it is brought up to
    // date at the latest when the menu opens.
    AddMenu("mnuWindow", 45, {}, nullptr, [this] { FillWindowList(); });

    AddMenu(
        "mnuOptions", 46,
        {{"mnuSettings", 47, none, Call(w, &frmMIVO3::mnuSettings_Click), "mnuSettings_Click"}});

    AddMenu("mnuHelp", 48,
            {
                {"mnuHelpContents", 51, none, Call(w, &frmMIVO3::mnuHelpContents_Click),
                 "mnuHelpContents_Click"},
                {"mnuAbout", 49, none, Call(w, &frmMIVO3::mnuAbout_Click), "mnuAbout_Click"},
            });
}

QMenu* MainMenus::AddMenu(const char* name, int32_t caption, std::initializer_list<Item> items,
                          QMenu* parent, std::function<void()> onShow) {
    // Each caption is its string-table number until the window loads.
    const QString id = QString::number(caption);
    // Without a parent the menu goes on the menu bar; with one it becomes a submenu.
    QMenu* menu = parent ? parent->addMenu(id) : window_.menuBar()->addMenu(id);
    menu->setObjectName(QString::fromLatin1(name));
    menus_.push_back(menu);
    for (const Item& item : items) {
        if (item.name)
            AddItem(menu, item);
        else
            menu->addSeparator();
    }
    // The menu is the context object, so the connection ends with it.
    if (onShow) QObject::connect(menu, &QMenu::aboutToShow, menu, std::move(onShow));
    return menu;
}

QAction* MainMenus::AddItem(QMenu* menu, const Item& item) {
    // LoadResStrings later reads this number as an id and puts the text in its place. An id
    // without a text leaves the number showing.
    QAction* a = menu->addAction(QString::number(item.caption));
    a->setObjectName(QString::fromLatin1(item.name));
    if (!item.shortcut.isEmpty()) a->setShortcut(item.shortcut);
    // The command and procedure are copied into the handler because the item table is gone once
    // AddMenu returns. Exceptions stop here, since Qt does not support them passing through a
    // signal.
    QObject::connect(a, &QAction::triggered, menu,
                     [this, command = item.command, procedure = item.procedure] {
                         try {
                             command();
                         } catch (...) {
                             report_(procedure);
                         }
                     });
    actions_.push_back(a);
    return a;
}

void MainMenus::Update(const MenuState& s) {
    // MenuEnabled decides by object name, so renaming an item changes which rule applies to it.
    // Disabling an action also stops its shortcut. The entries of the window list are not in
    // actions_ and keep their state.
    for (QMenu* m : menus_)
        m->menuAction()->setEnabled(MenuEnabled(m->objectName().toStdString(), s));
    for (QAction* a : actions_) a->setEnabled(MenuEnabled(a->objectName().toStdString(), s));
}

void MainMenus::OnWindowChosen(std::function<void(const std::string&)> chosen) {
    windowChosen_ = std::move(chosen);
}

void MainMenus::WindowList(const std::vector<std::string>& titles) {
    // The titles are kept even if the menu cannot be refilled now, so the next opening picks them
    // up.
    windowTitles_ = titles;
    FillWindowList();
}

void MainMenus::FillWindowList() {
    QMenu* menu = Menu("mnuWindow");
    // Choosing an entry may open or close graph windows and so lead back here; refilling then
    // would retitle or remove the entry whose handler is still running. An open menu is left alone
    // as well, so its entries do not change under the mouse. While aboutToShow runs the menu is
    // not yet visible, so the refill goes through.
    if (!menu || menu->isVisible() || windowItemsRunning_ > 0) return;
    // This is a copy taken before anything is added. With 1 entry and 3 titles, the first is
    // retitled, two are added, and the clean-up loop below finds nothing to do. With 3 entries and
    // 2 titles, the loop removes the entry at index 2.
    QList<QAction*> items = menu->actions();
    // Items are kept and retitled; the ones left over go once control is
    // back in the event loop, never while a signal of theirs may be running.
    for (size_t i = 0; i < windowTitles_.size(); ++i) {
        const QString title = QString::fromStdString(windowTitles_[i]);
        if (i < static_cast<size_t>(items.size())) {
            items[static_cast<qsizetype>(i)]->setText(title);
            continue;
        }
        QAction* a = menu->addAction(title);
        a->setObjectName(QStringLiteral("mnuWindowList"));
        // The title is read from the action at the moment of the click, so an entry that has been
        // retitled reports its present title.
        QObject::connect(a, &QAction::triggered, menu, [this, a] {
            // A count and not a flag, so that one handler ending inside another does not unlock
            // the list too early.
            ++windowItemsRunning_;
            try {
                if (windowChosen_) windowChosen_(a->text().toStdString());
            } catch (...) {
                report_("mnuWindowList_Click");
            }
            // Reached after a normal return and after a caught exception alike; without it the
            // list would stay locked.
            --windowItemsRunning_;
        });
    }
    for (qsizetype i = static_cast<qsizetype>(windowTitles_.size()); i < items.size(); ++i) {
        // The entry leaves the menu at once, though the object lives on until the event loop
        // deletes it.
        menu->removeAction(items[i]);
        items[i]->deleteLater();
    }
}

QAction* MainMenus::Action(const char* name) const {
    // Finds table items by their exact object name; entries of the window list are not searched.
    for (QAction* a : actions_)
        if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}

QMenu* MainMenus::Menu(const char* name) const {
    for (QMenu* m : menus_)
        if (m->objectName() == QLatin1String(name)) return m;
    // Null for an unknown name and before Build has run, which FillWindowList relies on to do
    // nothing when titles arrive early.
    return nullptr;
}
