// Logged fits inside the data-set file: a fitted no-recruitment model logs
// its block into the working copy, the fit manager rebuilds the file, the
// file is opened again and each fit reloads with the estimates, fitted
// columns and R squared it was logged with; blocks that cannot be written
// or read stop where they fail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "../models/ModelTestSupport.h"
#include "../models/ProductionTestSupport.h"
#include "ErrorModel.h"
#include "ErrorNumbers.h"
#include "MUtility.h"
#include "ModelCatalogue.h"
#include "ModelFactory.h"
#include "clsFit.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "clsSingleCohort.h"
#include "modMIVOGlobals.h"
#include "modObjIO.h"

namespace fs = std::filesystem;

namespace {

using mivo::test::ErrorOf;

constexpr int16_t kPeriods = 20;
constexpr int32_t kEmptyBootStrapRecord = 16000;

// Opens the model's residuals to the test, to spoil one.
class CohortProbe : public clsSingleCohort {
  public:
    using clsSingleCohort::Per;
};

// --- data sets made from a stock each model family describes ---

// Catches of a stock in numbers taken in the middle of each period, each
// equal to q·E·Nmid: with S = N(t) + R(t) (R the recruits at the start of
// the period), Nmid = e^(-M/2)·S - C/2 gives C = q·E·e^(-M/2)·S / (1 + q·E/2),
// and N(t+1) = e^(-M)·S - e^(-M/2)·C.
std::vector<double> NumbersCatches(double N1, double q, double M, const std::vector<double>& E,
                                   const std::function<double(size_t)>& recruits) {
    std::vector<double> C;
    const double eM = std::exp(-M), eM2 = std::exp(-M / 2.0);
    double N = N1;
    for (size_t t = 0; t < E.size(); ++t) {
        const double S = N + recruits(t);
        C.push_back(q * E[t] * eM2 * S / (1.0 + q * E[t] / 2.0));
        N = eM * S - eM2 * C.back();
    }
    return C;
}

// A recruitment index that rises and falls over the periods.
double RecruitIndexAt(size_t t) {
    return 500.0 * (1.0 + 0.4 * std::cos(0.9 * static_cast<double>(t)));
}

// One model family: its ModelType, natural mortality, a data set made from
// a stock it describes (lognormal noise on the fitted catches), and the
// bytes of its model record after a fit over n included periods.
struct Family {
    const char* name;
    int32_t modelType;
    float M;
    std::function<void(clsMIVOData&)> fill;
    std::function<int32_t(int32_t)> recordLength;
};

// Model records after a fit: 1694 bytes of the fields every class writes
// alike (with Z as an Empty Variant and three Double estimates), Q as a
// Double Variant (10), then what each class adds. The depletion models keep
// their weights as arrays of Integer Variants (12 + 4n) and their
// regressors or period labels as arrays of Double Variants (12 + 10n); the
// production models both as Single arrays (12 + 4n each).
const Family kFamilies[] = {
    {"no recruitment", mtNoRecruitment, 0.05f,
     [](clsMIVOData& d) {
         const std::vector<double> E = modeltest::VaryingEffort(kPeriods, 200.0);
         const auto C = modeltest::AsStored(
             NumbersCatches(10000.0, 0.0005, 0.05, E, [](size_t) { return 0.0; }));
         modeltest::FillDataSet(d, C, modeltest::AsStored(modeltest::WithNoise(C, 0.1, 7)), E);
     },
     [](int32_t n) { return 1694 + 10 + (12 + 4 * n) + (12 + 10 * n); }},
    {"constant recruitment", mtConstantRecruitment, 0.2f,
     [](clsMIVOData& d) {
         // K = 10000 and R = (e^M - 1)·K, from N(1) = K.
         const double K = 10000.0, M = 0.2;
         const std::vector<double> E = modeltest::VaryingEffort(kPeriods, 400.0);
         const auto C = modeltest::AsStored(
             NumbersCatches(K, 0.0005, M, E, [&](size_t) { return (std::exp(M) - 1.0) * K; }));
         modeltest::FillDataSet(d, C, modeltest::AsStored(modeltest::WithNoise(C, 0.1, 8)), E);
     },
     // Z as a Single: 2 bytes more.
     [](int32_t n) { return 1694 + 2 + 10 + (12 + 4 * n) + (12 + 10 * n); }},
    {"recruitment index", mtRecruitIndex, 0.1f,
     [](clsMIVOData& d) {
         // N1 = 5000, Lambda = 2 recruits per unit of index.
         const std::vector<double> E = modeltest::VaryingEffort(kPeriods, 300.0);
         const auto C = modeltest::AsStored(NumbersCatches(
             5000.0, 0.0005, 0.1, E, [](size_t t) { return 2.0 * RecruitIndexAt(t); }));
         modeltest::FillDataSet(d, C, modeltest::AsStored(modeltest::WithNoise(C, 0.1, 9)), E);
         d.AddColumn(Recruit_Index);
         for (int32_t t = 1; t <= kPeriods; ++t)
             d.RecruitIndex(t, RecruitIndexAt(static_cast<size_t>(t - 1)));
         d.DoColumnConversions();
     },
     // Four Double Variants for the estimates: 16 bytes more.
     [](int32_t n) { return 1694 + 16 + 10 + (12 + 4 * n) + (12 + 10 * n); }},
    {"production (Schaefer)", mtSchaefer, 0.0f,
     [](clsMIVOData& d) {
         std::vector<double> E;
         for (int t = 0; t < kPeriods; ++t)
             E.push_back(100.0 + 600.0 * std::sin(M_PI * t / (kPeriods - 1)));
         const auto C = modeltest::AsStored(prodtest::TrueCatches({5, 10000.0, 0.4, 0.0005}, E));
         prodtest::FillWeightData(d, C, modeltest::AsStored(modeltest::WithNoise(C, 0.1, 10)), E);
     },
     // Four Doubles (8 more) and Z as a Single (2 more).
     [](int32_t n) { return 1694 + 8 + 2 + 10 + (12 + 4 * n) + (12 + 4 * n); }},
};

// What a fit left behind when it was logged.
struct Snapshot {
    mivo::Array1<double> finalEsts;
    std::vector<float> nt, fitted, resid;
    float rSqr = 0.0f;
    std::optional<double> q;
    double gammaShape = 0.0, gammaRate = 0.0;
    std::vector<mivo::Array1<float>> computed;  // the computed columns 10..15
    bool toggled4 = true;
    int32_t presentColumns = 0;
};

Snapshot Take(clsModelBase& m, clsMIVOData& d) {
    Snapshot s;
    s.finalEsts = m.FinalEsts();
    for (int16_t t = 1; t <= kPeriods + 1; ++t) s.nt.push_back(m.Nt(t));
    for (int16_t t = 1; t <= 200; ++t) {
        s.fitted.push_back(m.FittedVec(t));
        s.resid.push_back(m.ResidVec(t));
    }
    s.rSqr = m.RSqr();
    s.q = m.Q();
    s.gammaShape = m.GammaShape();
    s.gammaRate = m.GammaRate();
    s.computed = {d.ObsCPUE(),      d.ExpCPUE(), d.ExpCatchWt(),
                  d.ExpCatchNums(), d.PopWt(),   d.PopNums()};
    s.toggled4 = d.ToggledIn(4);
    for (int32_t c = 1; c <= NumDataColumns; ++c) s.presentColumns += d.ColPresent(c) ? 1 : 0;
    return s;
}

class FitBlobTest : public mivo::test::LoggedTest {
  protected:
    ~FitBlobTest() override {
        gSource.clear();
        gTarget.clear();
    }

