#pragma once
// The array-sorting component: a sorted copy of a one-dimensional array,
// with the same index range; the argument is left as it was.
#include <algorithm>

#include "Array1.h"

template <typename T>
mivo::Array1<T> SortedCopy(const mivo::Array1<T>& a) {
    mivo::Array1<T> out = a;
    if (out.Count() > 0) std::sort(out.data(), out.data() + out.Count());
    return out;
}
