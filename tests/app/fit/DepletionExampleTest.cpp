// examples/depletion.txt and examples/cohort.txt are simulated series, made
// here: the tests check that each file holds exactly what its recipe below
// makes, and that fitting the generating model to it recovers the
// generating parameters. A changed recipe shows its new file in the failure.
// Every example is also fitted by each model it has the columns for, under
// each error model, with nothing written to the error log.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ErrorLogging.h"
#include "ErrorModel.h"
#include "ModelCatalogue.h"
#include "ScriptedServices.h"
#include "TestSupport.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "modDataSetFile.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

namespace fs = std::filesystem;

// The depletion model that made each series (numbers in thousands of fish,
// t = 1 for the first year), with recruits R each year:
//   N(1) = N1
//   A(t) = e^(-M/2) (R + N(t))                       stock at mid-period
//   C(t) = q E(t) e^eps(t) A(t) / (1 + q E(t) e^eps(t) / 2)
//   N(t+1) = e^(-M/2) (A(t) - C(t))
// so that C(t) = q E(t) e^eps(t) Nmid(t), Nmid(t) = A(t) - C(t)/2: the catch
// is the model's expected catch with a log-normal error, and the recorded
// catch is the one that left the stock. With N1 = K and R = (e^M - 1) K
// this is the constant-recruitment model; with R = 0 the no-recruitment one.
struct Recipe {
    const char* title;
    int firstYear, years;
    double N1, R, q, M;
    double catchSigma;  // sd of the catch's log error eps
    double indexSigma;  // sd of the recruitment index's log error; 0: no index
    double indexMean;   // the index's level for the recruits R
    double meanWeight;  // kg per fish, every year; 0: no mean-weight column
    uint32_t seed;
    double (*effort)(int t);
};

// Standard normal deviates by the Box-Muller transform on the raw 32-bit
// outputs of mt19937 (whose sequence the C++ standard fixes), so the series
// is the same with any standard library.
class Normal {
  public:
    explicit Normal(uint32_t seed) : gen_(seed) {}
    double operator()() {
        const double u1 = (static_cast<double>(gen_()) + 0.5) / 4294967296.0;
        const double u2 = (static_cast<double>(gen_()) + 0.5) / 4294967296.0;
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }

  private:
    std::mt19937 gen_;
};

// The file's text: a title line, the headings, one line a year. Each year
// draws two deviates, the catch's first, then the index's (drawn even when
// there is no index). Var is the variance of the catch about its expected
// value, (sd × expected catch)^2.
std::string ExampleText(const Recipe& r) {
    const bool index = r.indexSigma > 0.0, weight = r.meanWeight > 0.0;
    std::string s = std::string(r.title) + "\nYear\tCatch\tEffort";
    s += weight ? "\tMeanWt" : "";
    s += index ? "\tRecruits" : "";
    s += "\tVar\n";
    Normal z(r.seed);
    double N = r.N1;
    char cell[64];
    for (int t = 1; t <= r.years; ++t) {
        const double E = r.effort(t);
        const double eps = r.catchSigma * z();
        const double delta = r.indexSigma * z();
        const double A = std::exp(-r.M / 2.0) * (r.R + N);
        const double F = r.q * E * std::exp(eps);
        const double C = F * A / (1.0 + F / 2.0);
        const double expected = r.q * E * A / (1.0 + r.q * E / 2.0);
        std::snprintf(cell, sizeof cell, "%d\t%.2f\t%.0f", r.firstYear + t - 1, C, E);
        s += cell;
        if (weight) {
            std::snprintf(cell, sizeof cell, "\t%.2f", r.meanWeight);
            s += cell;
        }
        if (index) {
            std::snprintf(cell, sizeof cell, "\t%.1f", r.indexMean * std::exp(delta));
            s += cell;
        }
        std::snprintf(cell, sizeof cell, "\t%.3f\n", std::pow(r.catchSigma * expected, 2.0));
        s += cell;
        N = std::exp(-r.M / 2.0) * (A - C);
    }
    return s;
}

