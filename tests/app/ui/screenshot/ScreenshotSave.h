#pragma once
// Writing a window of a screenshot program to a file, once it has settled.
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

// Runs the events for a while. A local loop: quitting the application would
// close the main window, which asks whether to save an imported set.
inline void Settle(int ms) {
    QEventLoop settle;
    QTimer::singleShot(ms, &settle, &QEventLoop::quit);
    settle.exec();
}

// Lets the window settle at its size, then writes it to folder/name and
// prints the file's name.
inline bool SaveShot(QWidget& w, const QString& folder, const char* name) {
    Settle(300);
    const QString file = QDir(folder).filePath(QString::fromLatin1(name));
    if (!w.grab().save(file)) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

}  // namespace
