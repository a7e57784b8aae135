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
#include "ErrorNumbers.h"
#include "MUtility.h"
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
// Bytes of a model record of the no-recruitment model after a fit over n
// included periods: 1694 bytes of fixed fields, Q as a Double Variant (10),
// the weights as an array of Integer Variants (12 + 4n) and the regressors
// or period labels as an array of Double Variants (12 + 10n).
constexpr int32_t CohortRecordLength(int32_t n) {
    return 1694 + 10 + (12 + 4 * n) + (12 + 10 * n);
}
constexpr int32_t kEmptyBootStrapRecord = 16000;

// Opens the model's residuals to the test, to spoil one.
class CohortProbe : public clsSingleCohort {
  public:
    using clsSingleCohort::ResidVec_;
};

// What a fit left behind when it was logged.
struct Snapshot {
    mivo::Array1<double> finalEsts;
    std::vector<float> nt, fitted, resid;
    float rSqr = 0.0f;
    std::optional<double> q;
    double gammaShape = 0.0, gammaRate = 0.0;
    mivo::Array1<float> obsCPUE, expCPUE, popNums, expCatchNums;
    bool toggled4 = true;
    int32_t presentColumns = 0;
};

Snapshot Take(clsSingleCohort& m, clsMIVOData& d) {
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
    s.obsCPUE = d.ObsCPUE();
    s.expCPUE = d.ExpCPUE();
    s.popNums = d.PopNums();
    s.expCatchNums = d.ExpCatchNums();
    s.toggled4 = d.ToggledIn(4);
    for (int32_t c = 1; c <= NumDataColumns; ++c) s.presentColumns += d.ColPresent(c) ? 1 : 0;
    return s;
}

