// The arena's settings file: the shipped one reads cleanly, and each kind of
// mistake keeps that value's default with a line naming the key.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "scenes/tochan_arena_settings.h"

namespace {

using game::TochanArenaSettings;

// Reads arena settings from a file with Load and from a string with Parse, then checks both the
// values and what was logged. Either call hands back a usable settings object whatever the input,
// so failures are seen by comparing with a default-constructed one and by searching the log. The
// LogCapture is created before the read in each test, so that it hears the messages.
TEST(TochanArenaSettings, TheShippedFileReadsWithoutProblems) {
  eng::LogCapture log;
  const TochanArenaSettings s =
      TochanArenaSettings::Load(std::string(TRACTOR_SOURCE_CONTENT_DIR) + "/arena/tochan.json");
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  EXPECT_EQ(s.difficulties.size(), 3u);
  EXPECT_EQ(s.timesOfDay.size(), 3u);
  EXPECT_GE(s.cameraModes.size(), 3u);
  // Harder levels pull harder.
  for (size_t i = 1; i < s.difficulties.size(); ++i) EXPECT_GT(s.difficulties[i].x, s.difficulties[i - 1].x);
}

// A file that is absent is not a mistake: unlike bad content, it must log no error.
TEST(TochanArenaSettings, AMissingFileKeepsTheDefaultsQuietly) {
  eng::LogCapture log;
  const TochanArenaSettings s = TochanArenaSettings::Load("/nonexistent/tochan.json");
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  EXPECT_FLOAT_EQ(s.playerSpeed, TochanArenaSettings{}.playerSpeed);
}

TEST(TochanArenaSettings, MistakesKeepTheirDefaults) {
  const TochanArenaSettings d;
  // The text to parse and a part of the message it must produce.
  struct Case {
    const char* text;
    const char* logged;
  };
  // The right count is not enough: three difficulties are still refused when one pair runs
  // downwards, as [3, 2] does. A negative speed gets the same message as a text value, and an
  // unknown key is reported by name so that a misspelling does not pass unnoticed.
  const Case cases[] = {
      {"[1, 2]", "is not a JSON object"},
      {"{ \"playerSpeed\": \"fast\" }", "\"playerSpeed\" must be a number"},
      {"{ \"playerSpeed\": -1 }", "\"playerSpeed\" must be a number"},
      {"{ \"defaultEnemyEngineIndex\": 1.5 }", "\"defaultEnemyEngineIndex\" must be a whole number"},
      {"{ \"difficulties\": [[1, 2], [2, 3]] }", "\"difficulties\" must be 3"},
      {"{ \"difficulties\": [[1, 2], [3, 2], [4, 5]] }", "\"difficulties\" must be 3"},
      {"{ \"timesOfDay\": [{ \"skyColor\": [1, 1, 1] }, {}, {}] }", "\"timesOfDay\" must be 3"},
      {"{ \"cameraModes\": [] }", "\"cameraModes\" must be 1 to 16"},
      {"{ \"cameraModes\": [{ \"pos\": [1, 2], \"rot\": [0, 0, 0] }] }", "\"cameraModes\" must be 1 to 16"},
      {"{ \"playerSpeeed\": 2 }", "\"playerSpeeed\" is not a setting"},
  };
  for (const Case& c : cases) {
    // A fresh capture per case, so a line logged for one text cannot satisfy the check for the
    // next.
    eng::LogCapture log;
    const TochanArenaSettings s = TochanArenaSettings::Parse(c.text, "test.json");
    EXPECT_TRUE(log.ContainsText(c.logged)) << c.text;
    // These checks run for every case, whichever key was wrong, so a mistake in one value must not
    // disturb the others either.
    EXPECT_FLOAT_EQ(s.playerSpeed, d.playerSpeed) << c.text;
    EXPECT_EQ(s.difficulties.size(), d.difficulties.size()) << c.text;
    EXPECT_EQ(s.difficulties[1].x, d.difficulties[1].x) << c.text;
    EXPECT_EQ(s.cameraModes.size(), d.cameraModes.size()) << c.text;
    EXPECT_EQ(s.timesOfDay[2].skyboxIntensity, d.timesOfDay[2].skyboxIntensity) << c.text;
  }
}

TEST(TochanArenaSettings, GoodValuesAreTaken) {
  eng::LogCapture log;
  // The adjacent literals form one text. The \n ends the comment inside it; without that, the rest
  // of the settings would be part of the comment.
  const TochanArenaSettings s = TochanArenaSettings::Parse(
      "{ // comments are fine\n \"playerSpeed\": 2.5, \"difficulties\": [[1, 1.5], [2, 2.2], [2.4, 3]],"
      " \"cameraModes\": [{ \"pos\": [1, 2, 3], \"rot\": [10, 20, 0] }] }",
      "test.json");
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  EXPECT_FLOAT_EQ(s.playerSpeed, 2.5f);
  EXPECT_FLOAT_EQ(s.difficulties[2].y, 3.f);
  // One entry was given, so exactly one must come out, with no default modes kept beside it.
  // ASSERT protects the index below.
  ASSERT_EQ(s.cameraModes.size(), 1u);
  EXPECT_EQ(s.cameraModes[0].pos, eng::vec3(1, 2, 3));
}

}  // namespace
