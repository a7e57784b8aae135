#pragma once
// Asks the user for a low and a high number. Set the texts and the two
// starting values, call GetRange, and on True read sngLow and sngHigh; the
// object keeps the accepted pair and can be asked again.
#include <functional>
#include <string>

#include "UserBoxes.h"

class frmSetRange;

class clsSetRange final {
  public:
    void Caption(const std::string& text) { caption_ = text; }
    void RangeLabel(const std::string& text) { rangeLabel_ = text; }
    void HiLabel(const std::string& text) { hiLabel_ = text; }
    void LoLabel(const std::string& text) { loLabel_ = text; }
    // Stored as Singles: a value beyond the Single range is error 6.
    void sngLow(double v);
    void sngHigh(double v);
    float sngLow() const { return low_; }
    float sngHigh() const { return high_; }

    // Shows the dialog modally; True when the user accepted a valid pair.
    // Texts never set show empty.
    bool GetRange();

    // How GetRange shows the window (modally, by default). A test hands in
    // a function that answers on the window instead of showing it.
    using ShowModal = std::function<void(frmSetRange&)>;
    void ShowWith(ShowModal show) { show_ = std::move(show); }

  private:
    std::string caption_, rangeLabel_, hiLabel_, loLabel_;
    float low_ = 0.0f, high_ = 0.0f;
    ShowModal show_;
};

// The range dialog seam on the window above.
class QtRangeDialog final : public mivo::IRangeDialog {
  public:
    std::optional<mivo::RangeAnswer> GetRange(const mivo::RangeRequest& r) override;
};
