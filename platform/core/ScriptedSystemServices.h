#pragma once
// The scripted system services: a clock and chance that a test sets, and a
// record of help, the busy pointer, the event pump, the clipboard and every
// printed line. Part of ScriptedServices, which installs it.
#include <chrono>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "SystemServices.h"

namespace mivo {

class ScriptedSystemServices : public IClock,
                               public IRandom,
                               public IHelp,
                               public IBusyPointer,
                               public IEventPump,
                               public IClipboard,
                               public ITextPrinter {
  public:
    std::chrono::system_clock::time_point now{};
    std::chrono::seconds clockStep{0};  // added after every Now()

    // Random numbers: queued values first, then a seeded engine.
    std::deque<float> randomValues;
    std::mt19937 engine{12345u};

    std::vector<std::pair<std::string, int32_t>> helpShown;
    std::vector<bool> busyCalls;

    int eventsPumped = 0;  // DoEvents calls

    std::string clipboard;

    // Printer: lines printed, page breaks as "<newpage>", "<enddoc>",
    // "<killdoc>", positions as "<x=...>", bold as "<bold>" and "</bold>",
    // tab stops as "<tabs=a,b>"; widths count characters.
    std::vector<std::string> printed;
    double printableWidth = 80.0;

    // IClock
    std::chrono::system_clock::time_point Now() override;
    // IRandom
    float Rnd() override;
    void Randomize(uint32_t seed) override { engine.seed(seed); }
    // IHelp, IBusyPointer
    void ShowHelp(const std::string& helpFile, int32_t context) override {
        helpShown.emplace_back(helpFile, context);
    }
    void BusyPointer(bool busy) override { busyCalls.push_back(busy); }
    // IEventPump
    void DoEvents() override { ++eventsPumped; }
    // IClipboard
    std::string Text() override { return clipboard; }
    void Text(const std::string& text) override { clipboard = text; }
    void Clear() override { clipboard.clear(); }
    // ITextPrinter
    double PrintableWidth() override { return printableWidth; }
    double TextWidth(const std::string& text) override { return static_cast<double>(text.size()); }
    void CurrentX(double x) override;
    void PrintLine(const std::string& text) override { printed.push_back(text); }
    void NewPage() override { printed.push_back("<newpage>"); }
    void EndDoc() override { printed.push_back("<enddoc>"); }
    void KillDoc() override { printed.push_back("<killdoc>"); }
    void FontBold(bool on) override { printed.push_back(on ? "<bold>" : "</bold>"); }
    void TabStops(const std::vector<double>& positions) override;

  protected:
    ScriptedSystemServices() = default;
    // Puts every seam of this family into t.
    void AddTo(ServiceTable& t);
};

}  // namespace mivo
