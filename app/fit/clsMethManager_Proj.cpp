// Projections: the current fit carried forward under the user's scenarios of
// future effort or catch, with or without bands from the bootstrap
// replicates.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppError.h"
#include "BusyScope.h"
#include "GraphSeams.h"
#include "IMethod.h"
#include "ProjectionBands.h"
#include "UserBoxes.h"
#include "clsMIVOData.h"
#include "clsMethManager.h"
#include "clsProjScenario.h"
#include "modDataStatics.h"
#include "modMIVOGlobals.h"

namespace {

constexpr const char* kProjectSource = "clsMethManager_Project";
constexpr int32_t kModelPeriods = 200;  // the per-period values a model holds
constexpr int32_t kProjectionText = 1503;
constexpr int32_t kPopulationText = 1872;
constexpr int32_t kFitText = 1868;
constexpr int32_t kConfIntsText = 1876;
constexpr int32_t kTimeText = 1877;
constexpr int32_t kNoSuitableText = 1939;
constexpr int32_t kNoBootstrapsText = 1940;
constexpr int32_t kLevelsText = 1946;   // "Confidence Interval levels must lie in the range 0 - 1"
constexpr int32_t kSelectLabel = 1502;  // "Select Scenarios to Project."
constexpr int32_t kAvailableLabel = 1507;  // "Available Scenarios"
constexpr int32_t kSelectedLabel = 1508;   // "Selected Scenarios"
constexpr const char* kTitle = mivo::kProgramTitle;
// The starting levels of the range dialog: between 0.05 and 0.95 lie the middle 90% of the
// replicates.
constexpr float kDefaultLowLevel = 0.05f, kDefaultHighLevel = 0.95f;

// The data's periods and the projection steps must fit in what the models
// hold; refused before the projection takes a number or changes anything.
void CheckProjectionLength(const clsMIVOData& data) {
    const int32_t periods = data.NAPoints(), steps = data.NumPts();
    // The extra 1 is the stock left after the last projected step, which needs a period of its
    // own. 150 periods and 49 steps make 200 and pass; 50 steps make 201 and are refused.
    if (periods + steps + 1 > kModelPeriods)
        mivo::Raise(mivo::rt::SubscriptOutOfRange, kProjectSource,
                    "The data's " + std::to_string(periods) + " periods and the " +
                        std::to_string(steps) + " projection steps reach beyond the " +
                        std::to_string(kModelPeriods - 1) +
                        " periods a projection can hold; remove steps in the scenario editor.");
}

// Everything a projection changes for its length, put back on every exit
// (normal end, Cancel or error): the period counts, the model's catch
// vectors and working estimates, and the effort written beyond the data,
// which goes back to missing so that projected periods never become data.
class ProjectionExtent {
  public:
    // Reads and checks everything before the first change. If something throws in here the
    // destructor does not run, so nothing may be altered until all the old values are stored.
    ProjectionExtent(clsMIVOData& data, IMethod& model) : data_(data), model_(model) {
        naPoints_ = data.NAPoints();
        ndPoints_ = data.NDPoints();
        origNAPoints_ = data.OrigNAPoints();
        CheckProjectionLength(data);
        const int32_t steps = data.NumPts();
        for (int16_t t = 1; t <= kModelPeriods; ++t) {
            obsTCatch_.push_back(model.ObsTCatchRef(t));
            obsCatch_.push_back(model.ObsCatchRef(t));
            catchVector_.push_back(model.CatchVector(t));
            catchRef_.push_back(model.CatchRef(t));
        }
        // From here OrigNAPoints marks where the data end and NAPoints where the projection ends.
        // With 40 periods and 10 steps they become 40 and 50, and NDPoints becomes 51.
        data.OrigNAPoints(naPoints_);
        data.NAPoints(naPoints_ + steps);
        data.NDPoints(data.NAPoints() + 1);
    }
    // The order matters: period counts, effort and catches go back first, and the trajectory is
    // recalculated last, from the restored values and the final estimates.
    ~ProjectionExtent() {
        try {
            data_.NAPoints(naPoints_);
            data_.NDPoints(ndPoints_);
            data_.OrigNAPoints(origNAPoints_);
            for (int32_t t = naPoints_ + 1; t <= kModelPeriods; ++t)
                if (data_.Effort(t) != MissingValue) data_.Effort(t, MissingValue);
            for (int16_t t = 1; t <= kModelPeriods; ++t) {
                const size_t i = static_cast<size_t>(t - 1);
                model_.ObsTCatchRef(t, obsTCatch_[i]);
                model_.ObsCatchRef(t, obsCatch_[i]);
                model_.CatchVector(t, catchVector_[i]);
                model_.CatchRef(t, catchRef_[i]);
            }
            // An effort scenario leaves this flag on, so it is cleared before the closing
            // recalculation.
            model_.DIYTCatch(false);
            model_.CopyQANDFinalToWorkEsts();
            model_.CalcPopTraj();
        } catch (...) {
            // Putting back values that were read a moment ago does not fail;
            // a destructor must not throw whatever happens.
        }
    }
    // A copy would restore the same data set and model a second time, from its own destructor.
    ProjectionExtent(const ProjectionExtent&) = delete;
    ProjectionExtent& operator=(const ProjectionExtent&) = delete;

