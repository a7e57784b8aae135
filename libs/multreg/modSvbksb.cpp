/*
 * Solves in two passes: b is projected on each column of u and divided by its singular value, then
 * the results are combined through v.
 */
#include "modSvbksb.h"

#include <vector>

namespace modSvbksb {

void svbksb(const mivo::Array2<double>& u, const mivo::Array1<double>& w,
            const mivo::Array2<double>& v, int32_t rows, int32_t cols,
            const mivo::Array1<double>& b, mivo::Array1<double>& x) {
    std::vector<double> t(static_cast<size_t>(cols), 0.0);
    for (int32_t j = 1; j <= cols; ++j) {
        // t(j) stays 0, so nothing is divided by zero.
        if (w(j) == 0.0) continue;
        double s = 0.0;
        for (int32_t i = 1; i <= rows; ++i) s += u(i, j) * b(i);
        // t counts from 0, the matrices from 1.
        t[j - 1] = s / w(j);
    }
    for (int32_t j = 1; j <= cols; ++j) {
        double s = 0.0;
        for (int32_t k = 1; k <= cols; ++k) s += v(j, k) * t[k - 1];
        x(j) = s;
    }
}

}  // namespace modSvbksb
