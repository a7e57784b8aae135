// Bad data through the fit manager, as the window runs it: a fit, a
// bootstrap or a contour plot tells the user at most once per command, says
// what went wrong in the user's terms and never that a failed minimisation
// succeeded; a fit whose catches the error model cannot take is refused
// before any minimisation, naming the period and the catch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../models/SimulatedSeries.h"
#include "ErrorModel.h"
#include "ModelTypes.h"
#include "TestSupport.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "clsModelBase.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

class BadDataMessagesTest : public mivo::test::LoggedTest {
  protected:
    BadDataMessagesTest() {
        InitGlobals();
        saved_ = gSettings;
        Fresh();
    }
    ~BadDataMessagesTest() override {
        gSettings = saved_;
        clsModelBase::WorkerThreads(0);
    }

    // Periods 1967.. with the catch (total and fitted) and effort of each.
    void Series(int32_t n, const std::function<float(int32_t)>& C,
                const std::function<float(int32_t)>& E, bool numbers = false) {
        data_->MinTimeP(1967);
        data_->MaxTimeP(1967 + n - 1);
        data_->TimeInts(n);
        const std::vector<int32_t> cols =
            numbers ? std::vector<int32_t>{Tot_Catch_Nums, Catch_Nums, Recruit_Index, Effort_}
                    : std::vector<int32_t>{Tot_Catch_wt, Catch_Wt, Effort_};
        for (int32_t c : cols) data_->AddColumn(c);
        for (int32_t t = 1; t <= n; ++t) {
            data_->DB(cols[0], t, C(t));
            data_->DB(cols[1], t, C(t));
            data_->DB(Effort_, t, E(t));
            // A recruit index that follows the catches' scale.
            if (numbers) data_->DB(Recruit_Index, t, 100.0f + 10.0f * static_cast<float>(t % 4));
        }
        data_->DoColumnConversions();
    }

    // Albacore's 23 years with effort falling as the stock was fished, and
    // the catch of one period replaced.
    void AlbacoreLike(int32_t period, float c, bool numbers = false) {
        Series(
            23, [=](int32_t t) { return t == period ? c : 20.0f + static_cast<float>(t % 5); },
            [](int32_t t) { return 0.3f + 0.02f * static_cast<float>(t); }, numbers);
    }

    // A new data set and fit manager, and no box shown yet.
    void Fresh() {
        meth_.reset();
        data_ = std::make_unique<clsMIVOData>();
        meth_ = std::make_unique<clsMethManager>();
        meth_->Create(*data_);
        services_.messages.clear();
    }

    void Fit(int32_t type, int32_t errorModel) {
        services_.pickAnswers.push_back(gModelNames(type));
        mivo::InputParams p;
        p.errorModel = errorModel;
        services_.inputParamsAnswers.push_back(p);
        meth_->FitNewModel(false);
    }

    std::string Texts() const {
        std::string all;
        for (const auto& m : services_.messages) all += "[" + m.text + "] ";
        return all;
    }

    std::unique_ptr<clsMIVOData> data_;
    std::unique_ptr<clsMethManager> meth_;
    MinimiserSettings saved_;
};

