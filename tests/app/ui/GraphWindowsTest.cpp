// The graph-window collection's rules with stand-in windows: a new window
// displaces and frees one of the same title, clearing frees all or only the
// bootstrap histograms, toggles and highlights reach the right windows, and
// the Graph menu lists user titles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GraphSeams.h"
#include "GraphWindows.h"

namespace {

using Log = std::vector<std::string>;

class FakeWindow final : public IGraphWindow {
  public:
    // Members are initialised in declaration order, so userTitle_ copies title before title_ moves
    // from it. Declaring userTitle_ after title_ would leave it with a moved-from string.
    FakeWindow(Log& log, std::string title, int32_t kind, bool model = true)
        : userTitle_(title), log_(log), title_(std::move(title)), kind_(kind), model_(model) {}

    std::string Title() const override { return title_; }
    std::string UserTitle() const override { return userTitle_; }
    bool IsModelGraph() const override { return model_; }
    int32_t GraphType() const override { return kind_; }
    void ShowWindow() override { log_.push_back("show " + title_); }
    void CloseWindow() override { log_.push_back("close " + title_); }
    // The entry is written before the delete because title_ dies with the object. The window must
    // come from new, and nothing may touch it after this call.
    void Release() override {
        log_.push_back("free " + title_);
        delete this;
    }
    void TogglePoint(int32_t p) override {
        log_.push_back("toggle " + title_ + " " + std::to_string(p));
    }
    void HighlightPoint(int32_t s, int32_t p) override {
        log_.push_back("highlight " + title_ + " " + std::to_string(s) + " " + std::to_string(p));
    }

    std::string userTitle_;

  private:
    Log& log_;
    std::string title_;
    int32_t kind_;
    bool model_;
};

class GraphWindowsTest : public ::testing::Test {
  protected:
    // Ownership goes to the collection; the returned reference is good only until the window is
    // displaced or cleared.
    FakeWindow& Add(const std::string& title, int32_t kind = mivo::mgLine, bool model = true) {
        auto* w = new FakeWindow(log, title, kind, model);
        graphs.Add(GraphWindowPtr(w));
        return *w;
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> t;
        // Item counts from 1, so the loop runs up to and including Count().
        for (int32_t i = 1; i <= graphs.Count(); ++i)
            t.push_back(const_cast<GraphWindows&>(graphs).Item(i).Title());
        return t;
    }

    // Declared before graphs and so destroyed after it: windows still held at the end of a test
    // log their release here.
    Log log;
    GraphWindows graphs;
};

TEST_F(GraphWindowsTest, ANewWindowDisplacesAndFreesTheOneOfItsTitle) {
    Add("CPUE");
    Add("Effort");
    // The newcomer goes to the end instead of taking the old slot, hence Effort before cpue below.
    FakeWindow& newer = Add("cpue");  // titles match without regard to case
    EXPECT_EQ(log, (Log{"free CPUE"}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Effort", "cpue"}));
    EXPECT_EQ(graphs.Find("CPUE"), &newer);
    EXPECT_EQ(graphs.Find("Biomass"), nullptr);
}

TEST_F(GraphWindowsTest, ClearingFreesAllOrOnlyTheBootstrapHistograms) {
    Add("Catch", mivo::mgObservedExpected);
    Add("K(0.025..0.975), n = 500", mivo::mgHistogram);
    Add("Projection", mivo::mgHistogram, false);  // not a model graph
    Add("q(0.025..0.975), n = 500", mivo::mgHistogram);
    Add("Residuals", mivo::mgResiduals);

    graphs.Clear(true);
    // Release runs from last to first, so q, added fourth, goes before K, added second.
    EXPECT_EQ(log, (Log{"free q(0.025..0.975), n = 500", "free K(0.025..0.975), n = 500"}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Catch", "Projection", "Residuals"}));

    log.clear();
    graphs.Clear(false);
    EXPECT_EQ(graphs.Count(), 0);
    EXPECT_EQ(log, (Log{"free Residuals", "free Projection", "free Catch"}));
}

TEST_F(GraphWindowsTest, TogglesAndHighlightsReachModelGraphsOnly) {
    Add("Catch", mivo::mgObservedExpected);
    Add("Projection", mivo::mgLine, false);
    Add("Biomass", mivo::mgLine);

    // Toggling closes the window that is not a model graph, while highlighting passes it over
    // without a log entry.
    graphs.TogglePoint(4);
    graphs.HighlightPoint(2, 4);
    // The closed projection keeps its entry.
    EXPECT_EQ(log, (Log{"toggle Catch 4", "close Projection", "toggle Biomass 4",
                        "highlight Catch 2 4", "highlight Biomass 2 4"}));
    EXPECT_EQ(graphs.Count(), 3);
}

TEST_F(GraphWindowsTest, TheMenuListsUserTitlesAndShowsEveryWindowOfOne) {
    Add("Catch");
    Add("Effort").userTitle_ = "My effort";
    Add("CPUE").userTitle_ = "Catch";

    EXPECT_EQ(graphs.MenuTitles(), (std::vector<std::string>{"Catch", "My effort", "Catch"}));
    // Matching goes by user title, so the window titled CPUE is shown too; the log names it by its
    // own title.
    graphs.ShowTitled("Catch");
    EXPECT_EQ(log, (Log{"show Catch", "show CPUE"}));
}

TEST_F(GraphWindowsTest, DestroyingTheCollectionFreesItsWindows) {
    {
        // The inner scope destroys the collection before the log is checked.
        GraphWindows local;
        local.Add(GraphWindowPtr(new FakeWindow(log, "Catch", mivo::mgLine)));
    }
    EXPECT_EQ(log, (Log{"free Catch"}));
}

}  // namespace
