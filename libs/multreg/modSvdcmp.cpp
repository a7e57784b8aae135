#include "modSvdcmp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AppError.h"

// Departures from the published procedure:
// - the reflectors are kept apart from U and V and multiplied out afterwards,
//   each one scaled by its largest element so no square overflows;
// - the shift is the eigenvalue of the trailing 2×2 of BᵀB nearer its last
//   element, formed from the squares (Golub and Van Loan, Algorithm 8.6.1);
// - a value still negative after the last permitted step is made positive as
//   a converged one is, so the relative threshold of the caller judges it by
//   its size.

namespace modSvdcmp {

namespace {

// Dense row-major matrix with 0-based indices, local to the decomposition.
struct Matrix {
    int32_t rows, cols;
    std::vector<double> x;
    Matrix(int32_t r, int32_t c) : rows(r), cols(c), x(static_cast<size_t>(r) * c, 0.0) {}
    double& operator()(int32_t i, int32_t j) { return x[static_cast<size_t>(i) * cols + j]; }
};

// A Householder reflector H = I − β·u·uᵀ that maps a vector onto α·e₁.
struct Reflector {
    std::vector<double> u;
    double beta = 0.0;   // 0: the identity (the vector was already zero)
    double alpha = 0.0;  // the one entry left
};

Reflector MakeReflector(std::vector<double> x) {
    Reflector h;
    double scale = 0.0;
    for (double xi : x) scale = std::max(scale, std::fabs(xi));
    if (scale == 0.0) {
        h.u = std::move(x);
        return h;
    }
    double sumSq = 0.0;
    for (double& xi : x) {
        xi /= scale;
        sumSq += xi * xi;
    }
    const double norm = std::sqrt(sumSq);
    // The sign opposite to x₀ keeps u₀ = x₀ − α free of cancellation.
    const double x0 = x[0];
    const double alpha = -std::copysign(norm, x0);
    x[0] = x0 - alpha;
    h.beta = 1.0 / (norm * (norm + std::fabs(x0)));  // 2 / uᵀu
    h.alpha = alpha * scale;
    h.u = std::move(x);
    return h;
}

// A Givens rotation (c, s) with c·p + s·q = hypot(p, q) and −s·p + c·q = 0.
struct Rotation {
    double c = 1.0, s = 0.0, r = 0.0;
};

Rotation MakeRotation(double p, double q) {
    Rotation g;
    g.r = std::hypot(p, q);
    if (g.r != 0.0) {
        g.c = p / g.r;
        g.s = q / g.r;
    }
    return g;
}

// Columns i and j of m replaced by c·col_i + s·col_j and −s·col_i + c·col_j.
void RotateColumns(Matrix& m, int32_t i, int32_t j, double c, double s) {
    for (int32_t r = 0; r < m.rows; ++r) {
        const double a = m(r, i), b = m(r, j);
        m(r, i) = c * a + s * b;
        m(r, j) = -s * a + c * b;
    }
}

}  // namespace

void svdcmp(mivo::Array2<double>& a, int32_t rows, int32_t cols, mivo::Array1<double>& w,
            mivo::Array2<double>& v) {
    if (rows < cols || cols < 1) mivo::Raise(mivo::rt::InvalidCall, "svdcmp");
    Matrix A(rows, cols);
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) A(i, j) = a(i + 1, j + 1);

    // 1. Bidiagonalise: H_{cols−1}…H_0 · A · G_0…G_{cols−2} = B, with the
    //    diagonal d and the superdiagonal e (e[i] joins d[i−1] and d[i]).
    std::vector<double> d(cols, 0.0), e(cols, 0.0);
    std::vector<Reflector> left(cols), right(cols);
    for (int32_t k = 0; k < cols; ++k) {
        std::vector<double> col(rows - k);
        for (int32_t i = k; i < rows; ++i) col[i - k] = A(i, k);
        Reflector& h = left[k] = MakeReflector(std::move(col));
        d[k] = h.alpha;
        if (h.beta != 0.0) {
            for (int32_t j = k + 1; j < cols; ++j) {
                double dot = 0.0;
                for (int32_t i = k; i < rows; ++i) dot += h.u[i - k] * A(i, j);
                const double f = h.beta * dot;
                for (int32_t i = k; i < rows; ++i) A(i, j) -= f * h.u[i - k];
            }
        }
        if (k + 1 < cols) {
            std::vector<double> row(cols - k - 1);
            for (int32_t j = k + 1; j < cols; ++j) row[j - k - 1] = A(k, j);
            Reflector& g = right[k] = MakeReflector(std::move(row));
            e[k + 1] = g.alpha;
            if (g.beta != 0.0) {
                for (int32_t i = k + 1; i < rows; ++i) {
                    double dot = 0.0;
                    for (int32_t j = k + 1; j < cols; ++j) dot += A(i, j) * g.u[j - k - 1];
                    const double f = g.beta * dot;
                    for (int32_t j = k + 1; j < cols; ++j) A(i, j) -= f * g.u[j - k - 1];
                }
            }
        }
    }

