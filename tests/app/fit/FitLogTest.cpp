// The fit manager's log of named fits and its bootstraps, on a fitted
// no-recruitment model of a stock made for the test: logging, deleting and
// reloading round trips byte for byte; a failure at any step (a block that
// cannot be written, a rebuild that cannot replace the file, a block that
// cannot be read, a name that is not logged) leaves the file, the working
// copy, the log and the current fit as they were; the saved-fits window's
// rows and commands; bootstrap runs, levels and limits; the printout.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "../models/ModelTestSupport.h"
#include "ErrorModel.h"
#include "ErrorNumbers.h"
#include "IntervalCommands.h"
#include "ModelCatalogue.h"
#include "ModelFactory.h"
#include "SavedFits.h"
#include "TestSupport.h"
#include "clsFit.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "modMIVOGlobals.h"
#include "modObjIO.h"

namespace fs = std::filesystem;

namespace {

using mivo::test::ReadBytes;
using mivo::test::WithoutWriteAccess;

class FitLogTest : public mivo::test::LoggedTest {
  protected:
    FitLogTest() {
        InitGlobals();
        saved_ = gSettings;
        gSource.clear();
        gTarget.clear();
        meth_.Create(data_);
        const modeltest::Design d = modeltest::ShortDesign(0.1);
        modeltest::FillDataSet(data_, d.C, d.Y, d.cohort.E);
        data_.DSFName(file_);
        data_.DSDesc("Logged fits");
        meth_.SaveAsMIVO3();
        SeedCurrentFit();
    }
    ~FitLogTest() override {
        gSource.clear();
        gTarget.clear();
        gSettings = saved_;
    }

    // A log fit of the stock, logged by hand as "seed" and reloaded through
    // the fit manager, which makes it the current fit.
    void SeedCurrentFit() {
        std::unique_ptr<IMethod> m = NewModel(mtNoRecruitment);
        modeltest::PrepareModel(*m, data_, emLogTransform, 0.05f, mtNoRecruitment);
        ASSERT_TRUE(m->CalcInitEstimates());
        ASSERT_TRUE(m->CalcFinalEstimates());
        m->CalcCPUEVectors();
        m->SetRSquared();
        data_.LogOrReload(true);
        clsFit* fit = data_.GetANewLog(*m, "seed");
        fit->Start(static_cast<int32_t>(fs::file_size(gTarget)) + 1);
        m->SaveAsMIVO3(*fit);
        meth_.SaveAsMIVO3();
        data_.LogOrReload(false);
        ASSERT_TRUE(meth_.ReLoadFit(*fit));
        ASSERT_TRUE(meth_.MethDefined());
    }

    // The printed report: the current model's own values, a fingerprint of
    // the current fit.
    std::vector<std::string> CurrentFit() {
        services_.printed.clear();
        meth_.PrintParameters();
        return services_.printed;
    }

    std::vector<std::string> LogNames() {
        std::vector<std::string> names;
        for (int32_t i = 1; i <= data_.NumLoggedFits(); ++i)
            names.push_back(mivo::Trim(data_.LoggedFit(i).FitName()));
        return names;
    }

    // Everything a failed operation must leave alone.
    struct State {
        std::string file, copy, copyName;
        std::vector<std::string> log, fit;
        std::vector<std::pair<int32_t, int32_t>> blocks;
        bool logOrReload, fitLogged, dirty;
        bool operator==(const State&) const = default;
    };
    State Now() {
        State s{ReadBytes(file_),    ReadBytes(gTarget), gTarget,
                LogNames(),          CurrentFit(),       {},
                data_.LogOrReload(), meth_.FitLogged(),  data_.IsDirty()};
        for (int32_t i = 1; i <= data_.NumLoggedFits(); ++i)
            s.blocks.emplace_back(data_.LoggedFit(i).Start(), data_.LoggedFit(i).TheEnd());
        EXPECT_EQ(gSource, gTarget);
        return s;
    }

