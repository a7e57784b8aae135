// The help describes the program as it is: every menu item the main
// window's topic names is a menu item of the real window, and every File
// command is described there.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "FitDialogForms.h"
#include "NewDataSetForm.h"
#include "NumberFormatForm.h"
#include "OptionsForm.h"
#include "SavedFits.h"
#include "UiTestSupport.h"
#include "frmASCIIWizard.h"
#include "frmMIVO3.h"
#include "frmModelGraph.h"
#include "frmParams.h"
#include "frmProjGraph.h"
#include "frmProjections.h"

namespace {

using namespace uitest;

// Found from the examples folder, whose parent also holds app/resources.
const fs::path kHelp = fs::path(MIVO_EXAMPLES_DIR).parent_path() / "app/resources/MIVO3.html";

// Qt marks a shortcut letter with "&", so "&Open" has to become "Open" before it can match the
// help's wording.
std::string Caption(const QAction* a) {
    return a->text().remove(QLatin1Char('&')).toStdString();
}

// A file that cannot be opened gives an empty string and no error, so callers check for that
// first.
std::string HelpHtml() {
    std::ifstream in(kHelp);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

class HelpText : public MainWindowTest {};

// F1 in any window opens the help at its topic: each must be there.
TEST(HelpTopics, EveryWindowsHelpContextHasATopic) {
    const std::string html = HelpHtml();
    ASSERT_FALSE(html.empty()) << kHelp;
    for (int32_t context :
         {frmMIVO3::kHelpContext, NewDataSetForm::kHelpContext, NewDataSetForm::kPeriodHelpContext,
          NumberFormatForm::kHelpContext, frmASCIIWizard::kHelpContext,
          InputParamsForm::kHelpContext, StartValsForm::kHelpContext,
          ContourRangeForm::kHelpContext, OptionsForm::kHelpContext, frmParams::kHelpContext,
          frmModelGraph::kHelpContext, SavedFits::kHelpContext, frmProjections::kHelpContext,
          frmProjGraph::kHelpContext}) {
        // The closing quote is part of the search; without it, context 3 would be found inside
        // "context-38".
        const std::string anchor = "id=\"context-" + std::to_string(context) + "\"";
        EXPECT_NE(html.find(anchor), std::string::npos) << "no help topic " << context;
    }
}

TEST_F(HelpText, TheMainWindowTopicNamesTheMenusAsTheyAre) {
    const std::string html = HelpHtml();
    ASSERT_FALSE(html.empty()) << kHelp;
    const size_t from = html.find("<h2 id=\"context-38\">");
    ASSERT_NE(from, std::string::npos);
    // Runs up to the next h2 heading. If there is none, find gives npos, the length is far too
    // large, and substr stops at the end of the text.
    const std::string topic = html.substr(from, html.find("<h2", from + 1) - from);
    std::set<std::string> named;
    const std::regex bold("<b>([^<]*)</b>");
    // Runs of white space become one space, so a name broken over two lines of the page still
    // matches its caption.
    for (auto it = std::sregex_iterator(topic.begin(), topic.end(), bold);
         it != std::sregex_iterator(); ++it)
        named.insert(std::regex_replace((*it)[1].str(), std::regex("\\s+"), " "));
    // With no names the loop below would pass without checking anything.
    ASSERT_FALSE(named.empty());

    frmMIVO3& w = Window();
    std::set<std::string> items;
    // The search goes through all levels of child objects, so actions in submenus count too.
    for (const QAction* a : w.findChildren<QAction*>())
        if (!a->isSeparator()) items.insert(Caption(a));
    for (const std::string& n : named) EXPECT_TRUE(items.count(n)) << n << " is no menu item";

    const auto* file = w.findChild<QMenu*>(QStringLiteral("mnuFile"));
    ASSERT_NE(file, nullptr);
    // The reverse check, for the File menu alone: other menus may hold items the topic leaves out.
    for (const QAction* a : file->actions()) {
        if (!a->isSeparator()) {
            EXPECT_TRUE(named.count(Caption(a))) << Caption(a) << " is not described";
        }
    }
}

}  // namespace
