// Bootstrap refits and the gamma pseudo-catch matrix, shared by the four
// model classes. A replicate is made from the fit itself:
//   least squares  Y*(t) = Ŷ(t) + r(j)/√w(t),  r(j) = √w(j)·(Y(j) - Ŷ(j))
//   log            C*(t) = exp(ln Ŷ(t) + r(j)),  r(j) = ln C(j) - ln Ŷ(j)
//   gamma          C*(t) = F_t⁻¹(P(j)),  P(j) = F_j(C(j)), F_t the fitted gamma
//                  distribution of period t: shape ν·X(t), rate λ
// with j a toggled-in partner period drawn uniformly for every pseudo value.
// Each replicate is refitted by the class (BootstrapRefit) and its values
// stored as one column of the bootstrap store; the rows are sorted at the end.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <tuple>

#include "Checked.h"
#include "ConvergeType.h"
#include "Convert.h"
#include "ErrorNumbers.h"
#include "clsBootStrap.h"
#include "clsMIVOData.h"
#include "clsModelBase.h"
#include "clsMultReg.h"
#include "clsNelMead.h"
#include "clsSolver.h"
#include "modMIVOGlobals.h"
#include "modMaths.h"

namespace {

// String-table captions of the progress windows.
constexpr int32_t kCalcBootstrapsText = 1873;  // "Calculating Bootstraps..."
constexpr int32_t kSortBootstrapsText = 1874;  // "Sorting Bootstraps..."
constexpr int32_t kGammaMatrixText = 1879;     // "Computing Gamma Catch Matrix..."

// A run gives up after this many attempts per replicate asked for: refits
// that keep failing would otherwise loop until the user cancels.
constexpr int64_t kAttemptsPerReplicate = 10;
// Partner draws before GetValidPtNo gives up (a run has a toggled-in
// period, so a working generator never comes near this).
constexpr int32_t kMaxPartnerDraws = 1000000;

// Quantile search of a matrix cell: the bracket walk starts at this share
// of the period's fitted mean catch and multiplies by kBracketStep.
constexpr double kStartShareOfMean = 0.001;
constexpr float kBracketStep = 10.0f;
// The largest Single below 1: a period whose fitted distribution function
// rounded to 1 takes the quantile at this probability, which is finite.
constexpr float kMaxCellProbability = 1.0f - 1.0f / 16777216.0f;

}  // namespace

// --- the run ---

// What refits overwrite: the fitted catches (and with them the catch sums),
// the gamma pair, q, the regression work vectors and the working estimates.
// A run holds this from its start and puts the fit back on every exit,
// so that a second run, the graphs, a saved fit and projections start from
// the fit. Restoring begins once the run has moved the working estimates.
class clsModelBase::BootstrapRun {
  public:
    explicit BootstrapRun(clsModelBase& m)
        : m_(m),
          catches_(m.Per().CatchVector),
          shape_(m.Gam().Shape),
          rate_(m.Gam().Rate),
          q_(m.Q_),
          reg_(m.Reg().Wt, m.Reg().X1, m.Reg().X2, m.Reg().X3, m.Reg().Y) {}
    BootstrapRun(const BootstrapRun&) = delete;
    BootstrapRun& operator=(const BootstrapRun&) = delete;
    // An exit that did not restore (an error thrown past the run) restores
    // here; its own failure cannot be reported from a destructor.
    ~BootstrapRun() {
        try {
            Restore();
        } catch (...) {
        }
    }
    // The working estimates now belong to the run.
    void Started() { started_ = true; }
    // Puts the fit back (once it succeeds; a failed restore may be tried
    // again) and recomputes its trajectory, raising what that raises.
    void Restore() {
        if (!started_ || restored_) return;
        m_.Per().CatchVector = catches_;
        m_.Gam().Shape = shape_;
        m_.Gam().Rate = rate_;
        m_.Q_ = q_;
        std::tie(m_.Reg().Wt, m_.Reg().X1, m_.Reg().X2, m_.Reg().X3, m_.Reg().Y) = reg_;
        m_.CalcDiscCatches();
        m_.CopyFinalToWorkEsts();
        m_.CalcPopTraj();
        restored_ = true;
    }

  private:
    clsModelBase& m_;
    const mivo::Array1<float> catches_;
    const double shape_, rate_;
    const std::optional<double> q_;
    using Reg = mivo::Array1<std::optional<double>>;
    const std::tuple<Reg, Reg, Reg, Reg, Reg> reg_;
    bool started_ = false, restored_ = false;
};

