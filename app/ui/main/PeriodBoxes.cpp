#include "PeriodBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "BusyScope.h"
#include "DataGridView.h"
#include "QtGrid.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

constexpr const char* kTitle = mivo::kProgramTitle;
constexpr int32_t kNotIncluded = 1903;  // "Cannot Toggle in points that are not Included"
constexpr const char* kPeriodProperty = "period";

}  // namespace

PeriodBoxes::PeriodBoxes(DataGridView& grid, std::function<clsMIVOData*()> shownData,
                         std::function<bool()> dropFit, std::function<void(int32_t)> moved)
    : grid_(grid),
      shownData_(std::move(shownData)),
      dropFit_(std::move(dropFit)),
      moved_(std::move(moved)) {
    for (int32_t t = 1; t <= DataGridView::kNumPeriodBoxes; ++t) {
        QCheckBox* box = grid_.chkTogg(t);
        box->setProperty(kPeriodProperty, t);
        box->installEventFilter(this);
        connect(box, &QCheckBox::toggled, this,
                [this, t](bool checked) { BoxToggled(t, checked); });
    }
}

void PeriodBoxes::RequestToggle(int32_t t, bool fromGraph) {
    if (t < 1 || t > MaxPeriods) return;
    // Dropping the fit while a fit or bootstrap still runs would free the
    // model under it.
    if (mivo::BusyScope::Held()) {
        QApplication::beep();
        return;
    }
    if (!dropFit_()) return;
    QCheckBox* box = grid_.chkTogg(t);
    if (box->isEnabled()) {
        box->setChecked(!box->isChecked());
    } else if (fromGraph) {
        mivo::Services::MessageBox().Show(ResText(kNotIncluded), mivo::vbInformation, kTitle, {},
                                          0);
    }
}

void PeriodBoxes::BoxToggled(int32_t t, bool checked) {
    // Before a data set is shown, and when the grid only sets a box to the
    // data set's own flag, there is nothing to move.
    clsMIVOData* d = shownData_();
    if (!d) return;
    if (!d->Included(t) || d->ToggledIn(t) == checked) return;

    mivo::QtGrid& grid = grid_.grdData();
    const int32_t row = t + grid_.FixedRows() - 1;
    grid.Redraw(false);
    grid.Row(row);
    grid.Col(grid_.FixedCols());
    grid.ColSel(grid.Cols() - 1);
    moved_(t);
    d->Toggle(static_cast<int16_t>(t));
    grid.Row(row);
    grid.Col(grid_.FixedCols());
    grid.Redraw(true);
}

bool PeriodBoxes::eventFilter(QObject* watched, QEvent* event) {
    const QVariant period = watched->property(kPeriodProperty);
    if (!period.isValid()) return QObject::eventFilter(watched, event);
    const int32_t t = period.toInt();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Only the left button asks; the others do nothing at all.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                RequestToggle(t, false);
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Space && key->key() != Qt::Key_Select) break;
            // The keyboard asks the same question as the mouse.
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) RequestToggle(t, false);
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
