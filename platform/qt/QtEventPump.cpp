/*
 * Processes pending Qt events, or does nothing without an application object.
 */
#include "QtEventPump.h"

#include <QCoreApplication>

namespace mivo {

void QtEventPump::DoEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace mivo
