#pragma once
// ln Γ(xx) for xx > 0 by the Lanczos (1964) series with six terms, as in
// Press et al., Numerical Recipes (1986), "gammln". Full accuracy (about
// 1E-10) from xx = 1 up; below 1 it is somewhat less accurate.

// A logarithm of a non-positive number or a division by zero on the way
// (xx = 0, or xx far below 0) is the run-time error of that fault.
double GammLn(double xx);