    // 2. Multiply out V = G_0…G_{cols−2} and the first cols columns of
    //    U = H_0…H_{cols−1}, innermost reflector first.
    Matrix V(cols, cols), U(rows, cols);
    for (int32_t i = 0; i < cols; ++i) V(i, i) = U(i, i) = 1.0;
    for (int32_t k = cols - 2; k >= 0; --k) {
        const Reflector& g = right[k];
        if (g.beta == 0.0) continue;
        for (int32_t j = k + 1; j < cols; ++j) {
            double dot = 0.0;
            for (int32_t i = k + 1; i < cols; ++i) dot += g.u[i - k - 1] * V(i, j);
            const double f = g.beta * dot;
            for (int32_t i = k + 1; i < cols; ++i) V(i, j) -= f * g.u[i - k - 1];
        }
    }
    for (int32_t k = cols - 1; k >= 0; --k) {
        const Reflector& h = left[k];
        if (h.beta == 0.0) continue;
        for (int32_t j = k; j < cols; ++j) {
            double dot = 0.0;
            for (int32_t i = k; i < rows; ++i) dot += h.u[i - k] * U(i, j);
            const double f = h.beta * dot;
            for (int32_t i = k; i < rows; ++i) U(i, j) -= f * h.u[i - k];
        }
    }

    // 3. Diagonalise B by implicit-shift QR steps, from the last value up.
    //    An element counts as zero when adding it to ‖B‖ leaves ‖B‖ as it is.
    double bNorm = 0.0;
    for (int32_t i = 0; i < cols; ++i) bNorm = std::max(bNorm, std::fabs(d[i]) + std::fabs(e[i]));
    auto negligible = [bNorm](double x) { return std::fabs(x) + bNorm == bNorm; };

    for (int32_t k = cols - 1; k >= 0; --k) {
        for (int steps = 0;; ++steps) {
            // The unreduced block l..k: e[l] negligible (e[0] always is), or
            // d[l−1] negligible, in which case e[l] is rotated away first.
            int32_t l = k;
            bool zeroDiagonal = false;
            for (; l > 0; --l) {
                if (negligible(e[l])) break;
                if (negligible(d[l - 1])) {
                    zeroDiagonal = true;
                    break;
                }
            }
            if (zeroDiagonal) {
                // Row l−1 holds only f (first e[l]); rotating it against rows
                // l..k pushes f right until it vanishes.
                double f = e[l];
                e[l] = 0.0;
                for (int32_t i = l; i <= k; ++i) {
                    if (negligible(f)) break;
                    const Rotation g = MakeRotation(d[i], f);
                    d[i] = g.r;
                    RotateColumns(U, i, l - 1, g.c, g.s);
                    if (i < k) {
                        f = -g.s * e[i + 1];
                        e[i + 1] *= g.c;
                    }
                }
            } else if (l > 0) {
                e[l] = 0.0;
            }

            if (l == k || steps == kMaxIterations) {
                if (d[k] < 0.0) {
                    d[k] = -d[k];
                    for (int32_t i = 0; i < cols; ++i) V(i, k) = -V(i, k);
                }
                break;
            }

            // Shift μ: the eigenvalue of the trailing 2×2 of BᵀB nearer its
            // last diagonal element.
            const double dk1 = d[k - 1], dk = d[k], ek = e[k];
            const double ek1 = (k - 1 > l) ? e[k - 1] : 0.0;
            const double t11 = dk1 * dk1 + ek1 * ek1;
            const double t22 = dk * dk + ek * ek;
            const double t12 = dk1 * ek;
            const double delta = (t11 - t22) / 2.0;
            const double root = std::hypot(delta, t12);
            const double mu =
                t22 - (t12 == 0.0 ? 0.0 : t12 * t12 / (delta + (delta < 0.0 ? -root : root)));

            // Chase the bulge down the block: a rotation from the right on
            // columns i, i+1, then one from the left on rows i, i+1.
            double y = d[l] * d[l] - mu;
            double z = d[l] * e[l + 1];
            for (int32_t i = l; i < k; ++i) {
                const Rotation gr = MakeRotation(y, z);
                if (i > l) e[i] = gr.r;
                const double di = d[i], ei1 = e[i + 1], di1 = d[i + 1];
                double newDi = gr.c * di + gr.s * ei1;
                double newEi1 = -gr.s * di + gr.c * ei1;
                const double bulge = gr.s * di1;
                double newDi1 = gr.c * di1;
                RotateColumns(V, i, i + 1, gr.c, gr.s);

                const Rotation gl = MakeRotation(newDi, bulge);
                d[i] = gl.r;
                e[i + 1] = gl.c * newEi1 + gl.s * newDi1;
                d[i + 1] = -gl.s * newEi1 + gl.c * newDi1;
                RotateColumns(U, i, i + 1, gl.c, gl.s);
                if (i + 1 < k) {
                    y = e[i + 1];
                    z = gl.s * e[i + 2];
                    e[i + 2] *= gl.c;
                }
            }
        }
    }

    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) a(i + 1, j + 1) = U(i, j);
    for (int32_t j = 0; j < cols; ++j) w(j + 1) = d[j];
    for (int32_t i = 0; i < cols; ++i)
        for (int32_t j = 0; j < cols; ++j) v(i + 1, j + 1) = V(i, j);
}

}  // namespace modSvdcmp
