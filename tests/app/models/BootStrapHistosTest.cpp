// Histograms of the bootstrap replicates: which sorted positions two
// quantile levels select, how the replicates between them fall into the 50
// bins, which parameters each model draws, and what a failure leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "ErrorModel.h"
#include "ErrorNumbers.h"
#include "ModelTestSupport.h"
#include "TestSupport.h"
#include "clsBootStrap.h"
#include "clsConstRecruit.h"
#include "clsMIVOData.h"
#include "clsProduction.h"
#include "clsRecruitINdex.h"
#include "clsSingleCohort.h"
#include "modMIVOGlobals.h"

namespace {

using mivo::test::ErrorOf;

constexpr int kBins = 50;
// The bins are 1 + 1E-05 times a fiftieth of the range.
constexpr double kWidening = 1.0 + 1E-05;
constexpr double kEdgeTol = 1e-9;

// Gives the test the model's bootstrap store.
template <class Model>
class StoreProbe : public Model {
  public:
    explicit StoreProbe(clsMIVOData& d, int32_t replicates) {
        this->Create(d);
        this->NumBootStraps(mivo::Variant(replicates));
    }
    // Stores the values of row p in a shuffled order, so that the
    // histogram has to sort them.
    void Fill(int32_t p, std::vector<double> values, uint32_t seed = 7u) {
        std::shuffle(values.begin(), values.end(), std::mt19937(seed));
        for (size_t j = 0; j < values.size(); ++j)
            this->StoreToFill().BS(p, static_cast<int16_t>(j + 1), values[j]);
    }
};

// 1, 2, ..., n: the k-th smallest replicate is k.
std::vector<double> Ranks(int n) {
    std::vector<double> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 1.0);
    return v;
}

// Replicates whose sorted positions kLo and kHi hold a = 0 and b = 50, so
// the bins are 1.00001 wide; between them inner(i) values at i - 0.5, the
// middle of bin i; below kLo and above kHi values far outside [a, b].
// The counts to expect are inner(i), plus a in bin 1 and b in bin 50.
struct Layout {
    std::vector<double> values;
    std::vector<double> counts;  // per bin
};
Layout BinLayout(int n, int kLo, int kHi) {
    const int inside = kHi - kLo - 1;
    // Uneven counts, so a shifted or swapped bin shows.
    std::vector<int> weight(kBins);
    for (int i = 0; i < kBins; ++i) weight[static_cast<size_t>(i)] = 1 + (i * 7) % 11;
    const int total = std::accumulate(weight.begin(), weight.end(), 0);
    std::vector<int> inner(kBins);
    int placed = 0;
    for (int i = 0; i < kBins; ++i) {
        inner[static_cast<size_t>(i)] = inside * weight[static_cast<size_t>(i)] / total;
        placed += inner[static_cast<size_t>(i)];
    }
    inner[24] += inside - placed;

    Layout l;
    for (int k = 1; k < kLo; ++k) l.values.push_back(-1000.0 - k);
    l.values.push_back(0.0);
    for (int i = 0; i < kBins; ++i)
        for (int j = 0; j < inner[static_cast<size_t>(i)]; ++j) l.values.push_back(i + 0.5);
    l.values.push_back(50.0);
    for (int k = kHi + 1; k <= n; ++k) l.values.push_back(1000.0 + k);
    for (int i = 0; i < kBins; ++i)
        l.counts.push_back(inner[static_cast<size_t>(i)] + (i == 0 ? 1 : 0) +
                           (i == kBins - 1 ? 1 : 0));
    return l;
}

class BootStrapHistosTest : public mivo::test::LoggedTest {
  protected:
    std::vector<std::string> Titles() const {
        std::vector<std::string> t;
        for (const mivo::ModelGraph& g : services_.graphs) t.push_back(g.Title);
        return t;
    }
    clsMIVOData data_;
};

