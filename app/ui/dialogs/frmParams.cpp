#include "frmParams.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "BusyScope.h"
#include "FitSeams.h"
#include "IntervalCommands.h"
#include "SystemServices.h"
#include "Twips.h"
#include "WindowPlacer.h"
#include "clsMethManager.h"
#include "frmMIVO3.h"
#include "modMIVOGlobals.h"

namespace {
QString Res(int32_t id) {
    return QString::fromStdString(ResText(id));
}
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
// The window's height includes its caption bar; the client area is this
// much shorter.
constexpr int32_t kCaptionTwips = 315;
// Grid row of the interval box's note on rejected refits.
constexpr int kCINoteRow = 6;
// Grid row of the model box's remarks on estimates on a boundary: below
// every model row there can be (at most six).
constexpr int kEstimatesNoteRow = 6;
}  // namespace

frmParams::frmParams(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmParams"));
    setProperty("helpContext", kHelpContext);
    setWindowTitle(Res(801));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    const int32_t headTexts[] = {1869, 1868, 1865};
    QLabel** values[] = {&methName_, &fitOpName_, &rSqr_};
    const char* names[] = {"lblMethName", "lblFitOpName", "lblR2"};
    for (int i = 0; i < 3; ++i) {
        head->addWidget(new QLabel(Res(headTexts[i]), this), i, 0);
        *values[i] = new QLabel(this);
        (*values[i])->setObjectName(QString::fromLatin1(names[i]));
        head->addWidget(*values[i], i, 1);
    }
    auto* help = new QPushButton(QStringLiteral("?"), this);
    help->setObjectName(QStringLiteral("cmdHelp"));
    help->setAutoDefault(false);
    head->addWidget(help, 0, 2);
    rSqrNote_ = new QLabel(this);
    rSqrNote_->setObjectName(QStringLiteral("lblR2Note"));
    rSqrNote_->setWordWrap(true);
    rSqrNote_->hide();
    head->addWidget(rSqrNote_, 3, 0, 1, 3);
    connect(help, &QPushButton::clicked, this,
            [] { mivo::Services::Help().ShowHelp(gHelpFile, kHelpContext); });
    layout->addLayout(head);

    const int32_t headings[] = {802, 803, 804};
    for (int i = 0; i < 3; ++i) {
        sections_[i].box = new QGroupBox(Res(headings[i]), this);
        sections_[i].grid = new QGridLayout(sections_[i].box);
        layout->addWidget(sections_[i].box);
    }
    ciRange_ = new QLabel(sections_[2].box);
    ciRange_->setObjectName(QStringLiteral("lblCIRange"));
    sections_[2].grid->addWidget(ciRange_, 0, 0, 1, 2);
    // Below every interval row there can be (the range, then at most five).
    ciNote_ = new QLabel(sections_[2].box);
    ciNote_->setObjectName(QStringLiteral("lblCINote"));
    ciNote_->setWordWrap(true);
    sections_[2].grid->addWidget(ciNote_, kCINoteRow, 0, 1, 2);
    estimatesNote_ = new QLabel(sections_[1].box);
    estimatesNote_->setObjectName(QStringLiteral("lblEstimatesNote"));
    estimatesNote_->setWordWrap(true);
    estimatesNote_->hide();
    sections_[1].grid->addWidget(estimatesNote_, kEstimatesNoteRow, 0, 1, 2);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    cmdCIs_ = new QPushButton(Res(805), this);
    cmdCIs_->setObjectName(QStringLiteral("cmdCIs"));
    cmdPrint_ = new QPushButton(Res(806), this);
    cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose_ = new QPushButton(Res(807), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdClose_->setDefault(true);
    buttons->addWidget(cmdCIs_);
    buttons->addWidget(cmdPrint_);
    buttons->addStretch();
    buttons->addWidget(cmdClose_);
    layout->addLayout(buttons);
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::hide);
    // Both reach the main window's fit manager; a bootstrap run is not
    // started while another long run holds the program.
    connect(cmdCIs_, &QPushButton::clicked, this, [] {
        frmMIVO3* w = frmMIVO3::Instance();
        if (!w || mivo::BusyScope::Held()) return;
        ReportConfInts(w->objMeth());
        w->EnableControls();
    });
    connect(cmdPrint_, &QPushButton::clicked, this, [] {
        if (frmMIVO3* w = frmMIVO3::Instance()) w->objMeth().PrintParameters();
    });
    resize(mivo::TwipsToPixels(4380), mivo::TwipsToPixels(6000 - kCaptionTwips));
}

