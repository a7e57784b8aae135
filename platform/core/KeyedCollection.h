#pragma once
// An ordered collection with optional text keys, as the old Collection:
// items keep their insertion order, positions count from 1, keys compare
// without regard to case, a duplicate key is error 457, a missing item
// error 5 (by key) or 9 (by position).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AppError.h"
#include "Convert.h"

namespace mivo {

template <typename T>
class KeyedCollection {
  public:
    int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }

    void Add(T item, const std::string& key = {}) {
        if (!key.empty() && Find(key)) Raise(rt::KeyAlreadyAssociated, "");
        items_.push_back({key, std::move(item)});
    }

    bool Exists(const std::string& key) const { return Find(key).has_value(); }

    T& Item(int32_t index) { return items_[CheckIndex(index)].second; }
    const T& Item(int32_t index) const { return items_[CheckIndex(index)].second; }
    T& Item(const std::string& key) { return items_[KeyIndex(key)].second; }
    const T& Item(const std::string& key) const { return items_[KeyIndex(key)].second; }
    const std::string& Key(int32_t index) const { return items_[CheckIndex(index)].first; }

    void Remove(int32_t index) {
        items_.erase(items_.begin() + static_cast<long>(CheckIndex(index)));
    }
    void Remove(const std::string& key) {
        items_.erase(items_.begin() + static_cast<long>(KeyIndex(key)));
    }
    void Clear() noexcept { items_.clear(); }
    // The item at index takes a new key and keeps its place; a key held by
    // another item is error 457.
    void Rekey(int32_t index, const std::string& key) {
        const size_t i = CheckIndex(index);
        if (auto j = Find(key); j && *j != i) Raise(rt::KeyAlreadyAssociated, "");
        items_[i].first = key;
    }

    // 1-based position of a key, or nullopt.
    std::optional<int32_t> IndexOf(const std::string& key) const {
        auto i = Find(key);
        if (!i) return std::nullopt;
        return static_cast<int32_t>(*i) + 1;
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::optional<size_t> Find(const std::string& key) const {
        if (key.empty()) return std::nullopt;
        for (size_t i = 0; i < items_.size(); ++i)
            if (EqualsNoCase(items_[i].first, key)) return i;
        return std::nullopt;
    }
    size_t CheckIndex(int32_t index) const {
        if (index < 1 || index > Count()) Raise(rt::SubscriptOutOfRange, "");
        return static_cast<size_t>(index - 1);
    }
    size_t KeyIndex(const std::string& key) const {
        auto i = Find(key);
        if (!i) Raise(rt::InvalidCall, "KeyedCollection");
        return *i;
    }

    std::vector<std::pair<std::string, T>> items_;
};

}  // namespace mivo
