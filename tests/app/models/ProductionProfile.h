#pragma once
// The lowest minimum over K and r of a surplus-production fit's criteria,
// found by brute force in double precision with no code of the model's:
//   1. a profile over ln K: at each K the crash edge, the smallest r at
//      which the stock survives the catches, by bisection; the valley beside
//      it scanned in u = ln(r - edge), the rest of r up to the stable limit
//      scanned in r, and the best point of either scan refined by a golden
//      section;
//   2. from the lowest points of the profile, simplexes (NelderMeadLn) in
//      ln K and ln(r - edge(K)), which follow a valley that hugs the edge
//      however narrow it is; and the lowest point on the stable limit of r,
//      where such a valley may run into it;
//   3. a polish of the lowest: a simplex in ln K and ln r, then once more
//      along the edge.
// The edges depend only on K, the form and the catches, so the profile is
// computed for several criteria of one series at once.
// With one parameter held, the lowest point along the other is found by a
// scan of its whole range, beside the crash edge in the logarithm of the
// distance from it, and golden sections about the scan's lowest points;
// along r that range runs past the stable limit, where the unfished stock
// oscillates, up to where it can no longer persist at all.
// The growth of a change along a trajectory is measured here too.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "ModelTestSupport.h"
#include "ProductionTestSupport.h"
#include "SimulatedSeries.h"

namespace prodtest {

// The r above which the unfished equilibrium is unstable: the step's slope
// there, 1 - r·z, falls below -1 (z is Z under Pella-Tomlinson, 1 under
// Schaefer and Fox), and the discrete stock oscillates about K.
inline double StableGrowthLimit(const Stock& s) {
    return s.form == 6 ? 2.0 / s.Z : 2.0;
}

// An r above which no stock persists even unfished: twice the stable limit.
// From just below K the step overshoots far enough to drive the biomass
// below 0 once r passes e under Fox (B·r·e^(1/r - 1) > K·e^(1/r)), 3 under
// Schaefer (the logistic map past 4) and about 1.6 under Pella-Tomlinson
// with Z 2 ((2/3)(1 + r)·√((1 + r)/3r) > √(1 + 1/r)).
inline double PersistenceLimit(const Stock& s) {
    return 2.0 * StableGrowthLimit(s);
}
// How much the trajectory B (periods 1..n+1, lag 0) magnifies a change: the
// largest over periods s < t of |∂B(t)/∂B(s)|·B(s)/B(t), each derivative by
// carrying a change made at s forward along the linearised step
// d(t+1) = d(t) + P'(B(t))·d(t). A change made late may grow far more than
// one of B(1), which the early years near K damp.
inline double PerturbationGrowth(const Stock& s, const std::vector<double>& B) {
    double most = 1.0;
    for (size_t from = 0; from + 1 < B.size(); ++from) {
        double d = 1.0;
        for (size_t t = from; t + 1 < B.size(); ++t) {
            d *= 1.0 + ProductionSlope(s, B[t]);
            most = std::max(most, std::fabs(d) * B[from] / B[t + 1]);
        }
    }
    return std::isfinite(most) ? most : std::numeric_limits<double>::infinity();
}

// A criterion of the expected-catch bases X of a trajectory; infinite where
// it cannot be computed.
using PathCriterion = std::function<double(const std::vector<double>& X)>;

class ProfileMinimiser {
  public:
    // Steps of the scan of r from 0 that brackets the crash edge.
    static constexpr int kEdgeScan = 20;
    // Points of the scan of u = ln(r - edge), from kValleyDepth of the stable
    // limit (a few tens of the spacing of doubles about an edge near 1) to
    // the limit: 0.7 apart in u.
    static constexpr int kValleyScan = 48;
    static constexpr double kValleyDepth = 1e-15;
    // Points of the scan of r beyond the edge, evenly spaced up to the limit.
    static constexpr int kRestScan = 24;
    // Points of the profile, evenly spaced in ln K: on the box's series about
    // 0.1 apart.
    static constexpr int kProfilePoints = 64;
    // Golden-section steps: a bracket shrinks by 0.618^50, about 4E-11.
    static constexpr int kSectionSteps = 50;
    // The lowest profile points, each a local minimum along K, that start a
    // simplex.
    static constexpr int kStarts = 3;
    // The largest K profiled, as a multiple of the sum of the catches. From
    // a K of that sum the stock outlives the catches with no growth at all;
    // beyond 10 times it the catches take less than a tenth of the stock,
    // whose path K - B(t) then tends to one independent of K, and the
    // criterion to its plateau as K grows without bound.
    static constexpr double kMostKPerCatch = 10.0;
    // Minima this close in K and r, relative, lie in one valley.
    static constexpr double kSameValley = 0.01;
    // With one parameter held, the other is scanned at this many points (in
    // ln K over kHeldSpan, or in r up to the stable limit) beside the scan in
    // the logarithm of its distance from the crash edge, and the lowest
    // kHeldRefined local minima of the scans are each refined.
    static constexpr int kHeldScan = 400;
    static constexpr double kHeldSpan = 1000.0;
    static constexpr size_t kHeldRefined = 4;
    // Past the stable limit the criterion along r breaks into many narrow
    // valleys side by side: scanned there at this many points more, evenly
    // spaced up to the persistence limit.
    static constexpr int kOscillatingScan = 4000;
    // A minimum this close to the stable limit, relative, lies on it.
    static constexpr double kAtLimit = 1e-6;

