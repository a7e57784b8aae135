/*
 * Implements the IMethod interface with two stored numbers, whichMeth and fitOp, and fixed answers
 * for the rest. The overloads that carry those two names read and write the public fields, so a
 * test can set a field directly or go through the interface and see the same value. The other
 * setters drop their argument: after Mort(0.5f), Mort() still gives 0. The calculation steps
 * return at once without touching any state.
 */
#pragma once
// A model that does nothing, for the data layer's tests: the data layer asks
// a model only for WhichMeth, FitOp and Nt; everything else answers a
// default.
#include "IMethod.h"

namespace datatest {

// The override on each method makes the compiler reject it as soon as its signature no longer
// matches one in IMethod, so a change to the interface has to be repeated here.
class FakeMethod : public IMethod {
  public:
    // Both numbers start at 1, and the setters store what they get without a range check.
    int32_t whichMeth = 1;
    int32_t fitOp = 1;

    int32_t WhichMeth() override { return whichMeth; }
    void WhichMeth(int32_t v) override { whichMeth = v; }
    int32_t FitOp() override { return fitOp; }
    void FitOp(int32_t v) override { fitOp = v; }
    float Nt(int16_t) override { return 0.0f; }

    float BootStrap(int32_t, int32_t) override { return 0.0f; }
    float SortedBootStrap(int32_t, int32_t) override { return 0.0f; }
    int32_t Excuse() override { return 0; }
    bool IsBSDone() override { return false; }
    bool MethDefined() override { return false; }
    std::string MethTitle() override { return {}; }
    // An empty optional, which a caller can tell apart from a value of zero.
    std::optional<double> Q() override { return std::nullopt; }
    float RSqr() override { return 0.0f; }
    // The only boolean answer here that is true.
    bool UsingNos() override { return true; }
    float CatchRef(int16_t) override { return 0.0f; }
    void CatchRef(int16_t, float) override {}
    float CatchVector(int16_t) override { return 0.0f; }
    void CatchVector(int16_t, float) override {}
    bool DIYTCatch() override { return false; }
    void DIYTCatch(bool) override {}
    mivo::Array1<double> FinalEsts() override { return {}; }
    float InitDep() override { return 0.0f; }
    void InitDep(float) override {}
    int16_t LAG() override { return 0; }
    void LAG(int16_t) override {}
    float Mort() override { return 0.0f; }
    void Mort(float) override {}
    int32_t NumBootStraps() override { return 0; }
    void NumBootStraps(const mivo::Variant&) override {}
    float ObsTCatchRef(int16_t) override { return 0.0f; }
    void ObsTCatchRef(int16_t, float) override {}
    void ObsCatchRef(int16_t, float) override {}
    float ObsCatchRef(int16_t) override { return 0.0f; }
    bool PlotEvaluations() override { return false; }
    void PlotEvaluations(bool) override {}
    bool SetStartingEsts() override { return false; }
    void SetStartingEsts(bool) override {}
    float Z() override { return 0.0f; }
    void Z(float) override {}
    void CalcThetaVec() override {}
    void CalcDiscCatches() override {}
    void SetColumnRefs() override {}
    void CalcPopTraj() override {}
    void CalcMinPop() override {}
    void SetRSquared() override {}
    bool CalcInitEstimates() override { return false; }
    void CalcCPUEVectors() override {}
    bool CalcFinalEstimates() override { return false; }
    void CalcBootStraps() override {}
    bool SetContourRanges() override { return false; }
    bool InputStartingEsts() override { return false; }
    bool BuildModelGraphs() override { return false; }
    bool PlotInitContours() override { return false; }
    void CalcBootStrapHistos(float, float) override {}
    void CopyFinalToWorkEsts() override {}
    void CopyQANDFinalToWorkEsts() override {}
    void CopyBStrapsToWorkEsts(int16_t) override {}
    // The fit passed in is left as it is, and no bytes are written or read here, so a file made
    // with this model holds nothing that comes from the model itself.
    void SaveAsMIVO3(clsFit&) override {}
    void OpenAsMIVO3(clsFit&) override {}
    void Create(clsMIVOData&) override {}
    int32_t RejectedReplicates() override { return 0; }
    bool RejectedReplicate(int16_t) const override { return false; }
    bool SortedBootStrapRejected(int32_t, int32_t) override { return false; }
};

}  // namespace datatest