void frmParams::Fill(Section& s, const std::vector<mivo::ReportRow>& rows) {
    // Rows beyond those shown are hidden, not emptied.
    const int first = &s == &sections_[2] ? 1 : 0;
    for (size_t i = s.names.size(); i < rows.size(); ++i) {
        const int section = static_cast<int>(&s - sections_);
        auto* name = new QLabel(s.box);
        auto* value = new QLabel(s.box);
        name->setObjectName(QStringLiteral("lblName%1_%2").arg(section).arg(i));
        value->setObjectName(QStringLiteral("lblVal%1_%2").arg(section).arg(i));
        s.grid->addWidget(name, first + static_cast<int>(i), 0);
        s.grid->addWidget(value, first + static_cast<int>(i), 1);
        s.names.push_back(name);
        s.values.push_back(value);
    }
    for (size_t i = 0; i < s.names.size(); ++i) {
        const bool shown = i < rows.size();
        if (shown) {
            s.names[i]->setText(Q(rows[i].name));
            s.values[i]->setText(Q(rows[i].value));
        }
        s.names[i]->setVisible(shown);
        s.values[i]->setVisible(shown);
    }
}

void frmParams::Reset(const mivo::ParamReport& r) {
    sections_[2].box->setVisible(r.showCIs);
    methName_->setText(Q(r.methName));
    fitOpName_->setText(Q(r.fitOpName));
    rSqr_->setText(Q(r.rSqr));
    rSqrNote_->setText(Q(r.rSqrNote));
    rSqrNote_->setVisible(!r.rSqrNote.empty());
    Fill(sections_[0], r.inputRows);
    Fill(sections_[1], r.modelRows);
    estimatesNote_->setText(Q(r.estimatesNote));
    estimatesNote_->setVisible(!r.estimatesNote.empty());
    ciRange_->setText(Q(r.ciRange));
    Fill(sections_[2], r.ciRows);
    ciNote_->setText(Q(r.ciNote));
    ciNote_->setVisible(!r.ciNote.empty());
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        // Sized only once every row and remark is in: rows added after would
        // take their room from the wrapped remarks, squeezing them to a
        // sliver. The layout's least size follows the interval box now, not
        // when the window is next shown: a hidden report would keep the
        // height it had with intervals.
        layout()->activate();
        HoldRemarksWhole();
        resize(width(), mivo::TwipsToPixels(r.height - kCaptionTwips));
        // Grown to hold its content, the remarks wrapped whole, and kept on
        // the screen; a hidden report is placed so when it is shown.
        if (isVisible()) mivo::WindowPlacer::Place(*this);
    }
}

void frmParams::HoldRemarksWhole() {
    // A wrapped remark needs more lines the narrower the window; the layout
    // alone lets the window be made shorter than that, squeezing the remark.
    setMinimumHeight(layout()->totalMinimumHeightForWidth(width()));
}

void frmParams::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    HoldRemarksWhole();
}

QString frmParams::ValueOf(int section, const QString& name) const {
    const Section& s = sections_[section];
    for (size_t i = 0; i < s.names.size(); ++i)
        if (!s.names[i]->isHidden() && s.names[i]->text() == name) return s.values[i]->text();
    return {};
}

QString frmParams::RSquaredText() const {
    return rSqr_->text();
}

QString frmParams::RSquaredNote() const {
    return rSqrNote_->isHidden() ? QString() : rSqrNote_->text();
}

QString frmParams::EstimatesNote() const {
    return estimatesNote_->isHidden() ? QString() : estimatesNote_->text();
}

void frmParams::keyPressEvent(QKeyEvent* e) {
    // Enter presses OK; there is no cancel button, so Escape does nothing.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!qobject_cast<QPushButton*>(focusWidget()) || focusWidget() == cmdClose_) hide();
        return;
    }
    if (e->key() == Qt::Key_Escape) return;
    QWidget::keyPressEvent(e);
}