// A series of identical catches and efforts, but for one period fished a
// thousand times harder: the gamma fit of Schaefer takes it, and every refit
// meets an error, which the criterion's handler used to show once per
// evaluation. The run ends with one message. Fished ten million times
// harder, the lowest point of Schaefer's and Fox's gamma criterion lies at
// r near 4 to 5, where the stock's path is chaotic: the fit itself is
// refused, with one box (Fox's used to show a point 41 units higher, at r
// 0.54, and its refits failed). The same series without that period (every
// catch 20, every effort 0.5) has nothing to fit: refused with one box.
TEST_F(BadDataMessagesTest, ABootstrapWhoseRefitsFailEndsWithOneMessage) {
    enum class Ends { FitRefused, RefitsFail, NothingToFit };
    struct Case {
        const char* name;
        int32_t type;
        float hardEffort;  // the effort of period 12
        Ends ends;
    };
    const Case cases[] = {
        {"one period fished hard", mtSchaefer, 500.0f, Ends::RefitsFail},
        {"one period fished harder", mtFox, 5e6f, Ends::FitRefused},
        {"one period fished harder", mtSchaefer, 5e6f, Ends::FitRefused},
        {"all equal", mtFox, 0.5f, Ends::NothingToFit},
        {"all equal", mtSchaefer, 0.5f, Ends::NothingToFit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.type));
        Fresh();
        const float hard = c.hardEffort;
        Series(
            23, [](int32_t) { return 20.0f; }, [hard](int32_t t) { return t == 12 ? hard : 0.5f; });
        Fit(c.type, emGamma);
        if (c.ends != Ends::RefitsFail) {
            EXPECT_FALSE(meth_->MethDefined());
            ASSERT_EQ(services_.messages.size(), 1u) << Texts();
            const bool refused = c.ends == Ends::FitRefused;
            EXPECT_EQ(
                services_.messages[0].text.rfind(
                    refused ? "Minimisation Failed." : "There is nothing to fit in these data.", 0),
                0u)
                << Texts();
            if (refused) {
                EXPECT_NE(services_.messages[0].text.find("does not determine"), std::string::npos)
                    << Texts();
            }
            continue;
        }
        ASSERT_TRUE(meth_->MethDefined()) << Texts();
        ASSERT_TRUE(services_.messages.empty()) << Texts();
        const bool fails = true;
        gNumBootStraps = 1000;
        for (int32_t threads : {1, 4}) {
            SCOPED_TRACE(threads);
            clsModelBase::WorkerThreads(threads);
            services_.messages.clear();
            meth_->GenerateBootStraps();
            EXPECT_EQ(meth_->IsBSDone(), !fails);
            ASSERT_EQ(services_.messages.size(), fails ? 1u : 0u) << Texts();
            if (!fails) continue;
            EXPECT_EQ(services_.messages[0].text.rfind("The bootstrap was stopped", 0), 0u)
                << Texts();
            EXPECT_NE(services_.messages[0].text.find("No confidence intervals were computed."),
                      std::string::npos)
                << Texts();
            EXPECT_EQ(services_.messages[0].style, mivo::vbExclamation);
        }
    }
    clsModelBase::WorkerThreads(0);
}

// A catch of zero has no logarithm, and no gamma density: the log and gamma
// fits of every production form are refused before any minimisation with
// one box that names the period, the catch and what to do. Least squares
// takes such a catch. (A negative one is refused under every error model.)
TEST_F(BadDataMessagesTest, AFitWhoseCatchTheErrorModelCannotTakeIsRefusedOnceNamingIt) {
    struct Case {
        int32_t type, errorModel;
        float c;
        const char* says;  // "" where the fit is not refused
    };
    const char* const log =
        "The log error model cannot fit these catches.\r\rPeriod 6 (1972) has a Catch Wt of {c}, "
        "and a catch of zero or below has no logarithm. Choose least squares for this fit, or "
        "toggle the period out of it (its box in the grid).";
    const char* const gamma =
        "The gamma error model cannot fit these catches.\r\rPeriod 6 (1972) has a Catch Wt of "
        "{c}, and the gamma distribution gives no probability to a catch of zero or below. "
        "Choose least squares for this fit, or toggle the period out of it (its box in the "
        "grid).";
    const Case cases[] = {
        {mtSchaefer, emLogTransform, 0.0f, log},
        {mtFox, emLogTransform, 0.0f, log},
        {mtPellaTomlinson, emLogTransform, 0.0f, log},
        {mtSchaefer, emGamma, 0.0f, gamma},
        {mtFox, emGamma, 0.0f, gamma},
        {mtPellaTomlinson, emGamma, 0.0f, gamma},
        {mtSchaefer, emLeastSquares, 0.0f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.errorModel) + " " +
                     std::to_string(c.c));
        Fresh();
        AlbacoreLike(6, c.c);
        Fit(c.type, c.errorModel);
        if (*c.says) {
            EXPECT_FALSE(meth_->MethDefined());
            ASSERT_EQ(services_.messages.size(), 1u) << Texts();
            std::string want = c.says;
            want.replace(want.find("{c}"), 3, "0");
            EXPECT_EQ(services_.messages[0].text, want);
            EXPECT_EQ(services_.messages[0].style, mivo::vbExclamation);
        } else {
            EXPECT_LE(services_.messages.size(), 1u) << Texts();
        }
    }
}

