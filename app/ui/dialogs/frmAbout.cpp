/*
 * Builds two modal boxes from fixed texts: an About box, and a citation box opened from its
 * Citation button. The About constructor stacks its labels, sizes the wrapped ones and then adds a
 * row of two buttons. VersionText and CitationText supply strings and depend on no instance. The
 * citation box lives only while cmdCitation_Click runs, and neither box hands a result back.
 */
#include "frmAbout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "UserBoxes.h"

namespace {
const char* const kAppTitle = mivo::kProgramTitle;
// The About box's text runs this many average characters to a line.
constexpr int kTextWidthChars = 60;
}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(kAppTitle));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QString::fromLatin1(kAppTitle), this);
    QFont big = title->font();
    // The title is scaled from the label's own font, so it follows the desktop's setting: a 10
    // point font gives a 16 point title.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    auto* version = new QLabel(VersionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* description = new QLabel(
        QStringLiteral(
            "Analyses catch, effort and abundance index data, estimates the current and the "
            "unexploited stock size, catchability and associated parameters, and computes "
            "bootstrap confidence intervals and projections of stock size.\n\n"
            "Design: the MIVO development team.\n"
            "Programming: the MIVO development team."),
        this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);
    auto* disclaimer = new QLabel(
        QStringLiteral("Developed by a fisheries research group under a programme of research "
                       "into the assessment of exploited fish stocks."),
        this);
    disclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    disclaimer->setWordWrap(true);
    auto* contact =
        new QLabel(QStringLiteral("Questions and reports: see the program's help file."), this);
    contact->setObjectName(QStringLiteral("Label1"));
    for (QLabel* l : {title, version, description, disclaimer, contact}) layout->addWidget(l);
    // Wrapped texts get the height their lines need in the machine's font:
    // a window's layout does not grow a window for wrapped lines by itself.
    const int textWidth = description->fontMetrics().averageCharWidth() * kTextWidthChars;
    // Only these two labels have word wrap on, which heightForWidth needs to give a height. With
    // an average character 7 pixels wide, the width is 7 * 60 = 420 pixels, and each label's
    // minimum height is what its text takes at 420.
    for (QLabel* l : {description, disclaimer}) {
        l->setFixedWidth(textWidth);
        l->setMinimumHeight(l->heightForWidth(textWidth));
    }

    auto* buttons = new QHBoxLayout;
    auto* citation = new QPushButton(QStringLiteral("&Citation"), this);
    citation->setObjectName(QStringLiteral("cmdCitation"));
    // Without this, Citation would become the default button whenever it had the focus, and Enter
    // would open the citation instead of closing the box.
    citation->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    buttons->addWidget(citation);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(citation, &QPushButton::clicked, this, &frmAbout::cmdCitation_Click);
    // OK is both the default and the cancel button: Escape rejects the dialog.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The layout holds the dialog at its size hint, so the user cannot resize it and the label
    // widths fixed above stay right.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString frmAbout::VersionText() {
    // Each arg call fills the lowest-numbered marker left, so the order major, minor, revision
    // matters: 3, 0 and 1 give "3.0.1".
    return QStringLiteral("MIVO Version %1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision);
}

void frmAbout::cmdCitation_Click() {
    // A local object is enough because exec returns only when the citation box closes. It is
    // destroyed on return, before its parent.
    CitationsForm citation(this);
    citation.exec();
}

CitationsForm::CitationsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CitationsForm"));
    setWindowTitle(QStringLiteral("Citation"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(CitationText(), this);
    text->setObjectName(QStringLiteral("Text1"));
    text->setReadOnly(true);
    layout->addWidget(text);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // Unlike the About box this one has only a starting size; the text view takes up the space
    // when the user enlarges it.
    resize(420, 200);
}

// The version here is plain text, not built from kMajor, kMinor and kRevision, so a change to
// those has to be repeated in this string.
QString CitationsForm::CitationText() {
    return QStringLiteral(
        "The MIVO development team (2026). MIVO Version 3.0.1: a program for the analysis of "
        "catch, effort and abundance index data in fisheries stock assessment. Software "
        "distributed with its help file.");
}
