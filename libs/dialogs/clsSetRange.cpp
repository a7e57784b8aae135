/*
 * Carries a low and a high value into a range window built afresh for each question and carries
 * the result back; QtRangeDialog wraps that in a single call and turns a cancel into an empty
 * optional.
 */
#include "clsSetRange.h"

#include <QGroupBox>
#include <QLabel>

#include "Convert.h"
#include "frmSetRange.h"

void clsSetRange::sngLow(double v) {
    low_ = mivo::CSng(v);
}

void clsSetRange::sngHigh(double v) {
    high_ = mivo::CSng(v);
}

bool clsSetRange::GetRange() {
    frmSetRange w(low_, high_);
    w.setWindowTitle(QString::fromStdString(caption_));
    w.Frame1->setTitle(QString::fromStdString(rangeLabel_));
    w.lblHigh->setText(QString::fromStdString(hiLabel_));
    w.lblLow->setText(QString::fromStdString(loLabel_));
    if (show_)
        show_(w);
    else
        w.exec();
    // Read back after a cancel too: the window replaces its pair only on an accepted OK, so
    // otherwise the starting values return.
    low_ = w.sngLow;
    high_ = w.sngHigh;
    return w.mblnOK;
}

std::optional<mivo::RangeAnswer> QtRangeDialog::GetRange(const mivo::RangeRequest& r) {
    clsSetRange range;
    range.sngLow(r.low);
    range.sngHigh(r.high);
    range.Caption(r.caption);
    range.RangeLabel(r.rangeLabel);
    range.HiLabel(r.hiLabel);
    range.LoLabel(r.loLabel);
    if (!range.GetRange()) return std::nullopt;
    return mivo::RangeAnswer{range.sngLow(), range.sngHigh()};
}
