/*
 * Draws the model's two lists and turns clicks, double clicks and Enter into model moves. Each
 * move changes the model first and then calls Show, which refills both widgets, so the widgets
 * hold no state of their own beyond the current rows. Those rows flow back through TakeHighlights
 * whenever the user changes them, so the model knows which entry to move. The model is held by
 * reference and must outlive the panel.
 */
#include "TwoListPanel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TwoListPanel::TwoListPanel(MultiPickModel& model, bool activate, QWidget* parent)
    : QWidget(parent),
      lblUnSelected(new QLabel(QStringLiteral("lblUnSelected"), this)),
      lblSelected(new QLabel(QStringLiteral("lblSelected"), this)),
      lstUnSelected(new QListWidget(this)),
      lstSelected(new QListWidget(this)),
      cmdSelectOne(new QPushButton(QStringLiteral(">"), this)),
      cmdUnselectOne(new QPushButton(QStringLiteral("<"), this)),
      cmdSelectAll(new QPushButton(QStringLiteral(">>>"), this)),
      cmdUnselectAll(new QPushButton(QStringLiteral("<<<"), this)),
      model_(model) {
    lstUnSelected->setObjectName(QStringLiteral("lstUnSelected"));
    lstSelected->setObjectName(QStringLiteral("lstSelected"));
    cmdSelectOne->setObjectName(QStringLiteral("cmdSelectOne"));
    cmdUnselectOne->setObjectName(QStringLiteral("cmdUnselectOne"));
    cmdSelectAll->setObjectName(QStringLiteral("cmdSelectAll"));
    cmdUnselectAll->setObjectName(QStringLiteral("cmdUnselectAll"));
    // Sorting stays off because a row number must equal the position in the model's list.
    for (QListWidget* list : {lstUnSelected, lstSelected}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSortingEnabled(false);
    }
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter could then
    // press one of these.
    for (QPushButton* b : {cmdSelectOne, cmdUnselectOne, cmdSelectAll, cmdUnselectAll})
        b->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdSelectOne, cmdUnselectOne, cmdSelectAll, cmdUnselectAll})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblUnSelected, 0, 0);
    layout->addWidget(lblSelected, 0, 2);
    layout->addWidget(lstUnSelected, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(lstSelected, 1, 2);

    connect(cmdSelectOne, &QPushButton::clicked, this, &TwoListPanel::cmdSelectOne_Click);
    connect(cmdUnselectOne, &QPushButton::clicked, this, &TwoListPanel::cmdUnselectOne_Click);
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] {
        model_.SelectAll();
        Show();
    });
    connect(cmdUnselectAll, &QPushButton::clicked, this, [this] {
        model_.UnselectAll();
        Show();
    });
    for (QListWidget* list : {lstUnSelected, lstSelected})
        connect(list, &QListWidget::currentRowChanged, this, [this] { TakeHighlights(); });
    if (activate) {
        connect(lstUnSelected, &QListWidget::itemDoubleClicked, this,
                &TwoListPanel::cmdSelectOne_Click);
        connect(lstSelected, &QListWidget::itemDoubleClicked, this,
                &TwoListPanel::cmdUnselectOne_Click);
        lstUnSelected->installEventFilter(this);
        lstSelected->installEventFilter(this);
    }
}

// Finds the entry just inside the top left corner of the view. An empty list has none there and
// gives 0, which the model clamps to -1.
int TwoListPanel::TopVisible(const QListWidget* list) {
    const QListWidgetItem* top = list->itemAt(1, 1);
    return top ? list->row(top) : 0;
}

void TwoListPanel::cmdSelectOne_Click() {
    // The top rows are read before Show, since refilling clears the lists and loses the scroll
    // position.
    model_.SelectOne(TopVisible(lstUnSelected), TopVisible(lstSelected));
    Show();
}

void TwoListPanel::cmdUnselectOne_Click() {
    model_.UnselectOne(TopVisible(lstSelected));
    Show();
}

void TwoListPanel::Fill(QListWidget* list, const std::vector<int32_t>& items, int32_t highlight) {
    list->clear();
    for (int32_t i : items) {
        auto* entry = new QListWidgetItem(QString::fromStdString(model_.Item(i)));
        // Stores the item's table index counted from 1, so table item 0 carries 1.
        entry->setData(Qt::UserRole, i + 1);
        list->addItem(entry);
    }
    // A highlight of -1 leaves the list with no current row.
    list->setCurrentRow(highlight);
}

void TwoListPanel::Show() {
    // Clearing and filling emit currentRowChanged. Without this flag, TakeHighlights would write
    // the rows of half-filled lists back into the model and lose the highlights being shown.
    filling_ = true;
    const int32_t left = model_.UnselectedHighlight(), right = model_.SelectedHighlight();
    Fill(lstUnSelected, model_.Unselected(), left);
    Fill(lstSelected, model_.Selected(), right);
    filling_ = false;
}

void TwoListPanel::TakeHighlights() {
    if (filling_) return;
    model_.HighlightUnselected(lstUnSelected->currentRow());
    model_.HighlightSelected(lstSelected->currentRow());
}

// Sees events of the two lists only when the constructor was given activate. Return and the
// keypad's Enter are consumed here, so they do not go on to press a dialog's default button.
bool TwoListPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == lstUnSelected) cmdSelectOne_Click();
            if (watched == lstSelected) cmdUnselectOne_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
