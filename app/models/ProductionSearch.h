#pragma once
// The search for the K and r of a surplus-production fit, and of its
// bootstrap refits. The model answers the criterion; this finds its lowest
// point.
//
// Over long series the criterion of K and r is no bowl: its minimum lies in
// a valley a few parts in 1E5 of r wide, beside the edge where the stock
// just survives the catches, and there may be several such valleys along K.
// A simplex that meets one follows it no further than its own size. So the
// fit runs in phases, each of which may find a lower point than the ones
// before it:
//   1. Starts: a short simplex run from each of three starts, the lowest
//      carried on to rest.
//   2. Along K: the profile of the criterion over ln K, each point the
//      lowest over r, searched across the valley beside the crash edge in
//      ln(r - edge), where no simplex can see it.
//   3. The floor: the walk along a valley narrower than the simplex.
//   4. Oscillations: where the best r makes the unfished stock oscillate,
//      the criterion breaks into many valleys side by side: walks from the
//      starts and simplexes of several sizes hop between them.
//   5. The verdict: the lowest point decides. Its path must resolve a change
//      of the last digit a data set keeps; it must not run away to an ever
//      larger stock; and K and r are reported as the Singles a data set
//      keeps.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LineMinimum.h"
#include "clsProduction.h"

class ProductionSearch {
  public:
    using Point = clsProduction::ValleyPoint;
    using SimplexStart = clsModelBase::SimplexStart;
    using RestPoint = clsModelBase::RestPoint;

    // proc names the final estimation in a failure's report.
    ProductionSearch(clsProduction& model, std::string proc);
    ~ProductionSearch();
    ProductionSearch(const ProductionSearch&) = delete;
    ProductionSearch& operator=(const ProductionSearch&) = delete;

    // The final estimation: every phase in order. Leaves FinalEstRec, Q (and
    // the gamma pair) of the lowest point and its trajectory, or raises the
    // refusal with its reason.
    void Fit();

    // A bootstrap refit's search after its simplex came to rest at p, whose
    // criterion is value: the walk along a narrow valley (where the fit's
    // was narrow, where the refit stayed at its start, or next to the crash
    // edge) and hops where the stock oscillates. The lower point, where one
    // was found; base is the refit's simplex.
    std::optional<Point> RefitOnwards(const SimplexStart& base, const double (&p)[2], double value,
                                      bool stayed);

    // How far a change anywhere along the path of (K, r) grows: see
    // clsProduction::PerturbationGrowth. Leaves that trajectory.
    double GrowthAt(double K, double r);

    // The least growth rate the search tries, where the stock has as good
    // as no growth: the edge r -> 0 that no simplex in ln r reaches.
    double NoGrowthR() const;

    // The lowest point over K with r at NoGrowthR(), from the smallest K
    // that survives the catches up to the largest stock; none where no K
    // survives. Leaves q, the gamma pair and the trajectory of the last
    // evaluation.
    std::optional<Point> LowestWithoutGrowth();

  private:
    // The phases.
    void RunStarts();
    void SearchAlongK();
    // With one parameter held: the other over its whole range.
    void SearchWithOneHeld();
    // Makes a point a phase found, whose criterion is v, the best where it
    // lies lower, and carries it on to rest; a point whose path does not
    // resolve the digits a data set keeps is only met.
    void Adopt(const Point& p, double v);
    void WalkValleyFloor();
    void SearchOscillations();
    void Conclude();

    // Makes (K, r), whose criterion is v, the best point; False where its
    // gamma shape search fails.
    bool Keep(double K, double r, double v);
    // The simplex run to rest from (K, r) replaces the best point where it
    // goes lower.
    void CarryOnFrom(double K, double r);
    // Notes a point a search met, for the verdict: the lowest met decides.
    void Met(const Point& p);
    // Whether a point met lies clearly below the best point.
    bool LowerMet() const;
    // Notes a run that did not come to rest.
    void Unsettled(const RestPoint& p);

