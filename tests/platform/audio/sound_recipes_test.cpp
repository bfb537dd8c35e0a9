// The game's synthesised sounds, measured instead of listened to: every
// recipe renders at its length and level, loops have no seam, engines thump
// at a firing rate that stays plausible across their pitch range, and the
// one-shots start and end without a click.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "audio_measure.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_decoder.h"
#include "platform/audio/sound_library.h"
#include "platform/audio/sound_synth.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "support/game_fixture.h"

using namespace eng;
using namespace audio_measure;
using testing_support::FixtureOptions;
using testing_support::GameFixture;
using testing_support::TempDir;

namespace {

class SoundRecipes : public ::testing::Test {
 protected:
  // The fixture points the content folder at the shipped content.
  GameFixture game{FixtureOptions{.gameScenes = false, .runObjects = false}};

  std::shared_ptr<AudioClip> Clip(const std::string& name) {
    std::string error;
    auto clip = SoundLibrary::Get(name, error);
    EXPECT_TRUE(clip) << error;
    return clip;
  }
  static bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
  static bool EndsWith(const std::string& s, const std::string& e) {
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
  }
  std::vector<std::string> Engines() {
    std::vector<std::string> kinds;
    for (const auto& n : SoundLibrary::RecipeNames())
      if (StartsWith(n, "engine_") && EndsWith(n, "_idle")) kinds.push_back(n.substr(0, n.size() - 5));
    return kinds;
  }
};

}  // namespace

TEST_F(SoundRecipes, TheGameHasEverySoundItNeeds) {
  EXPECT_TRUE(SoundLibrary::problems().empty()) << SoundLibrary::problems().front();
  std::set<std::string> names;
  for (const auto& n : SoundLibrary::RecipeNames()) names.insert(n);
  for (const char* n : {"countdown_beep", "countdown_go", "crowd_cheer", "indicator_tick"})
    EXPECT_TRUE(names.count(n)) << n;
  int horns = 0;
  for (const auto& n : names) horns += StartsWith(n, "horn_");
  EXPECT_GE(horns, 4);
  const auto engines = Engines();
  EXPECT_GE(engines.size(), 4u);
  for (const auto& e : engines) EXPECT_TRUE(names.count(e + "_running")) << e << " has an idle loop but no running one";
}

TEST_F(SoundRecipes, EveryRecipeRendersAtItsLengthAndLevel) {
  for (const auto& name : SoundLibrary::RecipeNames()) {
    const SoundRecipe* recipe = SoundLibrary::FindRecipe(name);
    auto clip = Clip(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), recipe->duration, 1.0 / recipe->sampleRate) << name;
    for (float s : clip->data()) ASSERT_TRUE(std::isfinite(s)) << name;
    EXPECT_NEAR(Peak(clip->data()), 0.89, 0.01) << name << " is normalised to -1 dBFS";
    EXPECT_GT(Db(Rms(clip->data())), recipe->loop ? -20 : -24) << name << " is too quiet to be heard";
  }
}

TEST_F(SoundRecipes, LoopsHaveNoClickOrBumpAtTheSeam) {
  int loops = 0;
  for (const auto& name : SoundLibrary::RecipeNames()) {
    if (!SoundLibrary::FindRecipe(name)->loop) continue;
    ++loops;
    auto clip = Clip(name);
    const auto& x = clip->data();
    EXPECT_LE(SeamStepRatio(x), 1.0) << name << ": the wrap is a bigger step than any inside the clip";
    // The level across the seam changes no more than it does between any
    // other pair of 50 ms windows in the clip (plus a little).
    double worstInside = 0;
    const size_t w = clip->frequency() / 20;
    for (size_t i = w; i + w <= x.size(); i += w)
      worstInside = std::max(worstInside, std::fabs(Db(Rms(x.data() + i - w, w)) - Db(Rms(x.data() + i, w))));
    EXPECT_LE(SeamLevelStepDb(x, clip->frequency()), worstInside + 1.0) << name;
  }
  EXPECT_GE(loops, 8);
}

TEST_F(SoundRecipes, TheSeamMeasureCatchesABadLoop) {
  // The engines again, without the crossfade: the ringing of the last
  // firings stops dead at the wrap. That is the click the crossfade removes.
  for (const char* name : {"engine_diesel_running", "engine_single_idle", "engine_heavy_running"}) {
    SoundRecipe careless = *SoundLibrary::FindRecipe(name);
    careless.crossfade = 0;
    EXPECT_GT(SeamStepRatio(RenderSoundRecipe(careless)), 1.0) << name;
  }
  // A plain tone whose period does not divide the loop: nudged to whole
  // cycles it wraps cleanly even with no crossfade; cut short it clicks.
  SoundRecipe tone;
  std::string error;
  ASSERT_TRUE(ParseSoundRecipe(nlohmann::json::parse(R"({"duration": 0.5, "loop": true, "crossfade": 0,
      "highpass": 0, "layers": [{"type": "tone", "freq": 441.37}]})"),
                               "tone", "test", tone, error))
      << error;
  auto x = RenderSoundRecipe(tone);
  EXPECT_LE(SeamStepRatio(x), 1.0);
  x.resize(x.size() - 37);
  EXPECT_GT(SeamStepRatio(x), 1.0);
}

