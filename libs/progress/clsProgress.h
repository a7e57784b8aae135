#pragma once
// A modeless progress window for a long loop. Calling order: Caption, Max
// (or Value 0 first), Value 0 to show the window and start the clock, then
// per step Value i and CancelPressed. Value = Max, or any Value after
// Cancel, closes the window; so does releasing the object. Value and
// CancelPressed let pending window events run.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "GraphSeams.h"

class frmProgress;

class clsProgress final : public mivo::IProgress {
  public:
    clsProgress();
    ~clsProgress() override;
    clsProgress(const clsProgress&) = delete;
    clsProgress& operator=(const clsProgress&) = delete;

    // Error 100 "Maximum must be greater than 0" below 1; the maximum is then unchanged.
    void Max(int16_t max) override;
    int16_t Max();
    // Error 100, after closing the window, outside 0..Max.
    void Value(int16_t v) override;
    int16_t Value();
    bool CancelPressed() override;
    void Caption(const std::string& text) override;
    std::string Caption();

    // s seconds as HH:MM:SS; negative, infinite or not a number is 0, a day
    // or more wraps round.
    static std::string FormatTime(float s);

    // The window while it is loaded, else nullptr.
    frmProgress* Window() const { return loaded_ ? window_.get() : nullptr; }

  private:
    frmProgress& Load();
    void Unload();

    std::unique_ptr<frmProgress> window_;  // kept hidden after unloading, for its Cancel flag
    bool loaded_ = false;
    std::optional<std::chrono::system_clock::time_point> start_;
    float lastTime_ = 0.0f;
};

// Installed by the program: every long loop gets a clsProgress.
class clsProgressFactory final : public mivo::IProgressFactory {
  public:
    std::unique_ptr<mivo::IProgress> NewProgress() override;
};