  private:
    clsMIVOData& data_;
    IMethod& model_;
    int32_t naPoints_ = 0, ndPoints_ = 0, origNAPoints_ = 0;
    // Element t - 1 holds the value of period t, for all 200 periods the model holds and not just
    // those in use.
    std::vector<float> obsTCatch_, obsCatch_, catchVector_, catchRef_;
};

IMethod& ModelToProject(IMethod* model) {
    if (!model) mivo::Raise(mivo::rt::InvalidCall, kProjectSource, "No fit to project.");
    return *model;
}

// Turns an unknown title into an error, so callers can use the reference without a null test.
clsProjScenario& ScenarioOf(clsMIVOData& data, const std::string& title) {
    clsProjScenario* s = data.ProjScenario(title);
    if (!s) mivo::Raise(mivo::rt::SubscriptOutOfRange, kProjectSource, "No scenario " + title);
    return *s;
}

// Puts the scenario's future values where the model uses them: effort into
// the data set, catches into the model's removals.
void SetScenarioVectors(clsMIVOData& data, IMethod& model, const clsProjScenario& s) {
    // Relies on ProjectionExtent having set OrigNAPoints to the last data period: with 40 data
    // periods, k = 1 writes period 41. The scenario's vector is indexed by that same absolute
    // period, not by k.
    for (int32_t k = 1; k <= data.NumPts(); ++k) {
        const int32_t t = data.OrigNAPoints() + k;
        const float v = static_cast<float>(s.Vector(t).ToDouble());
        if (s.VecType() == 0) {
            data.Effort(t, v);
        } else {
            model.ObsTCatchRef(static_cast<int16_t>(t), v);
            model.ObsCatchRef(static_cast<int16_t>(t), v);
        }
    }
}

// Call this before a ProjectionExtent exists. It adds the steps to NAPoints itself, and inside an
// extent they would be counted twice. With 40 periods and 10 steps it gives 51 points, of which 41
// belong to the fit.
mivo::ProjectionGraph NewGraph(int32_t counter, int32_t numProjs, bool withFit, bool withError,
                               const clsMIVOData& data) {
    mivo::ProjectionGraph g;
    g.Title = ResText(kProjectionText) + std::to_string(counter);
    g.XTitle = ResText(kTimeText);
    g.YTitle = ResText(kPopulationText);
    g.NumProjs = numProjs;
    g.NumPoints = data.NAPoints() + data.NumPts() + 1;
    g.FitPoints = data.NAPoints() + 1;
    g.WithFit = withFit;
    g.WithError = withError;
    g.XData.Resize(g.NumPoints);
    // Point 1 falls on MinTimeP: a set starting in 1980 with 51 points runs from 1980 to 2030.
    for (int32_t t = 1; t <= g.NumPoints; ++t) g.XData(t) = data.MinTimeP() - 1 + t;
    // One row for each projection, with the fit's row last when wanted. Cells start as
    // InvalidData, so periods that a row does not cover stay marked as having no value.
    g.ProjData.Resize(numProjs + (withFit ? 1 : 0), g.NumPoints, mivo::ModelGraph::InvalidData);
    return g;
}

}  // namespace

// Effort (type 0) suits every model. A catch scenario must match the model's UsingNos setting:
// type 1 needs it off, type 2 needs it on, and other types are refused.
bool clsMethManager::ScenarioUsable(int32_t vecType, bool usingNos) {
    return vecType == 0 || (vecType == 1 && !usingNos) || (vecType == 2 && usingNos);
}

std::vector<std::string> clsMethManager::UsableScenarios() {
    const bool usingNos = ModelToProject(model_.get()).UsingNos();
    std::vector<std::string> titles;
    for (int32_t i = 1; i <= Data().NumProjScenarios(); ++i) {
        const clsProjScenario* s = Data().ProjScenario(i);
        if (s && ScenarioUsable(s->VecType(), usingNos)) titles.push_back(s->Title());
    }
    return titles;
}