    // The criterion, with a fresh gamma shape search where the one from the
    // last evaluation's shape found no root: the profile jumps far.
    double CriterionAnywhere(double K, double r);
    // The largest r the profile tries: above it the unfished stock
    // oscillates, which phase 4 deals with.
    double MostR() const;
    // Whether the stock survives the catches at K and r, and how deep.
    bool Survives(double K, double r);
    clsProduction::Depth DepthAt(double K, double r);
    // The smallest r at which the stock survives at K, to about 1E-15 of
    // itself, searched below hi (which survives); 0 where the stock survives
    // at every r the profile tries. guess, where above 0, is a near value.
    double CrashEdge(double K, double hi, double guess);
    // The smallest K at which the stock survives at r, to within 1 %; none
    // where no K within reach survives.
    std::optional<double> SmallestK(double r);
    // The lowest point over r at K (its criterion kPenaltyOutOfRange where
    // no r survives). edgeGuess carries the last edge along K, warmR (where
    // above 0) the last K's best r where it had no edge.
    // nearest, where given, receives the point next to the edge (its
    // criterion kPenaltyOutOfRange where there is no edge).
    Point LowestOverR(double K, double& edgeGuess, double warmR = 0.0, Point* nearest = nullptr);
    // With r held: the lowest point over K, from the edge where the stock
    // just survives the catches at r across the profile's span (up to
    // mostK where given); none where no K survives.
    std::optional<Point> LowestOverK(double r, std::optional<double> mostK = std::nullopt);
    // With K held: the lowest point over r where the unfished stock
    // oscillates, up to where it no longer persists; none where no r there
    // survives.
    std::optional<Point> LowestOscillating(double K);
    // With K held, where the best r makes the stock oscillate: hops between
    // the valleys side by side along r.
    void HopAlongR();
    // A scan of f from uHi down to uLo, then at uEnd where given, its steps
    // from firstStep growing once below growBelow, then line searches by
    // refine from its lowest refined local minima. Returns f at the scan's
    // last point.
    static double ScanDown(const std::function<double(double)>& f, double uHi, double uLo,
                           double firstStep, double growBelow, std::optional<double> uEnd,
                           const mivo::minimum::LineSearch& refine, size_t refined);
    // The edge between lo, which crashes, and hi, which survives, where
    // depthAt gives how deep the stock goes at a value between.
    double Edge(double lo, clsProduction::Depth dLo, double hi, clsProduction::Depth dHi,
                const std::function<clsProduction::Depth(double)>& depthAt);
    // The point next to the crash edge at K (kPenaltyOutOfRange where there
    // is none).
    Point AtEdge(double K, double& edgeGuess);

    // From a point at rest: the valley's floor walked (see FollowValley in
    // the source), or with scan a coarse scan far either way.
    std::optional<Point> FollowValley(double K, double r, double value, bool scan = false);
    // How much lower than value a walk's point must lie to count as lower.
    double Fall(double value) const;
    // Hops between the valleys side by side of an oscillating stock's
    // criterion from the point at, at rest.
    std::optional<Point> HopBetweenValleys(const SimplexStart& base, const Point& at,
                                           int32_t convergeOn);
    // The lowest point along K where the stock has no growth (r -> 0), where
    // lower than at; its criterion's q, gamma pair and trajectory are left
    // the point's.
    std::optional<Point> WithoutGrowth(const Point& at);
    // Whether the stock crashes at K and an r a little below r.
    bool NextToCrashEdge(double K, double r);
    // Whether the unfished equilibrium K is unstable under r.
    bool Oscillates(double r) const;
    // The simplex of start moved to (K, r), its second vertex spread beyond
    // in each free parameter.
    SimplexStart CarryOn(const SimplexStart& start, double K, double r, double spread) const;
    SimplexStart CarryOn(const SimplexStart& start, double K, double r) const;
    // K and r as the Singles a data set keeps, with their criterion.
    std::optional<Point> SettleOnSingles(double K, double r, double value);
    // A refusal's text; with a parameter held, naming what was searched and
    // advising on the held value.
    std::string Refusal(const std::string& text) const;
    // The refusal of a search whose lowest run did not come to rest: what
    // ran out, and where it was still going lower.
    std::string StillFalling() const;
    // Raises the runaway refusal where the stock of (K, r) runs away.
    void RefuseRunaway(double K, double r, double value);

    clsProduction& m_;
    // Whether the model was in a search before this one.
    bool wasInSearch_;
    std::string proc_;
    StartPolicy policy_;

    bool haveBest_ = false;
    double best_ = 0.0;
    clsProduction::EstimateSet bestEst_;
    double bestShape_ = 0.0, bestRate_ = 0.0;
    std::string failText_;
    // The lowest point any phase met, and the lowest run that did not come
    // to rest.
    std::optional<Point> lowestMet_;
    double lowestUnsettled_ = 0.0;
    std::string unsettledText_;
    double unsettledAt_[2] = {0.0, 0.0};
    std::vector<RestPoint> unsettledPoints_;
    std::vector<Point> startPoints_;
    SimplexStart from_;
};
