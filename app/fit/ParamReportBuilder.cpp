#include "ParamReportBuilder.h"

#include "AppError.h"
#include "ModelTypes.h"
#include "NumberFormat.h"
#include "clsMethManager.h"
#include "modMIVOGlobals.h"

namespace {

// ParamIndex rows of the bootstrap store.
enum : int32_t { piK = 1, piQ = 2, piR = 3, piN = 4, piLambda = 5, piMSY = 7, piRYield = 8 };

std::string General(float x) {
    return FormatNumber(x, "");
}

}  // namespace

mivo::ParamReport BuildParamReport(const ParamReportValues& v) {
    if (v.modelType < mtNoRecruitment || v.modelType > mtPellaTomlinson ||
        v.errorModel < emLeastSquares || v.errorModel > emWeightedLeastSquares)
        mivo::Raise(mivo::rt::SubscriptOutOfRange, "frmParams_Reset",
                    "The report needs a defined model and error model.");

    mivo::ParamReport r;
    r.methName = gModelNames(v.modelType);
    r.fitOpName = gErrorModelNames(v.errorModel);
    r.rSqr = FormatNumber(v.rSqr, "##0.000");

    auto row = [](std::vector<mivo::ReportRow>& rows, const std::string& name, float value) {
        rows.push_back({name, General(value)});
    };
    const bool production = v.modelType >= mtFox;
    if (production) {
        row(r.inputRows, gInitProportionText, v.initialProportion);
        row(r.inputRows, gTimeLagText, v.lag);
        if (v.modelType == mtPellaTomlinson) row(r.inputRows, gZShapeText, v.z);
    } else {
        row(r.inputRows, gNatMortalityText, v.naturalMortality);
        if (v.modelType == mtConstantRecruitment)
            row(r.inputRows, gInitProportionText, v.initialProportion);
    }

    std::vector<std::pair<std::string, int32_t>> intervals;
    switch (v.modelType) {
        case mtNoRecruitment:
            row(r.modelRows, gN1Text, v.n1);
            row(r.modelRows, gqText, v.q);
            row(r.modelRows, gFinalPopulationText, v.finalPopulation);
            intervals = {{gN1Text, piN}, {gqText, piQ}};
            break;
        case mtRecruitIndex:
            row(r.modelRows, gN1Text, v.n1);
            row(r.modelRows, gqText, v.q);
            row(r.modelRows, gLambdaText, v.lambda);
            row(r.modelRows, gFinalPopulationText, v.finalPopulation);
            intervals = {{gN1Text, piN}, {gqText, piQ}, {gLambdaText, piLambda}};
            break;
        case mtConstantRecruitment:
            row(r.modelRows, gKText, v.k);
            row(r.modelRows, gqText, v.q);
            row(r.modelRows, gRYieldText, v.rYield);
            row(r.modelRows, gFinalPopulationText, v.finalPopulation);
            intervals = {{gKText, piK}, {gqText, piQ}, {gRYieldText, piRYield}};
            break;
        default:
            row(r.modelRows, gKText, v.k);
            row(r.modelRows, gqText, v.q);
            row(r.modelRows, grText, v.r);
            row(r.modelRows, gMSYText, v.msy);
            row(r.modelRows, gRYieldText, v.rYield);
            row(r.modelRows, gFinalBiomassText, v.finalBiomass);
            // The interval rows put the replacement yield before r and MSY.
            intervals = {{gKText, piK},
                         {gqText, piQ},
                         {gRYieldText, piRYield},
                         {grText, piR},
                         {gMSYText, piMSY}};
            break;
    }

    r.showCIs = v.isBSDone && static_cast<bool>(v.ciLimits);
    r.ciRange = General(v.ciLow) + " - " + General(v.ciHigh);
    if (r.showCIs) {
        for (const auto& [name, p] : intervals)
            r.ciRows.push_back({name, IntervalText(v.ciLimits(p))});
        r.ciNote = RejectedRefitsNote(v.rejected, v.replicates);
    }
    r.height = r.showCIs ? kReportHeightWithCIs : kReportHeightWithoutCIs;
    r.buttonTop = r.showCIs ? kReportButtonTopWithCIs : kReportButtonTopWithoutCIs;
    return r;
}

ParamReportValues ReportValuesOf(const clsMethManager& m) {
    ParamReportValues v;
    v.modelType = m.CurrMethType();
    v.errorModel = m.ErrorModel();
    v.rSqr = m.RSqr();
    v.naturalMortality = m.NaturalMortality();
    v.initialProportion = m.InitialProportion();
    v.lag = m.LAG();
    v.z = m.Z();
    v.n1 = m.N1();
    v.q = m.Q();
    v.lambda = m.Lambda();
    v.finalPopulation = m.FinalPopulation();
    v.k = m.K();
    v.r = m.R();
    v.msy = m.MSY();
    v.rYield = m.RYield();
    v.finalBiomass = m.FinalBiomass();
    v.isBSDone = m.IsBSDone();
    v.ciLow = m.CILow();
    v.ciHigh = m.CIHigh();
    v.ciLimits = [&m](int32_t p) { return CILimits{m.LowerCILimit(p), m.UpperCILimit(p)}; };
    v.replicates = m.Replicates();
    v.rejected = m.RejectedReplicates();
    return v;
}
