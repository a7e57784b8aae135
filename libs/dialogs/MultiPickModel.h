#pragma once
// Two lists that split a table of items into those not selected (left) and
// those selected (right), as the two-list choice dialogs show them. Both
// lists keep the table order whatever order items were moved in. Each list
// has at most one highlighted entry, by position in the list (-1: none).
// Qt-free; the windows show it.
#include <cstdint>
#include <string>
#include <vector>

class MultiPickModel {
  public:
    // Where the highlight goes after a move: the choice dialog highlights
    // the first entries after every rebuild and the topmost visible entry
    // after a single move; the new-data-set dialog highlights the last
    // entry after a single move and nothing after a rebuild.
    enum class Highlight { TopVisible, Last };

    explicit MultiPickModel(Highlight policy = Highlight::TopVisible) : policy_(policy) {}

    // Recreates the table: n items, empty texts, flags False.
    void Reset(int32_t n);
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // Items by table index 0..Count-1.
    const std::string& Item(int32_t i) const { return items_.at(static_cast<size_t>(i)); }
    void Item(int32_t i, const std::string& text) { items_.at(static_cast<size_t>(i)) = text; }
    bool Flag(int32_t i) const { return flags_.at(static_cast<size_t>(i)); }
    void Flag(int32_t i, bool v) { flags_.at(static_cast<size_t>(i)) = v; }
    const std::vector<bool>& Flags() const { return flags_; }

    // Rebuilds both lists from the table.
    void Refresh();
    // Table indices in each list, in table order.
    const std::vector<int32_t>& Unselected() const { return left_; }
    const std::vector<int32_t>& Selected() const { return right_; }
    int32_t UnselectedHighlight() const { return leftHi_; }
    int32_t SelectedHighlight() const { return rightHi_; }
    void HighlightUnselected(int32_t pos) { leftHi_ = Clamp(pos, left_); }
    void HighlightSelected(int32_t pos) { rightHi_ = Clamp(pos, right_); }

    // ">", "<": move the highlighted entry; nothing when none is. The top
    // positions are the lists' topmost visible entries (the TopVisible
    // policy highlights them after the move).
    void SelectOne(int32_t unselectedTop = 0, int32_t selectedTop = 0);
    void UnselectOne(int32_t selectedTop = 0);
    // ">>>", "<<<": move every entry.
    void SelectAll();
    void UnselectAll();

  private:
    static int32_t Clamp(int32_t pos, const std::vector<int32_t>& list);
    void Toggle(int32_t i) { flags_.at(static_cast<size_t>(i)) = !Flag(i); }
    int32_t AfterMove(int32_t top, const std::vector<int32_t>& list) const;

    Highlight policy_;
    std::vector<std::string> items_;
    std::vector<bool> flags_;
    std::vector<int32_t> left_, right_;
    int32_t leftHi_ = -1, rightHi_ = -1;
};
