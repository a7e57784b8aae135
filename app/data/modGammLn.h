#pragma once
// ln Γ(xx) for xx > 0 by the Lanczos (1964) series with six terms, as in
// Press et al., Numerical Recipes (1986), "gammln": error about 2E-10.
// Departs from it below xx = 1E-6, where ln Γ(xx + 1) - ln xx is used.

// A logarithm of a non-positive number or a division by zero on the way
// (xx = 0, or xx far below 0) is the run-time error of that fault.
double GammLn(double xx);