void clsModelBase::CalcBootStraps() {
    ResetFailureDisplays();
    NumBootStraps_ = gNumBootStraps;
    IsBSDone_ = false;
    BootstrapRun run(*this);
    try {
        const auto now = mivo::Services::Clock().Now().time_since_epoch();
        mivo::Services::Random().Randomize(static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
        CopyFinalToWorkEsts();
        CalcPopTraj();
        run.Started();
        bool complete = true;
        if (errorModel_.Defined()) {
            objBootStrap->NewRun();
            if (errorModel_.Gamma()) CalcGammaCatchMatrix();
            complete = BootstrapReplicates(errorModel_.BootKind());
        }
        if (complete) SortBootstraps();
        run.Restore();
        IsBSDone_ = complete;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        IsBSDone_ = false;
        try {
            run.Restore();
        } catch (...) {
            e = mivo::CurrentError();
        }
        // A Cancel ends the run quietly; the replicates stored so far stay.
        if (e.Number() == ERR_USER_CANCELLED) return;
        const std::string title = Title("_IMethod_CalcBootStraps");
        objError.HandleError(e, title, false, true);
        mivo::Raise(ERR_UNEXPECTED, title, "Unexpected Error.");
    }
}

bool clsModelBase::BootstrapReplicates(BootKind kind) {
    const std::string proc = kind == BootKind::LeastSquares ? "_CalcLSQBootStraps"
                             : kind == BootKind::Log        ? "_CalcLnBootStraps"
                                                            : "_CalcGammaBootStraps";
    try {
        std::unique_ptr<mivo::IProgress> progress = mivo::Services::NewProgress();
        progress->Value(0);
        progress->Max(mivo::CInt(NumBootStraps_));
        progress->Caption(ResText(kCalcBootstrapsText));
        if (kind == BootKind::LeastSquares && BootstrapRegressors() > 0) {
            FillRegressionColumns();
            CompactRegressionColumns(BootstrapRegressors());
        }
        BeforeBootstrapReplicates(kind);

        const int64_t maxAttempts = kAttemptsPerReplicate * NumBootStraps_;
        int64_t attempts = 0;
        int32_t failures = 0;
        for (int32_t b = 1; b <= NumBootStraps_; ++b) {
            if (attempts == maxAttempts) {
                progress.reset();
                mivo::Services::MessageBox().Show(
                    "The bootstrap was stopped after " + std::to_string(attempts) +
                        " refits: only " + std::to_string(b - 1) + " of the " +
                        std::to_string(NumBootStraps_) +
                        " replicates gave valid estimates, the other refits failed to converge "
                        "or gave invalid estimates. No confidence intervals were computed.",
                    mivo::vbExclamation, mivo::kProgramTitle, "", 0);
                return false;
            }
            ++attempts;
            MakePseudoData(kind);
            if (!BootstrapRefit(kind, mivo::CInt(b))) {
                --b;
                ++failures;
            }
            if (progress->CancelPressed())
                mivo::Raise(ERR_USER_CANCELLED, Title(proc), "User Cancelled.");
            progress->Value(mivo::CInt(b));
        }
        progress.reset();
        AfterBootstrapReplicates(failures);
        return true;
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        if (e.Number() == ERR_USER_CANCELLED)
            mivo::Raise(ERR_USER_CANCELLED, Title(proc), e.Description());
        RaiseAgain(proc, ShowRefitErrors(kind));
    }
}

void clsModelBase::MakePseudoData(BootKind kind) {
    clsMIVOData& d = *objDataSet;
    const int32_t n = d.NAPoints();
    switch (kind) {
        case BootKind::LeastSquares:
            if (BootstrapRegressors() > 0) {
                // One pseudo observation per regression point, in period
                // order; Reg().PtsWt(k) is the weight of the k-th point's period.
                Reg().BootY.Resize(Reg().PtsWt.UBound());
                int32_t k = 0;
                for (int32_t t = 1; t <= n; ++t) {
                    if (!d.Included(t) || !d.ToggledIn(t)) continue;
                    ++k;
                    const int16_t j = GetValidPtNo();
                    Reg().BootY(k) =
                        Per().FittedVec(t) + Per().ResidVec(j) / mivo::CheckedSqrt(Reg().PtsWt(k));
                }
            } else {
                // Reg().Wt holds the weights of the least-squares objective.
                for (int32_t t = 1; t <= n; ++t) {
                    if (!d.ToggledIn(t)) continue;
                    const int16_t j = GetValidPtNo();
                    Per().CatchVector(t) = mivo::CheckedSingle(
                        Per().FittedVec(t) +
                        Per().ResidVec(j) / mivo::CheckedSqrt(Reg().Wt(t).value()));
                }
            }
            break;
        case BootKind::Log:
            for (int32_t t = 1; t <= n; ++t) {
                if (LogPseudoToggledOnly() && !d.ToggledIn(t)) continue;
                const int16_t j = GetValidPtNo();
                // A period without effort has no fitted value: it keeps its catch.
                if (d.Included(t))
                    Per().CatchVector(t) = mivo::CheckedSingle(mivo::CheckedExp(
                        static_cast<double>(Per().ResidVec(j)) + Per().FittedVec(t)));
            }
            break;
        case BootKind::Gamma:
            for (int32_t t = 1; t <= n; ++t) {
                const int16_t j = GetValidPtNo();
                Per().CatchVector(t) = Gam().CatchMatrix(j, t);
            }
            break;
    }
    if (PseudoNeedsCatchSums(kind)) CalcDiscCatches();
}

int16_t clsModelBase::GetValidPtNo() {
    try {
        const clsMIVOData& d = *objDataSet;
        mivo::IRandom& rng = mivo::Services::Random();
        for (int32_t draw = 0; draw < kMaxPartnerDraws; ++draw) {
            const float u = rng.Rnd();
            const int32_t n = d.NAPoints();
            const int16_t t = mivo::CInt(std::floor(static_cast<double>(u) * n + 1.0));
            if (t >= 1 && t <= n && d.ToggledIn(t)) return t;
        }
        mivo::Raise(
            ERR_UNEXPECTED, Title("_GetValidPtNo"),
            "No toggled-in period was drawn in " + std::to_string(kMaxPartnerDraws) + " draws.");
    } catch (...) {
        RaiseUnexpected("_GetValidPtNo", true);
    }
}

void clsModelBase::RegressPseudoData(mivo::Array1<double>& P) {
    const int16_t nx = BootstrapRegressors();
    clsMultReg reg;
    reg.Create(false, nx, mivo::CInt(Reg().BootY.UBound()));
    reg.AddX(Reg().PtsX1);
    reg.AddX(Reg().PtsX2);
    if (nx >= 3) reg.AddX(Reg().PtsX3);
    reg.ObsY(Reg().BootY);
    reg.Weights(Reg().PtsWt);
    reg.Regress();
    P.Resize(nx);
    for (int16_t k = 1; k <= nx; ++k) P(k) = reg.Parameter(k);
}

bool clsModelBase::RefitByMinimiser(int32_t nParams, const double (&start)[2],
                                    const double (&second)[2], bool toSingle, double (&p)[2]) {
    std::unique_ptr<clsNelMead> nm = NewMinimiser(nParams);
    nm->ConvergeOn(static_cast<ConvergeType>(gBSConvergeOn));
    for (int32_t k = 1; k <= nParams; ++k)
        nm->SetParameter(k, start[k - 1], second[k - 1], 0.0, kMaxStock);
    ValidEvalSeen_ = false;
    nm->Minimise();
    if (!nm->MinOK() || !ValidEvalSeen_) return false;
    mivo::Array1<double> x(nParams);
    for (int32_t k = 1; k <= nParams; ++k) {
        p[k - 1] = toSingle ? mivo::CheckedSingle(nm->Parameter(k)) : nm->Parameter(k);
        x(k) = p[k - 1];
    }
    // A refit that runs away is no replicate; the evaluation at p after the
    // probe leaves the state the callers read.
    if (StockRunsAway(p, nm->MinFuncVal())) return false;
    if (MinFunc(x, nParams) >= kPenaltyInfeasible) return false;
    return !errorModel_.Gamma() || !Gam().Failed;
}

bool clsModelBase::StorableEstimate(double v) {
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

void clsModelBase::StoreBS(int32_t p, int16_t b, double v) {
    objBootStrap->BS(p, b, v);
}

double clsModelBase::StoredBS(int32_t p, int16_t b) const {
    return objBootStrap->BS(p, b).value_or(0.0f);
}

bool clsModelBase::RejectedReplicate(int16_t b) const {
    // A rejected refit stores a stock marker (1E+20, or 3.4E+38 for a
    // production refit with negative q), at or above the largest stock a
    // fit allows, so no estimate reaches it.
    for (int32_t p = 1; p <= NumParamRows; ++p)
        if (BSParam_(p) && StoredBS(p, b) >= static_cast<float>(kPenaltyInfeasible)) return true;
    return false;
}

int32_t clsModelBase::RejectedReplicates() {
    const int32_t n = std::min<int32_t>(NumBootStraps_, MaxReplicates);
    int32_t rejected = 0;
    for (int16_t b = 1; b <= n; ++b)
        if (RejectedReplicate(b)) ++rejected;
    return rejected;
}

bool clsModelBase::SortedBootStrapRejected(int32_t p, int32_t i) {
    const std::optional<int16_t> b = objBootStrap->SortedFrom(p, mivo::CInt(i));
    return b && RejectedReplicate(*b);
}

// --- sorting ---

void clsModelBase::SortBootstraps() {
    const std::string proc = "_SortBootstraps";
    try {
        std::unique_ptr<mivo::IProgress> progress = mivo::Services::NewProgress();
        progress->Caption(ResText(kSortBootstrapsText));
        progress->Value(0);
        int16_t rows = 0;
        for (int32_t p = 1; p <= NumParamRows; ++p)
            if (BSParam_(p)) ++rows;
        progress->Max(rows);
        int16_t k = 0;
        for (int32_t p = 1; p <= NumParamRows; ++p) {
            if (!BSParam_(p)) continue;
            objBootStrap->SortBS(p);
            ++k;
            if (progress->CancelPressed())
                mivo::Raise(ERR_USER_CANCELLED, Title(proc), "User Cancelled.");
            progress->Value(k);
        }
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        // A Cancel here ends the run as quietly as anywhere else.
        if (e.Number() == ERR_USER_CANCELLED) throw;
        RaiseUnexpected(proc, true);
    }
}

// --- gamma pseudo-catch matrix ---

double clsModelBase::GammaCatchFunc(double x) {
    // P(a) - F_b(x): positive near 0, falling towards P(a) - 1 as x grows.
    const float P = std::min(Per().ResidVec(Gam().Col), kMaxCellProbability);
    const double shape = Per().XVec(Gam().Row) * Gam().Shape;
    const float xs = mivo::CheckedSingle(x);
    return P - GammP(shape, static_cast<double>(xs) * Gam().Rate);
}

void clsModelBase::CalcGammaCatchMatrix() {
    const std::string proc = "_CalcGammaCatchMatrix";
    try {
        const clsMIVOData& d = *objDataSet;
        const int16_t n = mivo::CInt(d.NAPoints());
        std::vector<uint8_t> toggled(static_cast<size_t>(n) + 1, 0);
        for (int16_t t = 1; t <= n; ++t) toggled[static_cast<size_t>(t)] = d.ToggledIn(t);

        std::unique_ptr<mivo::IProgress> progress = mivo::Services::NewProgress();
        progress->Caption(ResText(kGammaMatrixText));
        progress->Value(0);
        progress->Max(n);
        Gam().CatchMatrix.Resize(n, n, 0.0f);

        for (Gam().Col = 1; Gam().Col <= n; ++Gam().Col) {
            // A distribution-function value of 0 is the catch 0 in every
            // period: the cells stay 0 without a search.
            if (toggled[static_cast<size_t>(Gam().Col)] && Per().ResidVec(Gam().Col) > 0.0f) {
                for (Gam().Row = 1; Gam().Row <= n; ++Gam().Row) {
                    if (!toggled[static_cast<size_t>(Gam().Row)]) continue;
                    clsSolver solver;
                    SolverMode_ = smGammaCatchQuantile;
                    solver.Create();
                    const float start =
                        mivo::CheckedSingle(Gam().Shape * kStartShareOfMean *
                                            mivo::CheckedDiv(Per().XVec(Gam().Row), Gam().Rate));
                    solver.BracketRoot(*this, start, kBracketStep, UnknownDirection);
                    const float lo = solver.LowerBound(), hi = solver.UpperBound();
                    Gam().CatchMatrix(Gam().Col, Gam().Row) = solver.root(*this, lo, hi);
                }
            }
            if (progress->CancelPressed())
                mivo::Raise(ERR_USER_CANCELLED, Title(proc), "User Cancelled.");
            progress->Value(Gam().Col);
        }
    } catch (...) {
        mivo::AppError e = mivo::CurrentError();
        if (e.Number() == ERR_USER_CANCELLED)
            mivo::Raise(ERR_USER_CANCELLED, Title(proc), e.Description());
        RaiseAgain(proc, false);
    }
}
