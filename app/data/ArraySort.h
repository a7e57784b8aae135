#pragma once
// The array-sorting component: the order of a one-dimensional array's
// elements by ascending value, equal values in their index order; the
// argument is left as it was.
#include <algorithm>
#include <cstdint>

#include "Array1.h"

// Indexes of `a`, from the smallest element's to the largest's: element k
// of the sorted array is a(order(k)).
template <typename T>
mivo::Array1<int32_t> AscendingOrder(const mivo::Array1<T>& a) {
    mivo::Array1<int32_t> order(a.UBound(), 0, a.LBound());
    for (int32_t k = a.LBound(); k <= a.UBound(); ++k) order(k) = k;
    if (order.Count() > 0)
        std::stable_sort(order.data(), order.data() + order.Count(),
                         [&](int32_t x, int32_t y) { return a(x) < a(y); });
    return order;
}
