// The model classes behind IMethod: which class serves each model type, the
// defaults each class starts from, and the accessors that differ by class.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "ErrorNumbers.h"
#include "ModelFactory.h"
#include "TestSupport.h"
#include "clsConstRecruit.h"
#include "clsMIVOData.h"
#include "clsProduction.h"
#include "clsRecruitINdex.h"
#include "clsSingleCohort.h"
#include "modMIVOGlobals.h"

namespace {

using mivo::test::ErrorOf;

// Models are built over one shared data object, given their defaults by Create, and then checked
// through their property accessors. Values are mostly written through a setter and read back
// through the getter of the same name, so a class that ignores or converts a value shows it in the
// result. Calls expected to fail run inside ErrorOf, which yields the error number, or 0 when
// nothing was raised. The replicate count in gNumBootStraps outlives a test, so the test that
// changes it must put it back.
class ModelInterfaceTest : public mivo::test::LoggedTest {
  protected:
    // Googletest builds a new fixture for each test, so models share this object within a test but
    // not across tests.
    clsMIVOData data_;
};

TEST_F(ModelInterfaceTest, EachModelTypeGetsItsClass) {
    const struct {
        int32_t type;
        const char* title;
        bool usingNos;
    } cases[] = {
        {1, "NO RECRUITMENT MODEL", true}, {2, "RECRUITMENT INDEX MODEL", true},
        {3, "Constant Recruitment", true}, {4, "PRODUCTION MODEL", false},
        {5, "PRODUCTION MODEL", false},    {6, "PRODUCTION MODEL", false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<IMethod> m = NewModel(c.type);
        m->Create(data_);
        // The type is set after Create because Create assigns the class's own default:
        // clsProduction starts at 5, so types 4 and 6 would be lost in the other order.
        m->WhichMeth(c.type);
        EXPECT_EQ(m->MethTitle(), c.title) << c.type;
        EXPECT_EQ(m->WhichMeth(), c.type) << c.type;
        EXPECT_EQ(m->UsingNos(), c.usingNos) << c.type;
    }
    // 0 and 7 lie just outside the valid types 1 to 6.
    EXPECT_EQ(ErrorOf([] { NewModel(0); }), mivo::rt::InvalidCall);
    EXPECT_EQ(ErrorOf([] { NewModel(7); }), mivo::rt::InvalidCall);
}

// One row of the defaults table. The options the class leaves unchanged are
// set to a marker value before Create and must keep it.
struct Defaults {
    const char* name;
    // A factory rather than an object, so the table stays constant and the model is built inside
    // the loop.
    std::function<std::unique_ptr<clsModelBase>()> make;
    int32_t whichMeth;
    bool usingNumbers;
    // Parameter numbers for which BSParam must be true; the size is also the expected NumBSParams.
    // With {1, 2, 8}, numbers 3 to 7 must be false and the count 3.
    std::vector<int32_t> bsRows;
    float initDep;         // after Create, the marker 0.7 where unchanged
    float mort;            // the marker 0.3 where unchanged
    int16_t lag;           // the marker 4 where unchanged
    float z;               // the marker 2.5 where unchanged
    bool plotEvaluations;  // the marker True where unchanged
};

TEST_F(ModelInterfaceTest, CreateSetsEachClassDefaults) {
    const Defaults rows[] = {
        {"clsSingleCohort",
         [] { return std::make_unique<clsSingleCohort>(); },
         1,
         true,
         {2, 4},
         0.7f,
         0.3f,
         4,
         0.0f,
         true},
        {"clsConstRecruit",
         [] { return std::make_unique<clsConstRecruit>(); },
         3,
         true,
         {1, 2, 8},
         1.0f,
         0.2f,
         0,
         0.0f,
         true},
        {"clsRecruitINdex",
         [] { return std::make_unique<clsRecruitINdex>(); },
         2,
         true,
         {2, 4, 5},
         0.0f,
         0.3f,
         0,
         1.0f,
         false},
        {"clsProduction",
         [] { return std::make_unique<clsProduction>(); },
         5,
         false,
         {1, 2, 3, 7, 8},
         1.0f,
         0.3f,
         0,
         1.0f,
         true},
    };
    // Create takes its replicate count from this global, so 321 must turn up in every row's model.
    gNumBootStraps = 321;
    for (const Defaults& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<clsModelBase> m = row.make();
        m->InitDep(0.7f);
        m->Mort(0.3f);
        m->LAG(4);
        m->Z(2.5f);
        m->PlotEvaluations(true);
        // These three start at the opposite of what is expected later, so a Create that left them
        // alone would fail the checks.
        m->FitOp(3);
        m->DIYTCatch(true);
        m->SetStartingEsts(true);
        m->Create(data_);

        EXPECT_EQ(m->WhichMeth(), row.whichMeth);
        EXPECT_EQ(m->FitOp(), 1);
        EXPECT_EQ(m->NumBootStraps(), 321);
        EXPECT_EQ(m->StartStatus(), 2);
        EXPECT_EQ(m->UsingNumbers(), row.usingNumbers);
        EXPECT_FALSE(m->IsBSDone());
        EXPECT_FALSE(m->PopCrashed());
        EXPECT_FALSE(m->DIYTCatch());
        EXPECT_FALSE(m->SetStartingEsts());
        EXPECT_FALSE(m->MethDefined());
        EXPECT_EQ(m->Excuse(), 0);
        // No value at all, which is distinct from an estimate of 0.
        EXPECT_FALSE(m->Q().has_value());
        for (int32_t p = 1; p <= 8; ++p) {
            const bool filled =
                std::find(row.bsRows.begin(), row.bsRows.end(), p) != row.bsRows.end();
            EXPECT_EQ(m->BSParam(p), filled) << p;
        }
        EXPECT_EQ(m->NumBSParams(), static_cast<int32_t>(row.bsRows.size()));
        EXPECT_EQ(m->InitDep(), row.initDep);
        EXPECT_EQ(m->Mort(), row.mort);
        EXPECT_EQ(m->LAG(), row.lag);
        // A 0 can also mean that the setter was ignored: clsSingleCohort never takes the 2.5,
        // while clsProduction stores Z and is put back to 1 by Create.
        EXPECT_EQ(m->Z(), row.z);
        EXPECT_EQ(m->PlotEvaluations(), row.plotEvaluations);
        EXPECT_FALSE(m->Fixed1());
        EXPECT_FALSE(m->Fixed2());
    }
    // A failed EXPECT does not leave the test, so the global is restored after a mismatch too.
    gNumBootStraps = DEFAULT_NUM_BOOTSTRAPS;

    // The production models draw the minimiser's path unless told not to.
    clsProduction p;
    // The table row began with True and could not tell a kept value from one set by Create;
    // beginning with False can.
    p.PlotEvaluations(false);
    p.Create(data_);
    EXPECT_TRUE(p.PlotEvaluations());
}

TEST_F(ModelInterfaceTest, ModelTypeCanOnlyBeChangedAmongTheProductionForms) {
    clsProduction prod;
    prod.Create(data_);
    // The current type decides whether a change is accepted: 5 to 4 and 4 to 3 go through, but
    // from 3 nothing leads back to 5.
    prod.WhichMeth(4);
    EXPECT_EQ(prod.WhichMeth(), 4);
    prod.WhichMeth(3);  // leaves the production forms ...
    EXPECT_EQ(prod.WhichMeth(), 3);
    EXPECT_TRUE(prod.UsingNos());  // ... and the data basis follows the type, not the class
    prod.WhichMeth(5);             // ... for good
    EXPECT_EQ(prod.WhichMeth(), 3);

    clsConstRecruit cr;
    cr.Create(data_);
    // The refused type is dropped without an error, and the default 3 stays.
    cr.WhichMeth(5);
    EXPECT_EQ(cr.WhichMeth(), 3);
}

TEST_F(ModelInterfaceTest, ShapeParameterIsKeptAsTheClassStoresIt) {
    clsRecruitINdex ri;
    ri.Create(data_);
    // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4; std::round would turn 2.5
    // into 3.
    const std::pair<float, float> rounding[] = {
        {2.5f, 2.0f}, {3.5f, 4.0f}, {-1.5f, -2.0f}, {7.2f, 7.0f}};
    for (const auto& [in, out] : rounding) {
        ri.Z(in);
        EXPECT_EQ(ri.Z(), out) << in;
    }
    clsProduction prod;
    prod.Create(data_);
    prod.Z(2.5f);
    EXPECT_EQ(prod.Z(), 2.5f);
    clsSingleCohort sc;
    sc.Create(data_);
    sc.Z(2.5f);
    // This class ignores the assignment, so Z stays 0 and no error is raised.
    EXPECT_EQ(sc.Z(), 0.0f);
}

TEST_F(ModelInterfaceTest, ReplicateCountIsConvertedToALong) {
    clsSingleCohort m;
    m.Create(data_);
    // Fractions round half to even here as well: 499.5 gives 500 and 2.5 gives 2. Numeric text is
    // accepted.
    const std::pair<mivo::Variant, int32_t> cases[] = {{mivo::Variant(499.5), 500},
                                                       {mivo::Variant(2.5), 2},
                                                       {mivo::Variant(std::string("12")), 12},
                                                       {mivo::Variant(int16_t{7}), 7}};
    for (const auto& [v, expected] : cases) {
        m.NumBootStraps(v);
        EXPECT_EQ(m.NumBootStraps(), expected);
    }
    EXPECT_EQ(ErrorOf([&] { m.NumBootStraps(mivo::Variant(std::string("abc"))); }),
              mivo::rt::TypeMismatch);
    // 3e10 is beyond the 32-bit limit of 2147483647.
    EXPECT_EQ(ErrorOf([&] { m.NumBootStraps(mivo::Variant(3e10)); }), mivo::rt::Overflow);
    // Conversion must succeed before the count is stored, so both failures leave the 7 from the
    // last case.
    EXPECT_EQ(m.NumBootStraps(), 7);
}

TEST_F(ModelInterfaceTest, PeriodIndicesOutsideTheVectorsAreSubscriptErrors) {
    clsSingleCohort m;
    m.Create(data_);
    // Periods run from 1 to 200; 0 and 201 are the nearest indices outside, and both reads and
    // writes are checked.
    EXPECT_EQ(ErrorOf([&] { m.Nt(0); }), mivo::rt::SubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { m.Nt(201); }), mivo::rt::SubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { m.CatchVector(201, 1.0f); }), mivo::rt::SubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { m.ObsTCatchRef(0); }), mivo::rt::SubscriptOutOfRange);
    // The last valid period raises nothing, which pins the upper bound at exactly 200.
    EXPECT_EQ(ErrorOf([&] { m.Nt(200); }), 0);
}

}  // namespace
