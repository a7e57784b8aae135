/*
 * Makes time, chance and printing repeat exactly, since results depend only on values a test sets,
 * a fixed default seed and the order of calls.
 */
#include "ScriptedSystemServices.h"

#include "Convert.h"

namespace mivo {

void ScriptedSystemServices::AddTo(ServiceTable& t) {
    t.clock = this;
    t.random = this;
    t.help = this;
    t.busy = this;
    t.events = this;
    t.clipboard = this;
    t.printer = this;
}

// Steps the clock after reading it: from 10:00:00 with a step of 5 seconds, calls give 10:00:00,
// 10:00:05, 10:00:10.
std::chrono::system_clock::time_point ScriptedSystemServices::Now() {
    auto t = now;
    now += clockStep;
    return t;
}

float ScriptedSystemServices::Rnd() {
    // Queued values come back unchanged and do not advance the engine, so its sequence starts
    // where it left off once the queue is empty.
    if (!randomValues.empty()) {
        float v = randomValues.front();
        randomValues.pop_front();
        return v;
    }
    return static_cast<float>(engine() >> 8) * (1.0f / 16777216.0f);
}

void ScriptedSystemServices::CurrentX(double x) {
    printed.push_back("<x=" + NumText(x) + ">");
}

void ScriptedSystemServices::TabStops(const std::vector<double>& positions) {
    std::string line = "<tabs=";
    for (size_t i = 0; i < positions.size(); ++i) {
        if (i) line += ',';
        line += NumText(positions[i]);
    }
    printed.push_back(line + ">");
}

}  // namespace mivo
