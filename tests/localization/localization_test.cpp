// The language tables, the labels that read them and the language switch.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "garage/menu_manager.h"
#include "localization/localization_check.h"
#include "localization/localization_manager.h"
#include "localization/localized_text.h"
#include "localization/startup_manager.h"
#include "localization/text_wrapper.h"
#include "platform/core/game_object.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/text/devanagari_corrector.h"
#include "platform/text/font_library.h"
#include "platform/text/text_shaper.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_query.h"
#include "support/game_fixture.h"

using namespace game;
using testing_support::FixtureOptions;
using testing_support::GameFixture;
using testing_support::TempDir;

namespace {

// Built from the test directory set at compile time, so it does not depend on where the tests are
// started.
const std::string kShippedContent = std::string(TRACTOR_TEST_DIR) + "/../content";

// A content folder holding one language file with `body`.
struct ContentWith {
  TempDir dir;
  // The stream is a temporary and closes at the end of its statement, so the file is complete on
  // disk before anything can load it.
  explicit ContentWith(const std::string& body, const std::string& file = "english.json") {
    std::filesystem::create_directories(dir.File("localization"));
    std::ofstream(dir.File("localization/" + file)) << body;
    eng::Paths::SetContentPath(dir.path());
  }
  // The content path is global, so it goes back to the shipped folder. This body runs before the
  // dir member is destroyed, so the path does not outlive the folder it names.
  ~ContentWith() { eng::Paths::SetContentPath(kShippedContent); }
};

// The manager comes back without a table and is not ready until LoadLocalizedText is called on it.
LocalizationManager* NewManager(const char* name = "Localization") {
  return eng::GameObject::Create(name)->AddComponent<LocalizationManager>();
}

// The key and fallback are set after the component is added, so tests step a frame or apply a
// language before they read the text.
eng::ui::Text* LabelWithKey(const std::string& key, const std::string& fallback = "") {
  eng::GameObject* go = eng::GameObject::Create("Label " + key);
  auto* text = go->AddComponent<eng::ui::Text>();
  auto* localized = go->AddComponent<LocalizedText>();
  localized->key = key;
  localized->fallback = fallback;
  return text;
}

}  // namespace

TEST(LocalizationManager, LoadsATableAndAnswersLookups) {
  // Without the run objects there is no manager yet. With one present, the manager made here would
  // be the second and remove itself.
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  ContentWith content(R"({"items": [{"key": "A", "value": "one"}, {"key": "B", "value": "two"},
                                     {"key": "C", "value": "तीन"}]})");
  LocalizationManager* m = NewManager();
  EXPECT_FALSE(m->GetIsReady());
  EXPECT_EQ(m->GetLocalizedValue("A"), "Localized text not found");  // before any load
  m->LoadLocalizedText("english.json", nullptr);
  EXPECT_TRUE(m->GetIsReady());
  EXPECT_TRUE(game.log().ContainsText("Data loaded from english.json , dictionary contains: 3 entries"));
  EXPECT_EQ(m->GetLocalizedValue("C"), "तीन");
  EXPECT_EQ(m->GetLocalizedValue("missing"), "Localized text not found");
  // A caller's fallback takes the place of the standard "not found" text.
  EXPECT_EQ(m->GetLocalizedValue("missing", "fallback"), "fallback");
  // No font with the load: the default one.
  EXPECT_EQ(m->GetlocalizedFont(), m->defaultFont);
  // Rules out the equality above holding merely because both fonts are null.
  ASSERT_NE(m->defaultFont, nullptr);
  m->LoadLocalizedText("english.json", eng::FontLibrary::Get().Devanagari());
  EXPECT_EQ(m->GetlocalizedFont(), eng::FontLibrary::Get().Devanagari());
}

TEST(LocalizationManager, ABrokenOrMissingTableLoadsEmptyAndStillFinishes) {
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  // Cut-off JSON, a root that is not an object, and a key that is not a string.
  for (const char* body : {"{\"items\": [", "[1, 2]", "{\"items\": [{\"key\": 5, \"value\": \"x\"}]}"}) {
    ContentWith content(body);
    LocalizationManager* m = NewManager();
    m->LoadLocalizedText("english.json", nullptr);
    // Ready means the load has finished, not that it succeeded. Otherwise whatever waits for the
    // table, such as StartupManager, would wait for good after a bad file.
    EXPECT_TRUE(m->GetIsReady()) << body;
    EXPECT_TRUE(m->localizedText.empty()) << body;
    eng::Destroy(m->gameObject());
    m->LoadLocalizedText("no-such-file.json", nullptr);
  }
  EXPECT_TRUE(game.log().ContainsText("Localization: cannot read"));
}