    // The criteria share the catches C that drive the stock and the effort E
    // that makes X = E·(B(t) + B(t+1))/2; form holds the form, q and Z.
    ProfileMinimiser(const Stock& form, std::vector<double> C, std::vector<double> E,
                     std::vector<PathCriterion> criteria)
        : form_(form),
          C_(std::move(C)),
          E_(std::move(E)),
          criteria_(std::move(criteria)),
          rTop_(StableGrowthLimit(form)) {
        ProfileOverK();
    }

    // Criterion c at (K, r).
    double At(size_t c, double K, double r) const {
        const Path p = Simulate(WithKr(K, r), C_, E_);
        return p.crashed ? std::numeric_limits<double>::infinity() : criteria_[c](p.X);
    }

    // The trajectory at (K, r).
    Path PathAt(double K, double r) const { return Simulate(WithKr(K, r), C_, E_); }
    Stock WithKr(double K, double r) const {
        Stock s = form_;
        s.K = K;
        s.r = r;
        return s;
    }

    // The smallest r at which the stock survives the catches at K (0 where
    // it survives with no growth), to adjacent doubles; infinite where no r
    // up to top (the stable limit unless given) survives.
    double Edge(double K, double top = 0.0) const {
        if (top == 0.0) top = rTop_;
        Stock s = WithKr(K, 0.0);
        if (Survives(s)) return 0.0;
        const int steps = static_cast<int>(std::lround(kEdgeScan * top / rTop_));
        for (int j = 1; j <= steps; ++j) {
            s.r = top * j / steps;
            if (Survives(s))
                return Bisect([&](double r) { return Survives(WithKr(K, r)); },
                              top * (j - 1) / steps, s.r);
        }
        return std::numeric_limits<double>::infinity();
    }

    // The lowest minimum of criterion c over K and r up to the stable limit.
    struct Result {
        LocalMinimum lowest;  // p = {K, r}
        // The highest value at which a simplex from the profile stopped within
        // kSameValley of the lowest: how sure the lowest is.
        double worstInValley = std::numeric_limits<double>::quiet_NaN();
        bool atUpperK = false;  // the profile was lowest at its largest K
        bool atRLimit = false;  // the lowest lies on the stable limit of r
    };
    Result Lowest(size_t c) const {
        Result res;
        const std::vector<size_t> starts = StartsOf(c);
        if (starts.empty()) return res;
        std::vector<LocalMinimum> ends;
        for (size_t i : starts) ends.push_back(AlongEdge(c, profile_[i].K, profile_[i].r[c]));
        res.lowest = AlongLimit(c);
        for (const LocalMinimum& m : ends)
            if (m.value < res.lowest.value) res.lowest = m;
        const LocalMinimum polished =
            NelderMeadLn([&](const std::vector<double>& p) { return Inside(c, p[0], p[1]); },
                         res.lowest.p, 0.01);
        if (polished.value < res.lowest.value) res.lowest = polished;
        const LocalMinimum again = AlongEdge(c, res.lowest.p[0], res.lowest.p[1]);
        if (again.value < res.lowest.value) res.lowest = again;
        res.worstInValley = res.lowest.value;
        for (const LocalMinimum& m : ends)
            if (std::fabs(m.p[0] / res.lowest.p[0] - 1.0) < kSameValley &&
                std::fabs(m.p[1] / res.lowest.p[1] - 1.0) < kSameValley)
                res.worstInValley = std::max(res.worstInValley, m.value);
        res.atUpperK = starts.front() + 1 == profile_.size();
        res.atRLimit = res.lowest.p[1] > rTop_ * (1.0 - kAtLimit);
        return res;
    }

