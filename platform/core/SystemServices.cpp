/*
 * Provides the headless system services and the accessors that choose between them and the
 * installed table. An accessor reads the table anew at each call, so an Install shows at the next
 * call, while a reference fetched earlier still points to the older object. The defaults are
 * function-local statics: they are built at the accessor's first call, even if an installed entry
 * is returned, and then keep their state for the rest of the process.
 */
#include "SystemServices.h"

#include <random>

#include "AppError.h"

namespace mivo {

namespace {

class SystemClock final : public IClock {
  public:
    std::chrono::system_clock::time_point Now() override {
        return std::chrono::system_clock::now();
    }
};

// Seeded from the clock, as the program's Randomize is.
class EngineRandom final : public IRandom {
  public:
    // The cast keeps the low 32 bits of the tick count, which are the ones that change fastest.
    EngineRandom()
        : engine_(
              static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}
    // The largest draw, 2^32 - 1, shifts to 16777215 and gives 1 - 2^-24, so rounding never
    // produces 1.
    float Rnd() override {
        // 24 random bits give every Single in [0, 1) with a step of 2^-24.
        return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
    }
    void Randomize(uint32_t seed) override { engine_.seed(seed); }

  private:
    std::mt19937 engine_;
};

class NoHelp final : public IHelp {
  public:
    void ShowHelp(const std::string&, int32_t) override {}
};

class NoBusy final : public IBusyPointer {
  public:
    void BusyPointer(bool) override {}
};

class NoEvents final : public IEventPump {
  public:
    void DoEvents() override {}
};

// Without a window system the clipboard is the program's own.
class OwnClipboard final : public IClipboard {
  public:
    std::string Text() override { return text_; }
    void Text(const std::string& text) override { text_ = text; }
    void Clear() override { text_.clear(); }

  private:
    std::string text_;
};

// Measuring and printing calls raise an error, and the methods that return double rely on Raise
// not returning. KillDoc does nothing, so a caller can abandon the job after a failure without a
// second error. StartDoc, FontBold and TabStops keep the interface's empty bodies, so a job fails
// only at its first measuring or printing call.
class NoPrinter final : public ITextPrinter {
  public:
    double PrintableWidth() override { Raise(rt::DeviceUnavailable, "Printer"); }
    double TextWidth(const std::string&) override { Raise(rt::DeviceUnavailable, "Printer"); }
    void CurrentX(double) override { Raise(rt::DeviceUnavailable, "Printer"); }
    void PrintLine(const std::string&) override { Raise(rt::DeviceUnavailable, "Printer"); }
    void NewPage() override { Raise(rt::DeviceUnavailable, "Printer"); }
    void EndDoc() override { Raise(rt::DeviceUnavailable, "Printer"); }
    void KillDoc() override {}
};

}  // namespace

IClock& Services::Clock() {
    static SystemClock fallback;
    return Or<IClock>(Current().clock, fallback);
}
IRandom& Services::Random() {
    static EngineRandom fallback;
    return Or<IRandom>(Current().random, fallback);
}
IHelp& Services::Help() {
    static NoHelp fallback;
    return Or<IHelp>(Current().help, fallback);
}
IBusyPointer& Services::Busy() {
    static NoBusy fallback;
    return Or<IBusyPointer>(Current().busy, fallback);
}
// Makes the call itself instead of returning the pump; with none installed it returns at once.
void Services::DoEvents() {
    static NoEvents fallback;
    Or<IEventPump>(Current().events, fallback).DoEvents();
}
// One fallback object serves all callers, so headless text stays until it is replaced or cleared.
IClipboard& Services::Clipboard() {
    static OwnClipboard fallback;
    return Or<IClipboard>(Current().clipboard, fallback);
}
ITextPrinter& Services::Printer() {
    static NoPrinter fallback;
    return Or<ITextPrinter>(Current().printer, fallback);
}

}  // namespace mivo