// examples/depletion.txt: constant recruitment, K = 1000 thousand fish, so
// R = (e^0.2 - 1) × 1000 = 221.4 a year. Effort rises by 40 boat-days a year
// from 40 in 2001 to 560 in 2014, then falls by 80 a year to 80 in 2020:
// the contrast lets K and q apart.
constexpr double kK = 1000.0, kQ = 0.001, kM = 0.2;
const Recipe kDepletion = {
    .title = "Simulated depletion series, constant recruitment 2001-2020",
    .firstYear = 2001,
    .years = 20,
    .N1 = kK,
    .R = (std::exp(kM) - 1.0) * kK,
    .q = kQ,
    .M = kM,
    .catchSigma = 0.1,
    .indexSigma = 0.2,
    .indexMean = 100.0,
    .meanWeight = 1.5,
    .seed = 2001,
    .effort = [](int t) { return t <= 14 ? 40.0 * t : 560.0 - 80.0 * (t - 14); }};

// examples/cohort.txt: one cohort of 2000 thousand fish, no recruits, fished
// for twelve years with effort cycling through 100, 150, 200 and 250.
constexpr double kN1 = 2000.0, kCohortQ = 0.001;
const Recipe kCohort = {.title = "Simulated single cohort, no recruitment 2001-2012",
                        .firstYear = 2001,
                        .years = 12,
                        .N1 = kN1,
                        .R = 0.0,
                        .q = kCohortQ,
                        .M = kM,
                        .catchSigma = 0.1,
                        .indexSigma = 0.0,
                        .indexMean = 0.0,
                        .meanWeight = 0.0,
                        .seed = 2012,
                        .effort = [](int t) { return 100.0 + 50.0 * ((t - 1) % 4); }};

const fs::path kExamples = MIVO_EXAMPLES_DIR;

TEST(DepletionExample, TheFilesAreWhatTheirRecipesMake) {
    for (const auto& [name, recipe] :
         {std::pair{"depletion.txt", kDepletion}, {"cohort.txt", kCohort}}) {
        std::ifstream in(kExamples / name, std::ios::binary);
        std::stringstream file;
        file << in.rdbuf();
        EXPECT_EQ(file.str(), ExampleText(recipe)) << name;
    }
}

// A fit of one example through the fit manager, the file read by the text
// import with the columns its README names.
class ExampleFit : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        meth_.Create(data_);
    }
    void Open(const char* name, const std::vector<int32_t>& columns, int16_t first, int16_t last) {
        s_.textImportAnswers.push_back(mivo::test::WizardAnswer(first, last, columns));
        OpenDataSetFile(data_, (kExamples / name).string());
    }
    void Fit(int32_t type, int32_t errorModel) {
        s_.messages.clear();
        s_.pickAnswers.push_back(gModelNames(type));
        mivo::InputParams p;
        p.errorModel = errorModel;
        s_.inputParamsAnswers.push_back(p);
        meth_.FitNewModel(false);
        ASSERT_TRUE(meth_.MethDefined()) << (s_.messages.empty() ? "" : s_.messages[0].text);
    }
    // The error log's lines since the last call, which starts a new log.
    std::string TakeErrorLog() {
        std::string text;
        for (const auto& entry : fs::directory_iterator(logs_)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream file;
            file << in.rdbuf();
            text += file.str();
        }
        fs::remove_all(logs_);
        fs::create_directories(logs_);
        return text;
    }
    mivo::ScriptedServices s_;
    clsMIVOData data_;
    clsMethManager meth_;
    const fs::path logs_ = [] {
        const fs::path p = fs::temp_directory_path() / "example_fit_logs";
        fs::remove_all(p);
        fs::create_directories(p);
        ErrorLogging::SetLogFolder(p);
        return p;
    }();
};