// Fits that fail on bad data: one box each, which never says that the
// minimisation succeeded and names the cause in the user's terms after its
// headline; a fit that goes ahead shows no box.
TEST_F(BadDataMessagesTest, AFailedFitSaysWhatWentWrongOnceAndNeverThatItSucceeded) {
    struct Case {
        const char* what;
        int32_t type, errorModel;
        std::function<void()> data;
    };
    auto oneCatch = [this](float c, bool numbers = false) {
        return [=, this] { AlbacoreLike(6, c, numbers); };
    };
    // The catch of period 6 in one column alone: the total or the fitted.
    auto oneColumn = [this](int32_t column, float c, bool numbers) {
        return [=, this] {
            AlbacoreLike(6, 22.0f, numbers);
            data_->DB(column, 6, c);
        };
    };
    auto allCatches = [this](float c, bool numbers = false) {
        return [=, this] {
            Series(
                23, [=](int32_t) { return c; },
                [](int32_t t) { return 0.3f + 0.02f * static_cast<float>(t); }, numbers);
        };
    };
    std::vector<Case> cases;
    for (int32_t type : {mtFox, mtSchaefer, mtPellaTomlinson, mtRecruitIndex, mtNoRecruitment,
                         mtConstantRecruitment}) {
        const bool numbers = type <= mtConstantRecruitment;
        for (int32_t em : {emLeastSquares, emLogTransform, emGamma}) {
            cases.push_back({"one catch of 1e30", type, em, oneCatch(1e30f, numbers)});
            cases.push_back({"every catch 0", type, em, allCatches(0.0f, numbers)});
            cases.push_back({"every catch 1e-30", type, em, allCatches(1e-30f, numbers)});
            cases.push_back({"one total catch of 1e30", type, em,
                             oneColumn(numbers ? Tot_Catch_Nums : Tot_Catch_wt, 1e30f, numbers)});
            cases.push_back({"one fitted catch of 1e30", type, em,
                             oneColumn(numbers ? Catch_Nums : Catch_Wt, 1e30f, numbers)});
            cases.push_back({"one catch of -3", type, em, oneCatch(-3.0f, numbers)});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", type " + std::to_string(c.type) + ", error model " +
                     std::to_string(c.errorModel));
        Fresh();
        c.data();
        Fit(c.type, c.errorModel);
        if (meth_->MethDefined()) {
            EXPECT_TRUE(services_.messages.empty()) << Texts();
            continue;
        }
        ASSERT_EQ(services_.messages.size(), 1u) << Texts();
        const std::string& text = services_.messages[0].text;
        EXPECT_EQ(text.find("succeeded"), std::string::npos) << text;
        EXPECT_EQ(text.rfind("Unexpected Error.", 0), std::string::npos) << text;
        // A headline alone says nothing of what went wrong.
        const size_t reason = text.find('\r');
        EXPECT_NE(reason, std::string::npos) << text;
        EXPECT_GT(text.size(), reason + 2) << text;
        EXPECT_EQ(text.find("Invalid procedure call"), std::string::npos) << text;
    }
}

