#pragma once
// The constant-recruitment depletion model, ModelType 3: a stock in numbers
// that receives the same recruits R at the start of every period, so that
// unfished it stays at its unexploited level K.
//
//   N(1)     = InitDep × K
//   R        = (e^M - 1) × K
//   N(t+1)   = e^(-M) × (R + N(t)) - e^(-M/2) × C(t)
//   Nmid(t)  = e^(-M/2) × (R + N(t)) - C(t)/2
//   Y(t)     ≈ q × E(t) × Nmid(t)
//
// A stock that falls to 0 or below has crashed: it is held at 0 and the
// recursion goes on from there with the recruits, the trajectory staying
// infeasible. Parameters: K and q; q is never minimised, each error model
// profiles it out in closed form.
#include "clsModelBase.h"

class clsConstRecruit : public clsModelBase {
  public:
    // K unexploited population, q catchability, Var variance of the fit.
    struct EstimateSet {
        double K = 0.0;
        double q = 0.0;
        double Var = 0.0;
        bool operator==(const EstimateSet&) const = default;
    };

    clsConstRecruit();

    // K, q, the replacement yield and the stock after the data.
    mivo::Array1<double> FinalEsts() override;
    void CalcPopTraj() override;
    void CalcMinPop() override;
    bool CalcInitEstimates() override;
    bool InputStartingEsts() override;
    bool SetContourRanges() override { return false; }
    bool PlotInitContours() override { return false; }
    void CopyFinalToWorkEsts() override { WorkEsts = FinalEstRec; }
    void CopyQANDFinalToWorkEsts() override;
    // K := BS(1, b), q := BS(2, b).
    void CopyBStrapsToWorkEsts(int16_t b) override;
    // The time lag does not enter this model: the setter is ignored.
    int16_t LAG() override { return 0; }
    void LAG(int16_t) override {}

    const EstimateSet& InitEstimates() const { return InitEsts; }
    const EstimateSet& WorkEstimates() const { return WorkEsts; }
    const EstimateSet& FinalEstimates() const { return FinalEstRec; }
    // The parameters of the next trajectory (projections, tests).
    void SetWorkEstimates(const EstimateSet& e) { WorkEsts = e; }

  protected:
    clsConstRecruit(const clsConstRecruit&) = default;
    std::unique_ptr<clsModelBase> NewWorkerCopy() const override;

    void InitDefaults() override;
    // The model record's encodings and estimate set (clsConstRecruit_Record.cpp).
    ModelRecordForm RecordForm() const override;
    std::vector<std::optional<double>> FinalEstFields() const override;
    void FinalEstFields(const std::vector<std::optional<double>>& v) override;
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
    // The catch that keeps the stock at N(NDPoints) of the current
    // trajectory under the recruitment (e^M - 1)·K.
    double ReplacementYield(double K) const;

    EstimateSet InitEsts, WorkEsts, FinalEstRec;

  private:
    // The regression start: Y(t) = (q·K)·X1(t) + (-q)·X2(t), with
    // X1 = E·e^(M/2)·(1 - (1 - InitDep)·e^(-Mt)) and X2 = E·(A(t) - C(t)/2),
    // A the catches discounted to the end of period t.
    bool RegressionEstimates();
};
