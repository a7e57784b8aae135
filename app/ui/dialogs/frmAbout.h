#pragma once
// The About box: the program's title, version, what it does, where it comes
// from, and a button to the citation window. Enter and Escape both close it.
#include <QDialog>

class QLabel;

class frmAbout : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kMajor = 3, kMinor = 0, kRevision = 1;
    explicit frmAbout(QWidget* parent = nullptr);

    // "MIVO Version 3.0.1".
    static QString VersionText();
    // Opens the citation window, modal over this box.
    void cmdCitation_Click();
};

// How to cite the program.
class CitationsForm : public QDialog {
    Q_OBJECT

  public:
    explicit CitationsForm(QWidget* parent = nullptr);
    static QString CitationText();
};