    MinimiserSettings saved_;
    mivo::test::TempFolder dir_, tmp_;
    mivo::test::ScopedTmpDir tmpDir_{tmp_.Path()};
    std::string file_ = (dir_.Path() / "stock.mv3").string();
    clsMIVOData data_;
    clsMethManager meth_;
};

TEST_F(FitLogTest, LogDeleteAndReloadRoundTripByteForByte) {
    const std::string before = ReadBytes(file_);
    const std::vector<std::string> fit = CurrentFit();

    services_.inputAnswers.push_back("base case");
    meth_.LogCurrentFit();
    EXPECT_TRUE(meth_.FitLogged());
    EXPECT_FALSE(data_.LogOrReload());
    EXPECT_EQ(LogNames(), (std::vector<std::string>{"seed", "base case"}));
    const std::string logged = ReadBytes(file_);
    EXPECT_EQ(ReadBytes(gTarget), logged) << "the working copy follows the file";
    const clsFit& entry = data_.LoggedFit(2);
    EXPECT_EQ(entry.TheEnd(), static_cast<int32_t>(logged.size()) + 1);
    // Reloaded, the fit is the one logged; saved again, the file is the same.
    ASSERT_TRUE(meth_.ReLoadFit(data_.LoggedFit(2)));
    EXPECT_FALSE(meth_.FitLogged()) << "a reloaded fit can be logged again";
    EXPECT_EQ(CurrentFit(), fit);
    meth_.SaveAsMIVO3();
    EXPECT_EQ(ReadBytes(file_), logged);

    meth_.DeleteLoggedFit("base case");
    EXPECT_EQ(LogNames(), std::vector<std::string>{"seed"});
    EXPECT_EQ(ReadBytes(file_), before);
    EXPECT_EQ(ReadBytes(gTarget), before);
}

TEST_F(FitLogTest, AFailedLogLeavesTheFileTheWorkingCopyTheLogAndTheFitAsTheyWere) {
    enum class Fault { NameCancelled, BlockWrite, Rebuild, NameTaken };
    struct Case {
        const char* name;
        Fault fault;
        size_t messages;  // what the saved-fits window's Add shows, in all
    } cases[] = {
        {"name cancelled", Fault::NameCancelled, 0},
        {"block cannot be written", Fault::BlockWrite, 1},
        {"file cannot be replaced", Fault::Rebuild, 1},
        {"name taken, then cancelled", Fault::NameTaken, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services_.messages.clear();
        services_.inputAnswers.clear();
        services_.inputs.clear();
        const State before = Now();
        SavedFits window(meth_, data_);
        if (c.fault == Fault::NameTaken) services_.inputAnswers.push_back("seed");
        if (c.fault == Fault::BlockWrite || c.fault == Fault::Rebuild)
            services_.inputAnswers.push_back("doomed");
        {
            // The working copy stays readable and, but for the block-write
            // case, writable.
            fs::permissions(gTarget, c.fault == Fault::BlockWrite ? fs::perms::owner_read
                                                                  : fs::perms::owner_all);
            std::optional<WithoutWriteAccess> guard;
            if (c.fault == Fault::BlockWrite) guard.emplace(tmp_.Path());
            if (c.fault == Fault::Rebuild) guard.emplace(dir_.Path());
            window.Add();
        }
        fs::permissions(gTarget, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(services_.messages.size(), c.messages);
        if (c.fault == Fault::BlockWrite || c.fault == Fault::Rebuild) {
            // The file is saved with the fit: the failure says why, and that
            // the file is as it was.
            std::string text = services_.messages.at(0).text;
            std::erase(text, '\r');
            EXPECT_EQ(text.rfind("Unable to Save Fit", 0), 0u) << text;
            EXPECT_NE(
                text.find(c.fault == Fault::Rebuild ? "while putting the new file in its place"
                                                    : "while writing the fit's results"),
                std::string::npos)
                << text;
            EXPECT_NE(text.find("may not be written to"), std::string::npos) << text;
            EXPECT_NE(text.find("on disk is unchanged"), std::string::npos) << text;
        }
        EXPECT_EQ(Now(), before);
        EXPECT_TRUE(window.AddEnabled());
    }
}

TEST_F(FitLogTest, ADataSetWithoutAFileOfItsOwnIsNotLogged) {
    for (const char* name : {"", "/somewhere/imported.txt", "/somewhere/old.mv2"}) {
        SCOPED_TRACE(name);
        data_.DSFName(name);
        services_.messages.clear();
        const std::string copy = ReadBytes(gTarget);
        services_.inputAnswers.push_back("never asked");
        meth_.LogCurrentFit();
        ASSERT_EQ(services_.messages.size(), 1u);
        EXPECT_EQ(services_.inputs.size(), 0u);
        services_.inputAnswers.clear();
        EXPECT_EQ(ReadBytes(gTarget), copy);
        EXPECT_EQ(data_.NumLoggedFits(), 1);
        EXPECT_FALSE(fs::exists(std::string(name) + ".mv3"));
    }
}

TEST_F(FitLogTest, AFailedDeleteKeepsTheFitInTheLogAndTellsTheUserOnce) {
    services_.inputAnswers.push_back("second");
    meth_.LogCurrentFit();
    enum class Fault { No, Cancel, Missing, Rebuild, DamagedCopy };
    struct Case {
        const char* name;
        Fault fault;
        size_t messages;  // the question included
    } cases[] = {
        {"answered No", Fault::No, 1},
        {"answered Cancel", Fault::Cancel, 1},
        {"name not logged", Fault::Missing, 2},
        {"file cannot be replaced", Fault::Rebuild, 2},
        {"working copy cannot be read", Fault::DamagedCopy, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services_.messages.clear();
        std::string copyBytes;
        if (c.fault == Fault::DamagedCopy) {
            // A working copy cut short: the blocks it should hold are gone.
            copyBytes = ReadBytes(gTarget);
            fs::resize_file(gTarget, static_cast<uintmax_t>(data_.LoggedFit(1).Start()));
        }
        const State before = Now();
        SavedFits window(meth_, data_);
        services_.messageAnswers.push_back(c.fault == Fault::No       ? mivo::vbNo
                                           : c.fault == Fault::Cancel ? mivo::vbCancel
                                                                      : mivo::vbYes);
        {
            std::optional<WithoutWriteAccess> guard;
            if (c.fault == Fault::Rebuild) guard.emplace(dir_.Path());
            window.Delete(c.fault == Fault::Missing ? "not logged" : "second");
        }
        EXPECT_EQ(services_.messages.size(), c.messages);
        if (c.messages == 2) {
            EXPECT_EQ(services_.messages[1].text.rfind("Unable to Delete Fit", 0), 0u);
        }
        if (c.fault == Fault::Rebuild || c.fault == Fault::DamagedCopy) {
            std::string text = services_.messages.at(1).text;
            std::erase(text, '\r');
            EXPECT_NE(text.find("on disk is unchanged"), std::string::npos) << text;
        }
        EXPECT_EQ(Now(), before);
        if (c.fault == Fault::DamagedCopy) mivo::test::WriteBytes(gTarget, copyBytes);
    }
}

TEST_F(FitLogTest, AFitThatCannotBeReadOrFoundLeavesTheCurrentFitAndTheData) {
    services_.inputAnswers.push_back("second");
    meth_.LogCurrentFit();
    // A logged fit whose block lies past the end of the file.
    auto broken = std::make_unique<clsFit>();
    broken->Create("broken");
    broken->MethType(mtNoRecruitment);
    broken->FitOp(emLogTransform);
    broken->Start(static_cast<int32_t>(fs::file_size(gTarget)) + 100);
    broken->TheEnd(broken->Start() + 5000);
    data_.AddLoggedFit(std::move(broken));
    const float catch3 = data_.DB(Catch_Nums, 3);
    const bool computed = data_.ColPresent(Exp_CPUE);
    ASSERT_TRUE(computed);

    for (const char* name : {"broken", "missing"}) {
        SCOPED_TRACE(name);
        services_.messages.clear();
        const State before = Now();
        SavedFits window(meth_, data_);
        services_.messageAnswers.push_back(mivo::vbYes);  // replace the current fit
        EXPECT_FALSE(window.Load(name));
        EXPECT_EQ(Now(), before);
        EXPECT_TRUE(meth_.MethDefined());
        EXPECT_EQ(data_.DB(Catch_Nums, 3), catch3);
        EXPECT_EQ(data_.ColPresent(Exp_CPUE), computed);
        ASSERT_FALSE(services_.messages.empty());
        EXPECT_EQ(services_.messages.back().text.rfind("Unable to Load Fit", 0), 0u);
    }
    EXPECT_FALSE(gFitReloaded);
}

TEST_F(FitLogTest, LoadingAsksBeforeReplacingTheFitAndUnsavedData) {
    services_.inputAnswers.push_back("second");
    meth_.LogCurrentFit();
    SavedFits window(meth_, data_);
    const State before = Now();

    services_.messageAnswers.push_back(mivo::vbNo);
    EXPECT_FALSE(window.Load("second"));
    EXPECT_EQ(Now(), before);

    data_.DB(Catch_Nums, 3, 1234.0f);  // an edit not yet saved
    services_.messages.clear();
    services_.messageAnswers = {mivo::vbYes, mivo::vbNo};
    EXPECT_FALSE(window.Load("second"));
    EXPECT_EQ(services_.messages.size(), 2u);
    EXPECT_EQ(data_.DB(Catch_Nums, 3), 1234.0f);

    services_.messageAnswers = {mivo::vbYes, mivo::vbYes};
    EXPECT_TRUE(window.Load("second"));
    EXPECT_TRUE(gFitReloaded);
    EXPECT_NE(data_.DB(Catch_Nums, 3), 1234.0f) << "the fit's copy of the data";
    gFitReloaded = false;
}

// Days since 30 December 1899 (Python: (date(y, m, d) - date(1899, 12,
// 30)).days): 1 January 1970 is day 25569, 15 March 2024 day 45366.
TEST(SavedFitDate, AFitWithoutALoggingDateShowsNone) {
    struct Case {
        double date;
        const char* text;
    } cases[] = {
        {0.0, ""},       // the zero of the date type: never set
        {0.5, ""},       // a time of day alone
        {-700.0, ""},    // before the zero
        {25568.0, ""},   // 31 December 1969: the clock's zero west of Greenwich
        {25569.0, ""},   // 1 January 1970: the clock's zero
        {25569.99, ""},  // late on that day
        {25570.0, "02/01/1970"},
        {45366.0, "15/03/2024"},
        {45366.75, "15/03/2024"},  // the time of day does not show
    };
    for (const Case& c : cases) EXPECT_EQ(LoggedDateText(c.date), c.text) << c.date;
}

// A fit logged while the clock reads its zero shows no date; one logged at
// a known time shows that day.
TEST_F(FitLogTest, SavedFitsShowNoDateForAFitLoggedWithoutOne) {
    using std::chrono::hours;
    const auto clock = services_.now;
    SavedFits window(meth_, data_);
    // Noon on 15 March 2024 (UTC): 19797 days after 1 January 1970.
    for (const auto& [name, now] :
         {std::pair{"undated", std::chrono::system_clock::time_point{}},
          std::pair{"dated", std::chrono::system_clock::time_point{hours(19797 * 24 + 12)}}}) {
        services_.now = now;
        auto fit = std::make_unique<clsFit>();
        fit->Create(name);  // as logging does
        data_.AddLoggedFit(std::move(fit));
    }
    services_.now = clock;
    const std::vector<SavedFitRow> rows = window.Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].name, "undated");
    EXPECT_EQ(rows[1].date, "");
    EXPECT_EQ(rows[2].name, "dated");
    EXPECT_EQ(rows[2].date, "15/03/2024");
}

TEST_F(FitLogTest, SavedFitsRowsLabelAndButtons) {
    SavedFits window(meth_, data_);
    auto odd = std::make_unique<clsFit>();
    odd->Create("  odd codes  ");
    odd->MethType(9);
    odd->FitOp(0);
    data_.AddLoggedFit(std::move(odd));
    const auto rows = window.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "seed");
    EXPECT_EQ(rows[0].model, gModelNames(mtNoRecruitment));
    EXPECT_EQ(rows[0].fit, gErrorModelNames(emLogTransform));
    EXPECT_EQ(rows[1].name, "odd codes");
    EXPECT_EQ(rows[1].model, "?");
    EXPECT_EQ(rows[1].fit, "?");
    EXPECT_EQ(window.Label(), "Currently there are 2 saved fits.");
    data_.DeleteLoggedFit("  odd codes  ");
    EXPECT_EQ(window.Label(), "Currently there is 1 saved fit.");

    struct Case {
        bool defined, logged, fits;
        bool add, load;
    } cases[] = {
        {true, false, true, true, true},    //
        {true, true, true, false, true},    // the current fit is logged
        {false, false, true, false, true},  // no fit
        {false, false, false, false, false}, {true, false, false, true, false},
    };
    for (const Case& c : cases) {
        clsMIVOData empty;
        clsMethManager m;
        m.Create(c.fits ? data_ : empty);
        if (c.defined) {
            // A defined fit: reloaded from the log (and logged again when asked).
            ASSERT_TRUE(m.ReLoadFit(data_.LoggedFit(1)));
            if (c.logged) {
                services_.inputAnswers.push_back("again");
                m.LogCurrentFit();
                ASSERT_TRUE(m.FitLogged());
            }
        }
        SavedFits w(m, c.fits ? data_ : empty);
        EXPECT_EQ(w.AddEnabled(), c.add);
        EXPECT_EQ(w.LoadEnabled(), c.load);
        EXPECT_EQ(w.DeleteEnabled(), c.load);
        if (c.logged) m.DeleteLoggedFit("again");
    }
}

// --- bootstraps and confidence intervals ---

TEST_F(FitLogTest, IntervalsBeforeAnyRunAreRefusedAndBothLimitsAreEmpty) {
    EXPECT_FALSE(meth_.IsBSDone());
    EXPECT_FALSE(meth_.GetUserConfidenceIntervals());
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].text,
              "Generate Bootstraps before calculating Confidence Intervals");
    EXPECT_EQ(services_.messages[0].style, mivo::vbInformation);
    EXPECT_TRUE(services_.rangeRequests.empty());
    EXPECT_FALSE(meth_.LowerCILimit(4));
    EXPECT_FALSE(meth_.UpperCILimit(4));
}

