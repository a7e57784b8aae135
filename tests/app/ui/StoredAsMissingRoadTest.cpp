// Values below the missing mark in the real main window, in edit mode: a
// typed or pasted value below -1 is stored as missing, and the user is told
// which cells, in one box per edit or paste. Before, -5 typed as the Tot.
// Catch Wt of 1971 just showed as -1, and a paste counted -5 and -7 among
// the cells "pasted".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <algorithm>

#include "MainDataGrid.h"
#include "QtGrid.h"
#include "QtGridEditBox.h"
#include "UiTestSupport.h"
#include "clsMIVOData.h"
#include "frmMIVO3.h"
#include "modDataStatics.h"

namespace {

using uitest::MainWindowTest;
namespace fs = std::filesystem;

constexpr int32_t k1970 = 4, k1971 = 5;  // albacore's periods (1967 is 1)
const std::string kAdvice =
    "Values are 0 or more, and -1 marks a missing one: where a value is known, enter it again.";

class StoredAsMissingRoad : public MainWindowTest {
  protected:
    // examples/albacore.txt (Tot. Catch Wt and Abundance Index) in edit mode.
    frmMIVO3& OpenAlbacoreInEditMode() {
        frmMIVO3& w = Window();
        QApplication::setActiveWindow(&w);
        OpenAlbacore();
        EXPECT_TRUE(w.FileOpen());
        w.mnuEdit_Click();
        w.Action("mnuEditMode")->trigger();
        EXPECT_TRUE(w.EditMode());
        return w;
    }
    static int Row(frmMIVO3& w, int32_t t) { return w.FixedRows() + t - 1; }
    // The catches as the file holds them, read without the import.
    static std::vector<float> FileCatches() {
        std::vector<float> c;
        for (const auto& row : uitest::TextFileRows(fs::path(MIVO_EXAMPLES_DIR) / "albacore.txt"))
            c.push_back(static_cast<float>(row[1]));
        return c;
    }
    static std::vector<float> Catches(const clsMIVOData& d) {
        std::vector<float> c;
        for (int32_t t = 1; t <= d.TimeInts(); ++t) c.push_back(d.DB(Tot_Catch_wt, t));
        return c;
    }
};

TEST_F(StoredAsMissingRoad, ATypedValueBelowTheMarkIsSaidNamingItsCell) {
    frmMIVO3& w = OpenAlbacoreInEditMode();
    mivo::QtGrid& g = w.grdData();
    mivo::QtGridEditBox& box = w.GridEditor().txtEdit();
    ASSERT_EQ(g.TextMatrix(0, w.GridColOfCol(Tot_Catch_wt)).trimmed(), "Tot. Catch Wt");
    std::vector<float> expected = FileCatches();

    const struct {
        const char* typed;
        float stored;
        bool told;
    } cases[] = {{"-5", -1.0f, true}, {"-1", -1.0f, false}, {"-0.5", -0.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        services.messages.clear();
        g.Row(Row(w, k1971));
        g.Col(w.GridColOfCol(Tot_Catch_wt));
        g.SetFocus();
        QTest::keyClick(&g, c.typed[0]);
        ASSERT_TRUE(box.isVisible());
        QTest::keyClicks(&box, QString::fromLatin1(c.typed + 1));
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_FALSE(box.isVisible());
        if (c.told) {
            ASSERT_EQ(services.messages.size(), 1u);
            EXPECT_EQ(services.messages[0].text,
                      std::string(c.typed) +
                          " is below -1, the mark of a missing value: Tot. Catch Wt of 1971 is "
                          "stored as missing.\r\r" +
                          kAdvice);
        } else {
            EXPECT_TRUE(services.messages.empty()) << services.messages[0].text;
        }
        expected[k1971 - 1] = c.stored;
        EXPECT_EQ(Catches(w.objData()), expected) << "no other period changes";
        EXPECT_EQ(g.TextMatrix(Row(w, k1971), w.GridColOfCol(Tot_Catch_wt)).toFloat(), c.stored);
    }
}

TEST_F(StoredAsMissingRoad, APasteCountsTheValuesBelowTheMarkApart) {
    frmMIVO3& w = OpenAlbacoreInEditMode();
    mivo::QtGrid& g = w.grdData();
    const std::vector<std::string> pasted = {"30", "-5", "31", "-7", "32"};
    services.clipboard.clear();
    for (const std::string& v : pasted) services.clipboard += v + "\r\n";
    g.Row(Row(w, k1970));
    g.Col(w.GridColOfCol(Tot_Catch_wt));
    g.SetFocus();
    w.mnuEdit_Click();
    w.Action("mnuPaste")->trigger();

    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "2 pasted values are below -1, the mark of a missing value: their cells are stored "
              "as missing.\r\r3 cells were pasted as given, from Tot. Catch Wt of 1970 to Tot. "
              "Catch Wt of 1974; 2 cells were stored as missing, from Tot. Catch Wt of 1971 to "
              "Tot. Catch Wt of 1973.\r\r" +
                  kAdvice);
    // Below the mark is missing; the rest as pasted, the other periods as read.
    std::vector<float> expected = FileCatches();
    for (size_t i = 0; i < pasted.size(); ++i)
        expected[k1970 - 1 + i] = std::max(std::stof(pasted[i]), -1.0f);
    EXPECT_EQ(Catches(w.objData()), expected);
}

}  // namespace
