#pragma once
// The next queued answer of a scripted dialog; with none queued, Cancel.
#include <deque>
#include <optional>
#include <utility>

namespace mivo {

template <typename T>
std::optional<T> NextAnswer(std::deque<std::optional<T>>& answers) {
    if (answers.empty()) return std::nullopt;
    std::optional<T> a = std::move(answers.front());
    answers.pop_front();
    return a;
}

}  // namespace mivo