TEST_F(FitLogTest, ABootstrapRunGivesLimitsAtTheLevelsTheUserChooses) {
    gNumBootStraps = 40;
    services_.messages.clear();
    meth_.GenerateBootStraps();
    ASSERT_TRUE(meth_.IsBSDone());
    EXPECT_TRUE(services_.messages.empty());

    struct Case {
        float low, high;
        bool accepted;
    } cases[] = {{0.1f, 0.9f, true},
                 {0.0f, 1.0f, true},
                 {0.5f, 1.2f, false},
                 {-0.1f, 0.5f, false},
                 {0.025f, 0.975f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " " + std::to_string(c.high));
        services_.messages.clear();
        const float lowBefore = meth_.CILow(), highBefore = meth_.CIHigh();
        services_.rangeAnswers.push_back(mivo::RangeAnswer{c.low, c.high});
        EXPECT_EQ(meth_.GetUserConfidenceIntervals(), c.accepted);
        EXPECT_EQ(services_.rangeRequests.back().low, lowBefore);
        EXPECT_EQ(services_.rangeRequests.back().caption, "Confidence Interval Range");
        if (c.accepted) {
            EXPECT_EQ(meth_.CILow(), c.low);
            EXPECT_EQ(meth_.CIHigh(), c.high);
            EXPECT_TRUE(services_.messages.empty());
        } else {
            EXPECT_EQ(meth_.CILow(), lowBefore);
            EXPECT_EQ(meth_.CIHigh(), highBefore);
            ASSERT_EQ(services_.messages.size(), 1u);
            EXPECT_EQ(services_.messages[0].text,
                      "Confidence Interval levels must lie in the range 0 - 1");
        }
    }
    services_.rangeAnswers.push_back(std::nullopt);
    EXPECT_FALSE(meth_.GetUserConfidenceIntervals());

    // Levels 0 and 1 give the smallest and the largest replicate; the
    // default levels lie between them.
    auto limits = [&](float low, float high) {
        meth_.CILow(low);
        meth_.CIHigh(high);
        return std::pair{*meth_.LowerCILimit(4), *meth_.UpperCILimit(4)};
    };
    const auto [smallest, largest] = limits(0.0f, 1.0f);
    const auto [lo, hi] = limits(0.025f, 0.975f);
    EXPECT_LE(smallest, lo);
    EXPECT_LT(lo, hi);
    EXPECT_LE(hi, largest);
    EXPECT_EQ(limits(1.0f, 0.0f), (std::pair{largest, smallest}));

    // The histograms go to the graph sink at the levels.
    limits(0.025f, 0.975f);
    services_.graphs.clear();
    meth_.DisplayBootStrapHistograms();
    EXPECT_FALSE(services_.graphs.empty());
    meth_.Reset();
    EXPECT_EQ(meth_.CILow(), 0.025f);
    EXPECT_EQ(meth_.CIHigh(), 0.975f);
}

