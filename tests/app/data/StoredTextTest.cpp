// Texts the data-set file holds in Windows-1252: what a text becomes there,
// what the user is told, and that each place such a text comes in keeps it
// as stored and says so once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "DataTestSupport.h"
#include "FakeMethod.h"
#include "StoredText.h"
#include "clsMIVOData.h"

namespace {

const std::string kPolish = "Łosoś Bałtyk ≈ test";
const std::string kPolishStored = "?oso? Ba?tyk ? test";

TEST(StoredText, CharactersTheCodePageLacksBecomeQuestionMarks) {
    struct Case {
        std::string text, kept, lost;
        bool changed;
    } cases[] = {
        {kPolish, kPolishStored, "Ł ś ł ≈", true},
        {"Hake", "Hake", "", false},
        // Windows-1252 holds these, the euro and the typographic ones too.
        {"Côte d'Ivoire € „x“ – ‰", "Côte d'Ivoire € „x“ – ‰", "", false},
        {"鱈 cod 鱈", "? cod ?", "鱈", true},
        {"🐟", "?", "🐟", true},
        // A byte that is no UTF-8 has no character to name.
        {"a\xC3", "a?", "", true},
        {"", "", "", false},
    };
    for (const Case& c : cases) {
        const StoredText s = AsStored(c.text);
        EXPECT_EQ(s.kept, c.kept) << c.text;
        EXPECT_EQ(s.lost, c.lost) << c.text;
        EXPECT_EQ(s.changed, c.changed) << c.text;
    }
}

TEST(StoredText, TheMessageNamesTheCharactersAndTheTextAsKept) {
    EXPECT_EQ(UnstorableText(kStoredDescription, kPolish, AsStored(kPolish)),
              "The description \"Łosoś Bałtyk ≈ test\" holds characters that the data-set file "
              "cannot store (Ł ś ł ≈): it is kept as \"?oso? Ba?tyk ? test\".");
    EXPECT_EQ(UnstorableText(kStoredFitName, "a\xC3", AsStored("a\xC3")),
              "The fit name \"a\xC3\" holds characters that the data-set file cannot store: it is "
              "kept as \"a?\".");
    EXPECT_EQ(UnstorableText(kStoredDescription, "Hake", AsStored("Hake")), "");
}

class StoredTextEntries : public datatest::DataLayerTest {};

// Each place a stored text comes in keeps it as the file will and says so in
// one box; a text the file holds as it is brings none.
TEST_F(StoredTextEntries, EachEntryIsKeptAsStoredAndToldOnce) {
    datatest::FakeMethod model;
    struct Case {
        const char* what;
        std::string entered, stored;
        // Enters the text; answers it as the set then keeps it.
        std::function<std::string(clsMIVOData&, const std::string&)> enter;
        const char* told;  // the start of the message; null for none
    };
    const Case cases[] = {
        {"description", kPolish, kPolishStored,
         [](clsMIVOData& d, const std::string& t) {
             d.DSDesc(t);
             return d.DSDesc();
         },
         kStoredDescription},
        {"description the file holds", "Côte", "Côte",
         [](clsMIVOData& d, const std::string& t) {
             d.DSDesc(t);
             return d.DSDesc();
         },
         nullptr},
        {"fit name", kPolish, kPolishStored,
         [this, &model](clsMIVOData& d, const std::string& t) {
             services.inputAnswers.push_back(t);
             clsFit* fit = d.GetANewLog(model, "");
             return fit ? mivo::RTrim(fit->FitName()) : std::string("no fit");
         },
         kStoredFitName},
        {"scenario title", kPolish, kPolishStored,
         [](clsMIVOData& d, const std::string& t) {
             auto s = std::make_unique<clsProjScenario>();
             s->Title("Scenario1");
             d.AddProjScenario(std::move(s), "Scenario1");
             d.RenameProjScenario("Scenario1", "  " + t + "  ");
             return d.ProjScenario(1)->Title();
         },
         kStoredScenarioTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.messages.clear();
        clsMIVOData d;
        EXPECT_EQ(c.enter(d, c.entered), c.stored);
        if (!c.told) {
            EXPECT_TRUE(services.messages.empty());
            continue;
        }
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text.rfind(std::string(c.told) + " \"" + c.entered, 0), 0u)
            << services.messages[0].text;
        EXPECT_NE(services.messages[0].text.find("kept as \"" + c.stored + "\""), std::string::npos)
            << services.messages[0].text;
        EXPECT_EQ(services.messages[0].style, mivo::vbExclamation);
    }
}

// A name or title that clashes brings the clash alone; the text the user
// then gives is told about once.
TEST_F(StoredTextEntries, AClashIsToldWithoutTheCodePageBox) {
    datatest::FakeMethod model;
    clsMIVOData d;
    ASSERT_NE(d.GetANewLog(model, kPolishStored), nullptr);
    services.inputAnswers = {kPolish, std::string("Łódź")};
    ASSERT_NE(d.GetANewLog(model, ""), nullptr);
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[0].text, "Fit Name Exists already, please type a different name");
    EXPECT_NE(services.messages[1].text.find("kept as \"?ód?\""), std::string::npos)
        << services.messages[1].text;
    EXPECT_EQ(mivo::RTrim(d.LoggedFit(2).FitName()), "?ód?");

    services.messages.clear();
    for (const std::string title : {"?oso?", "Other"}) {
        auto s = std::make_unique<clsProjScenario>();
        s->Title(title);
        d.AddProjScenario(std::move(s), title);
    }
    EXPECT_THROW(d.RenameProjScenario("Other", "Łosoś"), mivo::AppError);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text.find("cannot store"), std::string::npos);
    EXPECT_EQ(d.ProjScenario(2)->Title(), "Other");
}

}  // namespace