class FitBlobTest : public mivo::test::LoggedTest {
  protected:
    FitBlobTest() {
        const char* old = std::getenv("TMPDIR");
        if (old) oldTmpDir_ = old;
        ::setenv("TMPDIR", tmp_.Path().c_str(), 1);
        gSource.clear();
        gTarget.clear();

        // 20 periods of a cohort with lognormal noise on the fitted catches.
        const modeltest::Cohort c{10000.0, 0.0005, 0.05, modeltest::VaryingEffort(kPeriods, 200.0)};
        const auto C = modeltest::AsStored(modeltest::TrueCatches(c));
        const auto Y = modeltest::AsStored(modeltest::WithNoise(C, 0.1, 7));
        manager_.Create(data_);
        modeltest::FillDataSet(data_, C, Y, c.E);
        data_.DSFName(file_);
        data_.DSDesc("Cohort with two fits");
        M_ = static_cast<float>(c.M);
        manager_.SaveAsMIVO3();
    }
    ~FitBlobTest() override {
        gSource.clear();
        gTarget.clear();
        if (oldTmpDir_)
            ::setenv("TMPDIR", oldTmpDir_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    // The manager's calling order of a new fit up to the fitted columns.
    template <class Model = clsSingleCohort>
    std::unique_ptr<Model> Fit(int32_t fitOp) {
        auto m = std::make_unique<Model>();
        m->Create(data_);
        m->WhichMeth(mtNoRecruitment);
        m->SetColumnRefs();
        m->FitOp(fitOp);
        m->Mort(M_);
        m->CalcDiscCatches();
        EXPECT_TRUE(m->CalcInitEstimates());
        EXPECT_TRUE(m->CalcFinalEstimates());
        m->CalcCPUEVectors();
        m->SetRSquared();
        return m;
    }

    // Logging: the block goes to the end of the working copy, then the
    // whole file is rebuilt.
    clsFit& Log(IMethod& m, const std::string& name) {
        data_.LogOrReload(true);
        clsFit* fit = data_.GetANewLog(m, name);
        fit->Start(static_cast<int32_t>(fs::file_size(gTarget)) + 1);
        m.SaveAsMIVO3(*fit);
        manager_.SaveAsMIVO3();
        data_.LogOrReload(false);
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
    std::unique_ptr<clsSingleCohort> Reload(clsMIVOData& opened, clsFit& fit) {
        auto m = std::make_unique<clsSingleCohort>();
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

    void ExpectSameFit(clsSingleCohort& m, clsMIVOData& opened, const Snapshot& s) {
        const Snapshot now = Take(m, opened);
        EXPECT_EQ(now.finalEsts, s.finalEsts);
        EXPECT_EQ(now.nt, s.nt);
        EXPECT_EQ(now.fitted, s.fitted);
        EXPECT_EQ(now.resid, s.resid);
        EXPECT_EQ(now.rSqr, s.rSqr);
        EXPECT_EQ(now.q, s.q);
        EXPECT_EQ(now.obsCPUE, s.obsCPUE);
        EXPECT_EQ(now.expCPUE, s.expCPUE);
        EXPECT_EQ(now.popNums, s.popNums);
        EXPECT_EQ(now.expCatchNums, s.expCatchNums);
        EXPECT_EQ(now.toggled4, s.toggled4);
    }

    mivo::test::TempFolder dir_, tmp_;
    std::string file_ = (dir_ / "cohort.mv3").string();
    std::optional<std::string> oldTmpDir_;
    clsMIVOData data_;
    clsMethManager manager_;
    float M_ = 0.0f;
};

TEST_F(FitBlobTest, TwoLoggedFitsLieBackToBackAndEachReloadsAsItWasFitted) {
    auto lsq = Fit(emLeastSquares);
    const Snapshot first = Take(*lsq, data_);
    Log(*lsq, "Least squares");

    // The second fit leaves period 4 out, so each block keeps its own flags.
    data_.Toggle(4);
    auto gamma = Fit(emGamma);
    const Snapshot second = Take(*gamma, data_);
    ASSERT_FALSE(second.toggled4);
    Log(*gamma, "Gamma");

    // Header and data-set record (three data columns), then two index
    // records, then the blocks.
    const int32_t p = 120 + 38 + 3 * 820;
    const clsFit& f1 = data_.LoggedFit(1);
    const clsFit& f2 = data_.LoggedFit(2);
    EXPECT_EQ(f1.Start(), p + 2 * FitIndexRecordLength);
    EXPECT_EQ(f2.Start(), f1.TheEnd());
    EXPECT_EQ(f2.TheEnd(), static_cast<int32_t>(fs::file_size(file_)) + 1);
    EXPECT_EQ(f1.FitOp(), emLeastSquares);
    EXPECT_EQ(f2.FitOp(), emGamma);
    // Each block: the model record, the fit-block data-set record with
    // every present column and the 200 flags, and a bootstrap record with
    // no replicates.
    for (const auto& [fit, snap] : {std::pair{&f1, &first}, std::pair{&f2, &second}}) {
        EXPECT_EQ(fit->TheEnd() - fit->Start(), CohortRecordLength(kPeriods) +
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
        EXPECT_EQ(m->GammaShape(), second.gammaShape);
        EXPECT_EQ(m->GammaRate(), second.gammaRate);
    }
}

TEST_F(FitBlobTest, AReloadedGammaFitHasTheFittedShapeAndRate) {
    auto m = Fit(emGamma);
    const double shape = m->GammaShape(), rate = m->GammaRate();
    // A later evaluation elsewhere (a bootstrap refit does many) moves the
    // working pair.
    mivo::Array1<double> x(1);
    x(1) = 1.3 * m->FinalEsts()(1);
    m->MinFunc(x, 1);
    ASSERT_NE(m->GammaShape(), shape);
    Log(*m, "Gamma");

    clsMIVOData opened;
    Open(opened);
    auto back = Reload(opened, opened.LoggedFit(1));
    EXPECT_EQ(back->GammaShape(), shape);
    EXPECT_EQ(back->GammaRate(), rate);
}

TEST_F(FitBlobTest, AModelRecordThatCannotBeWrittenWritesNoBlock) {
    auto m = Fit<CohortProbe>(emLeastSquares);
    m->ResidVec_(3) = std::numeric_limits<float>::quiet_NaN();
    const std::string copy = gTarget;
    const std::string before = mivo::test::ReadBytes(copy);

    data_.LogOrReload(true);
    clsFit* fit = data_.GetANewLog(*m, "Spoilt");
    const int32_t start = static_cast<int32_t>(before.size()) + 1;
    fit->Start(start);
    EXPECT_EQ(ErrorOf([&] { m->SaveAsMIVO3(*fit); }), ERR_WRITE_FAILURE);
    EXPECT_EQ(fit->Start(), start);
    EXPECT_EQ(fit->TheEnd(), 0);
    // Neither the model record nor the records behind it were written.
    EXPECT_EQ(mivo::test::ReadBytes(copy), before);
}

TEST_F(FitBlobTest, ABlockThatFailsToReadStopsAtTheFailingRecord) {
    auto m = Fit(emLeastSquares);
    Log(*m, "Least squares");
    const std::string good = mivo::test::ReadBytes(file_);
    const auto start = static_cast<size_t>(data_.LoggedFit(1).Start());
    const size_t record = static_cast<size_t>(CohortRecordLength(kPeriods));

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

}  // namespace