TEST_F(FitLogTest, ACancelledOrFailedRunLeavesNoRunAndPlotEvaluationsAsBefore) {
    gNumBootStraps = 40;
    // Cancel after a few replicates: no message.
    services_.cancelAfterPolls = 3;
    meth_.GenerateBootStraps();
    EXPECT_FALSE(meth_.IsBSDone());
    EXPECT_TRUE(services_.messages.empty());
    services_.cancelAfterPolls = 0;
    services_.cancelPolls = 0;

    // A progress window that fails half way: logged and told.
    struct Failing final : mivo::IProgress, mivo::IProgressFactory {
        int values = 0;
        void Caption(const std::string&) override {}
        void Max(int16_t) override {}
        void Value(int16_t) override {
            if (++values == 5) mivo::Raise(mivo::rt::OutOfMemory, "test");
        }
        bool CancelPressed() override { return false; }
        std::unique_ptr<mivo::IProgress> NewProgress() override {
            struct Ref final : mivo::IProgress {
                Failing& f;
                explicit Ref(Failing& x) : f(x) {}
                void Caption(const std::string& t) override { f.Caption(t); }
                void Max(int16_t m) override { f.Max(m); }
                void Value(int16_t v) override { f.Value(v); }
                bool CancelPressed() override { return f.CancelPressed(); }
            };
            return std::make_unique<Ref>(*this);
        }
    } failing;
    mivo::ServiceTable t = mivo::Services::Current();
    t.progress = &failing;
    const mivo::ServiceTable before = mivo::Services::Install(t);
    meth_.GenerateBootStraps();
    mivo::Services::Install(before);
    EXPECT_FALSE(meth_.IsBSDone());
    EXPECT_EQ(services_.messages.size(), 1u);
    EXPECT_FALSE(LogLines().empty());
    EXPECT_TRUE(services_.busyCalls.size() % 2 == 0) << "the pointer is given back";
}

