#pragma once
// Asks for one text in a modal window pre-filled with a default. Every
// question uses a fresh window; sInput holds the text of the latest one,
// whether OK or Cancel ended it.
#include <functional>
#include <string>

class frmInputBox;

class clsInputBox final {
  public:
    const std::string& sInput() const { return input_; }
    // True when OK was pressed. Errors reach the caller.
    bool InputBox(const std::string& sDefault);

    // How InputBox shows the window (modally, by default). A test hands in a
    // function that answers on the window instead.
    using ShowModal = std::function<void(frmInputBox&)>;
    void ShowWith(ShowModal show) { show_ = std::move(show); }

  private:
    std::string input_;
    ShowModal show_;
};
