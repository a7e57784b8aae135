/*
 * Turns the values of a fit into the texts, rows and geometry of the parameter window.
 * ReportValuesOf gathers the numbers from the manager; BuildParamReport finds the model's
 * catalogue row, whose lists decide which inputs, estimates and intervals appear and in what
 * order. Two switch functions link a listed parameter to its field. Interval limits are not copied
 * with the rest but fetched through a callback while the rows are built.
 */
#include "ParamReportBuilder.h"

#include "AppError.h"
#include "BoundaryText.h"
#include "ErrorModel.h"
#include "ModelCatalogue.h"
#include "NumberFormat.h"
#include "RSquaredText.h"
#include "clsMethManager.h"
#include "modMIVOGlobals.h"

namespace {

std::string General(float x) {
    return FormatNumber(x, "");
}

float InputValue(const ParamReportValues& v, InputParam p) {
    switch (p) {
        case InputParam::Mort:
            return v.naturalMortality;
        case InputParam::InitProp:
            return v.initialProportion;
        case InputParam::Lag:
            return v.lag;
        // This case leaves the switch for the return below it, which gives the function a result
        // on every path; a value outside the enumeration would also yield z.
        case InputParam::ZShape:
            break;
    }
    return v.z;
}

float EstimateValue(const ParamReportValues& v, Estimate e) {
    switch (e) {
        case Estimate::N1:
            return v.n1;
        case Estimate::Q:
            return v.q;
        case Estimate::Lambda:
            return v.lambda;
        case Estimate::FinalPopulation:
            return v.finalPopulation;
        case Estimate::K:
            return v.k;
        case Estimate::R:
            return v.r;
        case Estimate::MSY:
            return v.msy;
        case Estimate::RYield:
            return v.rYield;
        // Same pattern as in InputValue: the last case shares the closing return.
        case Estimate::FinalBiomass:
            break;
    }
    return v.finalBiomass;
}

}  // namespace

mivo::ParamReport BuildParamReport(const ParamReportValues& v) {
    const ModelTypeRow* type = FindModelType(v.modelType);
    const ErrorModel errors = ErrorModel::ForFitOp(v.errorModel);
    // Must come before anything else, since the catalogue row is dereferenced from here on.
    if (!type || !errors.Defined())
        mivo::Raise(mivo::rt::SubscriptOutOfRange, "frmParams_Reset",
                    "The report needs a defined model and error model.");

    mivo::ParamReport r;
    r.methName = ModelName(*type);
    r.fitOpName = errors.Name();
    r.rSqr = v.rSqrDefined ? FormatNumber(v.rSqr, "##0.000") : kRSquaredUndefined;
    r.rSqrNote = RSquaredNote(v.rSqr, v.rSqrDefined);

    for (InputParam p : type->inputs)
        r.inputRows.push_back({InputLabel(p), General(InputValue(v, p))});
    for (Estimate e : type->finalEsts)
        r.modelRows.push_back({EstimateLabel(e), General(EstimateValue(v, e))});
    // The line break goes in front of every note but the first, so the text neither starts nor
    // ends with an empty line.
    for (const std::string& note : BoundaryNotes(v.boundary))
        r.estimatesNote += (r.estimatesNote.empty() ? "" : "\n") + note;

    // Both conditions are needed: calling an empty std::function throws, so bootstraps without a
    // limits source leave the section hidden.
    r.showCIs = v.isBSDone && static_cast<bool>(v.ciLimits);
    r.ciRange = General(v.ciLow) + " - " + General(v.ciHigh);
    if (r.showCIs) {
        // The limits are looked up by parameter index, not by position in this list, hence the
        // conversion.
        for (Estimate e : type->intervals)
            r.ciRows.push_back({EstimateLabel(e), IntervalText(v.ciLimits(EstimateParamIndex(e)))});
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
    v.rSqrDefined = m.RSqrDefined();
    v.boundary = m.Boundary();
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
    // Holds the manager by reference: these values must not be used after m is gone, and the
    // limits are those m has when the report is built.
    v.ciLimits = [&m](int32_t p) { return CILimits{m.LowerCILimit(p), m.UpperCILimit(p)}; };
    v.replicates = m.Replicates();
    v.rejected = m.RejectedReplicates();
    return v;
}
