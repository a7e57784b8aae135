// The gamma fits of every model on the example series, pinned to the
// estimates the program makes. They are the program's own output, kept on
// purpose: what they guard is that a cheaper shape search leaves the
// estimates where they were, not that the estimates are right (the example
// tests check recovery). Pinned again when the simplex began to move the
// production models' K and r in their logarithms, which moves those fits
// within the simplex's tolerance (K by up to 2E-4, the criterion by 6E-8),
// and again when their biomass was stepped in double (K by up to 2E-4).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ErrorModel.h"
#include "ModelCatalogue.h"
#include "ScriptedServices.h"
#include "TestSupport.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "clsModelBase.h"
#include "modDataSetFile.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

namespace fs = std::filesystem;
const fs::path kExamples = MIVO_EXAMPLES_DIR;

struct GoldenFit {
    const char* file;
    std::vector<int32_t> columns;
    int16_t first, last;
    int32_t type;
    // N1, q, Lambda, K, r, shape, rate as the fit left them.
    double N1, q, lambda, K, r, shape, rate;
};

// A faster search may move an estimate by at most this share: far below the
// shape solver's own tolerance (1E-05 of the shape) and the simplex's.
constexpr double kSearchTolerance = 1E-06;

const std::vector<int32_t> kIndexColumns = {0, Tot_Catch_wt, Abund_Index};
const std::vector<int32_t> kEffortColumns = {0, Tot_Catch_wt, Effort_};
const std::vector<int32_t> kDepletionColumns = {0,       Tot_Catch_Nums, Effort_,
                                                Mean_Wt, Recruit_Index,  Var_Abund_Index};
const std::vector<int32_t> kCohortColumns = {0, Tot_Catch_Nums, Effort_, Var_Abund_Index};

// One gamma fit of one example through the fit manager, on a data set and
// a fit manager of its own.
class GammaFit {
  public:
    explicit GammaFit(const GoldenFit& g) {
        InitGlobals();
        meth_.Create(data_);
        s_.textImportAnswers.push_back(mivo::test::WizardAnswer(g.first, g.last, g.columns));
        OpenDataSetFile(data_, (kExamples / g.file).string());
        s_.pickAnswers.push_back(gModelNames(g.type));
        mivo::InputParams p;
        p.errorModel = emGamma;
        if (g.type == mtPellaTomlinson) p.z = 2.0f;
        s_.inputParamsAnswers.push_back(p);
        meth_.FitNewModel(false);
    }
    mivo::ScriptedServices s_;
    clsMIVOData data_;
    clsMethManager meth_;
};

const std::vector<GoldenFit> kFits = {
#include "GammaFitGolden.inc"
};

TEST(GammaFitGolden, EveryModelsGammaFitKeepsItsEstimates) {
    const bool print = std::getenv("MIVO_PRINT_GOLDEN") != nullptr;
    for (const GoldenFit& g : kFits) {
        SCOPED_TRACE(std::string(g.file) + " model " + std::to_string(g.type));
        GammaFit fit(g);
        const clsMethManager& meth_ = fit.meth_;
        ASSERT_TRUE(meth_.MethDefined())
            << (fit.s_.messages.empty() ? "" : fit.s_.messages[0].text);
        const auto* m = dynamic_cast<const clsModelBase*>(meth_.Model());
        ASSERT_NE(m, nullptr);
        const double got[] = {meth_.N1(), meth_.Q(),       meth_.Lambda(), meth_.K(),
                              meth_.R(),  m->GammaShape(), m->GammaRate()};
        const double want[] = {g.N1, g.q, g.lambda, g.K, g.r, g.shape, g.rate};
        if (print) {
            std::printf("{\"%s\", ..., %d, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g},\n",
                        g.file, g.type, got[0], got[1], got[2], got[3], got[4], got[5], got[6]);
            continue;
        }
        // An estimate the model does not make is pinned as 0.
        for (size_t i = 0; i < std::size(got); ++i) {
            if (want[i] != 0.0) {
                EXPECT_NEAR(got[i], want[i], kSearchTolerance * std::fabs(want[i]))
                    << "estimate " << i;
            }
        }
    }
}

}  // namespace