    // A new data set of the family's stock with its fit manager, saved.
    void Prepare(const Family& f) {
        gSource.clear();
        gTarget.clear();
        family_ = &f;
        manager_ = std::make_unique<clsMethManager>();
        data_ = std::make_unique<clsMIVOData>();
        manager_->Create(*data_);
        f.fill(*data_);
        data_->DSFName(file_);
        data_->DSDesc(std::string("Logged fits: ") + f.name);
        manager_->SaveAsMIVO3();
    }

    // The manager's calling order of a new fit up to the fitted columns.
    std::unique_ptr<clsModelBase> Fit(int32_t fitOp, std::unique_ptr<clsModelBase> m = nullptr) {
        if (!m) m = NewModelOf(family_->modelType);
        modeltest::PrepareModel(*m, *data_, fitOp, family_->M, family_->modelType);
        EXPECT_TRUE(m->CalcInitEstimates());
        EXPECT_TRUE(m->CalcFinalEstimates());
        m->CalcCPUEVectors();
        m->SetRSquared();
        return m;
    }

    static std::unique_ptr<clsModelBase> NewModelOf(int32_t type) {
        std::unique_ptr<IMethod> m = NewModel(type);
        auto* base = dynamic_cast<clsModelBase*>(m.get());
        if (!base) return nullptr;
        m.release();
        return std::unique_ptr<clsModelBase>(base);
    }