TEST(LocalizationManager, ASecondManagerRemovesItselfAndTheFirstKeepsItsTable) {
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  ContentWith content(R"({"items": [{"key": "A", "value": "one"}]})");
  LocalizationManager* first = NewManager("First");
  first->LoadLocalizedText("english.json", nullptr);
  // The Ref turns false once its object is destroyed, so the check below needs no access to a dead
  // object.
  eng::Ref<eng::GameObject> second = NewManager("Second")->gameObject();
  game.StepFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(LocalizationManager::Instance(), first);
  EXPECT_EQ(LocalizationManager::Instance()->GetLocalizedValue("A"), "one");
}

TEST(LocalizationManager, TheWaiterLogsOnceTheTableIsIn) {
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  ContentWith content(R"({"items": []})");
  LocalizationManager* m = NewManager();
  eng::GameObject::Create("Startup")->AddComponent<StartupManager>();
  // Several frames without a load show that the waiter really waits and does not log on its first
  // update.
  game.StepFrames(5);
  EXPECT_FALSE(game.log().ContainsText("Done Loading Localization"));
  m->LoadLocalizedText("english.json", nullptr);
  game.StepFrames(2);
  int done = 0;
  // Each comparison adds 0 or 1. Two frames ran after the load, so a waiter that logged every
  // frame would give more than one. The empty table also shows that readiness does not need
  // entries.
  for (const auto& line : game.log().lines()) done += line.text == "Done Loading Localization";
  EXPECT_EQ(done, 1);
}

TEST(LocalizationManager, SwitchingLanguageReloadsEveryLabelAndIsStored) {
  GameFixture game;  // the run objects: the manager with the stored (default) language
  LocalizationManager* m = LocalizationManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->currentLanguage(), 0);
  eng::ui::Text* play = LabelWithKey("GARAGE_PLAY", "PLAY");
  eng::ui::Text* missing = LabelWithKey("NO_SUCH_KEY", "FALLBACK");
  game.StepFrames(1);
  EXPECT_EQ(play->text, "PLAY");
  // No frame is stepped before the checks, so the labels must be refreshed within this call, font
  // included.
  m->ApplyLanguage(1);
  EXPECT_EQ(play->text, "खेलें");
  EXPECT_EQ(play->font, eng::FontLibrary::Get().Devanagari());
  // The label's own fallback is shown, not the manager's "not found" text.
  EXPECT_EQ(missing->text, "FALLBACK");
  EXPECT_EQ(eng::PrefsStore::GetInt(kLanguageKey, 0), 1);
  // A stale stored index falls back to English with a line, never past the list.
  m->ApplyLanguage(7);
  EXPECT_EQ(play->text, "PLAY");
  EXPECT_TRUE(game.log().ContainsText("there is no language 7"));
  EXPECT_EQ(LocalizeFormat("GARAGE_COST_FORMAT", "COST: {0}", "1000"), "COST: 1000");
  m->ApplyLanguage(1);
  // The pattern comes from the table in use. The English one passed in serves only when the key
  // has no text.
  EXPECT_EQ(LocalizeFormat("GARAGE_COST_FORMAT", "COST: {0}", "1000"), "कीमत: 1000");
}

// The shipped tables: same keys in every language, no repeats, and every key
// the code names (a {"KEY", "English"} label or a Localize("KEY", ...) call)
// is in them.
TEST(LocalizationTables, ShippedTablesAreCompleteAndAgree) {
  // Each problem is a non-fatal failure, so one run lists them all.
  for (const LocalizationProblem& p : CheckLocalizationTables(kShippedContent))
    ADD_FAILURE() << p.file << ": " << p.pointer << ": " << p.message;

  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  eng::Paths::SetContentPath(kShippedContent);
  LocalizationManager* m = NewManager();
  // One language is enough for the key search, because the check above already reports keys that
  // differ between tables.
  m->LoadLocalizedText("hindi.json", nullptr);
  // The first pattern finds pairs such as {"GARAGE_PLAY", "PLAY"}, the second the key in Localize(
  // and LocalizeFormat( calls. Both capture just the key.
  const std::regex label(R"re(\{"([A-Z][A-Z0-9_]+)",\s*"[^"]*"\})re"),
      call(R"re(Localize(?:Format)?\("([A-Z][A-Z0-9_]+)")re");
  int seen = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(TRACTOR_TEST_DIR) + "/../src")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (const std::regex* re : {&label, &call})
      for (std::sregex_iterator it(s.begin(), s.end(), *re), end; it != end; ++it) {
        const std::string key = (*it)[1];
        if (key.find('_') == std::string::npos) continue;  // not a text key (e.g. a list of plain names)
        ++seen;
        EXPECT_TRUE(m->localizedText.count(key)) << key << " (" << entry.path().filename() << ") has no text";
      }
  }
  // If the patterns stopped matching, the loop would check nothing and pass, so a minimum number
  // of keys is required.
  EXPECT_GT(seen, 50);
}