    // The lowest point of criterion c with r held: over K from the smallest
    // that survives the catches at r, beside which a valley may lie, up to
    // kHeldSpan times that; the points also, if any, scanned with the rest.
    // Infinite where no K survives.
    LocalMinimum LowestAtR(size_t c, double r, const std::vector<double>& also = {}) const {
        const double least = LeastK(r);
        if (!std::isfinite(least)) return {{least, r}, std::numeric_limits<double>::infinity()};
        std::vector<double> Ks = also;
        for (int i = 1; i <= kHeldScan; ++i)
            Ks.push_back(least * std::pow(kHeldSpan, static_cast<double>(i) / kHeldScan));
        const double K =
            BesideEdge([&](double k) { return At(c, k, r); }, least, least * kHeldSpan, Ks);
        return {{K, r}, At(c, K, r)};
    }

    // The lowest point of criterion c with K held: over r from the crash edge
    // at K up to the persistence limit, likewise, with the oscillating range
    // scanned finely. Infinite where no r survives.
    LocalMinimum LowestAtK(size_t c, double K, const std::vector<double>& also = {}) const {
        const double top = PersistenceLimit(form_);
        const double edge = Edge(K, top);
        if (!(edge < top)) return {{K, edge}, std::numeric_limits<double>::infinity()};
        std::vector<double> rs = also;
        for (int j = 1; j <= kHeldScan; ++j) rs.push_back(edge + (top - edge) * j / kHeldScan);
        const double from = std::max(edge, rTop_);
        for (int j = 1; j <= kOscillatingScan; ++j)
            rs.push_back(from + (top - from) * j / kOscillatingScan);
        const double r = BesideEdge([&](double x) { return At(c, K, x); }, edge, top, rs);
        return {{K, r}, At(c, K, r)};
    }

    // The smallest K at which the stock survives the catches at r, to
    // adjacent doubles (the first that survives on a scan up in ln K, then a
    // bisection below it); infinite where none up to the largest K profiled
    // does.
    double LeastK(double r) const {
        auto survives = [&](double K) { return Survives(WithKr(K, r)); };
        double below = kLo_;
        for (int i = 1; i <= kHeldScan; ++i) {
            const double K = kLo_ * std::pow(kHi_ / kLo_, static_cast<double>(i) / kHeldScan);
            if (survives(K)) return Bisect(survives, below, K);
            below = K;
        }
        return std::numeric_limits<double>::infinity();
    }

