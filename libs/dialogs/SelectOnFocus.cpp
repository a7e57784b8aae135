#include "SelectOnFocus.h"

#include <QTimer>

namespace mivo {

void SelectOnFocusEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A mouse click places the cursor after this handler; select afterwards.
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

}  // namespace mivo
