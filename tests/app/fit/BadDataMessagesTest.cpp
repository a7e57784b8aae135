// Bad data through the fit manager, as the window runs it: a fit, a
// bootstrap or a contour plot tells the user at most once per command, says
// what went wrong in the user's terms and never that a failed minimisation
// succeeded; a fit whose catches the error model cannot take is refused
// before any minimisation, naming the period and the catch.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// A series of identical catches and efforts, but for one period fished
// ten million times harder: the gamma fit of Pella-Tomlinson takes it, and
// every refit meets an error, which the criterion's handler used to show
// once per evaluation. The run ends with one message. The lowest point of
// Schaefer's and Fox's gamma criterion lies at r near 4 to 5, where the
// stock's path is chaotic: the fit itself is refused, with one box (Fox's
// used to show a point 41 units higher, at r 0.54). The same series without that period (every
// catch 20, every effort 0.5) refits without an error now that the trajectory is stepped in double:
// at most one message there too.
TEST_F(BadDataMessagesTest, ABootstrapWhoseRefitsFailEndsWithOneMessage) {
    enum class Ends { FitRefused, RefitsFail, RefitsSucceed };
    struct Case {
        const char* name;
        int32_t type;
        float hardEffort;  // the effort of period 12
        Ends ends;
    };
    const Case cases[] = {
        {"one period fished hard", mtPellaTomlinson, 5e6f, Ends::RefitsFail},
        {"one period fished hard", mtFox, 5e6f, Ends::FitRefused},
        {"one period fished hard", mtSchaefer, 5e6f, Ends::FitRefused},
        {"all equal", mtFox, 0.5f, Ends::RefitsSucceed},
        {"all equal", mtSchaefer, 0.5f, Ends::RefitsSucceed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.type));
        Fresh();
        const float hard = c.hardEffort;
        Series(
            23, [](int32_t) { return 20.0f; }, [hard](int32_t t) { return t == 12 ? hard : 0.5f; });
        Fit(c.type, emGamma);
        if (c.ends == Ends::FitRefused) {
            EXPECT_FALSE(meth_->MethDefined());
            ASSERT_EQ(services_.messages.size(), 1u) << Texts();
            EXPECT_EQ(services_.messages[0].text.rfind("Minimisation Failed.", 0), 0u) << Texts();
            EXPECT_NE(services_.messages[0].text.find("does not determine"), std::string::npos)
                << Texts();
            continue;
        }
        ASSERT_TRUE(meth_->MethDefined()) << Texts();
        ASSERT_TRUE(services_.messages.empty()) << Texts();
        const bool fails = c.ends == Ends::RefitsFail;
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

// A catch of zero or below has no logarithm: the log fit of every
// production form is refused before any minimisation with one box that
// names the period, the catch and what to do; so is a gamma fit of a
// negative catch. A zero catch under gamma is no refusal.
TEST_F(BadDataMessagesTest, AFitWhoseCatchTheErrorModelCannotTakeIsRefusedOnceNamingIt) {
    struct Case {
        int32_t type, errorModel;
        float c;
        const char* says;  // "" where the fit is not refused
    };
    const char* const log =
        "The log error model cannot fit these catches: period 6 (1972) has a Catch Wt of {c}, "
        "and a catch of zero or below has no logarithm. Choose another error model (least "
        "squares or gamma) for this fit, or leave the period out of it by clearing its effort.";
    const char* const gamma =
        "The gamma error model cannot fit these catches: period 6 (1972) has a Catch Wt of {c}, "
        "and the gamma distribution has no catches below zero. Choose least squares for this "
        "fit, or leave the period out of it by clearing its effort.";
    const Case cases[] = {
        {mtSchaefer, emLogTransform, 0.0f, log},
        {mtSchaefer, emLogTransform, -3.0f, log},
        {mtFox, emLogTransform, 0.0f, log},
        {mtFox, emLogTransform, -3.0f, log},
        {mtPellaTomlinson, emLogTransform, 0.0f, log},
        {mtPellaTomlinson, emLogTransform, -3.0f, log},
        {mtSchaefer, emGamma, -3.0f, gamma},
        {mtSchaefer, emGamma, 0.0f, ""},
        {mtSchaefer, emLeastSquares, -3.0f, ""},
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
            want.replace(want.find("{c}"), 3, c.c == 0.0f ? "0" : "-3");
            EXPECT_EQ(services_.messages[0].text, want);
            EXPECT_EQ(services_.messages[0].style, mivo::vbExclamation);
        } else {
            EXPECT_LE(services_.messages.size(), 1u) << Texts();
        }
    }
}

// Fits that fail on bad data: at most one box each, which never says that
// the minimisation succeeded, and says what went wrong after its headline.
TEST_F(BadDataMessagesTest, AFailedFitSaysWhatWentWrongOnceAndNeverThatItSucceeded) {
    struct Case {
        int32_t type, errorModel;
        float c;
        bool numbers;
    };
    const Case cases[] = {
        {mtSchaefer, emLeastSquares, 1e30f, false}, {mtSchaefer, emGamma, 1e30f, false},
        {mtFox, emLeastSquares, 1e30f, false},      {mtSchaefer, emLeastSquares, 0.0f, false},
        {mtSchaefer, emLeastSquares, -3.0f, false}, {mtSchaefer, emGamma, 0.0f, false},
        {mtRecruitIndex, emGamma, 1e30f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.errorModel) + " " +
                     std::to_string(c.c));
        Fresh();
        AlbacoreLike(6, c.c, c.numbers);
        Fit(c.type, c.errorModel);
        ASSERT_LE(services_.messages.size(), 1u) << Texts();
        if (services_.messages.empty()) {
            EXPECT_TRUE(meth_->MethDefined());
            continue;
        }
        EXPECT_FALSE(meth_->MethDefined());
        const std::string& text = services_.messages[0].text;
        EXPECT_EQ(text.find("succeeded"), std::string::npos) << text;
        // A headline alone says nothing of what went wrong.
        for (const char* bare : {"Unexpected Error.", "Minimisation Failed.", "Overflow"})
            EXPECT_NE(text, bare);
        EXPECT_EQ(text.find("Invalid procedure call"), std::string::npos) << text;
    }
}

}  // namespace
