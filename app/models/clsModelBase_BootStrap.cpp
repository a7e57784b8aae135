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
#include <thread>
#include <utility>
#include <vector>

#include "Checked.h"
#include "ConvergeType.h"
#include "Convert.h"
#include "ErrorNumbers.h"
#include "GraphSeams.h"
#include "PieceWorkers.h"
#include "QuietErrors.h"
#include "SystemServices.h"
#include "UserBoxes.h"
#include "clsBootStrap.h"
#include "clsMIVOData.h"
#include "clsModelBase.h"
#include "clsMultReg.h"
#include "clsSolver.h"
#include "modErrors.h"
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

// What refits overwrite (the fit's snapshot with its series) and the working
// estimates. A run holds this from its start and puts the fit back on every
// exit, so that a second run, the graphs, a saved fit and projections start
// from the fit. Restoring begins once the run has moved the working
// estimates.
class clsModelBase::BootstrapRun {
  public:
    explicit BootstrapRun(clsModelBase& m) : m_(m), fit_(m.TakeSnapshot(true)) {}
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
        m_.RestoreSnapshot(fit_);
        m_.CalcDiscCatches();
        m_.CopyFinalToWorkEsts();
        m_.CalcPopTraj();
        restored_ = true;
    }

  private:
    clsModelBase& m_;
    const FitSnapshot fit_;
    bool started_ = false, restored_ = false;
};

FitSnapshot clsModelBase::TakeSnapshot(bool withSeries) const {
    FitSnapshot s;
    s.gamma = Gam().Pair();
    s.q = Q_;
    s.validEvalSeen = ValidEvalSeen_;
    s.plotEvaluations = PlotEvaluations_;
    if (withSeries)
        s.series =
            FitSnapshot::Series{Per().CatchVector, Reg().Wt, Reg().X1, Reg().X2, Reg().X3, Reg().Y};
    return s;
}

void clsModelBase::RestoreSnapshot(const FitSnapshot& s) {
    Gam().Restore(s.gamma);
    Q_ = s.q;
    ValidEvalSeen_ = s.validEvalSeen;
    PlotEvaluations_ = s.plotEvaluations;
    if (!s.series) return;
    Per().CatchVector = s.series->catches;
    Reg().Wt = s.series->Wt;
    Reg().X1 = s.series->X1;
    Reg().X2 = s.series->X2;
    Reg().X3 = s.series->X3;
    Reg().Y = s.series->Y;
}

void clsModelBase::CalcBootStraps() {
    // A refit's error is a rejected replicate, logged and counted, not a box:
    // the run ends with one message.
    QuietErrors quiet;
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
            StoreToFill().NewRun();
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
        // The fit manager names the first cause to the user.
        mivo::RaiseInPlaceOf(ERR_UNEXPECTED, title, "Unexpected Error.");
    }
}

namespace {
int32_t gWorkerThreads = 0;
}  // namespace

void clsModelBase::WorkerThreads(int32_t n) {
    gWorkerThreads = std::max(n, 0);
}

int32_t clsModelBase::WorkerThreads() {
    if (gWorkerThreads > 0) return gWorkerThreads;
    return UsableCpus();
}

int32_t clsModelBase::WorkerThreadsFor(int64_t pieces) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(WorkerThreads(), 1, std::max<int64_t>(pieces, 1)));
}

clsModelBase::WorkStart clsModelBase::TakeWorkStart(bool withSeries) const {
    return {TakeSnapshot(withSeries), Gam().ScoreSlope};
}

void clsModelBase::RestoreWorkStart(const WorkStart& s) {
    RestoreSnapshot(s.fit);
    Gam().ScoreSlope = s.scoreSlope;
}

// The refits of a run. Attempts are numbered in the order the one-thread
// loop makes them; each one's partners are drawn by the main thread, in
// that order, before any worker sees it. A worker refits an attempt on its
// own copy of the model, starting from the state the run started with, and
// keeps what it would have stored; the main thread takes the attempts back
// in order (with what they would have shown or logged), stores the values
// into the replicate the attempt belongs to (the next one, or the same one
// again after a rejected refit) and reports progress. An attempt's pseudo
// data depend on its draws alone, so the attempts, and the replicates, are
// those of the one-thread loop.
class clsModelBase::ReplicateWorkers {
  public:
    struct Attempt {
        std::vector<int16_t> partners;
        bool accepted = false;
        std::vector<std::pair<int32_t, double>> cells;
        // The first cause of the error that ended a rejected refit, if one did.
        std::optional<mivo::AppError> fault;
        // Why a rejected refit gave no replicate.
        RefitRejection why = RefitRejection::None;
    };

