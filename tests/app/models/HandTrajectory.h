#pragma once
// A four-period trajectory worked out by hand, and the check of a model's
// last trajectory against it.
#include <gtest/gtest.h>

#include <cstdint>

#include "clsModelBase.h"

namespace modeltest {

// Effort 10, 12, 8, 5 in periods 1 to 4.
struct HandTrajectory {
    bool crashed;
    double N[5], Nmid[4];
};

// Stocks, mid-period stocks, X = E·Nmid and their sum, each within tol of scale.
inline void ExpectHandTrajectory(clsModelBase& m, const HandTrajectory& h, double scale,
                                 double tol) {
    const double E[] = {10, 12, 8, 5};
    EXPECT_EQ(m.PopCrashed(), h.crashed);
    double sumX = 0.0;
    for (int16_t t = 1; t <= 5; ++t) EXPECT_NEAR(m.Nt(t), h.N[t - 1], tol * scale) << t;
    for (int16_t t = 1; t <= 4; ++t) {
        EXPECT_NEAR(m.Nmid(t), h.Nmid[t - 1], tol * scale) << t;
        EXPECT_NEAR(m.XVec(t), E[t - 1] * h.Nmid[t - 1], tol * E[t - 1] * scale) << t;
        sumX += E[t - 1] * h.Nmid[t - 1];
    }
    EXPECT_NEAR(m.SumX(), sumX, tol * sumX);
}

}  // namespace modeltest
