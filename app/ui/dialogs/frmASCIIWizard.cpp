/*
 * Runs the text import as a window with two steps over one grid. Next checks the marked column,
 * takes its periods, hides it and opens step 2, where the list gives the marked column a data
 * column; Back undoes all of that. The assignment is held twice, by text column in userColRef_ and
 * by data column in colSel_, and StoreColumnChoice keeps the two in step. While filling_ is set,
 * the grid's signals are ignored, so code that moves the cell itself must refresh the list and
 * buttons afterwards.
 */
#include "frmASCIIWizard.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "ImportColumnRule.h"
#include "QtGrid.h"
#include "SystemServices.h"
#include "WindowPlacer.h"
#include "modMIVOGlobals.h"

namespace {

// String-table texts of the window.
enum : int32_t {
    kStepText = 201,
    kTimingText = 202,
    kTimingHelpText = 203,
    kDataColumnsText = 204,
    kDataColumnsHelpText = 205,
    kCancelText = 206,
    kBackText = 207,
    kNextText = 208,
    kFinishText = 209,
    kCaptionText = 210,
    kNoneText = 211,
    kMIVOColumnsText = 212,
    kASCIIText = 213,
    kOfText = 1901,
    kHelpText = 1955,
    kFirstLongName = 1845,  // long names of data columns 1 to 9, in order
};
constexpr int kSteps = 2;
constexpr int kWidthPx = 520;
constexpr int kHeightPx = 440;

QString Res(int32_t id) {
    return QString::fromStdString(ResText(id));
}

// Data column 1 has text 1845 and data column 9 has text 1853.
QString LongName(int32_t k) {
    return Res(kFirstLongName + k - 1);
}

QPushButton* Button(QWidget* parent) {
    auto* b = new QPushButton(parent);
    // Enter must not finish or cancel the wizard by accident.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Members are built in the order the class declares them, and LblSel takes fmeSel as its parent,
// so fmeSel must stay declared first. The parents own the widgets and delete them.
frmASCIIWizard::frmASCIIWizard(QWidget* parent)
    : QDialog(parent),
      fmeSel(new QGroupBox(this)),
      LblSel(new QLabel(fmeSel)),
      lblASCII(new QLabel(this)),
      grdASCII(new mivo::QtGrid(this)),
      lblNotes(new QLabel(this)),
      lblMIVO(new QLabel(this)),
      cboDBCols(new QComboBox(this)),
      lblNotOffered(new QLabel(this)),
      cmdHelp(Button(this)),
      cmdCancel(Button(this)),
      cmdBack(Button(this)),
      cmdNext(Button(this)),
      cmdFinish(Button(this)) {
    setObjectName(QStringLiteral("frmASCIIWizard"));
    fmeSel->setObjectName(QStringLiteral("fmeSel"));
    LblSel->setObjectName(QStringLiteral("LblSel"));
    lblASCII->setObjectName(QStringLiteral("lblASCII"));
    grdASCII->setObjectName(QStringLiteral("grdASCII"));
    lblNotes->setObjectName(QStringLiteral("lblNotes"));
    lblMIVO->setObjectName(QStringLiteral("lblMIVO"));
    cboDBCols->setObjectName(QStringLiteral("cboDBCols"));
    lblNotOffered->setObjectName(QStringLiteral("lblNotOffered"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdFinish->setObjectName(QStringLiteral("cmdFinish"));
    setProperty("helpContext", kHelpContext);
    resize(kWidthPx, kHeightPx);

    LblSel->setWordWrap(true);
    lblNotes->setWordWrap(true);
    lblNotOffered->setWordWrap(true);
    auto* frame = new QVBoxLayout(fmeSel);
    frame->addWidget(LblSel);
    lblASCII->setBuddy(grdASCII);
    lblMIVO->setBuddy(cboDBCols);
    // The headings are ordinary cells in row 0, so a column can be marked from its heading down.
    grdASCII->FixedRows(0);
    grdASCII->FixedCols(0);
    cboDBCols->setEditable(false);

    auto* list = new QHBoxLayout;
    list->addWidget(lblMIVO);
    list->addWidget(cboDBCols, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdNext);
    buttons->addWidget(cmdFinish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fmeSel);
    layout->addWidget(lblASCII);
    layout->addWidget(grdASCII, 1);
    layout->addWidget(lblNotes);
    layout->addLayout(list);
    layout->addWidget(lblNotOffered);
    layout->addLayout(buttons);

    connect(cmdNext, &QPushButton::clicked, this, &frmASCIIWizard::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmASCIIWizard::cmdBack_Click);
    connect(cmdFinish, &QPushButton::clicked, this, &frmASCIIWizard::cmdFinish_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmASCIIWizard::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmASCIIWizard::cmdHelp_Click);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &frmASCIIWizard::cmdHelp_Click);
    // StoreColumnChoice reads the grid's current column, so this handler depends on LeaveCell
    // arriving while the column being left is still current. RowColChange then shows the list for
    // the new one.
    connect(grdASCII, &mivo::QtGrid::LeaveCell, this, &frmASCIIWizard::grdASCII_LeaveCell);
    connect(grdASCII, &mivo::QtGrid::RowColChange, this, &frmASCIIWizard::grdASCII_RowColChange);
    // A pick in the list counts at once, so the column's mark and Finish
    // follow what the user sees.
    connect(cboDBCols, &QComboBox::activated, this, [this] {
        // The activated signal comes from the user's picks and not from changes made in code, so
        // refilling the list below does not call this again.
        if (step_ != 2 || filling_) return;
        StoreColumnChoice();
        FillColumnList();
    });
    // Escape and the title bar's close button reach reject(): OK stays false.
    connect(this, &QDialog::rejected, this, [this] { ok_ = false; });

    LoadTexts();
    // With no headings yet this sets up an empty step 1, including the texts that depend on the
    // step.
    FillGrid();
}

void frmASCIIWizard::LoadTexts() {
    lblASCII->setText(Res(kASCIIText));
    lblMIVO->setText(Res(kMIVOColumnsText));
    cmdHelp->setText(Res(kHelpText));
    cmdCancel->setText(Res(kCancelText));
    cmdBack->setText(Res(kBackText));
    cmdNext->setText(Res(kNextText));
    cmdFinish->setText(Res(kFinishText));
}

// ---- filling -------------------------------------------------------------------

void frmASCIIWizard::collFlexHeadings(const std::vector<std::string>& headings) {
    // Each of the two setters starts the wizard over. They may come in either order, because
    // FillGrid copes with headings that have no values yet.
    headings_ = headings;
    FillGrid();
}

void frmASCIIWizard::collFlexData(const std::vector<std::vector<std::string>>& data) {
    data_ = data;
    FillGrid();
}

void frmASCIIWizard::Notes(const std::vector<std::string>& notes) {
    // New notes leave the step and the assignments alone.
    notes_ = notes;
    UpdateTiming();
}

// The window as it loads: the file in the grid, nothing assigned, step 1.
void frmASCIIWizard::FillGrid() {
    // Resizing and filling the grid can move its current cell, which must not count as the user's
    // choice.
    filling_ = true;
    size_t lines = 0;
    // The longest column sets the number of rows; shorter or absent columns are padded with empty
    // cells.
    for (const auto& column : data_) lines = std::max(lines, column.size());
    const auto cols = static_cast<int32_t>(headings_.size());
    grdASCII->Cols(cols);
    grdASCII->Rows(static_cast<int32_t>(lines) + 1);
    for (int32_t c = 0; c < cols; ++c) {
        grdASCII->ColAlignment(c, mivo::QtGrid::AlignLeftTop);
        // A width of -1 brings back a column that an earlier run hid with width 0.
        grdASCII->ColWidth(c, -1);
        grdASCII->TextMatrix(0, c, QString::fromStdString(headings_[static_cast<size_t>(c)]));
        const auto* values =
            static_cast<size_t>(c) < data_.size() ? &data_[static_cast<size_t>(c)] : nullptr;
        for (size_t r = 0; r < lines; ++r)
            grdASCII->TextMatrix(
                static_cast<int32_t>(r) + 1, c,
                values && r < values->size() ? QString::fromStdString((*values)[r]) : QString());
    }
    filling_ = false;

    // The grid must already have its columns here, since clearing the assignments rewrites the
    // headings.
    ClearAssignments();
    timingColumn_ = -1;
    minTimeP_ = maxTimeP_ = 0;
    ok_ = false;
    step_ = 1;
    ShowStep();
    // This has to follow ShowStep, which marks a column without triggering a refill; the list is
    // built for the column then marked.
    FillColumnList();
}

void frmASCIIWizard::ClearAssignments() {
    // Both halves of the assignment are cleared together. If only one were, a data column could
    // look taken with no text column holding it.
    userColRef_.Resize(static_cast<int32_t>(headings_.size()), 0);
    colSel_.Fill(0);
    UpdateMarks();
}

// ---- steps ---------------------------------------------------------------------

void frmASCIIWizard::ShowStep() {
    const bool second = step_ == 2;
    cboDBCols->setEnabled(second);
    cboDBCols->setVisible(second);
    lblMIVO->setVisible(second);
    cmdBack->setEnabled(second);
    UpdateNotOffered();
    fmeSel->setTitle(Res(second ? kDataColumnsText : kTimingText));
    LblSel->setText(Res(second ? kDataColumnsHelpText : kTimingHelpText));
    setWindowTitle(Res(kCaptionText) + Res(kStepText) + QString::number(step_) + QLatin1Char(' ') +
                   Res(kOfText) + QLatin1Char(' ') + QString::number(kSteps));
    // The mark is set before UpdateTiming, which reads the grid's current column to decide about
    // Next.
    SelectFirstVisibleColumn();
    // The column shown marked is the one Next takes.
    UpdateTiming();
    UpdateFinish();
}

void frmASCIIWizard::UpdateTiming() {
    // In step 2 there is no timing result, so Next is disabled and only the import's notes remain.
    const std::optional<TimingColumnCheck> timing =
        step_ == 1 ? TimingOf(grdASCII->Col()) : std::nullopt;
    cmdNext->setEnabled(timing && timing->Accepted());
    QStringList lines;
    for (const std::string& note : notes_) lines << QString::fromStdString(note);
    if (timing && !timing->Accepted()) lines << QString::fromStdString(timing->refusal);
    lblNotes->setText(lines.join(QLatin1Char('\n')));
    lblNotes->setVisible(!lines.isEmpty());
    KeepNotesWhole();
}

// A note that appears while the window is shown gets the height it needs,
// on the screen, rather than squeezing the grid.
void frmASCIIWizard::KeepNotesWhole() {
    // Before the window is shown there is nothing to correct, and a window already tall enough for
    // its width is left where it is.
    if (isVisible() && hasHeightForWidth() && heightForWidth(width()) > height())
        mivo::WindowPlacer::Place(*this);
}

// Finish imports something or is not offered.
void frmASCIIWizard::UpdateFinish() {
    bool any = false;
    for (int32_t k = 1; k <= kNumMIVOCols; ++k) any = any || blnMIVOColSel(k);
    cmdFinish->setEnabled(step_ == 2 && any);
}

// Each assigned text column's heading carries the data column it goes to.
void frmASCIIWizard::UpdateMarks() {
    // The former value is put back at the end instead of false, so a call made during a longer
    // fill does not switch the signals on too early.
    const bool wasFilling = filling_;
    filling_ = true;
    const auto cols = std::min(static_cast<int32_t>(headings_.size()), grdASCII->Cols());
    for (int32_t c = 0; c < cols; ++c) {
        // The text starts from the stored heading and not from the cell, so an old mark vanishes
        // and marks do not pile up.
        QString text = QString::fromStdString(headings_[static_cast<size_t>(c)]);
        // Grid columns count from 0 and text columns from 1, so grid column 0 looks up entry 1.
        // The bound keeps the lookup inside the array, which raises error 9 outside it.
        const int32_t k = c + 1 <= userColRef_.UBound() ? enuUserColRef(c + 1) : 0;
        if (k != 0) text += QStringLiteral(" [") + LongName(k) + QLatin1Char(']');
        grdASCII->TextMatrix(0, c, text);
        grdASCII->ColWidthToText(c);
    }
    filling_ = wasFilling;
    UpdateNotOffered();
}

// Said where the data columns are chosen, so a column missing from the
// list is not a mystery.
void frmASCIIWizard::UpdateNotOffered() {
    // Step 1 offers no data columns, so the note stays empty and its label hidden.
    const std::string note = step_ == 2 ? NotOfferedNote(headings_, Assignments()) : std::string();
    lblNotOffered->setText(QString::fromStdString(note));
    lblNotOffered->setVisible(!note.empty());
    KeepNotesWhole();
}

// Marks the whole of the first column that is not hidden.
void frmASCIIWizard::SelectFirstVisibleColumn() {
    filling_ = true;
    for (int32_t c = 0; c < grdASCII->Cols(); ++c) {
        // Width 0 means hidden. When grid column 0 gave the periods, step 2 therefore starts on
        // grid column 1.
        if (grdASCII->ColWidth(c) == 0) continue;
        grdASCII->Row(0);
        grdASCII->Col(c);
        // Extending the selection from row 0 to the last row marks the heading and all the values.
        // A grid without columns never gets here and keeps no mark from this loop.
        grdASCII->RowSel(grdASCII->Rows() - 1);
        break;
    }
    filling_ = false;
}

void frmASCIIWizard::grdASCII_RowColChange() {
    // The wizard's own moves propose nothing: only the user's choice of a
    // cell enables Next or shows another column's list.
    if (filling_) return;
    if (step_ == 1) {
        UpdateTiming();
    } else {
        // The choice for the column just left was stored by the LeaveCell handler, so the list can
        // be rebuilt for the new one.
        FillColumnList();
        cmdNext->setEnabled(false);
    }
}

void frmASCIIWizard::grdASCII_LeaveCell() {
    if (step_ == 2 && !filling_) StoreColumnChoice();
}

std::optional<TimingColumnCheck> frmASCIIWizard::TimingOf(int32_t gridCol) const {
    const auto c = static_cast<size_t>(gridCol);
    // The sign is tested on the original number, because the cast turns -1 into a very large
    // index.
    if (gridCol < 0 || c >= headings_.size()) return std::nullopt;
    static const std::vector<std::string> kNoValues;
    // A heading without values is checked as an empty column and so gets a refusal, not nullopt.
    // Both alternatives are const lvalues, so the column is not copied.
    return CheckTimingColumn(headings_[c], c < data_.size() ? data_[c] : kNoValues);
}

bool frmASCIIWizard::Assignable(int32_t gridCol) const {
    return gridCol >= 0 && gridCol < grdASCII->Cols() && gridCol != timingColumn_ &&
           grdASCII->ColWidth(gridCol) != 0;
}

// ---- the list of data columns --------------------------------------------------

bool frmASCIIWizard::IsColumnAllowed(int32_t k) const {
    return IsImportColumnAllowed(k, Assignments());
}

std::vector<int32_t> frmASCIIWizard::Assignments() const {
    // The copy counts from 0: its entry 0 belongs to text column 1.
    return std::vector<int32_t>(userColRef_.data(), userColRef_.data() + userColRef_.Count());
}

void frmASCIIWizard::FillColumnList() {
    cboDBCols->clear();
    const int32_t c = grdASCII->Col();
    // In step 1, and on the hidden timing column, there is nothing to offer.
    const bool assignable = step_ == 2 && Assignable(c);
    // A data column already taken by any text column, this one included, is skipped. The rule also
    // counts this column's own assignment: while it holds column 4, columns 7 and 8 are not
    // offered until none is picked.
    if (assignable) {
        for (int32_t k = 1; k <= kNumMIVOCols; ++k)
            if (!blnMIVOColSel(k) && IsColumnAllowed(k)) cboDBCols->addItem(LongName(k), k);
    }
    // Each entry carries its data column number, 0 for none, and StoreColumnChoice reads that
    // number and not the text.
    cboDBCols->addItem(Res(kNoneText), 0);
    const int32_t current = assignable ? enuUserColRef(c + 1) : 0;
    if (current != 0) cboDBCols->addItem(LongName(current), current);
    // The last entry is always the present state: none for an unassigned column, otherwise the
    // column it holds. If only column 4 is assigned, to this column, the list reads 1, 2, 3, 5, 6,
    // 9, none, 4 with 4 selected. Leaving the cell without a pick therefore stores what was there.
    cboDBCols->setCurrentIndex(cboDBCols->count() - 1);
    if (step_ == 2) cboDBCols->setEnabled(assignable);
}

void frmASCIIWizard::StoreColumnChoice() {
    const int32_t c = grdASCII->Col();
    // Nothing is stored for the timing column, a hidden column or a list without a selection.
    if (!Assignable(c) || cboDBCols->currentIndex() < 0) return;
    const int32_t t = c + 1;
    const int32_t before = enuUserColRef(t);
    const int32_t chosen = cboDBCols->currentData().toInt();
    // A data column belongs to one text column at a time.
    for (int32_t i = 1; i <= userColRef_.UBound(); ++i)
        if (userColRef_(i) == chosen) userColRef_(i) = 0;
    // The old column is released before the new one is taken. When both are 4, its flag goes to 0
    // and back to 1; in the reverse order it would end at 0 while the text column still held 4.
    if (before != 0) colSel_(before) = 0;
    if (chosen != 0) colSel_(chosen) = 1;
    userColRef_(t) = chosen;
    UpdateMarks();
    UpdateFinish();
}

// ---- buttons -------------------------------------------------------------------

void frmASCIIWizard::cmdNext_Click() {
    // These handlers are public and can be called without a click, so each checks the step itself
    // instead of relying on a disabled button.
    if (step_ != 1) return;
    const int32_t c = grdASCII->Col();
    // A column that gives no periods is refused with nothing changed.
    const std::optional<TimingColumnCheck> timing = TimingOf(c);
    if (!timing || !timing->Accepted()) {
        UpdateTiming();
        return;
    }
    // The column is recorded and hidden before ShowStep, which then marks the first column still
    // visible, and Assignable refuses it from here on.
    timingColumn_ = c;
    minTimeP_ = timing->first;
    maxTimeP_ = timing->last;
    grdASCII->ColWidth(c, 0);
    step_ = 2;
    ShowStep();
    FillColumnList();
}

void frmASCIIWizard::cmdBack_Click() {
    if (step_ != 2) return;
    // The column must be shown again before its number is forgotten in the next statement.
    if (timingColumn_ >= 0 && timingColumn_ < grdASCII->Cols())
        grdASCII->ColWidth(timingColumn_, -1);
    timingColumn_ = -1;
    // Going back drops every choice made in step 2, since another timing column may be picked
    // next. The stored periods stay until Next sets them again.
    ClearAssignments();
    step_ = 1;
    ShowStep();
    FillColumnList();
}

void frmASCIIWizard::cmdFinish_Click() {
    if (step_ != 2) return;
    // Stores the choice showing in the list even if no pick was signalled. This can change whether
    // Finish is enabled, so the button is tested only afterwards.
    grdASCII_LeaveCell();
    if (!cmdFinish->isEnabled()) return;
    // Set before accept() closes the window, so a caller that reads OK when the modal call returns
    // sees true.
    ok_ = true;
    accept();
}

void frmASCIIWizard::cmdCancel_Click() {
    // Calling reject() also emits the rejected signal, whose handler clears the flag as well, so
    // Cancel and Escape end alike.
    ok_ = false;
    reject();
}

void frmASCIIWizard::cmdHelp_Click() {
    mivo::Services::Help().ShowHelp(gHelpFile, kHelpContext);
}
