// The keys, shift states and mouse buttons as the grid's events report
// them.
#include <QKeyEvent>

#include "QtGrid.h"
#include "QtGridParts.h"

namespace mivo {

int16_t QtGrid::ShiftMask(Qt::KeyboardModifiers m) {
    return static_cast<int16_t>(((m & Qt::ShiftModifier) ? 1 : 0) |
                                ((m & Qt::ControlModifier) ? 2 : 0) |
                                ((m & Qt::AltModifier) ? 4 : 0));
}

int16_t ButtonMask(Qt::MouseButtons b) {
    return static_cast<int16_t>(((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) |
                                ((b & Qt::MiddleButton) ? 4 : 0));
}

int16_t QtGrid::KeyCode(const QKeyEvent* e) {
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return static_cast<int16_t>(k);  // 65..90, as Qt numbers them
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<int16_t>(k);  // 48..57
    if (k >= Qt::Key_F1 && k <= Qt::Key_F16) return static_cast<int16_t>(112 + (k - Qt::Key_F1));
    switch (k) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Minus:
            return (e->modifiers() & Qt::KeypadModifier) ? 109 : 189;
        case Qt::Key_Period:
            return (e->modifiers() & Qt::KeypadModifier) ? 110 : 190;
        case Qt::Key_Comma:
            return 188;
        case Qt::Key_Plus:
            return (e->modifiers() & Qt::KeypadModifier) ? 107 : 187;
        default:
            return 0;
    }
}

}  // namespace mivo