// The catches carry a log-normal error of sd 0.1, which the log model
// describes: under it the estimates land within a few per cent. The gamma
// model (variance in proportion to the mean) and least squares describe the
// noise less well and land up to about a tenth away. 15% still tells
// recovery from a wrong model, wrong columns or a slip of units.
constexpr double kRecovered = 0.15;

TEST_F(ExampleFit, TheGeneratingModelsRecoverTheirParameters) {
    Open("depletion.txt", {0, Tot_Catch_Nums, Effort_, Mean_Wt, Recruit_Index, Var_Abund_Index},
         2001, 2020);
    for (int32_t em = emLeastSquares; em <= emWeightedLeastSquares; ++em) {
        SCOPED_TRACE(em);
        Fit(mtConstantRecruitment, em);
        EXPECT_NEAR(meth_.K(), kK, kRecovered * kK);
        EXPECT_NEAR(meth_.Q(), kQ, kRecovered * kQ);
    }
}

// Least squares is left out here: its estimate is the regression start,
// whose N1 (about 1761) lets the stock fall below 0 in the last year, so
// the start is doubled until the stock survives and the doubled value stands.
TEST_F(ExampleFit, TheCohortRecoversItsStockUnderTheMinimisedErrorModels) {
    Open("cohort.txt", {0, Tot_Catch_Nums, Effort_, Var_Abund_Index}, 2001, 2012);
    for (int32_t em : {emLogTransform, emGamma, emWeightedLeastSquares}) {
        SCOPED_TRACE(em);
        Fit(mtNoRecruitment, em);
        EXPECT_NEAR(meth_.N1(), kN1, kRecovered * kN1);
        EXPECT_NEAR(meth_.Q(), kCohortQ, kRecovered * kCohortQ);
    }
}

// A fit that succeeds has nothing to log. The log fit of the albacore used
// to write a line at every fit: its first start swung between two tied
// points of a flat simplex until the step limit.
struct Example {
    const char* file;
    std::vector<int32_t> columns;
    int16_t first, last;  // the years in the file
    std::vector<int32_t> models;
};

class ExampleLog : public ExampleFit, public ::testing::WithParamInterface<Example> {};

TEST_P(ExampleLog, EachModelFitsItWithoutAnErrorLogLine) {
    const Example& e = GetParam();
    Open(e.file, e.columns, e.first, e.last);
    TakeErrorLog();
    for (int32_t type : e.models)
        for (int32_t em = emLeastSquares; em <= emWeightedLeastSquares; ++em) {
            SCOPED_TRACE("model " + std::to_string(type) + ", error model " + std::to_string(em));
            Fit(type, em);
            const std::string log = TakeErrorLog();
            EXPECT_EQ(log.substr(0, log.find('\n')), "");
        }
}

const std::vector<int32_t> kProduction = {mtFox, mtSchaefer, mtPellaTomlinson};
INSTANTIATE_TEST_SUITE_P(
    EveryExample, ExampleLog,
    ::testing::Values(
        Example{"albacore.txt", {0, Tot_Catch_wt, Abund_Index}, 1967, 1989, kProduction},
        Example{"hake.txt", {0, Tot_Catch_wt, Abund_Index}, 1965, 1987, kProduction},
        Example{"yellowfin.txt", {0, Tot_Catch_wt, Effort_}, 1934, 1955, kProduction},
        Example{"depletion.txt",
                {0, Tot_Catch_Nums, Effort_, Mean_Wt, Recruit_Index, Var_Abund_Index},
                2001,
                2020,
                {mtConstantRecruitment, mtRecruitIndex}},
        Example{"cohort.txt",
                {0, Tot_Catch_Nums, Effort_, Var_Abund_Index},
                2001,
                2012,
                {mtNoRecruitment}}),
    [](const ::testing::TestParamInfo<Example>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

}  // namespace
