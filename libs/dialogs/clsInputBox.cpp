/*
 * Runs a local window and copies its text out before it is destroyed.
 */
#include "clsInputBox.h"

#include "frmInputBox.h"

bool clsInputBox::InputBox(const std::string& sDefault) {
    frmInputBox window;
    window.strText(sDefault);
    if (show_)
        show_(window);
    else
        window.exec();
    input_ = window.strText();
    return window.blnOK();
}
