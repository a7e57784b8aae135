/*
 * Keeps an import to one of two column groups, effort with catches or an abundance index with its
 * variance, and words the note that explains the choice. Both public functions judge from the data
 * columns already assigned in userColRef, so the first assignment closes the other group and
 * removing the last one opens it again.
 */
#include "ImportColumnRule.h"

#include <algorithm>
#include <iterator>

#include "modDataStatics.h"
#include "modErrors.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int32_t kFirstLongName = 1845;  // long names of data columns 1 to 9, in order
const std::vector<int32_t> kEffortAndCatch = {Effort_, Catch_Wt, Catch_Nums};
const std::vector<int32_t> kIndex = {Abund_Index, Var_Abund_Index};
const char* kWhy =
    ": one import brings effort and catch or an abundance index and its variance, never both, "
    "as an index is taken as the catch of one unit of effort.";
// Effort's side may still add the variance by hand after the import: the
// data set works nothing out from it.
const char* kVarianceLater =
    " Var. Abund. Index can be added after the import with Edit Mode and Insert Column.";

std::string LongName(int32_t k) {
    // Column numbers start at 1: column 1 reads text 1845 and column 9 reads 1853.
    return ResText(kFirstLongName + k - 1);
}

bool Contains(const std::vector<int32_t>& group, int32_t k) {
    return std::find(group.begin(), group.end(), k) != group.end();
}

bool AnyAssigned(const std::vector<int32_t>& group, const std::vector<int32_t>& userColRef) {
    return std::any_of(userColRef.begin(), userColRef.end(),
                       [&group](int32_t k) { return Contains(group, k); });
}

}  // namespace

bool IsImportColumnAllowed(int32_t k, const std::vector<int32_t>& userColRef) {
    if (Contains(kEffortAndCatch, k)) return !AnyAssigned(kIndex, userColRef);
    if (Contains(kIndex, k)) return !AnyAssigned(kEffortAndCatch, userColRef);
    // Columns in neither group can go with both sides.
    return true;
}

std::string NotOfferedNote(const std::vector<std::string>& headings,
                           const std::vector<int32_t>& userColRef) {
    const bool effortSide = AnyAssigned(kEffortAndCatch, userColRef);
    // With nothing assigned from either group this falls to the index side, but no takers are then
    // found and the note comes back empty.
    const std::vector<int32_t>& taken = effortSide ? kEffortAndCatch : kIndex;
    const std::vector<int32_t>& shut = effortSide ? kIndex : kEffortAndCatch;
    std::vector<std::string> takers;
    // Stops at the shorter list, so an assignment without a heading is left out of the note.
    for (size_t i = 0; i < userColRef.size() && i < headings.size(); ++i)
        if (Contains(taken, userColRef[i]))
            takers.push_back("\"" + headings[i] + "\" goes to " + LongName(userColRef[i]));
    if (takers.empty()) return {};
    std::vector<std::string> names;
    std::transform(shut.begin(), shut.end(), std::back_inserter(names), LongName);
    return Listed(names) + " are not offered while " + Listed(takers) + kWhy +
           (effortSide ? kVarianceLater : "");
}