TEST_F(FitLogTest, AReloadBringsTheBootstrapsAndTheirCount) {
    gNumBootStraps = 30;
    meth_.GenerateBootStraps();
    ASSERT_TRUE(meth_.IsBSDone());
    meth_.CILow(0.1f);
    services_.inputAnswers.push_back("with bootstraps");
    meth_.LogCurrentFit();
    const std::optional<float> upper = meth_.UpperCILimit(2);

    gNumBootStraps = 500;
    services_.graphs.clear();
    ASSERT_TRUE(meth_.ReLoadFit(data_.LoggedFit(2)));
    EXPECT_TRUE(meth_.IsBSDone());
    EXPECT_EQ(gNumBootStraps, 30);
    EXPECT_EQ(meth_.CILow(), 0.025f) << "the reload resets the levels";
    EXPECT_EQ(meth_.UpperCILimit(2), upper);
    EXPECT_FALSE(services_.graphs.empty()) << "histograms at the default levels";
}

TEST_F(FitLogTest, PrintingWithoutAPrinterTellsTheUserAndPrintsNothing) {
    mivo::ServiceTable t = mivo::Services::Current();
    t.printer = nullptr;  // the headless printer: none installed
    const mivo::ServiceTable before = mivo::Services::Install(t);
    meth_.PrintParameters();
    mivo::Services::Install(before);
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].text, "Unable to Print Parameters");
    EXPECT_EQ(services_.messages[0].style, mivo::vbCritical);

    const auto lines = CurrentFit();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "<enddoc>");
}

}  // namespace

