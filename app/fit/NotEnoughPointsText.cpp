/*
 * Explains why a data set is too small for a model by sorting its periods into usable ones and
 * four kinds of unusable ones, then wording the counts. The period loop fills the counters, a
 * lambda turns each count into a phrase, and a matching list of advice is built beside the
 * reasons. Both are joined after the model's minimum and handed to WithReason with the headline.
 */
#include "NotEnoughPointsText.h"

#include <algorithm>
#include <vector>

#include "Convert.h"
#include "ModelCatalogue.h"
#include "clsMIVOData.h"
#include "modDataStatics.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int32_t kNotEnoughPointsText = 1908;  // "Not Enough Data Points for this model"

std::string Periods(int32_t n) {
    return std::to_string(n) + (n == 1 ? " period" : " periods");
}

}  // namespace

std::string NotEnoughPointsText(const clsMIVOData& d, int32_t modelType) {
    const ModelTypeRow* row = FindModelType(modelType);
    const std::string headline = ResText(kNotEnoughPointsText);
    // Without a catalogue row there is no minimum and no catch column to name, so the headline
    // stands alone.
    if (!row) return headline;
    const std::string catchCol = gColLongNames(row->usingNos ? Tot_Catch_Nums : Tot_Catch_wt);
    const std::string effortCol = gColLongNames(Effort_);
    // Why each period is out, in the order the fit tests it: a catch to
    // fit, then an effort to fit it with, then the user's toggle.
    const int32_t periods = std::clamp(d.TimeInts(), 0, MaxPeriods);
    // A period adds to one counter only, that of the first test it fails, so the five sum to
    // periods. One lacking both catch and effort counts under noCatch alone.
    int32_t noCatch = 0, noEffort = 0, zeroEffort = 0, toggledOut = 0, used = 0;
    bool belowZero = false;
    for (int32_t t = 1; t <= periods; ++t) {
        const float effort = d.Effort(t);
        if (d.DB(row->usingNos ? Tot_Catch_Nums : Tot_Catch_wt, t) == MissingValue) {
            ++noCatch;
        } else if (effort == MissingValue) {
            ++noEffort;
        } else if (!(effort > 0.0f)) {
            ++zeroEffort;
            // One negative effort changes the wording for the whole group to "of 0 or below".
            belowZero = belowZero || effort < 0.0f;
        } else if (!d.ToggledIn(t)) {
            ++toggledOut;
        } else {
            ++used;
        }
    }
    // With 12 periods, a count of 12 gives "every period has no ...", 1 gives "1 has no ..." and 3
    // gives "3 have no ...".
    auto have = [periods](int32_t n, const std::string& what, const std::string& one,
                          const std::string& many) {
        return n == periods ? "every period " + one + " " + what
                            : std::to_string(n) + " " + (n == 1 ? one : many) + " " + what;
    };
    std::vector<std::string> out, advice;
    if (zeroEffort > 0) {
        out.push_back(have(zeroEffort, "an " + effortCol + (belowZero ? " of 0 or below" : " of 0"),
                           "has", "have"));
    }
    if (noEffort > 0) out.push_back(have(noEffort, "no " + effortCol, "has", "have"));
    if (noCatch > 0) out.push_back(have(noCatch, "no " + catchCol, "has", "have"));
    if (toggledOut > 0) out.push_back(have(toggledOut, "toggled out", "is", "are"));
    if (zeroEffort + noEffort > 0)
        advice.push_back(" Enter the effort of each period in the " + effortCol +
                         " column (Edit, Edit Mode): a period without effort says nothing of the "
                         "catch rate.");
    if (noCatch > 0)
        advice.push_back(" Enter the catch of each period in the " + catchCol + " column.");
    if (toggledOut > 0) advice.push_back(" Toggle periods back in with their boxes in the grid.");
    // Reached when no period is out: there are none at all, or all are usable and still too few.
    if (advice.empty())
        advice.push_back(" Add periods with their catch and effort (Edit, Add Row(s)).");

    std::string reason = mivo::Trim(ModelName(*row)) + " needs at least " +
                         Periods(row->minimumPeriods) + " with a " + catchCol + " and an " +
                         effortCol + " above 0 that are toggled in. The fit can use " +
                         std::to_string(used) + " of the " + Periods(periods) +
                         (out.empty() ? "." : ": " + Listed(out) + ".");
    // Each piece of advice brings its own leading space, so plain appending keeps the sentences
    // apart.
    for (const std::string& a : advice) reason += a;
    return WithReason(headline, reason);
}
