#pragma once
// Asks the user to split items into selected and not selected ones in two
// lists. Set the texts, iNumRows, then each item's value and starting flag
// (items 1..iNumRows), call MultiPick, and on True read the flags. The window
// lives as long as the object, so a second question starts from the table
// the first one left.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class frmMultiPickItem;

class clsMultiPickList final {
  public:
    clsMultiPickList();
    ~clsMultiPickList();
    clsMultiPickList(const clsMultiPickList&) = delete;
    clsMultiPickList& operator=(const clsMultiPickList&) = delete;

    void Caption(const std::string& text);
    void UnPickedLabel(const std::string& text);
    void PickedLabel(const std::string& text);
    void Label(const std::string& text);
    // Recreates the item table: n items, empty, not selected.
    void iNumRows(int16_t n);
    // Error 9 outside 1..iNumRows.
    bool bMasterFlag(int16_t iIndex) const;
    void bMasterFlag(int16_t iIndex, bool v);
    const std::string& vMasterData(int16_t iIndex) const;
    void vMasterData(int16_t iIndex, const std::string& v);

    // Shows the window modally; True when the user pressed OK.
    bool MultiPick();

    // How MultiPick shows the window (modally, by default). A test hands in
    // a function that answers on the window instead of showing it.
    using ShowModal = std::function<void(frmMultiPickItem&)>;
    void ShowWith(ShowModal show) { show_ = std::move(show); }

  private:
    frmMultiPickItem& Window();
    int32_t Index(int16_t iIndex) const;

    std::unique_ptr<frmMultiPickItem> window_;
    ShowModal show_;
};
