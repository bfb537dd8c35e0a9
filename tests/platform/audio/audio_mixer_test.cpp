// The mixer: decibels to gain, the shipped mixer resource, exposed
// parameters, and group volume reaching every routed source.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "audio_measure.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "support/game_fixture.h"

using namespace eng;
using testing_support::FixtureOptions;
using testing_support::GameFixture;
using testing_support::TempDir;

TEST(AudioMixer, DecibelsToGain) {
  struct Case {
    float db, gain;
  };
  // Gain is 10^(dB / 20), so -40 dB gives 10^-2 = 0.01 and +6.0206 dB gives 2. From -80 dB down
  // the result is silence, not the 0.0001 of the formula; -79.9 dB sits just above that edge.
  const Case cases[] = {{0, 1},   {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f}, {-60, 0.001f}, {-79.9f, 1.0116e-4f},
                        {-80, 0}, {-200, 0},        {6.0206f, 2}};
  // The tolerance is a thousandth of the expected gain, so quiet cases are judged as strictly as
  // loud ones. The 1e-9 on top is all that is allowed where the gain is 0.
  for (const Case& c : cases) EXPECT_NEAR(DecibelsToGain(c.db), c.gain, c.gain * 1e-3f + 1e-9f) << c.db << " dB";
  EXPECT_EQ(DecibelsToGain(NAN), 0.f) << "a bad value is silence, not noise";
  EXPECT_FLOAT_EQ(GainToDecibels(0.01f), -40.f);
  // The logarithm of 0 is minus infinity, so silence is reported as the -80 dB floor, which
  // DecibelsToGain turns back into 0.
  EXPECT_FLOAT_EQ(GainToDecibels(0), -80.f);
}

TEST(AudioMixer, TheMainMixerResourceHasItsGroupsAndParameters) {
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  auto mixer = Assets::Load<AudioMixer>("Mixers/mainAudioMixer");
  ASSERT_TRUE(mixer);
  // This compares pointers: a second load has to return the same object, or a volume set through
  // one handle would not reach sources routed through another.
  EXPECT_EQ(mixer, Assets::Load<AudioMixer>("Mixers/mainAudioMixer")) << "one shared mixer";
  EXPECT_EQ(game.log().Count(LogLevel::Error), 0) << "the shipped file loads cleanly";
  for (const char* name : {"Master", "SFX", "Music"}) EXPECT_TRUE(mixer->FindGroup(name)) << name;
  EXPECT_EQ(mixer->FindGroup("SFX")->path(), "Master/SFX");

  auto sfx = mixer->FindMatchingGroups("SFX");
  ASSERT_FALSE(sfx.empty());
  EXPECT_EQ(sfx[0]->name(), "SFX");
  EXPECT_EQ(mixer->FindMatchingGroups("Music").at(0)->name(), "Music");
  // Matching looks at the whole path and not only the name, so "Master" also finds groups below it
  // such as "Master/SFX".
  EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 3u) << "every path under Master matches";
  EXPECT_TRUE(mixer->FindMatchingGroups("Voices").empty());

  // Starts at a value the mixer would not give, so a GetFloat that returns true without writing is
  // caught.
  float value = 123;
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
  EXPECT_FLOAT_EQ(value, 0);
  EXPECT_TRUE(mixer->SetFloat("SfxVolume", -40));
  EXPECT_TRUE(mixer->GetFloat("SfxVolume", value));
  EXPECT_FLOAT_EQ(value, -40);
  // A name that is not exposed is refused with false by both calls, so a misspelt parameter can be
  // noticed by the caller.
  EXPECT_FALSE(mixer->SetFloat("VoiceVolume", 0));
  EXPECT_FALSE(mixer->GetFloat("VoiceVolume", value));
  mixer->ClearFloat("SfxVolume");  // the mixer is shared by the whole run: leave it as found
}

