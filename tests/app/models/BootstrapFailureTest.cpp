// A bootstrap run that a refit's error stops: the error that reaches the
// fit manager carries the refit's first cause inside it, on any number of
// threads, so the user can be told what stopped the run.
#include <gtest/gtest.h>

#include "AppError.h"
#include "Checked.h"
#include "ConvergeType.h"
#include "ErrorModel.h"
#include "ErrorNumbers.h"
#include "ModelTestSupport.h"
#include "clsBootStrap.h"
#include "clsMultReg.h"
#include "clsRegression.h"
#include "modMIVOGlobals.h"

namespace {

// The no-recruitment model whose every refit fails as a model step fails:
// an error that the step's handler logs (and, where the step shows its
// errors, would show) and replaces with "Unexpected Error.".
class FailingRefits : public clsSingleCohort {
  public:
    int32_t number = mivo::rt::DivisionByZero;
    bool shown = false;
    std::unique_ptr<clsModelBase> NewWorkerCopy() const override {
        return std::make_unique<FailingRefits>(*this);
    }
    bool BootstrapRefit(BootKind kind, int16_t b) override {
        try {
            if (number == mivo::rt::Overflow)
                mivo::CheckedSingle(1e300);
            else
                mivo::CheckedDiv(1.0, 0.0);
        } catch (...) {
            RaiseUnexpected("_IMethod_CalcDiscCatches", shown);
        }
        return clsSingleCohort::BootstrapRefit(kind, b);
    }
};

class BootstrapFailure : public mivo::test::LoggedTest {
  protected:
    BootstrapFailure() {
        InitGlobals();
        saved_ = {gNumBootStraps, gConvergeOn};
    }
    ~BootstrapFailure() override {
        gNumBootStraps = saved_[0];
        gConvergeOn = saved_[1];
        clsModelBase::WorkerThreads(0);
    }
    clsMIVOData data_;
    std::vector<int32_t> saved_;
};

// The run shows nothing, even where a refit's handler would show its error
// (an overflow on a worker): the fit manager tells the user, once.
TEST_F(BootstrapFailure, TheRunRaisesUnexpectedWithTheRefitsCauseInsideAndShowsNothing) {
    const modeltest::Design d = modeltest::ShortDesign(0.05);
    modeltest::FillDataSet(data_, d.C, d.Y, d.cohort.E, &d.var);
    // The gamma refits of this class report their errors to the caller alone.
    auto m = modeltest::BoundModel<FailingRefits>(data_, emGamma, static_cast<float>(d.cohort.M));
    gConvergeOn = COParameter;
    ASSERT_TRUE(m->CalcInitEstimates());
    ASSERT_TRUE(m->CalcFinalEstimates());
    gNumBootStraps = 8;
    for (const auto& [number, shown] :
         {std::pair{mivo::rt::DivisionByZero, false}, std::pair{mivo::rt::Overflow, true}}) {
        m->number = number;
        m->shown = shown;
        for (int32_t threads : {1, 4}) {
            SCOPED_TRACE(std::to_string(number) + " on " + std::to_string(threads) + " threads");
            clsModelBase::WorkerThreads(threads);
            services_.messages.clear();
            int32_t raised = 0, cause = 0;
            try {
                m->CalcBootStraps();
            } catch (...) {
                raised = mivo::CurrentError().Number();
                cause = mivo::RootCause().Number();
            }
            EXPECT_EQ(raised, ERR_UNEXPECTED);
            EXPECT_EQ(cause, number);
            EXPECT_FALSE(m->IsBSDone());
            EXPECT_TRUE(services_.messages.empty()) << "the fit manager tells the user";
        }
    }
}

}  // namespace
