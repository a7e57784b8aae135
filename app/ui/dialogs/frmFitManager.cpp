/*
 * Shows the rows that SavedFits reports in a grid and passes the add, delete and load commands
 * back to it. Create has to come first: until then fits_ is null, and Restore and the three
 * commands return at once. Each command that goes ahead ends in Restore, which rereads the rows
 * and the button states, so the window keeps no list of its own. The name in the current grid row
 * is what identifies a fit to SavedFits.
 */
#include "frmFitManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include "QtGrid.h"
#include "SystemServices.h"
#include "Twips.h"
#include "clsMethManager.h"
#include "modMIVOGlobals.h"

namespace {

QString Res(int32_t id) {
    return QString::fromStdString(ResText(id));
}

constexpr int32_t kNumCols = 5;
// Resource numbers of the headings, left to right. Restore writes its five texts by column
// position, so both orders have to agree.
constexpr int32_t kHeadings[kNumCols] = {1871, 1869, 1868, 1870, 1877};
constexpr int16_t kLeftCentre = 1;
constexpr int32_t kGridWidth = 7000;  // twips

}  // namespace

frmFitManager::frmFitManager(QWidget* parent)
    : QWidget(parent, Qt::Window),
      lblMsg(new QLabel(Res(502), this)),
      grdFits(new mivo::QtGrid(this)),
      cmdLoad(new QPushButton(Res(503), this)),
      cmdDelete(new QPushButton(Res(504), this)),
      cmdAdd(new QPushButton(Res(505), this)),
      cmdExit(new QPushButton(Res(506), this)),
      cmdHelp(new QPushButton(Res(1955), this)),
      mnuFit(new QMenu(QStringLiteral("Fit"), this)) {
    setWindowTitle(Res(501));
    grdFits->Cols(kNumCols);
    grdFits->Rows(1);
    grdFits->FixedRows(1);
    grdFits->FixedCols(0);
    for (int32_t c = 0; c < kNumCols; ++c) {
        grdFits->TextMatrix(0, c, Res(kHeadings[c]));
        // Equal starting widths: (7000 - 8) / 5 = 1398 twips each. Restore later fits each column
        // to its text.
        grdFits->ColWidth(c, (kGridWidth - 8) / kNumCols);
    }

    auto* menuBar = new QMenuBar(this);
    menuBar->addMenu(mnuFit);
    QAction* mnuLoad = mnuFit->addAction(Res(503), this, &frmFitManager::cmdLoad_Click);
    QAction* mnuDelete = mnuFit->addAction(Res(504), this, &frmFitManager::cmdDelete_Click);
    QAction* mnuAdd = mnuFit->addAction(Res(505), this, &frmFitManager::cmdAdd_Click);
    mnuFit->addAction(QStringLiteral("E&xit"), this, &QWidget::hide);
    // The menu entries copy the buttons' states each time the menu opens, so Restore sets only the
    // buttons. The action pointers are captured by value because they are locals of this
    // constructor.
    connect(mnuFit, &QMenu::aboutToShow, this, [=, this] {
        mnuLoad->setEnabled(cmdLoad->isEnabled());
        mnuDelete->setEnabled(cmdDelete->isEnabled());
        mnuAdd->setEnabled(cmdAdd->isEnabled());
    });

    cmdExit->setDefault(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdLoad, cmdDelete, cmdAdd, cmdExit, cmdHelp}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(lblMsg);
    layout->addWidget(grdFits);
    layout->addLayout(buttons);

    connect(cmdLoad, &QPushButton::clicked, this, &frmFitManager::cmdLoad_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmFitManager::cmdDelete_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmFitManager::cmdAdd_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::hide);
    // OK is the window's cancel button too: Escape hides it, wherever the
    // keyboard is in it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::hide);
    connect(cmdHelp, &QPushButton::clicked, this,
            [] { mivo::Services::Help().ShowHelp(gHelpFile, SavedFits::kHelpContext); });
    // Row 0 holds the headings, so a double click loads only when a fit's row is current.
    connect(grdFits, &mivo::QtGrid::DblClick, this, [this] {
        if (grdFits->Row() >= 1) cmdLoad_Click();
    });
    connect(grdFits, &mivo::QtGrid::KeyDown, this, [this](int16_t key, int16_t) {
        // Key code 13 is Enter; it loads the current fit under the same row test as a double
        // click.
        if (key == 13 && grdFits->Row() >= 1) cmdLoad_Click();
    });
}

frmFitManager::~frmFitManager() = default;

// A second call replaces the SavedFits object, and the grid is then refilled from the new one.
void frmFitManager::Create(clsMethManager& meth, clsMIVOData& data) {
    fits_ = std::make_unique<SavedFits>(meth, data);
    Restore();
}

void frmFitManager::Restore() {
    if (!fits_) return;
    const std::vector<SavedFitRow> rows = fits_->Rows();
    grdFits->CellAlignment(kLeftCentre);
    // One row more than there are fits, for the headings: three fits need four rows, and rows[0]
    // goes to grid row 1.
    grdFits->Rows(static_cast<int32_t>(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto r = static_cast<int32_t>(i + 1);
        const SavedFitRow& row = rows[i];
        int32_t c = 0;
        // The five texts fill columns 0 to 4 in this order. The name must stay first, because
        // CurrentName reads column 0.
        for (const std::string* text : {&row.name, &row.model, &row.fit, &row.date, &row.time})
            grdFits->TextMatrix(r, c++, QString::fromStdString(*text));
    }
    // Model names are long: the columns widen to them, and the window to
    // the columns.
    int columnsPx = 0;
    for (int32_t c = 0; c < kNumCols; ++c) {
        grdFits->ColWidthToText(c);
        columnsPx += mivo::TwipsToPixels(grdFits->ColWidth(c));
    }
    // Besides the columns this allows for the frame on both sides and for a vertical scroll bar,
    // so that a long list does not cover part of the last column.
    grdFits->setMinimumWidth(columnsPx + 2 * grdFits->frameWidth() +
                             grdFits->verticalScrollBar()->sizeHint().width());
    // Moves the current row off the headings when there is a fit to select, so that Load and
    // Delete have a name to work on. A current row of 1 or more is left alone.
    if (!rows.empty() && grdFits->Row() < 1) grdFits->Row(1);
    lblMsg->setText(QString::fromStdString(fits_->Label()));
    cmdAdd->setEnabled(fits_->AddEnabled());
    cmdLoad->setEnabled(fits_->LoadEnabled());
    cmdDelete->setEnabled(fits_->DeleteEnabled());
    update();
}

QString frmFitManager::CurrentName() const {
    if (grdFits->Row() < 1) return {};
    return grdFits->TextMatrix(grdFits->Row(), 0);
}

void frmFitManager::cmdAdd_Click() {
    if (!fits_) return;
    fits_->Add();
    Restore();
}

void frmFitManager::cmdDelete_Click() {
    // An empty name means that the heading row is current or the cell is blank; either way nothing
    // is deleted.
    if (!fits_ || CurrentName().isEmpty()) return;
    fits_->Delete(CurrentName().toStdString());
    Restore();
}

void frmFitManager::cmdLoad_Click() {
    if (!fits_ || CurrentName().isEmpty()) return;
    if (fits_->Load(CurrentName().toStdString())) {
        // After a successful load the focus goes to the top-level window that holds the parent.
        // Without a parent there is no window to activate, and the step is skipped.
        if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
            main->activateWindow();
    }
    // Runs whether or not the load succeeded, so the label and the buttons match what SavedFits
    // reports afterwards.
    Restore();
}
