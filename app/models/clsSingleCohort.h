#pragma once
// The no-recruitment (single-cohort) depletion model, ModelType 1: one
// cohort in numbers, depleted by natural mortality and by catches taken in
// the middle of each period; nothing joins it.
//
//   N(1)     = N1
//   N(t+1)   = e^(-M) × N(t) - e^(-M/2) × C(t)
//   Nmid(t)  = e^(-M/2) × N(t) - C(t)/2
//   Y(t)     ≈ q × E(t) × Nmid(t) = q × X(t)
//
// A stock that falls to 0 or below has crashed: it is held at 0 and the
// periods after it get no stock. Parameters: N1 and q; q is never
// minimised, each error model profiles it out in closed form.
#include "clsModelBase.h"

class clsSingleCohort : public clsModelBase {
  public:
    // N1 initial population, q catchability, Var variance of the fit.
    struct EstimateSet {
        double N1 = 0.0;
        double q = 0.0;
        double Var = 0.0;
        bool operator==(const EstimateSet&) const = default;
    };

    clsSingleCohort();

    // N1, q, and the stock at the start of the period after the data.
    mivo::Array1<double> FinalEsts() override;
    void CalcPopTraj() override;
    void CalcMinPop() override;
    bool CalcInitEstimates() override;
    bool InputStartingEsts() override;
    bool SetContourRanges() override { return false; }
    bool PlotInitContours() override { return false; }
    void CopyFinalToWorkEsts() override { WorkEsts = FinalEstRec; }
    void CopyQANDFinalToWorkEsts() override;
    // N1 := BS(4, b), q := BS(2, b).
    void CopyBStrapsToWorkEsts(int16_t b) override;

    const EstimateSet& InitEstimates() const { return InitEsts; }
    const EstimateSet& WorkEstimates() const { return WorkEsts; }
    const EstimateSet& FinalEstimates() const { return FinalEstRec; }
    // The parameters of the next trajectory (projections, tests).
    void SetWorkEstimates(const EstimateSet& e) { WorkEsts = e; }

  protected:
    clsSingleCohort(const clsSingleCohort&) = default;
    std::unique_ptr<clsModelBase> NewWorkerCopy() const override;

    void InitDefaults() override;
    // The model record's encodings and estimate set (clsSingleCohort_Record.cpp).
    ModelRecordForm RecordForm() const override;
    std::vector<std::optional<double>> FinalEstFields() const override;
    void FinalEstFields(const std::vector<std::optional<double>>& v) override;
    // Least squares needs no minimiser here: the starting regression is the fit.
    double MinLSQFunction(double, double) override { return 0.0; }
    double MinLogFunction(double p1, double p2) override;
    double MinGammaFunction(double p1, double p2) override;
    void CalcLSQFinalEstimates() override;
    void CalcLnFinalEstimates() override;
    void CalcGammaFinalEstimates() override;
    void CalcClassCPUEVectors() override;
    bool BootstrapRefit(BootKind kind, int16_t b) override;
    int16_t BootstrapRegressors() const override { return 2; }
    void BeforeBootstrapReplicates(BootKind kind) override;
    void FillRegressionColumns() override;
    bool ShowRefitErrors(BootKind kind) const override { return kind != BootKind::Gamma; }

    EstimateSet InitEsts, WorkEsts, FinalEstRec;

  private:
    // The regression start: Y(t) = (q·N1)·X1(t) + (-q)·X2(t), with
    // X1 = E·e^(-M(t-½)) and X2 = E·(A(t) - C(t)/2), A the catches
    // discounted to the end of period t.
    bool RegressionEstimates();
    float MinLogFunc(float N1);
    float MinGammaFunc(float N1);
};
