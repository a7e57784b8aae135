/*
 * Builds the scenario window and turns the events of its grid, edit box, type list and menus into
 * calls on the ProjScenarioEditor. The editor exists from Load until Unload, while the widgets and
 * their adapters last as long as the window and serve one editor after another. Events can
 * therefore arrive when there is no editor, and Run drops them. ShowEditor does nothing until
 * Create or SetData has supplied a data set.
 */
#include "frmProjections.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>

#include "AppError.h"
#include "ProjScenarioEditor.h"
#include "QtGrid.h"
#include "QtGridControls.h"
#include "QtGridEditBox.h"
#include "ScenarioRules.h"
#include "SystemServices.h"
#include "Twips.h"
#include "modMIVOGlobals.h"

namespace {

QString Res(int32_t id) {
    return QString::fromStdString(ResText(id));
}

constexpr int32_t kCaption = 901;
// The time-label column is this share of a scenario column's width.
constexpr double kLabelColShare = 0.66;

}  // namespace

// The type list: a drop-down of the three vector types over a row-1 cell.
class frmProjections::TypeList final : public IScenarioTypeList {
  public:
    explicit TypeList(QComboBox& box) : box_(box) {}
    void ShowAt(const CellRect& cell, int32_t type) override {
        box_.setGeometry(cell.left, cell.top, cell.width, cell.height);
        // The type serves as the index because the constructor adds the entries in type order; a
        // type below 0 shows the first entry. Setting the index in code does not emit activated,
        // so placing the list does not count as a pick by the user.
        box_.setCurrentIndex(std::clamp(type, 0, scenario::kNumVecTypes - 1));
        box_.show();
        box_.raise();
    }
    void Hide() override { box_.hide(); }
    // Asks about the list itself: isVisible would also be false whenever the window around it is
    // hidden.
    bool Visible() const override { return !box_.isHidden(); }
    int32_t Selection() const override {
        // With no entry selected the data is an invalid variant, which converts to 0, the first
        // type.
        return std::clamp(box_.currentData().toInt(), 0, scenario::kNumVecTypes - 1);
    }

  private:
    QComboBox& box_;
};

