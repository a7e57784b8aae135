#pragma once
// Arrays with a fixed lower bound (1 unless said otherwise) whose every
// access is range-checked: outside the bounds is error 9.
#include <cstdint>
#include <span>
#include <vector>

#include "AppError.h"

namespace mivo {

template <typename T>
class Array1 {
  public:
    Array1() = default;
    // Elements lo..hi, each set to fill.
    explicit Array1(int32_t hi, T fill = T{}, int32_t lo = 1) { Resize(hi, fill, lo); }

    void Resize(int32_t hi, T fill = T{}, int32_t lo = 1) {
        lo_ = lo;
        data_.assign(hi >= lo ? static_cast<size_t>(hi - lo + 1) : 0, fill);
    }
    void Fill(const T& v) { data_.assign(data_.size(), v); }

    int32_t LBound() const noexcept { return lo_; }
    int32_t UBound() const noexcept { return lo_ + static_cast<int32_t>(data_.size()) - 1; }
    int32_t Count() const noexcept { return static_cast<int32_t>(data_.size()); }
    bool InRange(int64_t i) const noexcept { return i >= lo_ && i <= UBound(); }

    T& operator()(int64_t i) { return data_[Index(i)]; }
    const T& operator()(int64_t i) const { return data_[Index(i)]; }

    // Unchecked access by 0-based offset, for hot loops whose bounds were
    // checked once outside.
    T* data() noexcept { return data_.data(); }
    const T* data() const noexcept { return data_.data(); }
    const std::vector<T>& Values() const noexcept { return data_; }

    bool operator==(const Array1& o) const { return lo_ == o.lo_ && data_ == o.data_; }

  private:
    size_t Index(int64_t i) const {
        if (!InRange(i)) [[unlikely]]
            RaiseSubscriptOutOfRange();
        return static_cast<size_t>(i - lo_);
    }

    int32_t lo_ = 1;
    std::vector<T> data_;
};

// A two-dimensional array, rows lo1..hi1 by columns lo2..hi2, row-major.
template <typename T>
class Array2 {
  public:
    Array2() = default;
    Array2(int32_t hi1, int32_t hi2, T fill = T{}, int32_t lo1 = 1, int32_t lo2 = 1) {
        Resize(hi1, hi2, fill, lo1, lo2);
    }
    void Resize(int32_t hi1, int32_t hi2, T fill = T{}, int32_t lo1 = 1, int32_t lo2 = 1) {
        lo1_ = lo1;
        lo2_ = lo2;
        n1_ = hi1 >= lo1 ? hi1 - lo1 + 1 : 0;
        n2_ = hi2 >= lo2 ? hi2 - lo2 + 1 : 0;
        data_.assign(static_cast<size_t>(n1_) * static_cast<size_t>(n2_), fill);
    }
    void Fill(const T& v) { data_.assign(data_.size(), v); }
    int32_t LBound(int dim) const noexcept { return dim == 1 ? lo1_ : lo2_; }
    int32_t UBound(int dim) const noexcept { return dim == 1 ? lo1_ + n1_ - 1 : lo2_ + n2_ - 1; }

    T& operator()(int64_t i, int64_t j) { return data_[Index(i, j)]; }
    const T& operator()(int64_t i, int64_t j) const { return data_[Index(i, j)]; }
    // Row i whole, for a loop that checks its own range once.
    std::span<const T> Row(int64_t i) const {
        return {data_.data() + Index(i, lo2_), static_cast<size_t>(n2_)};
    }
    bool operator==(const Array2& o) const {
        return lo1_ == o.lo1_ && lo2_ == o.lo2_ && n1_ == o.n1_ && n2_ == o.n2_ && data_ == o.data_;
    }

  private:
    size_t Index(int64_t i, int64_t j) const {
        if (i < lo1_ || i >= lo1_ + n1_ || j < lo2_ || j >= lo2_ + n2_) [[unlikely]]
            RaiseSubscriptOutOfRange();
        return static_cast<size_t>(i - lo1_) * static_cast<size_t>(n2_) +
               static_cast<size_t>(j - lo2_);
    }
    int32_t lo1_ = 1, lo2_ = 1, n1_ = 0, n2_ = 0;
    std::vector<T> data_;
};

}  // namespace mivo
