#pragma once
// The surplus-production models in biomass, ModelTypes 4 Fox, 5 Schaefer,
// 6 Pella-Tomlinson: the biomass grows by the production P of the biomass
// Lag periods earlier and loses the catches taken over the whole period.
//
//   B(1)     = InitDep × K
//   B(t+1)   = B(t) + P(B(t - Lag)) - C(t)     (B(1) for t - Lag < 2)
//   P(B)     = r·B·(ln K - ln B)        Fox
//            = r·B·(1 - B/K)            Schaefer
//            = r·B·(1 - (B/K)^Z)        Pella-Tomlinson
//   Y(t)     ≈ q × E(t) × (B(t) + B(t+1))/2 = q × X(t)
//
// A biomass below 0 has crashed: it is held at 0 and the periods after it
// get no biomass; a biomass of exactly 0 has not crashed. Parameters K, r
// and q; q is profiled out of each objective. The final estimation tries up
// to three starting growth rates and keeps the best.
#include <memory>
#include <optional>
#include <vector>

#include "clsModelBase.h"

class clsProduction : public clsModelBase {
  public:
    // K carrying capacity, q catchability, r intrinsic growth rate, Var
    // variance of the fit.
    struct EstimateSet {
        double K = 0.0;
        double q = 0.0;
        double r = 0.0;
        double Var = 0.0;
        bool operator==(const EstimateSet&) const = default;
    };

    clsProduction();
    ~clsProduction() override;

    // K, q, r, MSY, the replacement yield and the biomass after the data.
    mivo::Array1<double> FinalEsts() override;
    void CalcPopTraj() override;
    void CalcMinPop() override;
    bool CalcInitEstimates() override;
    bool InputStartingEsts() override;
    bool SetContourRanges() override;
    bool PlotInitContours() override;
    void CopyFinalToWorkEsts() override { WorkEsts = FinalEstRec; }
    void CopyQANDFinalToWorkEsts() override;
    // K, q, r := BS(1, b), BS(2, b), BS(3, b).
    void CopyBStrapsToWorkEsts(int16_t b) override;
    float Z() override { return Z_; }
    void Z(float v) override { Z_ = v; }

    // P(B) with K and r of the working estimates; 0 for B <= 0 and for a
    // WhichMeth outside 4..6. Errors (K <= 0 under Fox) go to the caller.
    float ProductionFunction(float B);
    // How much the trajectory of the working estimates, as last computed,
    // magnifies a change: the largest relative change of a biomass of the
    // data's periods per relative change of an earlier one, to first order.
    // Beyond 2^24 one rounding of a Single changes a biomass by more than
    // itself, and a fit is refused.
    double PerturbationGrowth() const;

    // No better than without production, or the estimates at the crash edge
    // (clsProduction_Boundary.cpp).
    FitBoundary EstimatesOnBoundary() override;

    const EstimateSet& InitEstimates() const { return InitEsts; }
    const EstimateSet& WorkEstimates() const { return WorkEsts; }
    const EstimateSet& FinalEstimates() const { return FinalEstRec; }
    void SetInitEstimates(const EstimateSet& e) { InitEsts = e; }
    // The parameters of the next trajectory (projections, tests).
    void SetWorkEstimates(const EstimateSet& e) { WorkEsts = e; }

  protected:
    clsProduction(const clsProduction&) = default;
    std::unique_ptr<clsModelBase> NewWorkerCopy() const override;

    void InitDefaults() override;
    // The model record's encodings and estimate set (clsProduction_Record.cpp).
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
    // X(t) = E·(B(t) + B(t+1))/2, as the criterion has it for a period
    // toggled in; Nmid, the mid-period biomass the effort alone implies,
    // is another.
    double ExpectedCatchBase(int32_t t) const;
    double LnExpectedCatchBase(int32_t t) const override;
    // The equilibrium yield curve of the final estimates, K/50 apart.
    void PlotEquilibriumYieldCurve() override;
    bool BootstrapRefit(BootKind kind, int16_t b) override;
    bool LogPseudoToggledOnly() const override { return true; }
    bool PseudoNeedsCatchSums(BootKind kind) const override { return kind == BootKind::Gamma; }
    void BeforeBootstrapReplicates(BootKind kind) override;
    // Stores replicate b from K, q, r and the working estimates and
    // trajectory as they stand (MSY and replacement yield).
    void StoreProductionReplicate(int16_t b, double K, double q, double r);
    // The default contour ranges for the starting estimates.
    void SetDefaultContourRanges();
    // Reg().Wt of the least-squares objective: 0 for a period not toggled in,
    // 1/Var_Abund_Index under the weighted model when the column is present,
    // else 1.
    void SetLSQWeights();
    void PlotEvaluation(double K, double r) override;