frmProjections::frmProjections(QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      pane_(new QWidget(this)),
      grid_(new mivo::QtGrid(pane_)),
      box_(new mivo::QtGridEditBox(pane_)),
      units_(new QComboBox(pane_)) {
    setObjectName(QStringLiteral("frmProjections"));
    setProperty("helpContext", kHelpContext);
    setWindowTitle(Res(kCaption));
    setCentralWidget(pane_);
    // The grid fills the window; the edit box and the type list lie over it.
    auto* layout = new QVBoxLayout(pane_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    grid_->setObjectName(QStringLiteral("grdProj"));
    box_->setObjectName(QStringLiteral("txtEdit"));
    box_->hide();
    units_->setObjectName(QStringLiteral("cmbUnits"));
    for (int32_t t = 0; t < scenario::kNumVecTypes; ++t)
        units_->addItem(QString::fromStdString(scenario::VecTypeText(t)), t);
    units_->hide();
    // Lets eventFilter see Enter before the combo box handles it.
    units_->installEventFilter(this);
    gridControl_ = std::make_unique<QtGridControl>(*grid_);
    boxControl_ = std::make_unique<QtEditBoxControl>(*box_);
    typeList_ = std::make_unique<TypeList>(*units_);
    BuildMenus();
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this,
            [] { mivo::Services::Help().ShowHelp(gHelpFile, kHelpContext); });

    mivo::QtGrid* g = grid_;
    connect(g, &mivo::QtGrid::GotFocus, this,
            [this] { Run("grdProj_GotFocus", [this] { editor_->Editor().GridGotFocus(); }); });
    connect(g, &mivo::QtGrid::KeyPress, this, [this](int32_t k) {
        Run("grdProj_KeyPress", [this, k] { editor_->GridKeyPress(k); });
    });
    connect(g, &mivo::QtGrid::DblClick, this,
            [this] { Run("grdProj_DblClick", [this] { editor_->GridDblClick(); }); });
    connect(g, &mivo::QtGrid::MouseDown, this, [this](int16_t button, int16_t, float, float) {
        Run("grdProj_MouseDown", [this, button] { editor_->Editor().GridMouseDown(button); });
    });
    connect(g, &mivo::QtGrid::MouseUp, this,
            [this] { Run("grdProj_MouseUp", [this] { editor_->Editor().GridMouseUp(); }); });
    connect(g, &mivo::QtGrid::LeaveCell, this,
            [this] { Run("grdProj_LeaveCell", [this] { editor_->GridLeaveCell(); }); });
    connect(g, &mivo::QtGrid::Scroll, this, [this] {
        Run("grdProj_Scroll", [this] {
            editor_->GridScroll();
            if (box_->isHidden()) return;
            // The open edit follows its cell.
            const int32_t row = grid_->Row(), col = grid_->Col();
            // CurrentCellRect measures the grid's current cell, so the cell under edit is made
            // current for the measuring and the former one is put back. The box is only moved; its
            // size stays.
            grid_->Row(editor_->Editor().OldRow());
            grid_->Col(editor_->Editor().OldCol());
            const CellRect cell = gridControl_->CurrentCellRect();
            grid_->Row(row);
            grid_->Col(col);
            box_->move(cell.left, cell.top);
        });
    });
    connect(box_, &mivo::QtGridEditBox::LostFocus, this,
            [this] { Run("txtEdit_LostFocus", [this] { editor_->Editor().TextLostFocus(); }); });
    connect(box_, &mivo::QtGridEditBox::KeyDown, this, [this](int16_t code, int16_t shift) {
        Run("txtEdit_KeyDown", [this, code, shift] { editor_->Editor().TextKeyDown(code, shift); });
    });
    connect(box_, &mivo::QtGridEditBox::KeyPress, this, [this](int16_t& k) {
        // The key is passed by reference, so a change the editor makes to it reaches the edit box.
        // This call does not go through Run and has to test for the editor itself.
        if (editor_) editor_->Editor().TextKeyPress(k);
    });
    connect(units_, &QComboBox::activated, this,
            [this] { Run("cmbUnits_Click", [this] { editor_->TypePicked(); }); });
}

frmProjections::~frmProjections() = default;

// The commands come from Qt signals and events, and an exception must not travel back through Qt's
// event handling, so whatever is thrown is caught and reported here. The procedure name is
// completed for the report: grdProj_Scroll becomes frmProjections_grdProj_Scroll.
template <typename F>
void frmProjections::Run(const char* procedure, F&& command) {
    // Commands may dereference editor_ without a test of their own because of this line.
    if (!editor_) return;
    try {
        command();
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        err_.HandleError(e, std::string("frmProjections_") + procedure, true, true);
    }
}

void frmProjections::BuildMenus() {
    // The name serves twice: Action finds the menu item by it, and Run reports errors under it.
    // The lambda keeps the bare pointer, so the name has to outlive the action, as a string
    // literal does.
    const auto add = [this](QMenu* menu, const char* name, const QString& caption,
                            const QKeySequence& key, auto command) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this,
                [this, name, command] { Run(name, [this, command] { command(*editor_); }); });
        return a;
    };
    QMenu* proj = menuBar()->addMenu(Res(902));
    proj->setObjectName(QStringLiteral("mnuProjections"));
    add(proj, "mnuAdd", Res(903), {}, [](ProjScenarioEditor& e) { e.AddScenario(); });
    add(proj, "mnuDelete", Res(904), {}, [](ProjScenarioEditor& e) { e.DeleteScenario(); });
    add(proj, "mnuAddRow", Res(905), QKeySequence(Qt::Key_F4),
        [](ProjScenarioEditor& e) { e.AddRow(); });
    add(proj, "mnuDeleteRow", Res(906), QKeySequence(Qt::Key_F5),
        [](ProjScenarioEditor& e) { e.DeleteRow(); });
    proj->addSeparator();
    QAction* exit = proj->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    // Connected straight to Unload instead of through Run, since it destroys the editor rather
    // than commanding it.
    connect(exit, &QAction::triggered, this, &frmProjections::Unload);

    mnuEdit_ = menuBar()->addMenu(Res(907));
    mnuEdit_->setObjectName(QStringLiteral("mnuEdit"));
    add(mnuEdit_, "mnuCopy", Res(908), QKeySequence(Qt::CTRL | Qt::Key_C),
        [](ProjScenarioEditor& e) { e.CopyClick(); });
    add(mnuEdit_, "mnuPaste", Res(909), QKeySequence(Qt::CTRL | Qt::Key_V),
        [](ProjScenarioEditor& e) { e.PasteClick(); });
    // The signal also comes when the editor's callback from Load pops this menu up at the mouse,
    // so Copy and Paste are set for both ways of opening it.
    connect(mnuEdit_, &QMenu::aboutToShow, this, &frmProjections::mnuEdit_Click);
}

QAction* frmProjections::Action(const char* name) const {
    // Gives null for an unknown name. mnuEdit_Click uses the result untested, so its names must
    // match those given in BuildMenus.
    return findChild<QAction*>(QString::fromLatin1(name));
}

void frmProjections::mnuEdit_Click() {
    if (!editor_) return;
    using F = ProjScenarioEditor::FocusOn;
    const QWidget* focus = QApplication::focusWidget();
    F on = F::Other;
    if (focus == box_)
        on = F::EditBox;
    else if (focus && (focus == grid_ || grid_->isAncestorOf(focus)))
        on = F::Grid;
    else if (focus && (focus == units_ || units_->isAncestorOf(focus)))
        on = F::TypeList;
    const ProjScenarioEditor::EditMenu m =
        editor_->EditMenuState(on, !mivo::Services::Clipboard().Text().empty());
    Action("mnuCopy")->setEnabled(m.copy);
    Action("mnuPaste")->setEnabled(m.paste);
}

