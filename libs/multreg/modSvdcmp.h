#pragma once
// Singular value decomposition A = U·diag(w)·Vᵀ of a rows × cols matrix,
// rows ≥ cols: Golub and Reinsch (1970), Householder bidiagonalisation then
// implicit-shift QR steps on the bidiagonal form (Golub and Kahan 1965).
#include <cstdint>

#include "Array1.h"

namespace modSvdcmp {

// Most implicit QR steps spent on one singular value; past it the value is
// taken as it stands and the next one is worked on, without any report.
inline constexpr int kMaxIterations = 30;

// a (1..rows, 1..cols) is replaced by U; w (1..cols) receives the singular
// values, all ≥ 0 and not sorted; v (1..cols, 1..cols) receives V.
// rows < cols is error 5: pad the matrix with zero rows first.
void svdcmp(mivo::Array2<double>& a, int32_t rows, int32_t cols, mivo::Array1<double>& w,
            mivo::Array2<double>& v);

}  // namespace modSvdcmp
