#pragma once
// The parameter report window: modeless, filled whole from a built report;
// OK only hides it. Conf. Ints and Print wait for their commands.
#include <QWidget>
#include <vector>

#include "FitSeams.h"

class QGroupBox;
class QGridLayout;
class QLabel;
class QPushButton;

class frmParams : public QWidget {
    Q_OBJECT

  public:
    static constexpr int32_t kHelpContext = 93;
    explicit frmParams(QWidget* parent = nullptr);

    // Shows every row of the report and hides the rest; sizes the window
    // for the interval section, and at least to hold every row and remark
    // (within the screen), unless it is minimised or maximised.
    void Reset(const mivo::ParamReport& r);
    // The value shown beside a row's name in a section ("Model Parameters"
    // rows are section 1); empty when no visible row has that name.
    QString ValueOf(int section, const QString& name) const;
    QString RSquaredText() const;
    // The remark below R squared; empty when none is shown.
    QString RSquaredNote() const;
    // The remarks below the model parameters on estimates that lie on a
    // boundary; empty when none is shown.
    QString EstimatesNote() const;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    struct Section {
        QGroupBox* box = nullptr;
        QGridLayout* grid = nullptr;
        std::vector<QLabel*> names, values;
    };
    void Fill(Section& s, const std::vector<mivo::ReportRow>& rows);
    // The window's least height: what its rows and wrapped remarks need at
    // its width.
    void HoldRemarksWhole();

    QLabel* methName_ = nullptr;
    QLabel* fitOpName_ = nullptr;
    QLabel* rSqr_ = nullptr;
    QLabel* rSqrNote_ = nullptr;
    QLabel* ciRange_ = nullptr;
    QLabel* ciNote_ = nullptr;
    QLabel* estimatesNote_ = nullptr;
    Section sections_[3];
    QPushButton* cmdCIs_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};