void frmProjections::LayOutGrid() {
    mivo::QtGrid& g = *grid_;
    g.Redraw(false);
    g.Clear();
    g.FixedRows(0);
    g.FixedCols(1);
    g.Rows(ProjScenarioEditor::kGridRows);
    // Column 0 holds the labels, and each possible scenario has a column after it.
    g.Cols(1 + scenario::kMaxScenarios);
    // Rows 0 and 1 as high as the type list, columns as wide.
    const QSize list = units_->sizeHint();
    const int32_t height = mivo::PixelsToTwips(list.height());
    const int32_t width = mivo::PixelsToTwips(list.width());
    g.RowHeight(0, height);
    g.RowHeight(1, height);
    // This sets all columns, so the label column's own width has to come after it. A list width of
    // 1500 twips gives a label column of 0.66 * 1500 = 990.
    g.ColWidth(-1, width);
    g.ColWidth(0, static_cast<int32_t>(std::lround(kLabelColShare * width)));
    g.FixedAlignment(0, mivo::QtGrid::AlignCenterCenter);
    // The colour applies to the current cell, hence the move to the top left corner first.
    g.Row(0);
    g.Col(0);
    g.CellForeColor(palette().color(QPalette::Highlight));
    g.Redraw(true);
}

// The editor is made before Build is called because Run does nothing without one. If Build throws,
// Run reports it and the editor stays, so the window counts as loaded even then.
void frmProjections::Load() {
    editor_ = std::make_unique<ProjScenarioEditor>(*gridControl_, *boxControl_, *typeList_,
                                                   [this] { mnuEdit_->popup(QCursor::pos()); });
    editor_->SetData(*data_);
    LayOutGrid();
    // LayOutGrid ends by turning drawing on again, so it is turned off anew while the editor fills
    // the grid.
    grid_->Redraw(false);
    Run("Form_Load", [this] { editor_->Build(); });
    grid_->Redraw(true);
    // Qt sets this attribute once a window has been given a size, so a size set earlier is kept,
    // also when the window is loaded again after Unload.
    if (!testAttribute(Qt::WA_Resized)) resize(FirstSize());
}

// Needs the grid laid out already, because it reads the real column widths and row heights. They
// are summed in twips and converted once, so that rounding does not add up over the columns and
// rows.
QSize frmProjections::FirstSize() const {
    // Wide enough for the step column and three scenarios, high enough for a
    // dozen rows: the size a window of no given size would take shows not
    // even the first scenario's values whole.
    constexpr int32_t kCols = 4, kRows = 12;
    const mivo::QtGrid& g = *grid_;
    int32_t twipsWide = 0, twipsHigh = 0;
    for (int32_t c = 0; c < kCols; ++c) twipsWide += g.ColWidth(c);
    for (int32_t r = 0; r < kRows; ++r) twipsHigh += g.RowHeight(r);
    const int frames = 2 * g.frameWidth();
    return {mivo::TwipsToPixels(twipsWide) + frames + g.verticalScrollBar()->sizeHint().width(),
            mivo::TwipsToPixels(twipsHigh) + frames + g.horizontalScrollBar()->sizeHint().height() +
                menuBar()->sizeHint().height()};
}

void frmProjections::ShowEditor() {
    if (!data_) return;
    if (!editor_) {
        Load();
    } else {
        // A loaded editor is given the data set on each showing, but its grid is rebuilt only when
        // it reports itself stale; otherwise the grid reappears as it was when the close box hid
        // it.
        editor_->SetData(*data_);
        // The data's periods changed since: the steps are others now.
        if (editor_->Stale()) Run("Form_Load", [this] { editor_->Build(); });
    }
    // show alone would leave a minimised window minimised.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void frmProjections::Unload() {
    hide();
    // The box and the list are hidden in their own right, or they would reappear with the window
    // at the next showing. The editor goes last, so events set off by the hiding still find it.
    // data_ stays set, which lets ShowEditor load again.
    box_->hide();
    units_->hide();
    editor_.reset();
}

std::string frmProjections::ProjName() const {
    return editor_ ? editor_->ProjName() : std::string();
}

void frmProjections::closeEvent(QCloseEvent* event) {
    // The close box only hides the window: the grid stays as it is.
    event->ignore();
    hide();
}

bool frmProjections::eventFilter(QObject* watched, QEvent* event) {
    if (watched == units_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Run("cmbUnits_KeyPress", [this] { editor_->TypeListEnter(); });
            // Enter ends here and does not reach the combo box; other keys take the normal way.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