  private:
    // The x in (edge, top] where f is lowest: f at the points xs and at
    // kValleyScan points evenly spaced in w = ln(x - edge) from kValleyDepth
    // of the edge (of top where the edge is 0), all taken in order of w; the
    // lowest kHeldRefined of their local minima each refined by a golden
    // section in w between its neighbours.
    template <class F>
    static double BesideEdge(const F& f, double edge, double top, const std::vector<double>& xs) {
        auto xOf = [&](double w) { return edge + std::exp(w); };
        std::vector<std::pair<double, double>> s;  // w, f
        const double wLo = std::log(kValleyDepth * (edge > 0.0 ? edge : top));
        const double wHi = std::log(top - edge);
        for (int i = 0; i <= kValleyScan; ++i) {
            const double w = wLo + (wHi - wLo) * i / kValleyScan;
            s.push_back({w, f(xOf(w))});
        }
        for (double x : xs)
            if (x > edge && x <= top) s.push_back({std::log(x - edge), f(x)});
        std::sort(s.begin(), s.end());
        std::vector<size_t> minima;
        for (size_t i = 0; i < s.size(); ++i) {
            if (!std::isfinite(s[i].second)) continue;
            if (i > 0 && s[i - 1].second < s[i].second) continue;
            if (i + 1 < s.size() && s[i + 1].second < s[i].second) continue;
            minima.push_back(i);
        }
        std::sort(minima.begin(), minima.end(),
                  [&](size_t a, size_t b) { return s[a].second < s[b].second; });
        if (minima.empty()) return xOf(s.back().first);
        double bestW = s[minima.front()].first, best = s[minima.front()].second;
        if (minima.size() > kHeldRefined) minima.resize(kHeldRefined);
        for (size_t i : minima) {
            const double a = s[i > 0 ? i - 1 : i].first;
            const double b = s[i + 1 < s.size() ? i + 1 : i].first;
            const double w =
                modeltest::GoldenMin([&](double y) { return f(xOf(y)); }, a, b, kSectionSteps);
            const double v = f(xOf(w));
            if (v < best) {
                best = v;
                bestW = w;
            }
        }
        return xOf(bestW);
    }

    // The lowest point over r at one K for each criterion, and the edge.
    struct Floor {
        double K = 0.0, edge = 0.0;
        std::vector<double> r, value;
    };

    bool Survives(const Stock& s) const { return !Simulate(s, C_, E_).crashed; }

    // The x in [lo, hi] where holds turns from false (at lo) to true (at hi),
    // to adjacent doubles, by bisection.
    template <class Holds>
    static double Bisect(const Holds& holds, double lo, double hi) {
        for (;;) {
            const double mid = lo + (hi - lo) / 2.0;
            if (!(mid > lo && mid < hi)) return hi;
            (holds(mid) ? hi : lo) = mid;
        }
    }

    // Criterion c where r is within the stable limit, else infinite.
    double Inside(size_t c, double K, double r) const {
        return r <= rTop_ ? At(c, K, r) : std::numeric_limits<double>::infinity();
    }

    // Every criterion at (K, r) from one trajectory.
    std::vector<double> AllAt(double K, double r) const {
        std::vector<double> v(criteria_.size(), std::numeric_limits<double>::infinity());
        const Path p = Simulate(WithKr(K, r), C_, E_);
        if (!p.crashed)
            for (size_t c = 0; c < criteria_.size(); ++c) v[c] = criteria_[c](p.X);
        return v;
    }

    Floor FloorAt(double K) const {
        Floor f;
        f.K = K;
        f.edge = Edge(K);
        f.r.assign(criteria_.size(), std::numeric_limits<double>::quiet_NaN());
        f.value.assign(criteria_.size(), std::numeric_limits<double>::infinity());
        if (!(f.edge < rTop_)) return f;
        // The scanned points: u on the valley scan, r on the rest.
        struct Scanned {
            bool valley;
            double x;
            std::vector<double> v;
        };
        const double uLo = std::log(kValleyDepth * rTop_);
        const double uHi = std::log(rTop_ - f.edge);
        std::vector<Scanned> valley, rest;
        if (uHi > uLo)
            for (int i = 0; i <= kValleyScan; ++i) {
                const double u = uLo + (uHi - uLo) * i / kValleyScan;
                valley.push_back({true, u, AllAt(K, f.edge + std::exp(u))});
            }
        for (int j = 1; j < kRestScan; ++j) {
            const double r = f.edge + (rTop_ - f.edge) * j / kRestScan;
            rest.push_back({false, r, AllAt(K, r)});
        }
        for (size_t c = 0; c < criteria_.size(); ++c) {
            const std::vector<Scanned>* in = nullptr;
            size_t best = 0;
            for (const auto* scan : {&valley, &rest})
                for (size_t i = 0; i < scan->size(); ++i)
                    if ((*scan)[i].v[c] < f.value[c]) {
                        f.value[c] = (*scan)[i].v[c];
                        in = scan;
                        best = i;
                    }
            if (!in) continue;
            const std::vector<Scanned>& s = *in;
            const double a = best > 0 ? s[best - 1].x : s[best].x;
            const double b = best + 1 < s.size() ? s[best + 1].x : s[best].x;
            const bool inU = s[best].valley;
            auto rOf = [&](double x) { return inU ? f.edge + std::exp(x) : x; };
            f.r[c] = rOf(s[best].x);
            const double x = modeltest::GoldenMin([&](double y) { return At(c, K, rOf(y)); }, a, b,
                                                  kSectionSteps);
            const double v = At(c, K, rOf(x));
            if (v < f.value[c]) {
                f.value[c] = v;
                f.r[c] = rOf(x);
            }
        }
        return f;
    }

