/*
 * Checks the two-list picker at two levels: the model that splits items into unselected and
 * selected lists by their flags, and the dialog object that puts those lists before a user. The
 * model tests move items by highlight and compare lists, flags and highlights. The dialog tests
 * fill a table of rows, answer the window from a ShowWith callback that runs during MultiPick, and
 * read the flags back.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "AppError.h"
#include "MultiPickModel.h"
#include "TwoListPanel.h"
#include "clsMultiPickList.h"
#include "frmMultiPickItem.h"

namespace {

// Builds a model with items named A, B, C and so on, one for each flag. Refresh comes last, once
// the texts and flags are all in place.
MultiPickModel Filled(std::vector<bool> flags) {
    MultiPickModel m;
    m.Reset(static_cast<int32_t>(flags.size()));
    for (int32_t i = 0; i < m.Count(); ++i) {
        m.Item(i, std::string(1, static_cast<char>('A' + i)));
        m.Flag(i, flags[static_cast<size_t>(i)]);
    }
    m.Refresh();
    return m;
}

TEST(MultiPickModel, ListsKeepTableOrderWhateverTheMoves) {
    MultiPickModel m = Filled({false, false, false, false});
    EXPECT_EQ(m.UnselectedHighlight(), 0);
    EXPECT_EQ(m.SelectedHighlight(), -1);
    // Highlights are positions in a list, not item numbers. Taking 3 and then 1 works here because
    // the items above each are still in place. The selected list reads 1, 3 although 3 was moved
    // first.
    m.HighlightUnselected(3);
    m.SelectOne();
    m.HighlightUnselected(1);
    m.SelectOne();
    EXPECT_EQ(m.Selected(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(m.Unselected(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(m.SelectedHighlight(), 0) << "the topmost visible entry";
    EXPECT_EQ(m.UnselectedHighlight(), 0);

    m.SelectAll();
    m.UnselectAll();
    EXPECT_EQ(m.Unselected(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(m.Flags(), (std::vector<bool>(4, false)));
}

TEST(MultiPickModel, HighlightsAfterSingleMovesAreAsymmetric) {
    MultiPickModel m = Filled({false, true, true, false});
    m.HighlightUnselected(1);
    m.HighlightSelected(1);
    // The lists start as 0, 3 and 1, 2, so position 1 on the right is item 2. The argument is the
    // top visible entry; with one item left, 1 is clamped to 0.
    m.UnselectOne(1);
    EXPECT_EQ(m.Unselected(), (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(m.SelectedHighlight(), 0) << "the top entry, clamped to the list";
    EXPECT_EQ(m.UnselectedHighlight(), 0) << "left keeps the rebuild's first entry";

    MultiPickModel all = Filled({true, true});
    all.SelectOne();  // nothing highlighted on the left
    all.SelectAll();
    EXPECT_EQ(all.Flags(), (std::vector<bool>{true, true}));
    all.HighlightSelected(-1);
    all.UnselectOne();
    EXPECT_EQ(all.Flags(), (std::vector<bool>{true, true}));
}

TEST(MultiPickList, AsksAndReadsFlagsBackOnOk) {
    clsMultiPickList list;
    list.Caption("Deleting Columns");
    list.PickedLabel("Selected");
    list.UnPickedLabel("UnSelected");
    list.Label("Select Columns to be deleted;");
    // Rows do not exist until iNumRows is set, so filling one earlier raises an error, as does
    // asking for row 4 of 3 below.
    EXPECT_THROW(list.vMasterData(1, "x"), mivo::AppError);
    list.iNumRows(3);
    for (int16_t i = 1; i <= 3; ++i) {
        list.vMasterData(i, std::to_string(i * 2));
        list.bMasterFlag(i, false);
    }
    EXPECT_THROW(list.bMasterFlag(4), mivo::AppError);
    QStringList shown;
    list.ShowWith([&](frmMultiPickItem& w) {
        for (int k = 0; k < w.lists->lstUnSelected->count(); ++k)
            shown << w.lists->lstUnSelected->item(k)->text();
        EXPECT_EQ(w.windowTitle(), "Deleting Columns");
        EXPECT_EQ(w.lists->lblSelected->text(), "Selected");
        // List rows count from 0 and table rows from 1, so this takes "4", which is table row 2.
        w.lists->lstUnSelected->setCurrentRow(1);
        w.lists->cmdSelectOne->click();
        w.cmdOK->click();
    });
    EXPECT_TRUE(list.MultiPick());
    EXPECT_EQ(shown, (QStringList{"2", "4", "6"}));
    EXPECT_FALSE(list.bMasterFlag(1));
    EXPECT_TRUE(list.bMasterFlag(2));

    list.ShowWith([](frmMultiPickItem& w) {
        EXPECT_EQ(w.lists->lstSelected->count(), 1) << "the table as the last question left it";
        w.cmdCancel->click();
    });
    EXPECT_FALSE(list.MultiPick()) << "Cancel after an earlier OK";
}

}  // namespace