namespace {

// The interval commands of the Fit menu and the report's button.
TEST_F(FitLogTest, IntervalCommandsAskOnlyWhatTheStateRequires) {
    gNumBootStraps = 20;
    // Display before any run: the run comes first, then the levels.
    services_.rangeAnswers.push_back(mivo::RangeAnswer{0.1f, 0.9f});
    DisplayConfInts(meth_);
    EXPECT_TRUE(meth_.IsBSDone());
    EXPECT_EQ(meth_.CIHigh(), 0.9f);
    EXPECT_FALSE(services_.reports.empty()) << "the report is shown with the intervals";
    EXPECT_FALSE(services_.reports.back().ciRows.empty());

    // Generate over existing bootstraps: Cancel does nothing, No asks the
    // levels for the bootstraps there are.
    services_.messages.clear();
    services_.rangeRequests.clear();
    services_.messageAnswers.push_back(mivo::vbCancel);
    GenerateConfInts(meth_);
    EXPECT_EQ(services_.messages.size(), 1u);
    EXPECT_TRUE(services_.rangeRequests.empty());
    services_.messageAnswers.push_back(mivo::vbNo);
    services_.rangeAnswers.push_back(std::nullopt);
    GenerateConfInts(meth_);
    EXPECT_EQ(services_.rangeRequests.size(), 1u);

    // The report's button with bootstraps asks only for the levels.
    services_.messages.clear();
    services_.rangeAnswers.push_back(mivo::RangeAnswer{0.05f, 0.95f});
    ReportConfInts(meth_);
    EXPECT_TRUE(services_.messages.empty());
    EXPECT_EQ(meth_.CILow(), 0.05f);

    // A cancelled run asks nothing more.
    meth_.ReLoadFit(data_.LoggedFit(1));
    services_.rangeRequests.clear();
    services_.cancelAfterPolls = 2;
    ReportConfInts(meth_);
    EXPECT_FALSE(meth_.IsBSDone());
    EXPECT_TRUE(services_.rangeRequests.empty());
}

}  // namespace
