#pragma once
// What the core asks of the system: the clock, chance, help, the busy
// pointer, the event pump, the clipboard and the printer. Headless, the
// clock and chance are the machine's, the clipboard is the program's own
// and printing fails as with no printer.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Seams.h"

namespace mivo {

class IClock {
  public:
    virtual ~IClock() = default;
    virtual std::chrono::system_clock::time_point Now() = 0;
};

class IRandom {
  public:
    virtual ~IRandom() = default;
    // A Single in [0, 1), as the old Rnd.
    virtual float Rnd() = 0;
    virtual void Randomize(uint32_t seed) = 0;
};

class IHelp {
  public:
    virtual ~IHelp() = default;
    virtual void ShowHelp(const std::string& helpFile, int32_t context) = 0;
};

class IBusyPointer {
  public:
    virtual ~IBusyPointer() = default;
    virtual void BusyPointer(bool busy) = 0;
};

// Lets pending window events run once, so that a window repaints and the
// user can act while a long computation holds the thread.
class IEventPump {
  public:
    virtual ~IEventPump() = default;
    virtual void DoEvents() = 0;
};

// The plain-text clipboard that the grids copy to and paste from.
class IClipboard {
  public:
    virtual ~IClipboard() = default;
    virtual std::string Text() = 0;
    virtual void Text(const std::string& text) = 0;
    virtual void Clear() = 0;
};

// Plain text printing for the printed data table and reports. Widths and
// positions are in the printer's own units; a line that does not fit on the
// page goes on a new one, and one wider than the page wraps onto the lines
// below (see WrapLine), so nothing printed runs past the margins.
class ITextPrinter {
  public:
    virtual ~ITextPrinter() = default;
    // Names the document about to be printed: docName (a file name without
    // folder and extension, for instance the data set's; may be empty) names
    // its file where it goes into one, and what says what it is in the
    // user's words ("the table", "the parameter report"). A printer that
    // needs neither ignores them.
    virtual void StartDoc(const std::string& /*docName*/, const std::string& /*what*/) {}
    virtual double PrintableWidth() = 0;
    virtual double TextWidth(const std::string& text) = 0;
    virtual void CurrentX(double x) = 0;
    virtual void PrintLine(const std::string& text) = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    virtual void KillDoc() = 0;
    // Bold type for the lines printed from now on.
    virtual void FontBold(bool /*on*/) {}
    // A tab character in a printed line moves on to the next of these
    // positions (printer units from the left margin, ascending); past the
    // last one it is one blank.
    virtual void TabStops(const std::vector<double>& /*positions*/) {}
};

}  // namespace mivo
