#include "QtGraphEditor.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "QtGraph.h"

namespace mivo {

namespace {

// Room in a box beside its text: the frame, the margins and the cursor.
constexpr int kBoxChromePx = 16;
// A title longer than this many characters scrolls in its box rather than
// widen the dialog past the screen.
constexpr int kMaxShownChars = 80;

// A box as wide as its text, so a graph's title shows whole as the dialog
// opens.
void FitToText(QLineEdit& box) {
    const QFontMetrics fm(box.font());
    const int text = fm.horizontalAdvance(box.text()) + kBoxChromePx;
    box.setMinimumWidth(std::min(text, fm.averageCharWidth() * kMaxShownChars));
}

}  // namespace

QtGraphEditor::QtGraphEditor(QWidget* parent)
    : QDialog(parent),
      txtTitle(new QLineEdit(this)),
      txtBottomTitle(new QLineEdit(this)),
      txtLeftTitle(new QLineEdit(this)),
      chkGridLines(new QCheckBox(tr("&Grid lines"), this)),
      chkLegend(new QCheckBox(tr("&Legend"), this)),
      cmdOK(new QPushButton(tr("&OK"), this)),
      cmdCancel(new QPushButton(tr("&Cancel"), this)) {
    setWindowTitle(tr("Edit Graph"));
    auto* fields = new QFormLayout;
    fields->addRow(tr("&Title:"), txtTitle);
    fields->addRow(tr("&Bottom axis:"), txtBottomTitle);
    fields->addRow(tr("L&eft axis:"), txtLeftTitle);
    fields->addRow(QString(), chkGridLines);
    fields->addRow(QString(), chkLegend);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void QtGraphEditor::Load(const QtGraph& graph) {
    txtTitle->setText(graph.GraphTitle());
    txtBottomTitle->setText(graph.BottomTitle());
    txtLeftTitle->setText(graph.LeftTitle());
    for (QLineEdit* box : {txtTitle, txtBottomTitle, txtLeftTitle}) FitToText(*box);
    chkGridLines->setChecked(graph.GridLines());
    chkLegend->setChecked(graph.LegendShown());
}

void QtGraphEditor::Store(QtGraph& graph) const {
    graph.GraphTitle(txtTitle->text());
    graph.BottomTitle(txtBottomTitle->text());
    graph.LeftTitle(txtLeftTitle->text());
    graph.GridLines(chkGridLines->isChecked());
    graph.LegendShown(chkLegend->isChecked());
}

}  // namespace mivo