TEST(AudioMixer, GroupVolumeScalesEveryRoutedSource) {
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  auto mixer = AudioMixer::MakeDefault();
  auto sfx = mixer->FindMatchingGroups("SFX")[0];
  auto music = mixer->FindMatchingGroups("Music")[0];
  auto clip = audio_measure::ToneClip("tone", 2.f);
  // The sources loop so that they keep sounding through the frames stepped below, and they differ
  // only in group and volume.
  auto make = [&](const char* name, std::shared_ptr<AudioMixerGroup> group, float volume) {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetLoop(true);
    s->SetVolume(volume);
    s->SetOutputAudioMixerGroup(std::move(group));
    s->Play();
    return s;
  };
  AudioSource* horn = make("horn", sfx, 1.f);
  // The 0.8 shows that source and group gains multiply: with SFX at -40 dB the engine is heard at
  // 0.8 * 0.01 = 0.008.
  AudioSource* engine = make("engine", sfx, 0.8f);
  AudioSource* song = make("song", music, 1.f);
  AudioSource* loose = make("unrouted", nullptr, 1.f);

  struct Case {
    float sfxDb, musicDb;
    float sfxGain, musicGain;
  };
  // The sliders' range: 1 -> 0 dB (full), 0.5 -> -40 dB, 0 -> -80 dB (silent).
  const Case cases[] = {{0, 0, 1, 1}, {-40, 0, 0.01f, 1}, {-80, -40, 0, 0.01f}, {0, -80, 1, 0}};
  // The groups are set to different levels in each case, so a source that listened to the wrong
  // one would fail.
  for (const Case& c : cases) {
    ASSERT_TRUE(mixer->SetFloat("SfxVolume", c.sfxDb));
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", c.musicDb));
    game.StepFrames(1);
    EXPECT_NEAR(horn->audibleGain(), c.sfxGain, 1e-6f);
    EXPECT_NEAR(engine->audibleGain(), 0.8f * c.sfxGain, 1e-6f);
    EXPECT_NEAR(song->audibleGain(), c.musicGain, 1e-6f);
    EXPECT_FLOAT_EQ(loose->audibleGain(), 1.f) << "a source on no group is not scaled";
  }
  // The master group scales both.
  mixer->SetFloat("SfxVolume", 0);
  mixer->SetFloat("MusicVolume", -20);
  // Gains multiply down the tree. Master at -6.0206 dB is 0.5, so the horn drops to 0.5, and the
  // song at -20 dB to 0.1 * 0.5 = 0.05.
  mixer->FindGroup("Master")->SetVolumeDecibels(-6.0206f);
  // No frame is stepped after the change: audibleGain has to follow the groups at once.
  EXPECT_NEAR(horn->audibleGain(), 0.5f, 1e-4f);
  EXPECT_NEAR(song->audibleGain(), 0.05f, 1e-5f);
  // What the null backend says is heard agrees.
  for (const auto& h : AudioSystem::Get().Heard()) {
    // The four sources share one clip, so the voice is picked by source name.
    if (h.source != "song") continue;
    EXPECT_NEAR(h.gain, 0.05f, 1e-5f);
  }
}

TEST(AudioMixer, BadMixerFilesAreReportedAndTheGameKeepsAMixer) {
  TempDir dir;
  struct Case {
    const char* text;
    const char* mentions;
  };
  // The cases go from the outside in: text that does not parse, no groups, a parent that is not
  // defined, a value of the wrong type, and a parameter that points at a group which does not
  // exist.
  const Case cases[] = {
      {"not json", "not valid JSON"},
      {R"({"groups": []})", "groups"},
      {R"({"groups": [{"name": "SFX", "parent": "Master"}]})", "unknown parent"},
      {R"({"groups": [{"name": "Master", "volume": "loud"}]})", "wrong kind"},
      {R"({"groups": [{"name": "Master"}], "exposedParameters": [{"name": "SfxVolume", "group": "SFX"}]})",
       "exposedParameters[0]"},
  };
  for (const Case& c : cases) {
    // Opening the file again truncates it, so each case replaces the text of the one before, and
    // it is closed at the end of the statement.
    std::ofstream(dir.File("m.json")) << c.text;
    std::string error;
    EXPECT_FALSE(AudioMixer::LoadFile(dir.File("m.json"), error)) << c.text;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_NE(error.find("m.json"), std::string::npos) << "names the file: " << error;
  }
  std::string error;
  EXPECT_FALSE(AudioMixer::LoadFile(dir.File("missing.json"), error));

  // Created only after the LoadFile cases, because the log count at the end is about the missing
  // resource alone.
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  // A cached mixer would come back without a new error, so when the test is repeated in one
  // process a reused name would break the count at the end.
  static int run = 0;  // assets stay cached for the process: a fresh name each run
  auto fallback = Assets::Load<AudioMixer>("Mixers/noSuchMixer" + std::to_string(++run));
  ASSERT_TRUE(fallback) << "a missing mixer file still gives the built-in mixer";
  EXPECT_TRUE(fallback->FindGroup("SFX"));
  float v;
  EXPECT_TRUE(fallback->GetFloat("SfxVolume", v));
  // Exactly one: the missing file has to be reported, but the fallback must not add errors of its
  // own.
  EXPECT_EQ(game.log().Count(LogLevel::Error), 1);
}
