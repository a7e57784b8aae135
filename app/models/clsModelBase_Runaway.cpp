// The runaway check of the minimised fits and refits (see RunawayCheck.h).
#include "RunawayCheck.h"
#include "clsModelBase.h"

bool clsModelBase::StockRunsAway(const double (&x)[2], double fitted, std::string* message) {
    const RunawayCheck check(WhichMeth_, Errors());
    // A minimisation that never left the penalties is judged by its own tests.
    if (fitted >= kPenaltyInfeasible) return false;
    // A stock whose size the user held fixed cannot grow without bound.
    if (Fixed1_ && (check.Parameters() < 2 || !check.Scaled(1) || Fixed2_)) return false;
    bool runsAway = check.BeyondRange(x, kMaxStock);
    if (!runsAway) {
        double larger[2];
        check.LargerStock(x, larger);
        mivo::Array1<double> p(check.Parameters());
        for (int32_t k = 1; k <= check.Parameters(); ++k) p(k) = larger[k - 1];

        // The probe moves what the fit goes on to read: put it back after.
        const FitSnapshot before = TakeSnapshot(false);
        auto restore = [&] { RestoreSnapshot(before); };
        // The probe is no step of the minimiser's path. The gamma shape per
        // unit of expected catch shrinks as the stock grows, the rate stays:
        // the shape search starts where the larger stock puts its root.
        PlotEvaluations_ = false;
        Gam().SetPair(before.gamma.shape / RunawayCheck::kStockFactor, before.gamma.rate);
        double atLarger = 0.0;
        try {
            atLarger = MinFunc(p, check.Parameters());
            // A shape far from the estimate's (an almost exact fit there)
            // may not bracket the larger stock's root: once more from the
            // moments of the larger stock's own trajectory.
            if (Errors().Gamma() && Gam().Failed() && !PopCrashed_) {
                SetGammaMomentStart();
                atLarger = MinFunc(p, check.Parameters());
            }
        } catch (...) {
            restore();
            throw;
        }
        // A gamma shape search that finds no root at the larger stock from
        // either start, where it found one at the estimate, meets a
        // likelihood that still rises beyond the largest shape it tries:
        // the catches fit the larger stock more closely still.
        const bool shapeBeyondReach = Errors().Gamma() && Gam().Failed();
        restore();
        runsAway =
            shapeBeyondReach || RunawayCheck::RunsAway(fitted, atLarger, LeastSquaresScale());
    }
    if (runsAway && message) *message = check.Message(x);
    return runsAway;
}

double clsModelBase::LeastSquaresScale() {
    // The weighted mean square of the fitted catches: the least-squares
    // criterion at q = 0, the scale of its rounding.
    if (!Errors().LeastSquares()) return 0.0;
    double sw = 0.0, swy = 0.0;
    for (const int16_t t : ToggledPeriods()) {
        const double w = t <= Reg().Wt.UBound() ? Reg().Wt(t).value_or(1.0) : 1.0;
        const double y = Per().CatchVector(t);
        sw += w;
        swy += w * y * y;
    }
    return sw > 0.0 ? swy / sw : 0.0;
}

void clsModelBase::RefuseRunaway(const double (&x)[2], double fitted, const std::string& proc) {
    std::string message;
    if (StockRunsAway(x, fitted, &message)) RaiseMinimisationFailed(message, proc);
}
