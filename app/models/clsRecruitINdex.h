#pragma once
// The recruitment-index depletion model, ModelType 2: a stock in numbers
// that receives, at the start of every period, recruits in proportion to
// the data set's recruitment index RI(t).
//
//   N(1)     = N1
//   N(t+1)   = e^(-M) × (N(t) + Lambda × RI(t)) - e^(-M/2) × C(t)
//   Nmid(t)  = e^(-M/2) × (N(t) + Lambda × RI(t)) - C(t)/2
//   Y(t)     ≈ q × E(t) × Nmid(t)
//
// A stock that falls to 0 or below has crashed: it is held at 0 and the
// recursion goes on from there with the recruits, the trajectory staying
// infeasible. Parameters: N1, q and Lambda; q is never minimised, each
// error model profiles it out in closed form.
#include <optional>

#include "clsModelBase.h"

class clsRecruitINdex : public clsModelBase {
  public:
    // N1 initial population, q catchability, Lambda recruits per unit of
    // index, Var variance of the fit; each empty until set.
    struct EstimateSet {
        std::optional<double> N1, q, Lambda, Var;
        bool operator==(const EstimateSet&) const = default;
    };

    clsRecruitINdex();

    // N1, q, Lambda and the stock after the data.
    mivo::Array1<double> FinalEsts() override;
    void CalcPopTraj() override;
    void CalcMinPop() override;
    bool CalcInitEstimates() override;
    bool InputStartingEsts() override;
    bool SetContourRanges() override;
    bool PlotInitContours() override;
    void CopyFinalToWorkEsts() override { WorkEsts = FinalEstRec; }
    void CopyQANDFinalToWorkEsts() override;
    // N1 := BS(4, b), q := BS(2, b), Lambda := BS(5, b).
    void CopyBStrapsToWorkEsts(int16_t b) override;
    // The initial proportion does not enter this model.
    float InitDep() override { return 0.0f; }
    void InitDep(float) override {}
    // The shape is kept as an Integer, rounded half to even.
    float Z() override { return Z_; }
    void Z(float v) override;

    const EstimateSet& InitEstimates() const { return InitEsts; }
    const EstimateSet& FinalEstimates() const { return FinalEstRec; }
    const EstimateSet& WorkEstimates() const { return WorkEsts; }
    // The parameters of the next trajectory (projections, tests).
    void SetWorkEstimates(const EstimateSet& e) { WorkEsts = e; }

  protected:
    clsRecruitINdex(const clsRecruitINdex&) = default;
    std::unique_ptr<clsModelBase> NewWorkerCopy() const override;

    void InitDefaults() override;
    // The model record's encodings and estimate set (clsRecruitINdex_Record.cpp).
    ModelRecordForm RecordForm() const override;
    std::vector<std::optional<double>> FinalEstFields() const override;
    void FinalEstFields(const std::vector<std::optional<double>>& v) override;
    double MinLSQFunction(double p1, double p2) override;
    double MinLogFunction(double p1, double p2) override;
    double MinGammaFunction(double p1, double p2) override;
    void CalcLSQFinalEstimates() override;
    void CalcLnFinalEstimates() override;
    void CalcGammaFinalEstimates() override;
    void CalcClassCPUEVectors() override;
    bool BootstrapRefit(BootKind kind, int16_t b) override;
    int16_t BootstrapRegressors() const override { return 3; }
    void FillRegressionColumns() override;
    bool LogPseudoToggledOnly() const override { return true; }
    // Warns when more than a tenth of the attempts failed.
    void AfterBootstrapReplicates(int32_t failures) override;
    // The default contour ranges for the starting estimates.
    void SetDefaultContourRanges();

    // Runs the minimiser over N1 and Lambda within [lo, hi] and marks the
    // start and end on the contour plot; returns (N1, Lambda).
    std::pair<double, double> MinimiseN1Lambda(double rangeLo, double rangeHi,
                                               const std::string& proc);

    EstimateSet InitEsts, WorkEsts, FinalEstRec;
    int16_t Z_ = 0;
    int16_t ContEvals = 0;

  private:
    // The regression start: Y(t) = (q·N1)·X1(t) + (-q)·X2(t) + (q·Lambda)·X3(t),
    // with X1 = E·e^(-M(t-½)), X2 = E·(A(t) - C(t)/2), X3 = E·e^(-M/2)·B(t),
    // A and B the catches and the index discounted to the end of period t.
    bool RegressionEstimates();
    // RI(t), 0 for a period without a value.
    float Index(int32_t t) const;
    // An objective's trial of (N1, Lambda): drawn on the contour plot where
    // asked, its trajectory computed; false when the stock crashed.
    bool TrialSurvives(double N1, double Lambda);
};
