#pragma once
// Tick spacing for the line and floating-bar graph: a spacing that puts
// about five ticks over the range, and optionally limits widened to it.
namespace TicksAndScales {

// A spacing of s x (0.01, 0.02, 0.05, 0.1, 0.2 or 0.5), s = 10^(Fix(log10 r) + 1),
// whose tick count r / t (rounded half to even) lies nearest 5; on a tie the
// smaller spacing stays. A range of 0 (or one that is not finite) gives 0.
double NiceTickSpacing(double range);

// Widens min and max outwards to multiples of tick (Fix toward zero, then
// whole ticks down from min and up to max). Nothing changes for a tick of 0.
void WidenToTicks(double& min, double& max, double tick);

// Picks the tick for |max - min|; with fRound also widens min and max to it.
void NiceTicks(double& min, double& max, double& tick, bool fRound);

}  // namespace TicksAndScales
