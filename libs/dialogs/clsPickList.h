#pragma once
// Asks the user to choose one text from a list. One object serves one
// question: set Caption and Label, call PickItem with texts at 1..n, and on
// True read intChosenIndex or strChosenText. The window is released at the
// end of PickItem; a further call on the object is error 91.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Array1.h"

class frmPickItem;

class clsPickList final {
  public:
    clsPickList();
    ~clsPickList();
    clsPickList(const clsPickList&) = delete;
    clsPickList& operator=(const clsPickList&) = delete;

    void Caption(const std::string& text);
    void Label(const std::string& text);
    int16_t intChosenIndex() const { return chosenIndex_; }
    const std::string& strChosenText() const { return chosenText_; }

    // Shows elements 1..UBound of vntData (element 0 never) modally; True
    // when the user accepted an item. Error 9 when there is no element 1;
    // errors reach the caller.
    bool PickItem(const mivo::Array1<std::string>& vntData);

    // How PickItem shows the window (modally, by default). A test hands in
    // a function that answers on the window instead of showing it.
    using ShowModal = std::function<void(frmPickItem&)>;
    void ShowWith(ShowModal show) { show_ = std::move(show); }

  private:
    frmPickItem& Window();

    std::unique_ptr<frmPickItem> window_;
    ShowModal show_;
    int16_t chosenIndex_ = 0;
    std::string chosenText_;
};