TEST_F(SoundRecipes, EnginesThumpAtAPlausibleFiringRateOverTheirPitchRange) {
  std::vector<double> runningRates;
  for (const auto& kind : Engines()) {
    auto idle = Clip(kind + "_idle"), running = Clip(kind + "_running");
    const double idleRate = ThumpRate(idle->data(), idle->frequency());
    const double runRate = ThumpRate(running->data(), running->frequency());
    const double authored = SoundLibrary::FindRecipe(kind + "_running")->layers[0].rate;
    EXPECT_NEAR(runRate, authored, authored * 0.04) << kind << ": the loudness beats at the firing rate";
    EXPECT_GT(runRate, idleRate * 1.3) << kind << ": running fires faster than idle";
    // Played at 0.75 .. 1.75 (idle to top speed) a tractor engine fires
    // somewhere between a slow single-cylinder beat and a revving six.
    EXPECT_GE(0.75 * runRate, 6) << kind;
    EXPECT_LE(1.75 * runRate, 100) << kind;
    // A diesel thump: most of the energy low down, even at the top pitch.
    EXPECT_GT(LowEnergyFraction(running->data(), running->frequency(), 400 / 1.75), 0.3) << kind;
    runningRates.push_back(runRate);
  }
  std::sort(runningRates.begin(), runningRates.end());
  for (size_t i = 1; i < runningRates.size(); ++i)
    EXPECT_GT(runningRates[i], runningRates[i - 1] * 1.1) << "four engines that sound different";
}

TEST_F(SoundRecipes, OneShotsStartAndEndInSilence) {
  for (const auto& name : SoundLibrary::RecipeNames()) {
    if (SoundLibrary::FindRecipe(name)->loop) continue;
    const auto& x = Clip(name)->data();
    EXPECT_LT(std::fabs(x.front()), 0.02f) << name;
    EXPECT_LT(std::fabs(x.back()), 1e-4f) << name;
  }
}

TEST_F(SoundRecipes, RenderingIsDeterministic) {
  std::string error;
  auto a = SoundLibrary::Make("crowd_cheer", error), b = SoundLibrary::Make("crowd_cheer", error);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->data(), b->data());
}

TEST_F(SoundRecipes, ClipsLoadByNameThroughTheAssetRegistry) {
  auto idle = Assets::Load<AudioClip>("engine_diesel_idle");
  ASSERT_TRUE(idle);
  EXPECT_EQ(idle->name(), "engine_diesel_idle");
  EXPECT_EQ(idle, Assets::Load<AudioClip>("engine_diesel_idle")) << "shared, not made twice";
  EXPECT_FALSE(Assets::Load<AudioClip>("engine_jet_turbine"));
  EXPECT_TRUE(game.log().ContainsText("engine_jet_turbine")) << "an unknown sound is named in the log";
}

TEST_F(SoundRecipes, WriteSoundsToolWritesEverySoundAsWav) {
  TempDir dir;
  ASSERT_EQ(WriteSynthesisedSounds(dir.path()), 0);
  for (const auto& name : SoundLibrary::RecipeNames()) {
    AudioLoadResult r = LoadAudioFile(dir.File(name + ".wav"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.clip->samples(), Clip(name)->samples()) << name;
    EXPECT_NEAR(Peak(r.clip->data()), 0.89, 0.01) << name;
  }
}

TEST(SoundRecipeFormat, MistakesAreReportedWithThePlace) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  const Case cases[] = {
      {R"({"duration": 1})", "\"layers\""},
      {R"({"duration": 1, "layers": [{"freq": 440}]})", "layers[0]: \"type\" is missing"},
      {R"({"duration": 1, "layers": [{"type": "tone", "freqq": 440}]})", "\"freqq\" is not a known field"},
      {R"({"duration": -2, "layers": [{"type": "noise"}]})", "\"duration\" must be between"},
      {R"({"duration": 1, "layers": [{"type": "noise", "color": "purple"}]})", "\"color\" must be one of"},
      {R"({"duration": 1, "layers": [{"type": "pulses"}]})", "\"rate\" or \"events\""},
      {R"({"duration": 1, "layers": [{"type": "pulses", "rate": 10, "resonators": [[60, 0.1]]}]})", "resonators[0]"},
      {R"({"duration": 1, "layers": [{"type": "tone", "filters": [{"type": "lowpass", "freq": "high"}]}]})",
       "filters[0]: \"freq\" must be a number"},
      {R"({"duration": 1, "loop": "yes", "layers": [{"type": "noise"}]})", "\"loop\" must be true or false"},
  };
  for (const Case& c : cases) {
    SoundRecipe r;
    std::string error;
    EXPECT_FALSE(ParseSoundRecipe(nlohmann::json::parse(c.json), "x", "horns.json: horn_x", r, error)) << c.json;
    EXPECT_NE(error.find("horns.json: horn_x"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

// Content asks for sounds while they are still being made on worker threads:
// it gets a stand-in at once, the same one every time, which answers exactly
// like the finished clip.
TEST_F(SoundRecipes, SoundsAskedForWhileBeingMadeAreOneStandInPerName) {
  SoundLibrary::Rescan();
  SoundLibrary::Prewarm();
  auto early = Clip("crowd_cheer");
  auto again = Clip("crowd_cheer");
  EXPECT_EQ(early, again) << "one clip per name, whenever it is asked for";
  std::string error;
  auto reference = SoundLibrary::Make("crowd_cheer", error);
  ASSERT_TRUE(reference) << error;
  EXPECT_EQ(early->samples(), reference->samples());
  EXPECT_EQ(early->channels(), reference->channels());
  EXPECT_EQ(early->data(), reference->data()) << "synthesis is deterministic, so the samples match";
  EXPECT_EQ(Clip("crowd_cheer"), early) << "still the same clip once it is made";
}