    ReplicateWorkers(clsModelBase& m, BootKind kind, int32_t threads)
        : kind_(kind),
          start_(m.TakeWorkStart(true)),
          copies_(QuietCopies(m, threads)),
          pool_(Pointers(copies_), [this](clsModelBase& w, Attempt& a) { Refit(w, a); }) {
        // The copies draw no path: a window is the main thread's.
        start_.fit.plotEvaluations = false;
    }

    int64_t Drawn() const { return static_cast<int64_t>(pool_.Added()); }
    // Queues the next attempt with its partners.
    void Add(std::vector<int16_t> partners) {
        pool_.Add(Attempt{std::move(partners), false, {}, std::nullopt, RefitRejection::None});
    }
    // Attempt i (0-based) once refitted, its shows and logs replayed.
    Attempt& Take(size_t i) { return pool_.Take(i); }
    // Frees an attempt the main thread has taken.
    void Release(size_t i) { pool_.Release(i); }

  private:
    // Made on the main thread, after the run's preparation.
    static std::vector<std::unique_ptr<clsModelBase>> QuietCopies(const clsModelBase& m,
                                                                  int32_t n) {
        std::vector<std::unique_ptr<clsModelBase>> copies;
        for (int32_t k = 0; k < n; ++k) {
            copies.push_back(m.NewWorkerCopy());
            copies.back()->PlotEvaluations_ = false;
        }
        return copies;
    }
    static std::vector<clsModelBase*> Pointers(
        const std::vector<std::unique_ptr<clsModelBase>>& copies) {
        std::vector<clsModelBase*> p;
        for (const auto& c : copies) p.push_back(c.get());
        return p;
    }

    // One attempt on a worker copy, from the run's starting state.
    void Refit(clsModelBase& w, Attempt& a) {
        struct Cells {
            clsModelBase& w;
            ~Cells() { w.replicateCells_ = nullptr; }
        } cells{w};
        w.replicateCells_ = &a.cells;
        w.RestoreWorkStart(start_);
        w.CopyFinalToWorkEsts();
        w.MakePseudoData(kind_, a.partners);
        w.objectiveFault_.reset();
        w.refitRejection_ = RefitRejection::None;
        a.accepted = w.BootstrapRefit(kind_, 1);
        if (a.accepted) return;
        a.fault = w.objectiveFault_;
        // A refit the model class turned down itself ended at estimates it
        // cannot take.
        a.why = w.refitRejection_ != RefitRejection::None ? w.refitRejection_
                : a.fault                                 ? RefitRejection::Fault
                                                          : RefitRejection::Invalid;
    }

    const BootKind kind_;
    WorkStart start_;
    std::vector<std::unique_ptr<clsModelBase>> copies_;
    PieceWorkers<clsModelBase, Attempt> pool_;
};