// A value below 0 other than the missing mark (-1) in a column the model
// reads refuses the fit under every error model with one box naming the
// period, the column and the value. The fitted catch counts only where it
// is compared (toggled in): toggled out, the fit must be the one the same
// set gives with the catch restored. The total catch, the effort and the
// recruit index count in every period (the stock takes every catch and
// every period's recruits; a negative effort drops its period unasked).
// The missing mark and columns the model does not read refuse nothing: each
// such row must fit exactly as a twin set that says the same without it.
// Before, -0.5 was fitted: a total catch as 0.5 put back into the stock.
TEST_F(BadDataMessagesTest, ANegativeValueInTheDataTheFitReadsIsRefusedNamingIt) {
    constexpr int32_t kPeriod = 6;  // 1972
    const std::string every =
        "Correct the value before fitting: the fit reads this column in every period, toggled "
        "in or out.";
    const std::string toggle =
        "Correct the value, or toggle the period out of the fit (its box in the grid).";
    auto refusal = [](const std::string& column, const std::string& value,
                      const std::string& advice) {
        return "A negative value cannot be fitted.\r\rThe " + column + " of period 6 (1972) is " +
               value +
               ". A catch, an effort or an index cannot be below 0; the one negative value a "
               "cell may hold is -1, the mark of a missing value. " +
               advice;
    };
    // The set of the row: a stock fished down under a steady effort (each
    // model fits it), in weight or numbers, with one cell of period 6 set,
    // and that period toggled out where asked.
    auto cell = [this](bool numbers, int32_t column, float v, bool toggledOut = false) {
        return std::function<void()>([=, this] {
            Series(
                23,
                // Faster in numbers, where natural mortality (0.2) takes its part.
                [numbers](int32_t t) {
                    return 50.0f * std::pow(numbers ? 0.7f : 0.92f, static_cast<float>(t - 1)) *
                           (1.0f + 0.03f * static_cast<float>(t % 3 - 1));
                },
                [](int32_t) { return 1.0f; }, numbers);
            data_->DB(column, kPeriod, v);
            data_->DoColumnConversions();
            if (toggledOut) data_->Toggle(static_cast<int16_t>(kPeriod));
        });
    };
    // Catches with an abundance index: catch weight and effort worked out
    // from it, the index the column the user typed.
    auto index = [this](float v) {
        return std::function<void()>([=, this] {
            data_->MinTimeP(1967);
            data_->MaxTimeP(1989);
            data_->TimeInts(23);
            data_->AddColumn(Tot_Catch_wt);
            data_->AddColumn(Abund_Index);
            for (int32_t t = 1; t <= 23; ++t) {
                data_->DB(Tot_Catch_wt, t, 20.0f + static_cast<float>(t % 5));
                data_->DB(Abund_Index, t, t == kPeriod ? v : 60.0f - static_cast<float>(t));
            }
            data_->DoColumnConversions();
        });
    };
    struct Case {
        const char* what;
        int32_t type, errorModel;
        std::function<void()> data;
        std::string says;            // the box, or "" where the fit is not refused for it
        std::function<void()> twin;  // where not refused: a set the fit must treat alike
    };
    std::vector<Case> cases;
    for (int32_t type :
         {mtSchaefer, mtFox, mtNoRecruitment, mtConstantRecruitment, mtRecruitIndex}) {
        const bool numbers = type != mtSchaefer && type != mtFox;
        const int32_t total = numbers ? Tot_Catch_Nums : Tot_Catch_wt;
        const int32_t fitted = numbers ? Catch_Nums : Catch_Wt;
        const std::string totalName = numbers ? "Tot. Catch Nums" : "Tot. Catch Wt";
        const std::string fittedName = numbers ? "Catch Nums" : "Catch Wt";
        for (int32_t em : {emLeastSquares, emLogTransform, emGamma}) {
            cases.push_back({"total catch -0.5",
                             type,
                             em,
                             cell(numbers, total, -0.5f),
                             refusal(totalName, "-0.5", every),
                             {}});
            cases.push_back({"fitted catch -0.5",
                             type,
                             em,
                             cell(numbers, fitted, -0.5f),
                             refusal(fittedName, "-0.5", toggle),
                             {}});
        }
        cases.push_back({"effort -0.5",
                         type,
                         emLeastSquares,
                         cell(numbers, Effort_, -0.5f),
                         refusal("Effort", "-0.5", every),
                         {}});
        cases.push_back({"total catch -3, toggled out",
                         type,
                         emLeastSquares,
                         cell(numbers, total, -3.0f, true),
                         refusal(totalName, "-3", every),
                         {}});
        // Toggled out, the fitted catch is not compared: as if restored.
        cases.push_back({"fitted catch -0.5, toggled out", type, emLeastSquares,
                         cell(numbers, fitted, -0.5f, true), "",
                         cell(numbers, fitted, 22.0f, true)});
        // A missing effort leaves the period out, as toggling it out does.
        cases.push_back({"effort missing", type, emLeastSquares, cell(numbers, Effort_, -1.0f), "",
                         cell(numbers, Effort_, 1.0f, true)});
    }
    cases.push_back({"recruit index -0.5",
                     mtRecruitIndex,
                     emLeastSquares,
                     cell(true, Recruit_Index, -0.5f),
                     refusal("Recruit. Index", "-0.5", every),
                     {}});
    // A missing recruit index brings no recruits, as an index of 0 does.
    cases.push_back({"recruit index missing", mtRecruitIndex, emLeastSquares,
                     cell(true, Recruit_Index, -1.0f), "", cell(true, Recruit_Index, 0.0f)});
    // The no-recruitment model reads no recruit index.
    cases.push_back({"recruit index -0.5, not read", mtNoRecruitment, emLeastSquares,
                     cell(true, Recruit_Index, -0.5f), "", cell(true, Recruit_Index, 100.0f)});
    cases.push_back({"abundance index -0.5",
                     mtSchaefer,
                     emLeastSquares,
                     index(-0.5f),
                     refusal("Abundance Index", "-0.5", toggle),
                     {}});

    struct Outcome {
        bool defined;
        std::string texts;
        float q, rSqr;
    };
    auto fit = [this](const Case& c, const std::function<void()>& data) {
        Fresh();
        data();
        Fit(c.type, c.errorModel);
        const bool defined = meth_->MethDefined();
        return Outcome{defined, Texts(), defined ? meth_->Q() : 0.0f,
                       defined ? meth_->RSqr() : 0.0f};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", type " + std::to_string(c.type) + ", error model " +
                     std::to_string(c.errorModel));
        const Outcome got = fit(c, c.data);
        if (!c.says.empty()) {
            EXPECT_FALSE(got.defined);
            ASSERT_EQ(services_.messages.size(), 1u) << got.texts;
            EXPECT_EQ(services_.messages[0].text, c.says);
            EXPECT_EQ(services_.messages[0].style, mivo::vbExclamation);
            continue;
        }
        const Outcome twin = fit(c, c.twin);
        EXPECT_EQ(got.texts.find("negative"), std::string::npos) << got.texts;
        EXPECT_EQ(got.defined, twin.defined) << got.texts << " / " << twin.texts;
        EXPECT_EQ(got.texts, twin.texts);
        EXPECT_EQ(got.q, twin.q);
        EXPECT_EQ(got.rSqr, twin.rSqr);
    }
}