TEST(LocalizationTables, RepeatsAndMissingKeysAreReported) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("localization"));
  std::ofstream(dir.File("localization/english.json"))
      << R"({"items": [{"key": "A", "value": "1"}, {"key": "B", "value": "2"}, {"key": "A", "value": "3"}]})";
  std::ofstream(dir.File("localization/hindi.json")) << R"({"items": [{"key": "A", "value": "1"}, {"key": "C"}]})";
  std::vector<std::string> found;
  // Paths are cut to the file name because the temporary folder differs from run to run.
  for (const LocalizationProblem& p : CheckLocalizationTables(dir.path()))
    found.push_back(std::filesystem::path(p.file).filename().string() + " " + p.pointer + " " + p.message);
  // Searches for part of a line, so further findings, such as one about the extra key "C", would
  // not fail the test.
  auto has = [&](const std::string& part) {
    for (const std::string& f : found)
      if (f.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("english.json /items/2/key the key \"A\" repeats /items/0")) << ::testing::PrintToString(found);
  EXPECT_TRUE(has("hindi.json /items/1 an item needs a text"));
  EXPECT_TRUE(has("hindi.json /items no text for \"B\""));
}

// Our renderer shapes Devanagari itself, so the corrector must hand back
// what it was given: conjuncts (ट्र, क्ट) and a pre-base vowel sign (ि)
// shape exactly as the word does.
TEST(DevanagariCorrector, KeepsShapedHindiAsItIsAndMendsBrokenBytes) {
  for (const std::string word : {"ट्रैक्टर", "किसान", "स्टीयरिंग", "हिन्दी", "PLAY 100"}) {
    const std::string corrected = eng::DevanagariCorrector::Correct(word);
    EXPECT_EQ(corrected, word);
    auto a = eng::TextShaper::Get().Shape(word, eng::FontStyle::Normal, 32);
    auto b = eng::TextShaper::Get().Shape(corrected, eng::FontStyle::Normal, 32);
    // Must stop the test on a mismatch, since the loop below indexes both glyph lists by the first
    // one's length.
    ASSERT_EQ(a->glyphs.size(), b->glyphs.size());
    for (size_t i = 0; i < a->glyphs.size(); ++i) {
      EXPECT_EQ(a->glyphs[i].glyph, b->glyphs[i].glyph);
      EXPECT_EQ(a->glyphs[i].xAdvance, b->glyphs[i].xAdvance);
    }
  }
  // The byte FF cannot occur in UTF-8 and becomes U+FFFD, whose bytes are EF BF BD. The literals
  // are split because a "b" right after the escape would be read as another hex digit.
  EXPECT_EQ(eng::DevanagariCorrector::Correct("a\xff"
                                              "b"),
            "a\xef\xbf\xbd"
            "b");
}

TEST(TextWrapper, ShowsItsTextWhenEnabled) {
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  eng::GameObject* go = eng::GameObject::Create("Wrapped");
  auto* text = go->AddComponent<eng::ui::Text>();
  // Switched off while the wrapper is added, so its text is already set when it is first enabled.
  go->SetActive(false);
  go->AddComponent<TextWrapper>()->text = "ट्रैक्टर खरीदें";
  go->SetActive(true);
  game.StepFrames(1);
  EXPECT_EQ(text->text, "ट्रैक्टर खरीदें");
}

// The garage as a player switches it: buttons, card titles and the screen
// heading change at once, and the choice is there after a restart.
TEST(LocalizationManager, TheGarageSwitchesLanguageInPlaceAndRemembersIt) {
  GameFixture game;
  game.LoadScene(0);
  game.StepFrames(3);
  // Gives "(none)" for a missing widget or text, so a failed check prints that instead of crashing
  // on a null pointer.
  auto caption = [](const char* widget) {
    eng::GameObject* go = eng::ui::FindWidget(widget);
    auto* text = go ? go->GetComponentInChildren<eng::ui::Text>() : nullptr;
    return text ? text->text : std::string("(none)");
  };
  EXPECT_EQ(caption("PlayButton"), "PLAY");
  LocalizationManager::Instance()->ApplyLanguage(1);
  game.StepFrames(1);
  EXPECT_EQ(caption("PlayButton"), "खेलें");
  EXPECT_EQ(caption("LanguageButton"), "English");  // it names the language a tap switches to
  auto* menu = game.Find<MenuManager>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->customizationMenu.front().title, "पेंट");
  // Opens a screen after the switch, so its heading has to be built from the Hindi table as well.
  menu->CustomizeButton();
  game.StepFrames(2);
  EXPECT_NE(eng::ui::FindWidget("कस्टमाइज़"), nullptr);
  // The stored index stands in for the restart, being what a new run reads its language from.
  EXPECT_EQ(eng::PrefsStore::GetInt(kLanguageKey, 0), 1);
}
