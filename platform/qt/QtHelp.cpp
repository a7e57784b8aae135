#include "QtHelp.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>

namespace mivo {

QString QtHelp::TopicAnchor(int32_t context) {
    return QStringLiteral("context-%1").arg(context);
}

void QtHelp::ShowHelp(const std::string& helpFile, int32_t context) {
    const QString path = QString::fromStdString(helpFile);
    if (!QFileInfo::exists(path)) return;  // help that cannot be shown is not an error
    if (!window_) {
        window_ = new QTextBrowser();
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->setWindowTitle(QStringLiteral("MIVO 3.0 Help"));
        window_->resize(640, 520);
    }
    QUrl url = QUrl::fromLocalFile(path);
    if (context > 0) url.setFragment(TopicAnchor(context));
    window_->setSource(url);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void QtBusyPointer::BusyPointer(bool busy) {
    if (busy && !busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!busy && busy_) QApplication::restoreOverrideCursor();
    busy_ = busy;
}

}  // namespace mivo
