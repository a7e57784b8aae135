#pragma once
// The regularised upper incomplete gamma function Q(a, x) by its continued
// fraction, Press et al., Numerical Recipes (1986), "gcf": the three-term
// recurrences of numerators and denominators, renormalised at every step.
// Best for x ≥ a + 1.

// gammcf := Q(a, x), gln := ln Γ(a). Never raises: a fault on the way is
// logged and gammcf keeps the value it had; a fraction that has not settled
// after 100 steps serves as it stands, unreported.
void GCF(double a, double x, double& gammcf, double& gln);

// Faults in GCF arrive inside minimisations and root searches, one per
// evaluation. Every one is logged; only the first after this call (or after
// start-up) is also shown in a message box. The models call it at the start
// of every fit and bootstrap run, so each run shows at most one box.
void ResetGCFErrorDisplay();