    // Logging: the block goes to the end of the working copy, then the
    // whole file is rebuilt.
    clsFit& Log(IMethod& m, const std::string& name) {
        data_->LogOrReload(true);
        clsFit* fit = data_->GetANewLog(m, name);
        fit->Start(static_cast<int32_t>(fs::file_size(gTarget)) + 1);
        m.SaveAsMIVO3(*fit);
        manager_->SaveAsMIVO3();
        data_->LogOrReload(false);
        return *fit;
    }

    // Opening as the main window does: a copy of the file is read, its
    // header, data-set record and index records.
    void Open(clsMIVOData& opened) {
        const std::string copy = GetTempFile();
        fs::copy_file(file_, copy, fs::copy_options::overwrite_existing);
        opened.LogOrReload(false);
        opened.DSFName(file_);
        opened.Source(copy);
        int32_t pos = 1;
        opened.Read(pos);
        gSource = copy;
        gTarget = copy;
        for (int32_t k = 1; k <= opened.M2KLoggedFits(); ++k) {
            auto fit = std::make_unique<clsFit>();
            fit->Read(pos);
            opened.AddLoggedFit(std::move(fit));
        }
    }

    // Reloading as the fit manager does, up to the trajectory.
    std::unique_ptr<clsModelBase> Reload(clsMIVOData& opened, clsFit& fit) {
        auto m = NewModelOf(fit.MethType());
        m->Create(opened);
        m->WhichMeth(fit.MethType());
        opened.LogOrReload(true);
        m->OpenAsMIVO3(fit);
        m->SetColumnRefs();
        m->CalcDiscCatches();
        m->CopyFinalToWorkEsts();
        m->CalcPopTraj();
        return m;
    }

    void ExpectSameFit(clsModelBase& m, clsMIVOData& opened, const Snapshot& s) {
        const Snapshot now = Take(m, opened);
        EXPECT_EQ(now.finalEsts, s.finalEsts);
        EXPECT_EQ(now.nt, s.nt);
        EXPECT_EQ(now.fitted, s.fitted);
        EXPECT_EQ(now.resid, s.resid);
        EXPECT_EQ(now.rSqr, s.rSqr);
        EXPECT_EQ(now.q, s.q);
        EXPECT_EQ(now.gammaShape, s.gammaShape);
        EXPECT_EQ(now.gammaRate, s.gammaRate);
        EXPECT_EQ(now.computed, s.computed);
        EXPECT_EQ(now.toggled4, s.toggled4);
    }

    mivo::test::TempFolder dir_, tmp_;
    // The program's temporary files go to tmp_ while the test runs.
    mivo::test::ScopedTmpDir tmpDir_{tmp_.Path()};
    std::string file_ = (dir_ / "stock.mv3").string();
    const Family* family_ = nullptr;
    std::unique_ptr<clsMIVOData> data_;
    std::unique_ptr<clsMethManager> manager_;
};

TEST_F(FitBlobTest, TwoLoggedFitsLieBackToBackAndEachReloadsAsItWasFitted) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        Prepare(f);
        auto lsq = Fit(emLeastSquares);
        const Snapshot first = Take(*lsq, *data_);
        Log(*lsq, "Least squares");

        // The second fit leaves period 4 out, so each block keeps its own flags.
        data_->Toggle(4);
        auto gamma = Fit(emGamma);
        const Snapshot second = Take(*gamma, *data_);
        ASSERT_FALSE(second.toggled4);
        Log(*gamma, "Gamma");

        // Header and data-set record (the data columns only), then two
        // index records, then the blocks.
        int32_t dataColumns = 0;
        for (int32_t c = 1; c <= NumDataColumns; ++c)
            dataColumns += data_->ColPresent(c) && !data_->DBSysOnly(c) ? 1 : 0;
        const int32_t p = 120 + 38 + dataColumns * 820;
        const clsFit& f1 = data_->LoggedFit(1);
        const clsFit& f2 = data_->LoggedFit(2);
        EXPECT_EQ(f1.Start(), p + 2 * FitIndexRecordLength);
        EXPECT_EQ(f2.Start(), f1.TheEnd());
        EXPECT_EQ(f2.TheEnd(), static_cast<int32_t>(fs::file_size(file_)) + 1);
        EXPECT_EQ(f1.FitOp(), emLeastSquares);
        EXPECT_EQ(f2.FitOp(), emGamma);
        // Each block: the model record, the fit-block data-set record with
        // every present column and the 200 flags, and a bootstrap record
        // with no replicates.
        for (const auto& [fit, snap] : {std::pair{&f1, &first}, std::pair{&f2, &second}}) {
            EXPECT_EQ(fit->TheEnd() - fit->Start(), f.recordLength(kPeriods) +
                                                        (38 + 820 * snap->presentColumns + 400) +
                                                        kEmptyBootStrapRecord);
        }