TEST_F(BootStrapHistosTest, ReplicatesBetweenTheLevelsFillFiftyBins) {
    // The positions come from the levels held as Singles: 0.95 is then
    // 0.949999988, so 0.95 of 500 is position 474 (475 in exact decimal);
    // 0.05 and 0.025 are a little above their decimals. Positions by hand:
    //   0.05, 0.95,  500:  Fix(25.0000004) + 1 = 26, Fix(474.999994) = 474
    //   0.025, 0.975, 1000: Fix(25.0000004) + 1 = 26, Fix(975.000024) = 975
    struct Case {
        float low, high;
        int32_t n;
        int kLo, kHi;
        std::string qTitle, nTitle;
    };
    const Case cases[] = {
        {0.05f, 0.95f, 500, 26, 474, "q(0.05..0.95), n = 500", "N(0.05..0.95), n = 500"},
        {0.025f, 0.975f, 1000, 26, 975, "q(0.025..0.975), n = 1000", "N(0.025..0.975), n = 1000"},
    };
    for (const Case& c : cases) {
        services_.graphs.clear();
        StoreProbe<clsSingleCohort> m(data_, c.n);
        const Layout l = BinLayout(c.n, c.kLo, c.kHi);
        // Row 4 is row 2 scaled by 10 and shifted by 3: a = 3, b = 503.
        std::vector<double> scaled;
        for (double v : l.values) scaled.push_back(10.0 * v + 3.0);
        m.Fill(2, l.values);
        m.Fill(4, scaled, 11u);

        m.CalcBootStrapHistos(c.low, c.high);

        ASSERT_EQ(Titles(), (std::vector<std::string>{c.qTitle, c.nTitle})) << c.n;
        const double offset[] = {0.0, 3.0}, scale[] = {1.0, 10.0};
        for (int h = 0; h < 2; ++h) {
            const mivo::ModelGraph& g = services_.graphs[static_cast<size_t>(h)];
            EXPECT_EQ(g.NumPoints, kBins);
            EXPECT_EQ(g.GraphType, 3);
            EXPECT_FALSE(g.WithToggs);
            EXPECT_EQ(g.XTitle, h == 0 ? "q" : "N");
            EXPECT_EQ(g.YTitle, "Numbers");
            EXPECT_EQ(g.YData.Values(), l.counts) << c.n << " " << h;
            for (int i = 1; i <= kBins; ++i)
                EXPECT_NEAR(g.XData(i), offset[h] + scale[h] * (i - 1) * kWidening,
                            kEdgeTol * scale[h] * kBins)
                    << c.n << " " << h << " " << i;
        }
    }
}

TEST_F(BootStrapHistosTest, LevelsSelectSortedPositions) {
    // With the k-th smallest replicate equal to k, the first edge is the
    // position kLo, the bin width tells kHi, and the counts add up to the
    // replicates from kLo to kHi.
    struct Case {
        float low, high;
        int32_t n;
        int kLo, kHi;
    };
    const Case cases[] = {
        {0.05f, 0.95f, 500, 26, 474},  {0.025f, 0.975f, 500, 13, 487},
        {0.0f, 1.0f, 500, 1, 500},      // every replicate
        {0.05f, 0.95f, 1000, 51, 949},  // Fix(50.0000007) + 1, Fix(949.999988)
        {0.5f, 0.5f, 500, 251, 250},    // equal levels: nothing counted
    };
    for (const Case& c : cases) {
        services_.graphs.clear();
        StoreProbe<clsSingleCohort> m(data_, c.n);
        m.Fill(2, Ranks(c.n));
        m.Fill(4, Ranks(c.n));

        m.CalcBootStrapHistos(c.low, c.high);

        ASSERT_EQ(services_.graphs.size(), 2u);
        const mivo::ModelGraph& g = services_.graphs[0];
        const double width = (c.kHi - c.kLo) / static_cast<double>(kBins) * kWidening;
        EXPECT_EQ(g.XData(1), c.kLo) << c.low << " " << c.n;
        EXPECT_NEAR(g.XData(2) - g.XData(1), width, kEdgeTol) << c.low << " " << c.n;
        const double counted =
            std::accumulate(g.YData.Values().begin(), g.YData.Values().end(), 0.0);
        EXPECT_EQ(counted, std::max(0, c.kHi - c.kLo + 1)) << c.low << " " << c.n;
    }
}

TEST_F(BootStrapHistosTest, EqualReplicatesAllFallInTheFirstBinOfUnitWidth) {
    StoreProbe<clsSingleCohort> m(data_, 500);
    m.Fill(2, std::vector<double>(500, 7.25));
    m.Fill(4, Ranks(500));

    m.CalcBootStrapHistos(0.05f, 0.95f);

    const mivo::ModelGraph& g = services_.graphs.at(0);
    EXPECT_EQ(g.YData(1), 449.0);
    for (int i = 2; i <= kBins; ++i) EXPECT_EQ(g.YData(i), 0.0) << i;
    for (int i = 1; i <= kBins; ++i) EXPECT_NEAR(g.XData(i), 7.25 + (i - 1) * kWidening, kEdgeTol);
}

// Fills all eight rows of a new model of the class, draws the histograms at
// 0.025 and 0.975 and gives back the graphs' titles and x-axis titles.
template <class Model>
std::pair<std::vector<std::string>, std::vector<std::string>> DrawAllRows(
    clsMIVOData& d, mivo::ScriptedServices& services) {
    services.graphs.clear();
    StoreProbe<Model> m(d, 500);
    for (int32_t p = 1; p <= 8; ++p) m.Fill(p, Ranks(500));
    m.CalcBootStrapHistos(0.025f, 0.975f);
    std::pair<std::vector<std::string>, std::vector<std::string>> out;
    for (const mivo::ModelGraph& g : services.graphs) {
        out.first.push_back(g.Title);
        out.second.push_back(g.XTitle);
    }
    return out;
}

