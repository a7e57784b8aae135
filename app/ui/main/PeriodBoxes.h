#pragma once
// The one routine by which a period moves into or out of the fit, whether
// the user asked through its box beside the grid (mouse or keyboard) or
// through a point of a graph: the question over a defined fit, the box's
// flip, and the data set's flag that follows the box.
#include <QObject>
#include <cstdint>
#include <functional>

class DataGridView;
class clsMIVOData;

class PeriodBoxes : public QObject {
  public:
    // grid holds the boxes and the grid beside them; shownData is the data
    // set while one is shown, null before. Before a period moves, dropFit
    // drops a defined fit once the user agrees (false: the user keeps it
    // and nothing moves); moved(t) tells the rest of the window that period
    // t moved, just before the data set's flag follows.
    PeriodBoxes(DataGridView& grid, std::function<clsMIVOData*()> shownData,
                std::function<bool()> dropFit, std::function<void(int32_t)> moved);
    PeriodBoxes(const PeriodBoxes&) = delete;
    PeriodBoxes& operator=(const PeriodBoxes&) = delete;

    // The user asked period t to move into or out of the fit: with a fit
    // defined the user is asked first (Yes drops the fit); then the
    // period's box flips, unless the period lies outside the data range.
    // fromGraph tells the user why nothing moved in that case.
    void RequestToggle(int32_t t, bool fromGraph);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A box's state changed: the period's flag follows it.
    void BoxToggled(int32_t t, bool checked);

    DataGridView& grid_;
    std::function<clsMIVOData*()> shownData_;
    std::function<bool()> dropFit_;
    std::function<void(int32_t)> moved_;
};
