/*
 * The flags are the only record of which side an item is on. A move flips flags and then Refresh
 * rebuilds both index lists, so code that sets flags directly must call Refresh before the lists
 * agree.
 */
#include "MultiPickModel.h"

#include <algorithm>

void MultiPickModel::Reset(int32_t n) {
    items_.assign(static_cast<size_t>(std::max(n, 0)), std::string());
    flags_.assign(items_.size(), false);
    left_.clear();
    right_.clear();
    leftHi_ = rightHi_ = -1;
}

int32_t MultiPickModel::Clamp(int32_t pos, const std::vector<int32_t>& list) {
    if (list.empty() || pos < 0) return -1;
    return std::min(pos, static_cast<int32_t>(list.size()) - 1);
}

void MultiPickModel::Refresh() {
    left_.clear();
    right_.clear();
    for (int32_t i = 0; i < Count(); ++i) (Flag(i) ? right_ : left_).push_back(i);
    if (policy_ == Highlight::TopVisible) {
        leftHi_ = Clamp(0, left_);
        rightHi_ = Clamp(0, right_);
    } else {
        leftHi_ = rightHi_ = -1;
    }
}

// The list passed in must already be rebuilt, since Last takes its new size: three entries give
// position 2.
int32_t MultiPickModel::AfterMove(int32_t top, const std::vector<int32_t>& list) const {
    return Clamp(policy_ == Highlight::TopVisible ? top : static_cast<int32_t>(list.size()) - 1,
                 list);
}

void MultiPickModel::SelectOne(int32_t unselectedTop, int32_t selectedTop) {
    if (leftHi_ < 0) return;
    Toggle(left_.at(static_cast<size_t>(leftHi_)));
    Refresh();
    // Set after Refresh, which resets both highlights.
    rightHi_ = AfterMove(selectedTop, right_);
    if (!left_.empty()) leftHi_ = AfterMove(unselectedTop, left_);
}

void MultiPickModel::UnselectOne(int32_t selectedTop) {
    if (rightHi_ < 0) return;
    Toggle(right_.at(static_cast<size_t>(rightHi_)));
    Refresh();
    if (!right_.empty()) rightHi_ = AfterMove(selectedTop, right_);
}

void MultiPickModel::SelectAll() {
    // Toggle changes flags only, so left_ stays stable during the loop.
    for (int32_t i : left_) Toggle(i);
    Refresh();
}

void MultiPickModel::UnselectAll() {
    for (int32_t i : right_) Toggle(i);
    Refresh();
}
