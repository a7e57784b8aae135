// The model catalogue: every model type has its row, found by its code, and
// the class the row makes serves that type.
#include <gtest/gtest.h>

#include <memory>

#include "ModelCatalogue.h"
#include "ModelFactory.h"
#include "TestSupport.h"
#include "clsMIVOData.h"
#include "modMIVOGlobals.h"

namespace {

class ModelCatalogueTest : public mivo::test::LoggedTest {
  protected:
    clsMIVOData data_;
};

TEST_F(ModelCatalogueTest, EveryTypeHasARowWhoseClassReportsThatType) {
    InitGlobals();
    for (int32_t type = mtNoRecruitment; type <= mtPellaTomlinson; ++type) {
        const ModelTypeRow* row = FindModelType(type);
        ASSERT_NE(row, nullptr) << type;
        EXPECT_EQ(row->type, type);
        EXPECT_EQ(ModelName(*row), gModelNames(type)) << type;

        std::unique_ptr<IMethod> m = NewModel(type);
        m->Create(data_);
        m->WhichMeth(type);
        EXPECT_EQ(m->WhichMeth(), type);
        EXPECT_EQ(m->UsingNos(), row->usingNos) << type;
        // The layouts describe what the class hands back.
        EXPECT_LE(row->doubleEstimates, row->minimisedParams + 1) << type;
        EXPECT_LE(row->intervals.size(), row->finalEsts.size()) << type;
    }
    // Rows are looked up by position: each sits at its own code.
    for (const ModelTypeRow& row : ModelTypeRows()) EXPECT_EQ(FindModelType(row.type), &row);
    EXPECT_EQ(FindModelType(0), nullptr);
    EXPECT_EQ(FindModelType(mtPellaTomlinson + 1), nullptr);
}

}  // namespace
