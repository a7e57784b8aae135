#pragma once
// The graph's own editing dialog: its titles, grid lines and legend. It
// takes the values from a graph and, after OK, gives them back.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace mivo {

class QtGraph;

class QtGraphEditor final : public QDialog {
    Q_OBJECT

  public:
    explicit QtGraphEditor(QWidget* parent = nullptr);

    void Load(const QtGraph& graph);
    void Store(QtGraph& graph) const;

    QLineEdit* txtTitle;
    QLineEdit* txtBottomTitle;
    QLineEdit* txtLeftTitle;
    QCheckBox* chkGridLines;
    QCheckBox* chkLegend;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

}  // namespace mivo