        clsMIVOData opened;
        Open(opened);
        ASSERT_EQ(opened.NumLoggedFits(), 2);
        EXPECT_FALSE(opened.ColPresent(Exp_CPUE));  // the file's own record has no fitted columns
        {
            SCOPED_TRACE("least squares");
            auto m = Reload(opened, opened.LoggedFit(1));
            ExpectSameFit(*m, opened, first);
            EXPECT_FALSE(m->IsBSDone());
            EXPECT_EQ(m->NumBootStraps(), gNumBootStraps);
        }
        {
            SCOPED_TRACE("gamma");
            auto m = Reload(opened, opened.LoggedFit(2));
            ExpectSameFit(*m, opened, second);
        }
    }
}

TEST_F(FitBlobTest, AReloadedGammaFitHasTheFittedShapeAndRate) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        Prepare(f);
        auto m = Fit(emGamma);
        const double shape = m->GammaShape(), rate = m->GammaRate();
        // A later evaluation elsewhere (a bootstrap refit does many) moves
        // the working pair: the first parameter 30% up, the second (Lambda
        // or r, the third of FinalEsts) where the fit left it.
        const mivo::Array1<double> est = m->FinalEsts();
        mivo::Array1<double> x(2);
        x(1) = 1.3 * est(1);
        x(2) = est(3);
        m->MinFunc(x, 2);
        ASSERT_NE(m->GammaShape(), shape);
        Log(*m, "Gamma");

        clsMIVOData opened;
        Open(opened);
        auto back = Reload(opened, opened.LoggedFit(1));
        EXPECT_EQ(back->GammaShape(), shape);
        EXPECT_EQ(back->GammaRate(), rate);
    }
}

TEST_F(FitBlobTest, AModelRecordThatCannotBeWrittenWritesNoBlock) {
    Prepare(kFamilies[0]);
    auto probe = std::make_unique<CohortProbe>();
    CohortProbe& m = *probe;
    auto fitted = Fit(emLeastSquares, std::move(probe));
    m.Per().ResidVec(3) = std::numeric_limits<float>::quiet_NaN();
    const std::string copy = gTarget;
    const std::string before = mivo::test::ReadBytes(copy);

    data_->LogOrReload(true);
    clsFit* fit = data_->GetANewLog(m, "Spoilt");
    const int32_t start = static_cast<int32_t>(before.size()) + 1;
    fit->Start(start);
    EXPECT_EQ(ErrorOf([&] { m.SaveAsMIVO3(*fit); }), ERR_WRITE_FAILURE);
    EXPECT_EQ(fit->Start(), start);
    EXPECT_EQ(fit->TheEnd(), 0);
    // Neither the model record nor the records behind it were written.
    EXPECT_EQ(mivo::test::ReadBytes(copy), before);
    // The log tells where: the driver, the record and the block.
    std::string log;
    for (const std::string& line : LogLines()) log += line + "\n";
    for (const char* where :
         {"WriteObj", "clsSingleCohort_Save", "clsSingleCohort_IMethod_SaveAsMIVO3"})
        EXPECT_NE(log.find(where), std::string::npos) << where;
}