TEST_F(BootStrapHistosTest, EachModelDrawsItsBootstrappedParametersInRowOrder) {
    using Draw = std::pair<std::vector<std::string>, std::vector<std::string>> (*)(
        clsMIVOData&, mivo::ScriptedServices&);
    struct Case {
        Draw draw;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {&DrawAllRows<clsSingleCohort>, {"q", "N"}},
        {&DrawAllRows<clsConstRecruit>, {"K", "q", "Rep Yield"}},
        {&DrawAllRows<clsRecruitINdex>, {"q", "N", "Lambda"}},
        {&DrawAllRows<clsProduction>, {"K", "q", "r", "MSY", "Rep Yield"}},
    };
    for (const Case& c : cases) {
        const auto [titles, names] = c.draw(data_, services_);
        std::vector<std::string> expected;
        for (const std::string& n : c.names) expected.push_back(n + "(0.025..0.975), n = 500");
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(titles, expected);
    }
}

TEST_F(BootStrapHistosTest, CancelDuringTheSortDrawsNothingAndIsShown) {
    StoreProbe<clsSingleCohort> m(data_, 500);
    m.Fill(2, Ranks(500));
    m.Fill(4, Ranks(500));
    services_.cancelAfterPolls = 1;

    mivo::AppError caught(0, "");
    try {
        m.CalcBootStrapHistos(0.025f, 0.975f);
    } catch (const mivo::AppError& e) {
        caught = e;
    }
    EXPECT_EQ(caught.Number(), ERR_UNEXPECTED);
    EXPECT_EQ(caught.Source(), "clsSingleCohort_IMethod_CalcBootStrapHistos");
    EXPECT_TRUE(services_.graphs.empty());
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_NE(std::find(services_.progressLog.begin(), services_.progressLog.end(),
                        "Caption Sorting Bootstraps..."),
              services_.progressLog.end());
}

TEST_F(BootStrapHistosTest, PositionBeyondTheReplicatesMadeIsAnErrorNotAZero) {
    // 500 replicates asked for, 400 made: the upper percentile at position
    // 487 was never filled, and must not be counted as a value of 0.
    StoreProbe<clsSingleCohort> m(data_, 500);
    m.Fill(2, Ranks(400));
    m.Fill(4, Ranks(400));

    EXPECT_EQ(ErrorOf([&] { m.CalcBootStrapHistos(0.025f, 0.975f); }), ERR_UNEXPECTED);
    EXPECT_TRUE(services_.graphs.empty());
    EXPECT_EQ(services_.messages.size(), 1u);
}

TEST_F(BootStrapHistosTest, HistogramsOfARealBootstrapRunCountItsReplicates) {
    // A no-recruitment fit of noisy catches, bootstrapped 500 times. The
    // replicates are read in the order made and sorted here; each bin's
    // count is the number of them between its edges, found by binary search
    // in that sorted copy.
    const modeltest::Design d = modeltest::ShortDesign(0.05);
    modeltest::FillDataSet(data_, d.C, d.Y, d.cohort.E, &d.var);
    auto m = modeltest::BoundModel(data_, emLeastSquares, static_cast<float>(d.cohort.M));
    ASSERT_TRUE(m->CalcInitEstimates());
    ASSERT_TRUE(m->CalcFinalEstimates());
    const int32_t savedNum = gNumBootStraps;
    gNumBootStraps = 500;
    m->CalcBootStraps();
    gNumBootStraps = savedNum;
    ASSERT_TRUE(m->IsBSDone());
    ASSERT_EQ(m->NumBootStraps(), 500);

    m->CalcBootStrapHistos(0.05f, 0.95f);

    ASSERT_EQ(Titles(),
              (std::vector<std::string>{"q(0.05..0.95), n = 500", "N(0.05..0.95), n = 500"}));
    const int32_t rows[] = {2, 4};
    for (int h = 0; h < 2; ++h) {
        std::vector<double> v;
        for (int32_t b = 1; b <= 500; ++b) v.push_back(m->BootStrap(rows[h], b));
        std::sort(v.begin(), v.end());
        // Positions 26 and 474.
        const double a = v[25], b = v[473];
        ASSERT_LT(a, b);
        const double w = (b - a) / kBins * kWidening;
        const mivo::ModelGraph& g = services_.graphs[static_cast<size_t>(h)];
        const auto from = v.begin() + 25, to = v.begin() + 474;
        for (int i = 1; i <= kBins; ++i) {
            const double lo = a + (i - 1) * w, hi = a + i * w;
            EXPECT_NEAR(g.XData(i), lo, kEdgeTol * (b - a)) << h << " " << i;
            const auto count = std::lower_bound(from, to, hi) - std::lower_bound(from, to, lo);
            EXPECT_EQ(g.YData(i), static_cast<double>(count)) << h << " " << i;
        }
        const double total = std::accumulate(g.YData.Values().begin(), g.YData.Values().end(), 0.0);
        EXPECT_EQ(total, 449.0) << h;
    }
}

}  // namespace
