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

#include "UiTestSupport.h"
#include "frmMIVO3.h"

namespace {

using namespace uitest;

const fs::path kHelp = fs::path(MIVO_EXAMPLES_DIR).parent_path() / "app/resources/MIVO3.html";

std::string Caption(const QAction* a) {
    return a->text().remove(QLatin1Char('&')).toStdString();
}

class HelpText : public MainWindowTest {};

TEST_F(HelpText, TheMainWindowTopicNamesTheMenusAsTheyAre) {
    std::ifstream in(kHelp);
    ASSERT_TRUE(in) << kHelp;
    std::stringstream all;
    all << in.rdbuf();
    const std::string html = all.str();
    const size_t from = html.find("<h2 id=\"context-38\">");
    ASSERT_NE(from, std::string::npos);
    const std::string topic = html.substr(from, html.find("<h2", from + 1) - from);
    std::set<std::string> named;
    const std::regex bold("<b>([^<]*)</b>");
    for (auto it = std::sregex_iterator(topic.begin(), topic.end(), bold);
         it != std::sregex_iterator(); ++it)
        named.insert(std::regex_replace((*it)[1].str(), std::regex("\\s+"), " "));
    ASSERT_FALSE(named.empty());

    frmMIVO3& w = Window();
    std::set<std::string> items;
    for (const QAction* a : w.findChildren<QAction*>())
        if (!a->isSeparator()) items.insert(Caption(a));
    for (const std::string& n : named) EXPECT_TRUE(items.count(n)) << n << " is no menu item";

    const auto* file = w.findChild<QMenu*>(QStringLiteral("mnuFile"));
    ASSERT_NE(file, nullptr);
    for (const QAction* a : file->actions()) {
        if (!a->isSeparator()) {
            EXPECT_TRUE(named.count(Caption(a))) << Caption(a) << " is not described";
        }
    }
}

}  // namespace