TEST_F(FitBlobTest, ABlockThatFailsToReadStopsAtTheFailingRecord) {
    Prepare(kFamilies[0]);
    auto m = Fit(emLeastSquares);
    Log(*m, "Least squares");
    const std::string good = mivo::test::ReadBytes(file_);
    const auto start = static_cast<size_t>(data_->LoggedFit(1).Start());
    const auto record = static_cast<size_t>(kFamilies[0].recordLength(kPeriods));

    // What became of the data set's record behind the model record.
    enum class DataSet { NotRead, Failed, Read };
    struct Case {
        const char* where;
        std::function<void(std::string&)> damage;
        DataSet dataSet;
    };
    const Case cases[] = {
        // Q's tag (at 62 in the record) names no type: the data set's
        // record is not read from the wrong place.
        {"in the model record", [&](std::string& b) { b[start - 1 + 62] = 99; }, DataSet::NotRead},
        {"in the data-set record", [&](std::string& b) { b.resize(start - 1 + record + 500); },
         DataSet::Failed},
        // The first cell's tag claims a Double.
        {"in the bootstrap record",
         [&](std::string& b) { b[b.size() - kEmptyBootStrapRecord] = 5; }, DataSet::Read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        std::string bytes = good;
        c.damage(bytes);
        mivo::test::WriteBytes(file_, bytes);
        clsMIVOData opened;
        Open(opened);
        services_.messages.clear();
        const auto catches = opened.CatchNums();
        std::vector<bool> present;
        for (int32_t col = 1; col <= NumDataColumns; ++col)
            present.push_back(opened.ColPresent(col));
        auto back = std::make_unique<clsSingleCohort>();
        back->Create(opened);
        opened.LogOrReload(true);
        EXPECT_EQ(ErrorOf([&] { back->OpenAsMIVO3(opened.LoggedFit(1)); }), ERR_READ_FAILURE);
        // The data set's own failure is shown; the others are only logged.
        EXPECT_EQ(services_.messages.size(), c.dataSet == DataSet::Failed ? 1u : 0u);
        EXPECT_EQ(opened.ColPresent(Exp_CPUE), c.dataSet == DataSet::Read);
        if (c.dataSet != DataSet::Read) {
            EXPECT_EQ(opened.CatchNums(), catches);
            for (int32_t col = 1; col <= NumDataColumns; ++col)
                EXPECT_EQ(opened.ColPresent(col), present[static_cast<size_t>(col - 1)]) << col;
        }
    }
}

TEST_F(FitBlobTest, AReloadedFitBootstrapsAsTheFitItWasLoggedFrom) {
    // A reloaded fit has its estimates, residuals and gamma pair from the
    // block but no regression columns of its own start: with the clock (and
    // so the seed) unchanged its bootstrap gives the replicates of the fit
    // it was logged from, and the replicates stored with the block come back.
    InitGlobals();
    const int32_t savedNum = gNumBootStraps;
    gNumBootStraps = 8;
    for (const Family& f : kFamilies) {
        for (int32_t fitOp : {emLeastSquares, emLogTransform, emGamma}) {
            SCOPED_TRACE(std::string(f.name) + " FitOp " + std::to_string(fitOp));
            Prepare(f);
            auto m = Fit(fitOp);
            m->CalcBootStraps();
            ASSERT_TRUE(m->IsBSDone());
            std::vector<float> before;
            for (int32_t p = 1; p <= 8; ++p)
                for (int32_t b = 1; b <= 8; ++b) before.push_back(m->BootStrap(p, b));
            Log(*m, "Bootstrapped");

            clsMIVOData opened;
            Open(opened);
            auto back = Reload(opened, opened.LoggedFit(1));
            ASSERT_TRUE(back->IsBSDone());
            std::vector<float> stored, again;
            for (int32_t p = 1; p <= 8; ++p)
                for (int32_t b = 1; b <= 8; ++b) stored.push_back(back->BootStrap(p, b));
            EXPECT_EQ(stored, before);
            back->CalcBootStraps();
            ASSERT_TRUE(back->IsBSDone());
            for (int32_t p = 1; p <= 8; ++p)
                for (int32_t b = 1; b <= 8; ++b) again.push_back(back->BootStrap(p, b));
            EXPECT_EQ(again, before);
        }
    }
    gNumBootStraps = savedNum;
}

TEST_F(FitBlobTest, WithoutTheFitBlockFormTheBlockIsNeitherWrittenNorRead) {
    // In its file form the data set would write its header and record over
    // the file's own, and read the file's own record in place of the fit's.
    Prepare(kFamilies[0]);
    auto m = Fit(emLeastSquares);
    Log(*m, "Least squares");
    const std::string copy = gTarget;
    const std::string before = mivo::test::ReadBytes(copy);

    clsFit again;
    again.Start(static_cast<int32_t>(before.size()) + 1);
    data_->LogOrReload(false);
    EXPECT_EQ(ErrorOf([&] { m->SaveAsMIVO3(again); }), ERR_UNEXPECTED);
    EXPECT_EQ(again.TheEnd(), 0);
    EXPECT_EQ(mivo::test::ReadBytes(copy), before);

    clsMIVOData opened;
    Open(opened);
    auto back = NewModelOf(mtNoRecruitment);
    back->Create(opened);
    EXPECT_EQ(ErrorOf([&] { back->OpenAsMIVO3(opened.LoggedFit(1)); }), ERR_UNEXPECTED);
    EXPECT_FALSE(back->Q().has_value());
    EXPECT_FALSE(opened.ColPresent(Exp_CPUE));
}

}  // namespace
