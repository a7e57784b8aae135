#include "QtHelp.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>
#include <QWindow>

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
    // Asked for from a modal box (a message box's Help button), the help
    // belongs to that box: otherwise the box blocks it, and the window
    // manager keeps it behind the box and its owner. The window system reads
    // the owner when a window is shown, so a shown window is shown again.
    QWidget* modal = QApplication::activeModalWidget();
    QWindow* owner = modal ? modal->window()->windowHandle() : nullptr;
    window_->winId();
    if (window_->windowHandle()->transientParent() != owner) {
        window_->hide();
        window_->windowHandle()->setTransientParent(owner);
    }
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
