/*
 * Builds the message for a bootstrap run that stopped early: a headline, an account of the refits,
 * then advice. The account is put together from the tally of rejection causes, naming just those
 * that occurred, and goes under the headline through WithReason; a second WithReason call adds the
 * advice when there is some.
 */
#include "BootstrapStopText.h"

#include <tuple>
#include <vector>

#include "modErrors.h"
#include "modMIVOGlobals.h"

namespace {

// Exactly 1 takes the singular: 1 gives "1 refit", 0 gives "0 refits".
std::string Count(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string BootstrapStopText(const BootstrapStop& s) {
    const RefitTally& r = s.rejected;
    int64_t failed = 0;
    // Sums every slot of the tally, so a new cause enters this total at once but is named in the
    // message only if it also gets an add call below.
    for (int64_t n : r.count) failed += n;
    // What the failed refits met, each cause with its count; "{its}" and
    // "{was}" read as the count asks.
    std::vector<std::string> met;
    auto add = [&](RefitRejection why, std::string text) {
        const int64_t n = r.Of(why);
        // A cause nobody met is left out; if that holds for all of them, met stays empty and its
        // sentence is skipped.
        if (n == 0) return;
        // Replaces just the first occurrence of each word, so a text may use each placeholder
        // once. A StepLimit count of 1 reads "1 was still cut short ... when its search", a count
        // of 3 "3 were ... when their search".
        for (const auto& [word, one, many] :
             {std::tuple{"{its}", "its", "their"}, std::tuple{"{was}", "was", "were"}})
            if (const size_t at = text.find(word); at != std::string::npos)
                text.replace(at, std::string(word).size(), n == 1 ? one : many);
        met.push_back(std::to_string(n) + " " + text);
    };
    add(RefitRejection::StepLimit, "{was} still cut short by Maximum Iterations (" +
                                       std::to_string(s.maxIts) +
                                       ") when {its} search ran out of restarts");
    add(RefitRejection::Unsettled,
        "kept finding lower values through every restart of {its} search");
    add(RefitRejection::NoFeasibleTrial, "found no stock that survives {its} pseudo-catches");
    add(RefitRejection::RunsAway,
        "fitted {its} pseudo-catches better the larger the stock, without limit");
    add(RefitRejection::Invalid, "ended at estimates the model cannot take");
    add(RefitRejection::Fault, "stopped on an error");
    std::string reason = "Only " + std::to_string(s.made) + " of the " +
                         Count(s.asked, "replicate", "replicates") + " gave valid estimates in " +
                         Count(s.attempts, "refit", "refits") + ", the most a run of " +
                         std::to_string(s.asked) + " makes.";
    if (!met.empty())
        reason +=
            " Of the " + Count(failed, "refit", "refits") + " that failed, " + Listed(met) + ".";
    // No full stop is added after faultCause, and the next sentence follows directly, so the cause
    // has to bring its own.
    if (!s.faultCause.empty())
        reason += " The first refit that failed on an error stopped because " + s.faultCause;
    reason += " No confidence intervals were computed.";

    // What helps depends on what the refits met: a search cut short by the
    // step limit converges with more steps; pseudo-data that fix no stock
    // are a property of the data that no setting changes.
    std::vector<std::string> advice;
    // Presence decides, not majority: one such refit among fifty brings this advice, and both
    // pieces can appear together.
    if (r.Of(RefitRejection::StepLimit) > 0)
        advice.push_back("Raise Maximum Iterations (Options, Settings; the default is " +
                         std::to_string(DEFAULT_MAX_ITS) +
                         ") and generate the confidence intervals again.");
    // Fault is not in this sum, so a run whose refits failed on errors alone ends without advice.
    if (r.Of(RefitRejection::Unsettled) + r.Of(RefitRejection::NoFeasibleTrial) +
            r.Of(RefitRejection::RunsAway) + r.Of(RefitRejection::Invalid) >
        0)
        advice.push_back(
            "Resampled, these data fix the stock too weakly for the refits to find it: no "
            "setting changes that, and the fit's estimates are themselves poorly determined. "
            "Data with more contrast (periods fished harder and more lightly) would help.");
    std::string text =
        WithReason("The bootstrap was stopped: too many of its refits failed.", reason);
    if (!advice.empty()) {
        std::string a;
        for (const std::string& line : advice) a += (a.empty() ? "" : " ") + line;
        text = WithReason(text, a);
    }
    return text;
}