// sSelProjs is written only when the answer is true. No scenarios at all, none usable, a cancelled
// dialog and an empty selection all answer false and leave it untouched.
bool clsMethManager::SelectProjections(std::vector<std::string>& sSelProjs) {
    if (Data().NumProjScenarios() == 0) return false;
    const std::vector<std::string> titles = UsableScenarios();
    if (titles.empty()) {
        mivo::Services::MessageBox().Show(ResText(kNoSuitableText), mivo::vbExclamation, kTitle, {},
                                          0);
        return false;
    }
    mivo::MultiPickRequest r;
    r.caption = "Projections";
    r.label = ResText(kSelectLabel);
    r.unpickedLabel = ResText(kAvailableLabel);
    r.pickedLabel = ResText(kSelectedLabel);
    r.items = titles;
    r.flags.assign(titles.size(), false);
    const std::optional<std::vector<bool>> flags = mivo::Services::EditDialogs().MultiPick(r);
    if (!flags) return false;
    std::vector<std::string> chosen;
    // Flags and titles are matched by position; the second bound covers an answer shorter than the
    // list.
    for (size_t i = 0; i < titles.size() && i < flags->size(); ++i)
        if ((*flags)[i]) chosen.push_back(titles[i]);
    if (chosen.empty()) return false;
    sSelProjs = std::move(chosen);
    return true;
}

// Answers an empty string both when no scenario suits the model and when the user picks none, so
// callers must test for it before projecting.
std::string clsMethManager::SelectProjection() {
    const std::vector<std::string> titles = UsableScenarios();
    if (titles.empty()) {
        mivo::Services::MessageBox().Show(ResText(kNoSuitableText), mivo::vbOKCancel,
                                          mivo::kProgramTitle, {}, 0);
        return {};
    }
    return mivo::Services::PickList()
        .PickItem("Projection Scenarios", "Select scenario to Project", titles)
        .value_or(std::string{});
}

void clsMethManager::Project(const std::vector<std::string>& sProjNames) {
    mivo::BusyScope busy;
    clsMIVOData& data = Data();
    IMethod& model = ModelToProject(model_.get());
    const int32_t n = static_cast<int32_t>(sProjNames.size());
    // Called only for its error: one unknown title stops the whole projection before the counter
    // moves or a value changes.
    for (const std::string& title : sProjNames) ScenarioOf(data, title);
    CheckProjectionLength(data);

    ++projCounter_;
    mivo::ProjectionGraph g = NewGraph(projCounter_, n, projWithFit_, false, data);
    for (int16_t t = 1; t <= data.NAPoints(); ++t) model.CatchVector(t, model.ObsTCatchRef(t));
    {
        // The block ends the extent before the graph is handed over, so the data set and model are
        // back at their own length when DoEvents lets other code run.
        ProjectionExtent extent(data, model);
        model.CopyFinalToWorkEsts();
        for (int32_t i = 1; i <= n; ++i) {
            clsProjScenario& s = ScenarioOf(data, sProjNames[static_cast<size_t>(i - 1)]);
            // The steps in this loop depend on each other: future values and the flag go in first,
            // then the discrete catches and trajectory are calculated, and only then is Nt read.
            SetScenarioVectors(data, model, s);
            model.DIYTCatch(s.VecType() == 0);
            model.CalcDiscCatches();
            model.CalcPopTraj();
            s.CalcPopTraj(model, data);
            g.LegendText.push_back(s.Title());
            // Starts one period after the data, where the fit's row ends, so the two lines meet.
            // With 40 periods and 10 steps this fills 41 to 51, while the fit fills 1 to 41.
            for (int32_t t = data.OrigNAPoints() + 1; t <= data.NDPoints(); ++t)
                g.ProjData(i, t) = model.Nt(static_cast<int16_t>(t));
        }
        // Must stay inside the extent: Nt still holds the last scenario's trajectory here, and
        // OrigNAPoints still marks the end of the data.
        if (projWithFit_) {
            g.LegendText.push_back(ResText(kFitText));
            for (int32_t t = 1; t <= data.OrigNAPoints() + 1; ++t)
                g.ProjData(n + 1, t) = model.Nt(static_cast<int16_t>(t));
        }
    }
    mivo::Services::ModelGraphs().AddProjectionGraph(std::move(g));
    mivo::Services::DoEvents();
}

