#pragma once
// The regularised lower incomplete gamma function P(a, x) by its series,
// Press et al., Numerical Recipes (1986), "gser": best for x < a + 1.

// gamser := P(a, x), gln := ln Γ(a). x = 0 gives 0. x < 0 (gamser left as
// it was) and a series that has not converged after 100 terms (gamser set
// to the partial sum) raise an error with the source "GSER".
void GSER(double& gamser, double a, double x, double& gln);