    // From the smallest K at which any r survives to kMostKPerCatch times the
    // sum of the catches. Below the smallest, every criterion is infinite.
    void ProfileOverK() {
        double sumC = 0.0, mostC = 0.0;
        for (double c : C_) {
            sumC += c;
            mostC = std::max(mostC, c);
        }
        // No stock smaller than a tenth of the largest catch can take it: from
        // B(1) = K no form with r up to the limit ever holds more than 1.25 K
        // (B + P(B) is at most 1.21 K, under Fox at r 2).
        kLo_ = mostC / 10.0;
        kHi_ = kMostKPerCatch * sumC;
        const double kLeast =
            std::exp(Bisect([&](double lnK) { return std::isfinite(Edge(std::exp(lnK))); },
                            std::log(kLo_), std::log(kHi_)));
        for (int i = 0; i < kProfilePoints; ++i)
            profile_.push_back(
                FloorAt(kLeast * std::pow(kHi_ / kLeast, double(i) / (kProfilePoints - 1))));
        corner_ = Bisect([&](double K) { return Survives(WithKr(K, rTop_)); }, kLo_, kHi_);
    }

    // The lowest point of criterion c on the stable limit r = rTop, where a
    // valley beside the crash edge may run into it: K scanned in
    // ln(K - corner), corner the smallest K that survives there, and a golden
    // section. A simplex closes on such a corner only slowly.
    LocalMinimum AlongLimit(size_t c) const {
        auto at = [&](double w) { return At(c, corner_ + std::exp(w), rTop_); };
        const double w = ScanThenGolden(at, std::log(kValleyDepth * corner_),
                                        std::log(kHi_ - corner_), kValleyScan);
        return {{corner_ + std::exp(w), rTop_}, at(w)};
    }

    // The profile points of criterion c lower than both neighbours, lowest
    // first, at most kStarts of them.
    std::vector<size_t> StartsOf(size_t c) const {
        std::vector<size_t> starts;
        for (size_t i = 0; i < profile_.size(); ++i) {
            const double v = profile_[i].value[c];
            if (!std::isfinite(v)) continue;
            if (i > 0 && profile_[i - 1].value[c] < v) continue;
            if (i + 1 < profile_.size() && profile_[i + 1].value[c] < v) continue;
            starts.push_back(i);
        }
        std::sort(starts.begin(), starts.end(),
                  [&](size_t a, size_t b) { return profile_[a].value[c] < profile_[b].value[c]; });
        if (starts.size() > kStarts) starts.resize(kStarts);
        return starts;
    }

    // The simplex from (K, r) in ln K and ln(r - edge(K)): a valley that
    // runs along the edge is straight there, however narrow.
    LocalMinimum AlongEdge(size_t c, double K, double r) const {
        const double d = r - Edge(K);
        if (!(d > 0.0)) return {{K, r}, At(c, K, r)};
        LocalMinimum m = NelderMeadLn(
            [&](const std::vector<double>& p) { return Inside(c, p[0], Edge(p[0]) + p[1]); },
            {K, d});
        m.p[1] += Edge(m.p[0]);
        m.value = At(c, m.p[0], m.p[1]);
        return m;
    }

    Stock form_;
    std::vector<double> C_, E_;
    std::vector<PathCriterion> criteria_;
    double rTop_;
    // The range of K searched, and the smallest K that survives at rTop.
    double kLo_ = 0.0, kHi_ = 0.0, corner_ = 0.0;
    std::vector<Floor> profile_;
};

}  // namespace prodtest