// Answers false only when the user cancels; missing replicates, an unknown title or too many
// periods raise instead.
bool clsMethManager::DoProjCI(const std::string& title, float low, float high) {
    mivo::BusyScope busy;
    clsMIVOData& data = Data();
    IMethod& model = ModelToProject(model_.get());
    const int32_t n = model.NumBootStraps();
    if (!IsBSDone() || n < 1)
        mivo::RaiseApp(kNoBootstrapsText, kProjectSource, ResText(kNoBootstrapsText));
    // A rejected refit's marker is no estimate: its trajectory (from a stock
    // of 1E+20, say) stays out of the bands, which are taken over the others.
    std::vector<int16_t> accepted;
    // Keeps replicate numbers, not values. If 2 of 5 is rejected the list is 1, 3, 4, 5, so the
    // second band member is replicate 3.
    for (int32_t b = 1; b <= n; ++b)
        if (!model.RejectedReplicate(static_cast<int16_t>(b)))
            accepted.push_back(static_cast<int16_t>(b));
    if (accepted.empty())
        mivo::RaiseApp(kNoBootstrapsText, kProjectSource,
                       "All " + std::to_string(n) +
                           " bootstrap refits were rejected: there are no replicates to make "
                           "bands from.");
    const auto m = static_cast<int32_t>(accepted.size());
    // Positions are counted over the accepted replicates, m, since only those are handed to
    // ReplicateBands.
    const mivo::BandPositions pos = mivo::ProjBandPositions(low, high, m);
    clsProjScenario& s = ScenarioOf(data, title);
    CheckProjectionLength(data);

    ++projCounter_;
    mivo::ProjectionGraph g = NewGraph(projCounter_, 1, true, true, data);
    g.LegendText = {s.Title(), ResText(kFitText)};
    for (int16_t t = 1; t <= data.NAPoints(); ++t) model.CatchRef(t, model.ObsTCatchRef(t));
    {
        ProjectionExtent extent(data, model);
        model.DIYTCatch(s.VecType() == 0);
        // Set once for all replicates: in the runs below only the working estimates change, so the
        // bands show the spread of the estimates under one fixed scenario.
        SetScenarioVectors(data, model, s);
        const int32_t periods = data.NDPoints();
        std::unique_ptr<mivo::IProgress> progress = mivo::Services::NewProgress();
        progress->Caption(ResText(kConfIntsText));
        progress->Value(0);
        progress->Max(static_cast<int16_t>(periods));
        // The first function fills the trajectory of the k-th accepted replicate; the second
        // reports progress by period and answers true to stop.
        const bool done = mivo::ReplicateBands(
            m, periods, pos,
            [&](int32_t k, mivo::Array1<double>& out) {
                model.CopyBStrapsToWorkEsts(accepted[static_cast<size_t>(k - 1)]);
                model.CalcPopTraj();
                for (int32_t t = 1; t <= periods; ++t) out(t) = model.Nt(static_cast<int16_t>(t));
            },
            [&](int32_t t) {
                if (progress->CancelPressed()) return true;
                progress->Value(static_cast<int16_t>(t));
                return false;
            },
            g.ErrorMinus, g.ErrorPlus);
        // Leaving here runs the extent's destructor, so a cancelled run still puts everything
        // back. The graph is dropped, but its number stays used.
        if (!done) return false;
        // The working estimates are still those of a replicate, so the final ones must be reloaded
        // before the central line is read.
        model.CopyQANDFinalToWorkEsts();
        model.CalcPopTraj();
        // Both rows take the same run of the final estimates, over data and projected periods
        // alike.
        for (int32_t t = 1; t <= periods; ++t) {
            g.ProjData(1, t) = model.Nt(static_cast<int16_t>(t));
            g.ProjData(2, t) = g.ProjData(1, t);
        }
    }
    mivo::Services::ModelGraphs().AddProjectionGraph(std::move(g));
    mivo::Services::DoEvents();
    return true;
}

// Asks for the levels and passes them to the overload above, which does the work and may still
// raise.
bool clsMethManager::DoProjCI(const std::string& title) {
    // No levels are worth asking for before there are replicates to band.
    if (!IsBSDone()) {
        mivo::Services::MessageBox().Show(ResText(kNoBootstrapsText), mivo::vbInformation, kTitle,
                                          {}, 0);
        return false;
    }
    mivo::RangeRequest r;
    r.low = kDefaultLowLevel;
    r.high = kDefaultHighLevel;
    r.caption = "Confidence Interval Range";
    r.loLabel = "Low";
    r.hiLabel = "High";
    r.rangeLabel = "Enter High and Low Confidence Intervals";
    const std::optional<mivo::RangeAnswer> a = mivo::Services::RangeDialog().GetRange(r);
    if (!a) return false;
    // Positions outside the replicates would read values that do not exist.
    if (!(a->low >= 0.0f && a->high <= 1.0f && a->high > a->low)) {
        // The whole condition is negated so that a NaN level, which fails every comparison, ends
        // up here too, as do equal levels such as 0.5 and 0.5.
        mivo::Services::MessageBox().Show(ResText(kLevelsText), mivo::vbExclamation, kTitle, {}, 0);
        return false;
    }
    return DoProjCI(title, a->low, a->high);
}
