#pragma once
// Least-squares solution x = V·diag(1/w)·Uᵀ·b from a singular value
// decomposition; a singular value of 0 drops its direction, which gives the
// solution of least norm (Golub and Reinsch 1970).
#include <cstdint>

#include "Array1.h"

namespace modSvbksb {

// u (1..rows, 1..cols), w (1..cols), v (1..cols, 1..cols), b (1..rows);
// x (1..cols) receives the solution.
void svbksb(const mivo::Array2<double>& u, const mivo::Array1<double>& w,
            const mivo::Array2<double>& v, int32_t rows, int32_t cols,
            const mivo::Array1<double>& b, mivo::Array1<double>& x);

}  // namespace modSvbksb