// A fit reloaded from an older file may hold such a value; its bootstrap
// refits keep the data set's total catches, so Generate Conf. Ints refuses
// with the same box and computes nothing.
TEST_F(BadDataMessagesTest, ABootstrapOfAFitWhoseDataHoldANegativeValueIsRefused) {
    AlbacoreLike(6, 22.0f);
    Fit(mtSchaefer, emLeastSquares);
    ASSERT_TRUE(meth_->MethDefined()) << Texts();
    data_->DB(Tot_Catch_wt, 6, -0.5f);
    services_.messages.clear();
    gNumBootStraps = 50;
    meth_->GenerateBootStraps();
    EXPECT_FALSE(meth_->IsBSDone());
    ASSERT_EQ(services_.messages.size(), 1u) << Texts();
    EXPECT_EQ(services_.messages[0].text.rfind(
                  "A negative value cannot be fitted.\r\rThe Tot. Catch Wt of period 6 (1972) is "
                  "-0.5.",
                  0),
              0u)
        << Texts();
}

// A 199-period cohort without natural mortality, fitted with the box's
// natural mortality of 0.2 a period: the model needs a stock of about e^40
// times the last catch, and the gamma fit's expected catches then span so
// many powers of ten that its shape times the smallest of them falls below
// 1E-16. Before, ln Γ of that product divided by zero and the fit ended in
// "A value had to be divided by zero."; now the search goes on and the fit
// is refused for its true reason, the stock growing without bound.
TEST_F(BadDataMessagesTest, AGammaFitWhoseShapeTimesACatchIsTinyIsRefusedForItsReason) {
    const std::vector<double> E = series::EffortSeries(series::Effort::Flat, 199);
    double sumE = 0.0;
    for (double e : E) sumE += e;
    series::Series x;
    x.E = E;
    // Fishing takes all but e^-2 of a stock of 10000 over the series.
    x.C = modeltest::AsStored(
        modeltest::ExactNumbers(10000.0, 2.0 / sumE, 0.0, E, std::vector<double>(E.size(), 0.0)).C);
    series::AddNoise(x, 1013u, 0.05);
    series::FillDepletionData(*data_, x);
    Fit(mtNoRecruitment, emGamma);
    EXPECT_FALSE(meth_->MethDefined());
    ASSERT_EQ(services_.messages.size(), 1u) << Texts();
    const std::string& text = services_.messages[0].text;
    EXPECT_EQ(text.find("divided by zero"), std::string::npos) << text;
    EXPECT_NE(text.find("These data do not determine the initial stock N1"), std::string::npos)
        << text;
}

}  // namespace
