// The box that stops a bootstrap after too many failed refits: what the
// refits met, counted by cause, and only the advice that helps with those
// causes (more iterations help a search cut short, nothing helps data that
// fix no stock).
#include <gtest/gtest.h>

#include "BootstrapStopText.h"

namespace {

// The full text is compared, so wording, counts, order of causes and line breaks are all pinned.
// The second case adds RunsAway before NoFeasibleTrial yet expects the latter first: the order of
// causes in the text does not follow the order in which they were counted.
TEST(BootstrapStopTextTable, SaysWhatTheRefitsMetAndAdvisesForThoseCauses) {
    const std::string headline = "The bootstrap was stopped: too many of its refits failed.\r\r";
    const std::string moreIts =
        "Raise Maximum Iterations (Options, Settings; the default is 500) and generate the "
        "confidence intervals again.";
    // Expected where refits ran away or found no feasible stock, and also in the mixed case. There
    // it must come from Unsettled or Invalid, since StepLimit alone brings only the advice on
    // iterations and Fault alone brings none.
    const std::string weakData =
        "Resampled, these data fix the stock too weakly for the refits to find it: no setting "
        "changes that, and the fit's estimates are themselves poorly determined. Data with more "
        "contrast (periods fished harder and more lightly) would help.";
    struct Case {
        const char* name;
        std::vector<std::pair<RefitRejection, int64_t>> rejected;
        // Continues the sentence after "because", so it starts in lower case and brings its own
        // full stop. Left empty when no refit failed on an error, and the text then has no such
        // sentence.
        std::string faultCause;
        // Ends without the blank line when no advice follows, as in the last case.
        std::string text;  // after the headline
    };
    const Case cases[] = {
        {"a search cut short",
         {{RefitRejection::StepLimit, 200}},
         "",
         "Only 0 of the 20 replicates gave valid estimates in 200 refits, the most a run of 20 "
         "makes. Of the 200 refits that failed, 200 were still cut short by Maximum Iterations "
         "(12) "
         "when their search ran out of restarts. No confidence intervals were computed.\r\r" +
             moreIts},
        {"data that fix no stock",
         {{RefitRejection::RunsAway, 190}, {RefitRejection::NoFeasibleTrial, 1}},
         "",
         "Only 9 of the 20 replicates gave valid estimates in 200 refits, the most a run of 20 "
         "makes. Of the 191 refits that failed, 1 found no stock that survives its "
         "pseudo-catches and 190 fitted their pseudo-catches better the larger the stock, "
         "without limit. No confidence intervals were computed.\r\r" +
             weakData},
        {"both, and errors",
         {{RefitRejection::StepLimit, 1},
          {RefitRejection::Unsettled, 2},
          {RefitRejection::Invalid, 3},
          {RefitRejection::Fault, 190}},
         "a value had to be divided by zero.",
         "Only 4 of the 20 replicates gave valid estimates in 200 refits, the most a run of 20 "
         "makes. Of the 196 refits that failed, 1 was still cut short by Maximum Iterations (12) "
         "when its search ran out of restarts, 2 kept finding lower values through every restart "
         "of "
         "their search, 3 ended at estimates the model cannot take and 190 stopped on an error. "
         "The first refit that failed on an error stopped because a value had to be divided by "
         "zero. No confidence intervals were computed.\r\r" +
             moreIts + " " + weakData},
        {"errors alone: the cause is all there is to tell",
         {{RefitRejection::Fault, 196}},
         "a value had to be divided by zero.",
         "Only 4 of the 20 replicates gave valid estimates in 200 refits, the most a run of 20 "
         "makes. Of the 196 refits that failed, 196 stopped on an error. The first refit that "
         "failed on an error stopped because a value had to be divided by zero. No confidence "
         "intervals were computed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootstrapStop s;
        // Every case shares these three inputs, which the expected texts repeat as 200 refits, 20
        // replicates and the limit (12).
        s.attempts = 200;
        s.asked = 20;
        s.maxIts = 12;
        s.faultCause = c.faultCause;
        int64_t failed = 0;
        for (const auto& [why, n] : c.rejected) {
            // One Add per failed refit, as the tally counts single rejections.
            for (int64_t i = 0; i < n; ++i) s.rejected.Add(why);
            failed += n;
        }
        // Each refit either failed or gave a replicate, so the counts of a case fix the number
        // made: 1 + 2 + 3 + 190 = 196 failures leave 200 - 196 = 4. A case whose counts exceed 200
        // would make this negative.
        s.made = static_cast<int32_t>(s.attempts - failed);
        EXPECT_EQ(BootstrapStopText(s), headline + c.text);
    }
}

}  // namespace
