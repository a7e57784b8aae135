#pragma once
// A window the user asked for again: a minimised one comes back at the size
// it had, and it comes up in front of the program's other windows.
class QWidget;

namespace mivo {

// Restores w from the taskbar, shows and raises it. A window that was on the
// screen already is also activated (the user chose it); one that appears now
// gets the keyboard from the window manager as it comes up.
void ShowInFront(QWidget& w);

}  // namespace mivo