bool clsModelBase::BootstrapReplicates(BootKind kind) {
    const std::string proc = kind == BootKind::LeastSquares ? "_CalcLSQBootStraps"
                             : kind == BootKind::Log        ? "_CalcLnBootStraps"
                                                            : "_CalcGammaBootStraps";
    try {
        // The bar runs to whichever end comes first, all the replicates made
        // or every attempt the run may make spent, in steps of one refit
        // tried: it moves, and its clock runs, while refits fail.
        std::unique_ptr<mivo::IProgress> progress = mivo::Services::NewProgress();
        progress->Value(0);
        progress->Max(mivo::CInt(kAttemptsPerReplicate * NumBootStraps_));
        progress->Caption(ResText(kCalcBootstrapsText));
        if (kind == BootKind::LeastSquares && BootstrapRegressors() > 0) {
            FillRegressionColumns();
            CompactRegressionColumns(BootstrapRegressors());
        }
        BeforeBootstrapReplicates(kind);

        const int64_t maxAttempts = kAttemptsPerReplicate * NumBootStraps_;
        const int32_t threads = WorkerThreadsFor(NumBootStraps_);
        ReplicateWorkers workers(*this, kind, threads);
        // Attempts drawn ahead of the one taken: enough to keep every worker
        // busy. No more are drawn than the loop can still use (one per
        // replicate not yet made, plus one per rejected attempt), so the
        // stream is drawn as far as the one-thread loop draws it.
        const int64_t ahead = 4 * static_cast<int64_t>(threads);
        int64_t attempts = 0;
        int32_t failures = 0;
        RefitTally rejected;
        std::optional<mivo::AppError> firstFault;
        auto topUp = [&](int32_t made) {
            const int64_t needed = std::min<int64_t>(
                maxAttempts, attempts + (static_cast<int64_t>(NumBootStraps_) - made));
            while (workers.Drawn() < std::min(needed, attempts + ahead))
                workers.Add(DrawPartners(kind));
        };
        for (int32_t b = 1; b <= NumBootStraps_; ++b) {
            if (attempts == maxAttempts) {
                progress.reset();
                BootstrapStop stop;
                stop.attempts = attempts;
                stop.made = b - 1;
                stop.asked = NumBootStraps_;
                stop.rejected = rejected;
                stop.faultCause = firstFault ? FailureCause(*firstFault) : "";
                stop.maxIts = gMaxIts;
                mivo::Services::MessageBox().Show(BootstrapStopText(stop), mivo::vbExclamation,
                                                  mivo::kProgramTitle, "", 0);
                return false;
            }
            topUp(b - 1);
            ReplicateWorkers::Attempt& a = workers.Take(static_cast<size_t>(attempts));
            ++attempts;
            for (const auto& [p, v] : a.cells) StoreToFill().BS(p, mivo::CInt(b), v);
            const bool accepted = a.accepted;
            const RefitRejection why = a.why;
            if (!firstFault) firstFault = a.fault;
            workers.Release(static_cast<size_t>(attempts - 1));
            if (!accepted) {
                --b;
                ++failures;
                rejected.Add(why);
            }
            if (progress->CancelPressed())
                mivo::Raise(ERR_USER_CANCELLED, Title(proc), "User Cancelled.");
            progress->Value(mivo::CInt(std::max(kAttemptsPerReplicate * b, attempts)));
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

std::vector<int16_t> clsModelBase::DrawPartners(BootKind kind) {
    const clsMIVOData& d = *objDataSet;
    const int32_t n = d.NAPoints();
    std::vector<int16_t> partners;
    partners.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int32_t t = 1; t <= n; ++t) {
        bool draws = true;
        switch (kind) {
            case BootKind::LeastSquares:
                draws = d.ToggledIn(t) && (BootstrapRegressors() == 0 || d.Included(t));
                break;
            case BootKind::Log:
                draws = !LogPseudoToggledOnly() || d.ToggledIn(t);
                break;
            case BootKind::Gamma:
                break;
        }
        if (draws) partners.push_back(GetValidPtNo());
    }
    return partners;
}

void clsModelBase::MakePseudoData(BootKind kind, const std::vector<int16_t>& partners) {
    clsMIVOData& d = *objDataSet;
    const int32_t n = d.NAPoints();
    size_t next = 0;
    // The partners in the order DrawPartners drew them.
    auto partner = [&] { return partners.at(next++); };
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
                    const int16_t j = partner();
                    Reg().BootY(k) =
                        Per().FittedVec(t) + Per().ResidVec(j) / mivo::CheckedSqrt(Reg().PtsWt(k));
                }
            } else {
                // Reg().Wt holds the weights of the least-squares objective.
                for (int32_t t = 1; t <= n; ++t) {
                    if (!d.ToggledIn(t)) continue;
                    const int16_t j = partner();
                    Per().CatchVector(t) = mivo::CheckedSingle(
                        Per().FittedVec(t) +
                        Per().ResidVec(j) / mivo::CheckedSqrt(Reg().Wt(t).value()));
                }
            }
            break;
        case BootKind::Log:
            for (int32_t t = 1; t <= n; ++t) {
                if (LogPseudoToggledOnly() && !d.ToggledIn(t)) continue;
                const int16_t j = partner();
                // A period without effort has no fitted value: it keeps its catch.
                if (d.Included(t))
                    Per().CatchVector(t) = mivo::CheckedSingle(mivo::CheckedExp(
                        static_cast<double>(Per().ResidVec(j)) + Per().FittedVec(t)));
            }
            break;
        case BootKind::Gamma:
            for (int32_t t = 1; t <= n; ++t) {
                const int16_t j = partner();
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

clsModelBase::SimplexStart clsModelBase::RefitSimplex(int32_t nParams, const double (&start)[2],
                                                      const double (&second)[2], bool logScale) {
    SimplexStart simplex;
    simplex.n = nParams;
    for (int32_t k = 0; k < nParams; ++k) {
        simplex.lo[k] = start[k];
        simplex.hi[k] = second[k];
        simplex.rangeHi[k] = kMaxStock;
        simplex.logScale[k] = logScale;
    }
    return simplex;
}

bool clsModelBase::RefitByMinimiser(int32_t nParams, const double (&start)[2],
                                    const double (&second)[2], bool toSingle, double (&p)[2],
                                    bool logScale, double* value) {
    ValidEvalSeen_ = false;
    const RestPoint rest =
        MinimiseToRest(RefitSimplex(nParams, start, second, logScale), gBSConvergeOn);
    if (!rest.atRest) {
        refitRejection_ = !rest.restartsRanOut     ? RefitRejection::Fault
                          : rest.lowestOnStepLimit ? RefitRejection::StepLimit
                                                   : RefitRejection::Unsettled;
        return false;
    }
    if (!ValidEvalSeen_) {
        refitRejection_ = RefitRejection::NoFeasibleTrial;
        return false;
    }
    for (int32_t k = 0; k < nParams; ++k)
        p[k] = toSingle ? mivo::CheckedSingle(rest.x[k]) : rest.x[k];
    return RefitPointHolds(nParams, p, rest.value, value);
}

bool clsModelBase::RefitPointHolds(int32_t nParams, const double (&p)[2], double fitted,
                                   double* value) {
    // A refit that runs away is no replicate; the evaluation at p after the
    // probe leaves the state the callers read.
    if (StockRunsAway(p, fitted)) {
        refitRejection_ = RefitRejection::RunsAway;
        return false;
    }
    mivo::Array1<double> x(nParams);
    for (int32_t k = 1; k <= nParams; ++k) x(k) = p[k - 1];
    const double atP = MinFunc(x, nParams);
    if (value) *value = atP;
    if (atP >= kPenaltyInfeasible || (errorModel_.Gamma() && Gam().Failed())) {
        refitRejection_ = RefitRejection::Invalid;
        return false;
    }
    return true;
}

bool clsModelBase::StorableEstimate(double v) {
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

void clsModelBase::StoreBS(int32_t p, int16_t b, double v) {
    if (!replicateCells_) {
        StoreToFill().BS(p, b, v);
        return;
    }
    // A worker's value goes to the main thread, which stores it; one the
    // store would refuse fails here, where the refit stores it.
    mivo::CSng(v);
    replicateCells_->emplace_back(p, v);
}

double clsModelBase::StoredBS(int32_t p, int16_t b) const {
    return Store().BS(p, b).value_or(0.0f);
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
    const std::optional<int16_t> b = Store().SortedFrom(p, mivo::CInt(i));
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
            StoreToFill().SortBS(p);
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
    const double shape = Per().XVec(Gam().Row) * Gam().Shape();
    const float xs = mivo::CheckedSingle(x);
    return P - GammP(shape, static_cast<double>(xs) * Gam().Rate());
}

void clsModelBase::CalcGammaCatchMatrix() {
    const std::string proc = "_CalcGammaCatchMatrix";
    try {
        const clsMIVOData& d = *objDataSet;
        const int16_t n = mivo::CInt(d.NAPoints());
        std::vector<uint8_t> toggled(static_cast<size_t>(n) + 1, 0);
        for (int16_t t = 1; t <= n; ++t) toggled[static_cast<size_t>(t)] = d.ToggledIn(t);

        // The root of GammaCatchFunc in [lo, hi]. A walk that found no sign
        // change leaves none: said in the user's terms, with the period
        // whose catch distribution it was.
        auto quantile = [&](clsSolver& solver, float lo, float hi) {
            try {
                return solver.root(*this, lo, hi);
            } catch (...) {
                if (mivo::CurrentError().Number() != mivo::rt::InvalidUseOfNull) throw;
                mivo::Raise(ERR_BAD_DATA, Title(proc),
                            "no pseudo catch could be drawn for period " +
                                d.PeriodLabel(Gam().Row) +
                                ": the gamma distribution fitted to its catch gives none at the "
                                "probability of another period's residual, which happens where "
                                "the fit lies far from a catch, so the fit cannot be "
                                "bootstrapped under the gamma error model");
            }
        };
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
                        mivo::CheckedSingle(Gam().Shape() * kStartShareOfMean *
                                            mivo::CheckedDiv(Per().XVec(Gam().Row), Gam().Rate()));
                    solver.BracketRoot(*this, start, kBracketStep, UnknownDirection);
                    const float lo = solver.LowerBound(), hi = solver.UpperBound();
                    Gam().CatchMatrix(Gam().Col, Gam().Row) = quantile(solver, lo, hi);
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