    // Whether the stock crashes at K and r, with q as estimated.
    bool CrashesAt(double K, double r);
    // The criterion at (K, r), its gamma shape search started from the
    // fit's pair (and once more from the trajectory's moments where that
    // finds no root).
    double CriterionFromFit(double K, double r);
    // Whether the criterion without production (r at its no-growth limit,
    // K free unless held) is not clearly higher than at the final estimates.
    bool NoProductionFitsAsWell();

    // Replaces Ests.K by the smallest K whose trajectory survives at Ests.r
    // and Ests.q by the log-model q of that trajectory; False when none.
    virtual bool FindMinFeasibleK(EstimateSet& Ests);
    // MSY of the form of WhichMeth for the K and r of Ests.
    float CalcMSY(const EstimateSet& Ests) const;
    // P(B) with K and r of the final estimates, B not tested; 0 when the
    // formula fails (ln 0 under Fox, for one).
    float FinalProductionFunction(float B);
    // P(B) of the form of WhichMeth, in double; 0 for another WhichMeth.
    double Production(double K, double r, double B) const;
    // The first steps of every objective: a K above maxK is rejected before
    // anything else; otherwise the path is extended and the trajectory
    // computed, and an r of 0 or less or a crash rejects the trial. With
    // logSums the trajectory adds the log model's sums into it, and leaves
    // logSums_ pointing at them when it could (else none).
    enum class Trial { Evaluated, KTooLarge, Infeasible };
    Trial TrialAt(double K, double r, double maxK,
                  mivo::criteria::LogVarianceSums* logSums = nullptr);
    // Clears and sizes the regression work vectors to 1..NAPoints.
    void ReDimFitArrays();

    // A point of the criterion: K, r and the criterion there.
    struct ValleyPoint {
        double K, r, value;
    };

    EstimateSet InitEsts, WorkEsts, FinalEstRec;
    float Z_ = 0.0f;
    int16_t ContEvals = 0;
    int32_t EvalCount = 0;

  private:
    // The search for the estimates of the fit and its refits.
    friend class ProductionSearch;
    // The starting estimates proper; CalcInitEstimates adds the handler.
    bool ProductionStart();
    // The trajectory, without the handler.
    void StepBiomass();
    // A trajectory that left a value that is not finite: during the search
    // for the estimates, crashed where only an overflow can have left it;
    // else the fault raised (the starting estimates say which value grew
    // too large). Out of line, so the step's loop keeps its registers.
    [[gnu::cold, gnu::noinline]] void NotFinite();
    // Whether the stock of K and r survives the catches, by the trajectory's
    // crash test alone, without its stores and sums; and how deep: the least
    // biomass it reaches, or where it crashes the first biomass below 0.
    // Both carry on smoothly through the crash edge, for a root search (none
    // where only the whole trajectory can tell: a lag, or catches made from
    // the effort). It may judge a growth rate within a few roundings of the
    // edge otherwise than the trajectory does; the search keeps far more
    // than that from the edge.
    struct Depth {
        bool survives = false;
        std::optional<double> least;
    };
    Depth SurvivesCatches(double K, double r);
    // Where the trajectory adds the log model's sums as it goes; none
    // outside the log objective.
    mivo::criteria::LogVarianceSums* logSums_ = nullptr;
    // Whether a ProductionSearch runs (see NotFinite).
    bool inSearch_ = false;
    // Whether the fit's valley was narrower than its simplex: the walk along
    // its floor went lower. Its refits then walk it as well.
    bool narrowValley_ = false;
    // The biomass in double, for a production that looks Lag periods back.
    std::vector<double> lagged_;
};
