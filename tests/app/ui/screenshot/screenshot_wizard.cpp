// Shows the text-import wizard with the albacore example's columns, takes
// the Year column as the periods, gives Catch the total catch weight and
// moves on to CPUE, then writes the window at step 2 to <folder>/wizard.png
// for a person to look at.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QtGrid.h"
#include "ScreenshotSave.h"
#include "WindowPlacer.h"
#include "frmASCIIWizard.h"
#include "modDataStatics.h"

namespace {

// The example's headings and columns of tokens, after its title line.
bool ReadExample(const std::string& path, std::vector<std::string>& headings,
                 std::vector<std::vector<std::string>>& columns) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line) || !std::getline(in, line)) return false;
    std::istringstream first(line);
    for (std::string h; first >> h;) headings.push_back(h);
    columns.assign(headings.size(), {});
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string v; fields >> v;) row.push_back(v);
        if (row.size() != headings.size()) continue;
        for (size_t i = 0; i < row.size(); ++i) columns[i].push_back(row[i]);
    }
    return !headings.empty();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    mivo::WindowPlacer placer;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> columns;
    if (!ReadExample(std::string(MIVO_EXAMPLES_DIR) + "/albacore.txt", headings, columns)) {
        std::fprintf(stderr, "The example could not be read.\n");
        return 1;
    }
    frmASCIIWizard wizard;
    wizard.collFlexHeadings(headings);
    wizard.collFlexData(columns);
    wizard.show();
    wizard.grdASCII->Row(1);
    wizard.cmdNext_Click();
    wizard.cboDBCols->setCurrentIndex(wizard.cboDBCols->findData(Tot_Catch_wt));
    wizard.grdASCII->Col(2);

    return SaveShot(wizard, folder, "wizard.png") ? 0 : 1;
}
