// The decomposition is checked by what defines it: U·diag(w)·Vᵀ gives A back,
// the columns of U and V are orthonormal, every w is ≥ 0; and, where they are
// known in closed form, by the singular values themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "modSvdcmp.h"

namespace {

using mivo::Array1;
using mivo::Array2;
using Rows = std::vector<std::vector<double>>;

// Backward-stable: errors of a few ulps times the size of the matrix.
constexpr double kTol = 1e-12;

Array2<double> FromRows(const Rows& r) {
    Array2<double> a(static_cast<int32_t>(r.size()), static_cast<int32_t>(r[0].size()));
    for (size_t i = 0; i < r.size(); ++i)
        for (size_t j = 0; j < r[0].size(); ++j) a(i + 1, j + 1) = r[i][j];
    return a;
}

struct Svd {
    Array2<double> u;
    Array1<double> w;
    Array2<double> v;
};

Svd Decompose(const Array2<double>& a, int32_t rows, int32_t cols) {
    Svd s{a, Array1<double>(cols), Array2<double>(cols, cols)};
    modSvdcmp::svdcmp(s.u, rows, cols, s.w, s.v);
    return s;
}

void ExpectIsSvdOf(const Svd& s, const Array2<double>& a, int32_t rows, int32_t cols,
                   double scale) {
    for (int32_t j = 1; j <= cols; ++j) EXPECT_GE(s.w(j), 0.0);
    for (int32_t i = 1; i <= rows; ++i)
        for (int32_t j = 1; j <= cols; ++j) {
            double x = 0.0;
            for (int32_t k = 1; k <= cols; ++k) x += s.u(i, k) * s.w(k) * s.v(j, k);
            EXPECT_NEAR(x, a(i, j), kTol * scale) << "A(" << i << "," << j << ")";
        }
    // Columns of U whose singular value is 0 may be anything when A has
    // fewer independent rows than columns; the others are orthonormal.
    for (int32_t j = 1; j <= cols; ++j)
        for (int32_t k = 1; k <= cols; ++k) {
            double vv = 0.0, uu = 0.0;
            for (int32_t i = 1; i <= cols; ++i) vv += s.v(i, j) * s.v(i, k);
            for (int32_t i = 1; i <= rows; ++i) uu += s.u(i, j) * s.u(i, k);
            EXPECT_NEAR(vv, j == k ? 1.0 : 0.0, kTol) << "VᵀV(" << j << "," << k << ")";
            if (s.w(j) > kTol * scale && s.w(k) > kTol * scale) {
                EXPECT_NEAR(uu, j == k ? 1.0 : 0.0, kTol) << "UᵀU(" << j << "," << k << ")";
            }
        }
}

std::vector<double> Sorted(const Array1<double>& w) {
    std::vector<double> v(w.Values());
    std::sort(v.begin(), v.end());
    return v;
}

TEST(svdcmp, SmallMatricesGiveTheirKnownSingularValues) {
    struct Case {
        const char* what;
        Rows a;
        std::vector<double> sorted;  // by hand: square roots of the eigenvalues of AᵀA
    };
    const std::vector<Case> cases{
        {"1 x 1 negative", {{-4}}, {4}},
        {"diagonal", {{3, 0}, {0, -2}}, {2, 3}},
        {"AtA = [[25,20],[20,25]], eigenvalues 45 and 5",
         {{3, 0}, {4, 5}},
         {std::sqrt(5.0), std::sqrt(45.0)}},
        {"zero first column: a zero on the diagonal of B", {{0, 1}, {0, 1}}, {0, std::sqrt(2.0)}},
        {"zero matrix", {{0, 0}, {0, 0}, {0, 0}}, {0, 0}},
        {"equal columns of 1..3: AtA = 14·[[1,1],[1,1]]",
         {{1, 1}, {2, 2}, {3, 3}},
         {0, std::sqrt(28.0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t rows = static_cast<int32_t>(c.a.size()),
                      cols = static_cast<int32_t>(c.a[0].size());
        const Array2<double> a = FromRows(c.a);
        const Svd s = Decompose(a, rows, cols);
        ExpectIsSvdOf(s, a, rows, cols, 10.0);
        const std::vector<double> w = Sorted(s.w);
        for (size_t k = 0; k < w.size(); ++k) EXPECT_NEAR(w[k], c.sorted[k], kTol * 10.0);
    }
}

TEST(svdcmp, BidiagonalWithAZeroInsideTheDiagonal) {
    // Already bidiagonal, with d₂ = 0: the superdiagonal element beside it
    // must be rotated away before the QR steps can split the matrix.
    const Rows r{{1, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 1}};
    const Array2<double> a = FromRows(r);
    const Svd s = Decompose(a, 4, 4);
    ExpectIsSvdOf(s, a, 4, 4, 4.0);
    EXPECT_NEAR(Sorted(s.w)[0], 0.0, kTol);
}

TEST(svdcmp, TallRandomMatricesDecompose) {
    std::mt19937 rng(20240611u);
    std::uniform_real_distribution<double> uni(-1.0, 1.0);
    for (int32_t cols : {1, 3, 6}) {
        SCOPED_TRACE(cols);
        const int32_t rows = 199;
        Array2<double> a(rows, cols);
        for (int32_t i = 1; i <= rows; ++i)
            for (int32_t j = 1; j <= cols; ++j) a(i, j) = uni(rng) * std::pow(10.0, j - 3);
        ExpectIsSvdOf(Decompose(a, rows, cols), a, rows, cols, 10.0);
    }
}

TEST(svdcmp, FewerRowsThanColumnsIsRefused) {
    Array2<double> a(1, 2, 1.0);
    Array1<double> w(2);
    Array2<double> v(2, 2);
    try {
        modSvdcmp::svdcmp(a, 1, 2, w, v);
        FAIL() << "no error";
    } catch (const mivo::AppError& e) {
        EXPECT_EQ(e.Number(), mivo::rt::InvalidCall);
    }
}

}  // namespace
