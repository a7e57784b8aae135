#include "QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>

std::optional<std::string> QtFileDialogs::Ask(const FileDialogRequest& r) {
    QFileDialog dialog(parent_, QString::fromStdString(r.title));
    const bool save = r.kind == FileDialogRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A name typed for opening need not exist: the command says so itself.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Names only: the detail view's size, type and date columns open at
    // fixed widths that cut their texts.
    dialog.setViewMode(QFileDialog::List);
    dialog.setNameFilter(QString::fromStdString(r.filter));
    if (!r.defaultSuffix.empty()) dialog.setDefaultSuffix(QString::fromStdString(r.defaultSuffix));
    if (!r.folder.empty()) dialog.setDirectory(QString::fromStdString(r.folder));
    if (!r.fileName.empty()) dialog.selectFile(QString::fromStdString(r.fileName));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(files.front()).toStdString();
}
