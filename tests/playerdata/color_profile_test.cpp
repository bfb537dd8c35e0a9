// The colour string: writing, reading, malformed strings and locales.

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <locale>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "playerdata/color_profile.h"
#include "playerdata/constants.h"

using game::ColorFromString;
using game::ColorProfile;
using game::ColorToString;
using game::ParseColorString;

namespace {
// Checks the text form of a paint colour, six numbers joined by commas, in both directions, and
// the stored keys of a vehicle. ColorToString writes it, ParseColorString reads it or returns
// nothing, and ColorFromString falls back to a second string and then to a default profile. The
// comma separates the numbers, so a decimal comma from the locale would break the format. Tests
// that change the locale or the preferences store put it back at the end.
ColorProfile Make(float r, float g, float b, float a, float m, float s) {
  ColorProfile p;
  p.color = {r, g, b, a};
  p.metalic = m;
  p.roughness = s;
  return p;
}

// Changes only the decimal sign; the rest of the number format stays that of the classic locale.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};
}  // namespace

TEST(ColorString, WritesSixNumbersInGeneralNotation) {
  struct Case {
    ColorProfile profile;
    const char* text;
  };
  const Case cases[] = {
      {Make(1, 0.5f, 0, 1, 0, 0.5f), "1,0.5,0,1,0,0.5"},
      {Make(1.f / 3.f, 0.25f, 0.125f, 1, 1, 0), "0.3333333,0.25,0.125,1,1,0"},
      {Make(0.1f, 0.2f, 0.3f, 0.9f, 0.05f, 0.95f), "0.1,0.2,0.3,0.9,0.05,0.95"},
      {Make(-0.f, 2, 10, 1, 0, 1), "0,2,10,1,0,1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorToString(c.profile), c.text);
    auto back = ParseColorString(c.text);
    ASSERT_TRUE(back);
    // The colour gets a tolerance because seven digits can't hold each float exactly: a third is
    // written as 0.3333333. Minus zero is written as plain 0.
    EXPECT_NEAR(back->color.r, c.profile.color.r, 1e-6f);
    EXPECT_EQ(back->metalic, c.profile.metalic);
    EXPECT_EQ(back->roughness, c.profile.roughness);
  }
  // The documented example round-trips exactly.
  EXPECT_EQ(*ParseColorString("1,0.5,0,1,0,0.5"), Make(1, 0.5f, 0, 1, 0, 0.5f));
}

TEST(ColorString, MalformedStringsFallBackToTheDefault) {
  const std::string fallback = "0.2,0.4,0.6,1,0,0.5";
  const ColorProfile def = *ParseColorString(fallback);
  const char* bad[] = {"",
                       "1,2,3",
                       "1,0.5,0,1,0",
                       "a,b,c,d,e,f",
                       "1,0.5,0,1,0,x",
                       "1,,0,1,0,0.5",
                       "1;0.5;0;1;0;0.5",
                       "1,0.5,0,1,0,0.5x",
                       "nan,0,0,1,0,0.5",
                       "1,0.5,0,1,0, 0.5"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseColorString(text));
    // Opened inside the loop and after the direct parse, so the count covers just the one
    // ColorFromString call.
    eng::LogCapture log;
    EXPECT_EQ(ColorFromString(text, fallback), def);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), *text ? 1 : 0)
        << "one line for a malformed string, none for an absent one";
  }
  // Pieces after the sixth are ignored.
  EXPECT_EQ(*ParseColorString("1,0.5,0,1,0,0.5,7,junk"), Make(1, 0.5f, 0, 1, 0, 0.5f));
  // A malformed default gives plain white instead of garbage.
  EXPECT_EQ(ColorFromString("bad", "also bad"), ColorProfile{});
}

TEST(ColorString, NeverStoresANonFiniteNumber) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  eng::LogCapture log;
  // The three bad colour channels become 1, metalic 0 and roughness 0.5; the good 0.5 stays. Five
  // replaced numbers make five log lines.
  const std::string text = ColorToString(Make(inf, 0.5f, -inf, nan, nan, inf));
  EXPECT_EQ(text, "1,0.5,1,1,0,0.5") << "each bad number stored as the plain paint's";
  EXPECT_TRUE(ParseColorString(text));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 5);
}

TEST(ColorString, IndependentOfTheProcessLocale) {
  // The locale object owns the new facet and deletes it, so there is no delete here.
  std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // The C locale too, where a comma-decimal locale is installed.
  const char* cOld = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because a later setlocale call may overwrite the text that the returned pointer refers
  // to.
  std::string cSaved = cOld ? cOld : "C";
  bool cComma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  // A stream takes the global locale when it is built, so the probe has to come after the change.
  std::ostringstream probe;
  probe << 0.5;
  EXPECT_EQ(probe.str(), "0,5") << "the test locale is in effect for streams";
  EXPECT_EQ(ColorToString(Make(1, 0.5f, 0, 1, 0, 0.5f)), "1,0.5,0,1,0,0.5");
  EXPECT_EQ(*ParseColorString("1,0.5,0,1,0,0.5"), Make(1, 0.5f, 0, 1, 0, 0.5f));
  // Both locales belong to the whole process, and tests that run later would otherwise see the
  // comma.
  std::setlocale(LC_NUMERIC, cSaved.c_str());
  std::locale::global(old);
  if (!cComma) GTEST_LOG_(INFO) << "de_DE.UTF-8 not installed; checked the C++ locale only";
}

TEST(VehicleKeys, NameAndSuffixWithoutSeparator) {
  EXPECT_EQ(game::VehicleKey("Sonalika 60", game::suffix::Bumper), "Sonalika 60_BUMPER");
  // The suffix is joined on as it is: this one has no leading underscore, while the bumper one
  // brings its own.
  EXPECT_EQ(game::VehicleKey("T", game::suffix::CamberTuningFront), "TVEHICLE_CAMBER_TUNING_FRONT");
  EXPECT_EQ(game::LevelStarsKey(12), "LEVEL_12");
  // A store in memory keeps the test away from saved preferences and starts out empty.
  eng::PrefsStore::Use(std::make_unique<eng::MemoryPrefsBackend>());
  EXPECT_FALSE(game::ReadVehicleUnlocked("T"));
  // A value that is neither 0 nor 1 shows that the read compares with 1 and doesn't just test for
  // non-zero.
  eng::PrefsStore::SetInt("T_UNLOCKED", 2);
  EXPECT_FALSE(game::ReadVehicleUnlocked("T")) << "bought exactly when the stored value is 1";
  game::WriteVehicleUnlocked("T");
  EXPECT_TRUE(game::ReadVehicleUnlocked("T"));
  eng::PrefsStore::Use(nullptr);
}
