#include "LoadResStrings.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVariant>
#include <QWidget>

#include "Convert.h"
#include "modMIVOGlobals.h"

namespace {

// Each replacement stands alone: one that fails leaves its text as designed
// and the rest go on.
template <typename F>
void Try(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

// The whole value as a 16-bit id; anything but a number fails.
int16_t StrictId(const QVariant& v) {
    return mivo::CInt(mivo::CDbl(v.toString().toStdString()));
}

// The number a text starts with, 0 when none.
int16_t LeadingId(const QString& s) {
    return mivo::CInt(mivo::Val(s.toStdString()));
}

QString Text(int32_t id) {
    return QString::fromStdString(ResText(id));
}

QVariant Tag(const QObject* o) {
    return o->property("tag");
}

void LoadTabs(QTabBar* bar) {
    for (int i = 0; i < bar->count(); ++i) {
        Try([&] { bar->setTabText(i, Text(StrictId(bar->tabData(i)))); });
        Try([&] { bar->setTabToolTip(i, Text(StrictId(bar->tabToolTip(i)))); });
    }
}

void LoadToolBar(QToolBar* bar) {
    for (QAction* a : bar->actions()) Try([&] { a->setToolTip(Text(StrictId(a->toolTip()))); });
}

void LoadHeaders(QHeaderView* header) {
    QAbstractItemModel* model = header->model();
    if (!model) return;
    const Qt::Orientation o = header->orientation();
    for (int s = 0; s < header->count(); ++s)
        Try([&] {
            model->setHeaderData(s, o, Text(StrictId(model->headerData(s, o, Qt::UserRole))),
                                 Qt::DisplayRole);
        });
}

// The caption of a plain control, where it has one.
void SetCaption(QWidget* w, const QString& s) {
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(s);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(s);
}

void LoadPlainControl(QWidget* w) {
    Try([&] {
        const int16_t id = LeadingId(Tag(w).toString());
        if (id > 0) SetCaption(w, Text(id));
    });
    Try([&] {
        const int16_t id = LeadingId(w->toolTip());
        if (id >= 1) w->setToolTip(Text(id));
    });
}

}  // namespace

void LoadResStrings(QWidget* frm) {
    if (!frm) return;
    Try([&] { frm->setWindowTitle(Text(StrictId(Tag(frm)))); });

    // Menus and their items: a menu's title is the text of its menu action.
    QSet<QAction*> actions;
    for (QAction* a : frm->findChildren<QAction*>()) actions.insert(a);
    for (QAction* a : frm->actions()) actions.insert(a);

    for (QWidget* w : frm->findChildren<QWidget*>()) {
        for (QAction* a : w->actions()) actions.insert(a);
        // Widgets of another window (a dialog owned by this one, a popup
        // menu) get their texts when that window loads.
        if (w->window() != frm) continue;

        if (auto* label = qobject_cast<QLabel*>(w))
            Try([&] { label->setText(Text(StrictId(Tag(label)))); });
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
            LoadTabs(tabs);
        else if (qobject_cast<QTabWidget*>(w) || qobject_cast<QTreeWidget*>(w))
            continue;  // through their own tab bar and header
        else if (auto* bar = qobject_cast<QToolBar*>(w))
            LoadToolBar(bar);
        else if (auto* header = qobject_cast<QHeaderView*>(w))
            LoadHeaders(header);
        else if (auto* grid = qobject_cast<QTableWidget*>(w))
            Try([&] { grid->setProperty("formatString", Text(StrictId(Tag(grid)))); });
        else
            LoadPlainControl(w);
    }

    for (QAction* a : actions) Try([&] { a->setText(Text(StrictId(a->text()))); });
}
