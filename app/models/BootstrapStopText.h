#pragma once
// Why bootstrap refits give no replicate, counted over a run, and what the
// user reads when a run stops because too many of them failed: a headline,
// what the refits met, and the advice that fits the cause most of them met.
#include <array>
#include <cstdint>
#include <string>

// Why one refit gave no replicate, in the order a refit can meet them.
enum class RefitRejection : uint8_t {
    None,
    Fault,            // an error in the criterion, or a start outside its range
    StepLimit,        // the search ran out of restarts, its best run still cut
                      // short by Maximum Iterations
    Unsettled,        // the restarts converged, yet each found a lower value
    NoFeasibleTrial,  // every stock tried crashed under the pseudo-catches
    RunsAway,         // the criterion kept falling as the stock grew
    Invalid,          // a point the model rejects (a negative catchability or
                      // a value its criterion cannot take)
};
inline constexpr size_t kRefitRejections = 7;

// The rejected refits of a run, by cause.
struct RefitTally {
    std::array<int64_t, kRefitRejections> count{};
    void Add(RefitRejection why) { ++count.at(static_cast<size_t>(why)); }
    int64_t Of(RefitRejection why) const { return count.at(static_cast<size_t>(why)); }
};

struct BootstrapStop {
    int64_t attempts = 0;    // refits tried
    int32_t made = 0;        // replicates that gave valid estimates
    int32_t asked = 0;       // replicates asked for
    RefitTally rejected;     // the other refits, by cause
    std::string faultCause;  // FailureCause of the first refit that failed on an error
    int32_t maxIts = 0;      // Maximum Iterations of each run of the search
};

std::string BootstrapStopText(const BootstrapStop& s);
