// The pieces the regression starts of the numbers models share: the work
// vectors and their regression, the doubling of a crashing start, the
// smallest surviving stock and the starting-value box of one stock.
#include <cmath>
#include <limits>

#include "Checked.h"
#include "Convert.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "clsModelBase.h"
#include "clsMultReg.h"
#include "modMIVOGlobals.h"

namespace {

constexpr int32_t kMaxDoublings = 99;
constexpr double kMinPopPrecision = 0.01;  // relative width at which the bisection stops

// String-table texts of the starting-value box.
constexpr int32_t kStartTitleText = 1601;    // "Parameter Estimation Starting Values"
constexpr int32_t kUnderflowText = 1923;     // "This value has caused a population underflow, ..."
constexpr int32_t kInvalidValueText = 1924;  // "Invalid Value Entered!"

}  // namespace

void clsModelBase::ResizeRegressionVectors(int16_t nColumns, bool weighted) {
    const int32_t na = objDataSet->NAPoints();
    for (auto* v : {&Reg().X1, &Reg().X2, &Reg().Y, &Reg().Wt}) v->Resize(na, std::nullopt);
    if (nColumns >= 3) Reg().X3.Resize(na, std::nullopt);
    Reg().WtIsInteger = !weighted;
}

bool clsModelBase::RegressStart(int16_t nColumns) {
    const int32_t n = CompactRegressionColumns(nColumns);
    objMultReg = std::make_unique<clsMultReg>();
    objMultReg->Create(false, nColumns, mivo::CInt(n));
    objMultReg->AddX(Reg().PtsX1);
    objMultReg->AddX(Reg().PtsX2);
    if (nColumns >= 3) objMultReg->AddX(Reg().PtsX3);
    objMultReg->ObsY(Reg().PtsY);
    objMultReg->Weights(Reg().PtsWt);
    objMultReg->Regress();
    return objMultReg->Success();
}

bool clsModelBase::TwoColumnRegression(double& q, double& S) {
    FillRegressionColumns();
    CalcDiscCatches();
    if (!RegressStart(2)) return GiveUpStart(ecNoStartingEstimates, sfRegressionFailed);
    q = -objMultReg->Parameter(2);
    // No catchability, no stock to divide out of q·S.
    if (q == 0.0) return GiveUpStart(ecNoStartingEstimates, NoCatchabilityReason());
    S = mivo::CheckedDiv(objMultReg->Parameter(1), q);
    return true;
}

bool clsModelBase::GiveUpStart(int32_t excuse, int32_t why) {
    Excuse_ = excuse;
    StartFailure_ = why;
    return false;
}

int32_t clsModelBase::NoCatchabilityReason() const {
    return SumC_ > 0.0f ? sfRegressionFailed : sfNoCatch;
}

int32_t clsModelBase::CompactRegressionColumns(int16_t nColumns) {
    const clsMIVOData& d = *objDataSet;
    const int32_t na = d.NAPoints();
    int32_t n = 0;
    for (int32_t t = 1; t <= na; ++t)
        if (d.Included(t) && d.ToggledIn(t)) ++n;
    for (auto* v : {&Reg().PtsX1, &Reg().PtsX2, &Reg().PtsY, &Reg().PtsWt}) v->Resize(n);
    if (nColumns >= 3) Reg().PtsX3.Resize(n);
    for (int32_t t = 1, k = 0; t <= na; ++t) {
        if (!d.Included(t) || !d.ToggledIn(t)) continue;
        ++k;
        Reg().PtsX1(k) = *Reg().X1(t);
        Reg().PtsX2(k) = *Reg().X2(t);
        if (nColumns >= 3) Reg().PtsX3(k) = *Reg().X3(t);
        Reg().PtsY(k) = *Reg().Y(t);
        Reg().PtsWt(k) = *Reg().Wt(t);
    }
    return n;
}

bool clsModelBase::DoubleUntilSurvives(const std::function<void()>& doubleStock) {
    // The last doubling counts: the start fails only when the stock still
    // crashes after it.
    for (int32_t k = 0; k < kMaxDoublings && PopCrashed_; ++k) {
        doubleStock();
        StartStatus_ = 3;
        CalcPopTraj();
    }
    return !PopCrashed_;
}

float clsModelBase::BisectMinPop(double hi, int32_t maxSteps,
                                 const std::function<void(double)>& setStock) {
    double lo = 0.0;
    for (int32_t steps = 0; steps < maxSteps && hi - lo > kMinPopPrecision * hi; ++steps) {
        const double mid = (lo + hi) / 2.0;
        setStock(mid);
        CalcPopTraj();
        if (PopCrashed_)
            lo = mid;
        else
            hi = mid;
    }
    return mivo::CheckedSingle(hi);
}

std::optional<float> clsModelBase::OneStockTrialPenalty(
    float stock, bool rejectBelowMinPop, const std::function<void(double)>& setStock) {
    if (stock > static_cast<float>(kMaxStock)) return static_cast<float>(kPenaltyOutOfRange);
    if (rejectBelowMinPop && stock < MinPop_) return static_cast<float>(kPenaltyInfeasible);
    setStock(stock);
    CalcPopTraj();
    // A stock that crashed has no expected catch in its later periods, and
    // no gamma likelihood; the criterion over the periods before the crash
    // would reward it.
    if (PopCrashed_) return static_cast<float>(kPenaltyInfeasible);
    return std::nullopt;
}

bool clsModelBase::InputStartingStock(int32_t promptText, double start,
                                      const std::function<void(double)>& setStock) {
    const mivo::ShownNumber shown(start);
    for (;;) {
        const std::optional<std::string> answer = mivo::Services::InputBox().Ask(
            ResText(promptText), ResText(kStartTitleText), shown.Text());
        const std::string text = answer.value_or("");
        std::optional<double> value = shown.Read(text);
        // A stock beyond the Single range cannot start a trajectory: it is
        // refused like any other bad entry.
        if (value && std::fabs(*value) > std::numeric_limits<float>::max()) value.reset();
        if (!value) {
            // An empty answer is also the Cancel button, which ends the fit
            // without a word.
            if (!text.empty())
                mivo::Services::MessageBox().Show(ResText(kInvalidValueText), mivo::vbExclamation,
                                                  mivo::kProgramTitle, "", 0);
            return false;
        }
        setStock(*value);
        CalcPopTraj();
        if (!PopCrashed_) return true;
        mivo::Services::MessageBox().Show(ResText(kUnderflowText), mivo::vbExclamation,
                                          mivo::kProgramTitle, "", 0);
    }
}
