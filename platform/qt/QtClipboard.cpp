/*
 * Carries plain text between the core's UTF-8 std::string and Qt's clipboard, converting on each
 * read and write.
 */
#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace mivo {

std::string QtClipboard::Text() {
    return QGuiApplication::clipboard()->text().toStdString();
}

void QtClipboard::Text(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void QtClipboard::Clear() {
    QGuiApplication::clipboard()->clear();
}

}  // namespace mivo
