// A window gets its texts from the string table where its layout holds ids.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>

#include "LoadResStrings.h"

namespace {

// Texts of the string table used below: 1 "&File", 2 "&New", 3 "&Open",
// 5 "&Save", 12 "&Close", 13 "E&xit". Ids 4 and 7 have no text.

template <typename W>
W* Tagged(QWidget* parent, const QVariant& tag, const QString& design = "design") {
    // The parent owns the widget, so the tests never delete what this returns.
    auto* w = new W(parent);
    w->setProperty("tag", tag);
    // The requires check keeps this compiling for a widget type without setText, which would then
    // get its tag but no design text.
    if constexpr (requires { w->setText(design); }) w->setText(design);
    return w;
}

TEST(LoadResStrings, WindowCaptionFromItsTag) {
    QWidget tagged;
    tagged.setWindowTitle("design");
    tagged.setProperty("tag", "1");
    LoadResStrings(&tagged);
    EXPECT_EQ(tagged.windowTitle(), "&File");

    // Three tags that must leave the caption alone: an invalid QVariant, which for a dynamic
    // property means no tag at all, an empty string, and id 4, which has no text.
    for (const QVariant& tag : {QVariant(), QVariant(""), QVariant("4")}) {
        QWidget w;
        w.setWindowTitle("design");
        w.setProperty("tag", tag);
        LoadResStrings(&w);
        EXPECT_EQ(w.windowTitle(), "design") << tag.toString().toStdString();
    }
}

// The same kind of tag is read by two rules: "3 label" is not a number as a whole, so the label
// keeps its design text, while "3 button" gives the button text 3, "&Open".
TEST(LoadResStrings, LabelsNeedAWholeIdPlainControlsALeadingOne) {
    QWidget w;
    auto* label = Tagged<QLabel>(&w, "2");
    auto* labelNoText = Tagged<QLabel>(&w, "4");
    auto* labelTrailing = Tagged<QLabel>(&w, "3 label");
    auto* labelRounded = Tagged<QLabel>(&w, "2.5");  // half to even: 2
    auto* button = Tagged<QPushButton>(&w, "3 button");
    auto* buttonZero = Tagged<QPushButton>(&w, "0");
    auto* group = new QGroupBox("design", &w);
    group->setProperty("tag", "5");
    // Tag 2 has a text, yet the edit's content must survive; its tool tip is still looked up, by
    // the leading 13.
    auto* edit = Tagged<QLineEdit>(&w, "2");  // no caption to set
    edit->setToolTip("13 is the tip");
    // With no number in front, a tool tip is kept as written.
    auto* buttonTip = Tagged<QPushButton>(&w, "");
    buttonTip->setToolTip("a tip");

    LoadResStrings(&w);

    EXPECT_EQ(label->text(), "&New");
    EXPECT_EQ(labelNoText->text(), "design");
    EXPECT_EQ(labelTrailing->text(), "design");
    EXPECT_EQ(labelRounded->text(), "&New");
    EXPECT_EQ(button->text(), "&Open");
    EXPECT_EQ(buttonZero->text(), "design");
    EXPECT_EQ(group->title(), "&Save");
    EXPECT_EQ(edit->text(), "design");
    EXPECT_EQ(edit->toolTip(), "E&xit");
    EXPECT_EQ(buttonTip->toolTip(), "a tip");
}

// No tags are set here: the caption itself is the id, so a caption that is no number, or an id
// without text such as 7, has to stay as it is.
TEST(LoadResStrings, MenusTakeTheirTextAsTheId) {
    QMainWindow w;
    QMenu* menu = w.menuBar()->addMenu("1");
    QAction* item = menu->addAction("2");
    QAction* separator = menu->addSeparator();
    QAction* dash = menu->addAction("-");
    QAction* noText = menu->addAction("7");

    LoadResStrings(&w);

    EXPECT_EQ(menu->title(), "&File");
    EXPECT_EQ(item->text(), "&New");
    EXPECT_EQ(separator->text(), "");
    EXPECT_TRUE(separator->isSeparator());
    EXPECT_EQ(dash->text(), "-");
    EXPECT_EQ(noText->text(), "7");
}

TEST(LoadResStrings, TabsToolBarsHeadersAndGrids) {
    QMainWindow w;
    auto* central = new QWidget(&w);
    w.setCentralWidget(central);

    auto* tabs = new QTabWidget(central);
    tabs->addTab(new QWidget, "design0");
    tabs->addTab(new QWidget, "design1");
    // A tab has no property of its own, so its id sits in the tab data, here as an int rather than
    // a string; "x" on the second tab is no id.
    tabs->tabBar()->setTabData(0, 1);
    tabs->tabBar()->setTabToolTip(0, "2");
    tabs->tabBar()->setTabData(1, "x");
    tabs->tabBar()->setTabToolTip(1, "free text");

    QToolBar* bar = w.addToolBar("tools");
    QAction* open = bar->addAction("");
    open->setToolTip("3");

    auto* tree = new QTreeWidget(central);
    tree->setColumnCount(2);
    tree->headerItem()->setText(0, "design0");
    tree->headerItem()->setText(1, "design1");
    // Only column 0 carries an id in its user data, so column 1 must keep "design1".
    tree->headerItem()->setData(0, Qt::UserRole, 5);

    auto* grid = new QTableWidget(3, 3, central);
    grid->setProperty("tag", "12");

    LoadResStrings(&w);

    EXPECT_EQ(tabs->tabText(0), "&File");
    EXPECT_EQ(tabs->tabToolTip(0), "&New");
    EXPECT_EQ(tabs->tabText(1), "design1");
    EXPECT_EQ(tabs->tabToolTip(1), "free text");
    EXPECT_EQ(open->toolTip(), "&Open");
    EXPECT_EQ(tree->headerItem()->text(0), "&Save");
    EXPECT_EQ(tree->headerItem()->text(1), "design1");
    // A grid has no caption; the text for its tag 12 is expected in the formatString property
    // instead.
    EXPECT_EQ(grid->property("formatString").toString(), "&Close");
}

}  // namespace
