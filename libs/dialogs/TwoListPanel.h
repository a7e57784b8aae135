#pragma once
// Two lists with the buttons ">", "<", ">>>" and "<<<" between them, showing
// a MultiPickModel: items not selected on the left, selected on the right.
// Every move goes through the model and the lists are refilled from it.
#include <QWidget>

#include "MultiPickModel.h"

class QLabel;
class QListWidget;
class QPushButton;

class TwoListPanel final : public QWidget {
    Q_OBJECT

  public:
    // activate: double clicks and Enter in a list move the entry.
    TwoListPanel(MultiPickModel& model, bool activate, QWidget* parent = nullptr);

    // Refills both lists from the model's lists and highlights.
    void Show();

    QLabel* lblUnSelected;
    QLabel* lblSelected;
    QListWidget* lstUnSelected;
    QListWidget* lstSelected;
    QPushButton* cmdSelectOne;
    QPushButton* cmdUnselectOne;
    QPushButton* cmdSelectAll;
    QPushButton* cmdUnselectAll;

    void cmdSelectOne_Click();
    void cmdUnselectOne_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static int TopVisible(const QListWidget* list);
    void Fill(QListWidget* list, const std::vector<int32_t>& items, int32_t highlight);
    void TakeHighlights();

    MultiPickModel& model_;
    bool filling_ = false;
};
