// Sources under the null backend: play state, time, loops, one-shots, the
// lifecycle, 3D roll-off and the factory the vehicles use.

#include <gtest/gtest.h>

#include "audio_measure.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_source_factory.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "support/game_fixture.h"

using namespace eng;
using audio_measure::ToneClip;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

// The fixture is built straight in the caller's variable, since C++17 does not copy or move a
// returned temporary. It therefore lives as long as the test body.
GameFixture MakeGame() { return GameFixture(FixtureOptions{.gameScenes = false, .runObjects = false}); }

// The source is added before it has a clip, and this function never calls Play, so each test
// decides when the sound starts.
AudioSource* MakeSource(const std::string& name, std::shared_ptr<AudioClip> clip, vec3 at = vec3(0)) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  auto* s = go->AddComponent<AudioSource>();
  s->SetClip(std::move(clip));
  return s;
}

// Each comparison adds 0 or 1, so this counts either the one-shots or the clip voices in a
// snapshot from Heard.
int CountHeard(const std::vector<AudioSystem::HeardVoice>& heard, bool oneShot) {
  int n = 0;
  for (const auto& h : heard) n += h.oneShot == oneShot;
  return n;
}

}  // namespace

TEST(AudioSource, TimeRunsAtPitchAndAOneOffClipStopsAtItsEnd) {
  GameFixture game = MakeGame();
  AudioSource* s = MakeSource("beep", ToneClip("tone", 1.0f));
  s->SetPitch(2.f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  game.StepFrames(15);  // 0.25 s at pitch 2
  EXPECT_NEAR(s->time(), 0.5f, 0.02f);
  // 29 frames in total: 29 / 60 * 2 = 0.967 s of clip, just short of the end.
  game.StepFrames(14);
  EXPECT_TRUE(s->isPlaying());
  // 31 frames make 1.033 s, past the end, so the source stops by itself, goes back to time 0 and
  // gives up its voice.
  game.StepFrames(2);  // past 1 s of clip
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.f);
  EXPECT_TRUE(AudioSystem::Get().Heard().empty());
}

TEST(AudioSource, LoopWrapsAndPauseFreezesTime) {
  GameFixture game = MakeGame();
  AudioSource* s = MakeSource("engine", ToneClip("loop", 1.0f));
  s->SetLoop(true);
  s->Play();
  // The clip is 1 s long, so 1.5 s of playing wraps once and leaves the time at 0.5.
  game.StepFrames(90);  // 1.5 s
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.5f, 0.02f);

  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  // The real position is kept instead of assuming 0.5, so both the freeze and the later resume are
  // measured from where the pause fell.
  const float at = s->time();
  game.StepFrames(30);
  EXPECT_FLOAT_EQ(s->time(), at);
  EXPECT_TRUE(AudioSystem::Get().Heard().empty()) << "a paused source is not heard";

  s->UnPause();
  // Six frames are 0.1 s. Playback has to go on from the paused position and not from the start.
  game.StepFrames(6);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), at + 0.1f, 0.02f);

  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.f);
}

TEST(AudioSource, AudioKeepsRunningWhenGameTimeIsFrozen) {
  GameFixture game = MakeGame();
  AudioSource* s = MakeSource("music", ToneClip("song", 5.0f));
  s->Play();
  // The time scale is global, so it is put back to 1 before the check and later tests do not
  // inherit a frozen clock. The 60 frames still count as 1 s for the sound.
  Time::SetTimeScale(0.f);
  game.StepFrames(60);
  Time::SetTimeScale(1.f);
  EXPECT_NEAR(s->time(), 1.f, 0.02f);
}

TEST(AudioSource, SeekingAndReplacingTheClip) {
  GameFixture game = MakeGame();
  AudioSource* s = MakeSource("music", ToneClip("first", 4.0f));
  s->SetTime(1.5f);  // while stopped: where the next Play starts
  s->Play();
  EXPECT_NEAR(s->time(), 1.5f, 0.01f);
  s->SetTime(3.f);
  // 0.1 s after the jump to 3 s the time reads 3.1, so a seek while playing takes effect without a
  // new Play.
  game.StepFrames(6);
  EXPECT_NEAR(s->time(), 3.1f, 0.02f);

  s->SetClip(ToneClip("second", 4.0f));
  EXPECT_FALSE(s->isPlaying()) << "a new clip stops the old one";
  // The new clip starts from 0: neither the 3.1 s reached in the old clip nor the earlier seek
  // carries over.
  s->Play();
  EXPECT_NEAR(s->time(), 0.f, 0.01f);
  // Stops the test if the list is empty, because the next line reads its first entry.
  ASSERT_EQ(AudioSystem::Get().Heard().size(), 1u);
  EXPECT_EQ(AudioSystem::Get().Heard()[0].clip, "second");
}

TEST(AudioSource, OneShotsOverlapEachOtherAndTheClip) {
  GameFixture game = MakeGame();
  AudioSource* s = MakeSource("horn", ToneClip("engine", 2.0f));
  s->SetLoop(true);
  s->Play();
  auto honk = ToneClip("honk", 0.5f);
  s->PlayOneShot(honk);
  // Leaves the honks 0.2 s apart, so both sound at once and their times tell them apart.
  game.StepFrames(12);  // 0.2 s
  s->PlayOneShot(honk, 0.5f);
  auto heard = AudioSystem::Get().Heard();
  EXPECT_EQ(CountHeard(heard, true), 2) << "the second honk does not cut the first";
  EXPECT_EQ(CountHeard(heard, false), 1);
  EXPECT_EQ(s->clip()->name(), "engine") << "one-shots leave the clip alone";
  EXPECT_NEAR(s->time(), 0.2f, 0.02f);
  // The second honk plays at half the volume of the first.
  float g1 = 0, g2 = 0;
  // The voices are told apart by age: the first honk is at 0.2 s and goes into g1, the second is
  // at 0 and goes into g2. The conditional picks the variable that is assigned to.
  for (const auto& h : heard)
    if (h.oneShot) (h.time > 0.1 ? g1 : g2) = h.gain;
  EXPECT_FLOAT_EQ(g2, 0.5f * g1);

  // 0.6 s after the first honk, which ended at 0.5 s; the second began at 0.2 s and has 0.1 s
  // left.
  game.StepFrames(24);  // first honk over, second still going
  EXPECT_EQ(CountHeard(AudioSystem::Get().Heard(), true), 1);
  // Now 0.8 s have passed and the second honk is over as well, while the looping clip still plays.
  game.StepFrames(12);
  EXPECT_EQ(CountHeard(AudioSystem::Get().Heard(), true), 0);
  EXPECT_EQ(s->oneShotCount(), 0) << "finished one-shots release their voices";
  EXPECT_TRUE(s->isPlaying());
}

TEST(AudioSource, IsPlayingCoversOneShotsSoAHornDoesNotRestart) {
  GameFixture game = MakeGame();
  // No clip of its own: a one-shot brings its sound along and needs none on the source.
  AudioSource* horn = MakeSource("Horn AudioSource", nullptr);
  // The 0.6 s outlast the 30 frames, or 0.5 s, of the loop below. A clip shorter than that would
  // end and rightly be started again.
  auto clip = ToneClip("horn", 0.6f);
  int started = 0;
  for (int frame = 0; frame < 30; ++frame) {  // the button held for half a second
    // If isPlaying looked only at the source's own clip, this would be true on each frame and 30
    // honks would pile up.
    if (!horn->isPlaying()) {
      horn->PlayOneShot(clip);
      ++started;
    }
    game.StepFrames(1);
  }
  EXPECT_EQ(started, 1);
  EXPECT_EQ(horn->oneShotCount(), 1);
  horn->Stop();
  EXPECT_FALSE(horn->isPlaying()) << "Stop silences one-shots too";
}

TEST(AudioSource, PlayDuringABuildStartsWhenTheObjectComesAlive) {
  GameFixture game = MakeGame();
  AudioSource* s = nullptr;
  {
    // Objects built inside the scope come alive when it closes, so components can be set up before
    // they start to act.
    CreationScope scope;
    GameObject* root = GameObject::Create("tractor");
    scope.SetRoot(root);
    s = root->AddComponent<AudioSource>();
    // Turned off so that only the Play call below can be what starts the sound.
    s->SetPlayOnAwake(false);
    s->SetClip(ToneClip("idle", 1.f));
    s->SetLoop(true);
    // The object is not alive yet, so the request is remembered rather than lost, and isPlaying
    // stays false until the scope ends.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
  }
  EXPECT_TRUE(s->isPlaying());
}

TEST(AudioSource, DisablingStopsAndPlayOnAwakeRestartsOnEnable) {
  GameFixture game = MakeGame();
  GameObject* go = nullptr;
  AudioSource* s = nullptr;
  {
    // Play-on-awake acts when the object comes alive, so the clip has to be set inside the scope,
    // before that moment.
    CreationScope scope;
    go = GameObject::Create("jingle");
    scope.SetRoot(go);
    s = go->AddComponent<AudioSource>();
    s->SetClip(ToneClip("jingle", 3.f));  // playOnAwake is on by default
  }
  EXPECT_TRUE(s->isPlaying());
  // Half a second of playing makes the later check on the time meaningful: a source that resumed
  // would read 0.5, one that restarts reads 0.
  game.StepFrames(30);
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_FALSE(s->isPlaying()) << "an inactive source cannot play";
  // Enabling starts the clip because of play-on-awake, and from the beginning.
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.f, 0.01f);

  // The count is compared with its earlier value, so the check does not depend on how many other
  // sources exist.
  const int before = AudioSystem::Get().sourceCount();
  Destroy(go);
  // No frame has been stepped since Destroy, so the source has to leave the system at once.
  EXPECT_EQ(AudioSystem::Get().sourceCount(), before - 1);
  EXPECT_TRUE(AudioSystem::Get().Heard().empty());
  // Two more frames run without the object, so the update must not touch the source that is gone.
  game.StepFrames(2);
}

TEST(AudioSource, LogarithmicAndLinearRolloffBetweenMinAndMaxDistance) {
  struct Case {
    AudioRolloffMode mode;
    float distance, expected;
  };
  // With a minimum of 5 and a maximum of 50, the logarithmic mode gives 5 / distance: 5 / 25 =
  // 0.2, held at 5 / 50 = 0.1 beyond the maximum. The linear mode gives (50 - distance) / 45: 22.5
  // / 45 = 0.5 at 27.5 m and 0 from 50 m on. Inside the minimum both stay at 1.
  const Case cases[] = {
      {AudioRolloffMode::Logarithmic, 0, 1},     {AudioRolloffMode::Logarithmic, 5, 1},
      {AudioRolloffMode::Logarithmic, 10, 0.5f}, {AudioRolloffMode::Logarithmic, 25, 0.2f},
      {AudioRolloffMode::Logarithmic, 50, 0.1f}, {AudioRolloffMode::Logarithmic, 200, 0.1f},
      {AudioRolloffMode::Linear, 5, 1},          {AudioRolloffMode::Linear, 27.5f, 0.5f},
      {AudioRolloffMode::Linear, 50, 0},         {AudioRolloffMode::Linear, 80, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(DistanceRolloff(c.mode, c.distance, 5, 50), c.expected, 1e-5f)
        << "mode " << int(c.mode) << " at " << c.distance << " m";
}

TEST(AudioSource, HeardLoudnessFollowsTheObjectAndTheListener) {
  GameFixture game = MakeGame();
  GameObject* camera = GameObject::Create("camera");
  camera->AddComponent<AudioListener>();
  // The listener stays at the origin for now, so the source starts 10 m away and rolls off to 5 /
  // 10 = 0.5.
  AudioSource* s = MakeSource("engine", ToneClip("engine", 2.f), vec3(0, 0, 10));
  s->SetLoop(true);
  s->SetSpatialBlend(1);
  s->SetMinDistance(5);
  s->SetMaxDistance(50);
  s->SetVolume(0.8f);
  s->Play();
  game.StepFrames(1);
  ASSERT_EQ(AudioSystem::Get().Heard().size(), 1u);
  EXPECT_NEAR(AudioSystem::Get().Heard()[0].gain, 0.8f * 0.5f, 1e-4f);
  EXPECT_TRUE(AudioSystem::Get().Heard()[0].spatial);

  // Nothing steps a frame from here on: Heard works out the gain from the positions at the moment
  // it is called. At 25 m that is 5 / 25 = 0.2.
  s->transform()->SetPosition(vec3(0, 0, 25));  // the tractor drives off
  EXPECT_NEAR(AudioSystem::Get().Heard()[0].gain, 0.8f * 0.2f, 1e-4f);
  // The camera is now 5 m from the source, exactly the minimum distance, so only the volume of 0.8
  // is left.
  camera->transform()->SetPosition(vec3(0, 0, 20));  // the camera follows
  EXPECT_NEAR(AudioSystem::Get().Heard()[0].gain, 0.8f, 1e-4f);

  s->SetSpatialBlend(0);  // a 2D sound ignores distance
  s->transform()->SetPosition(vec3(0, 0, 500));
  EXPECT_NEAR(AudioSystem::Get().Heard()[0].gain, 0.8f, 1e-4f);
  EXPECT_FALSE(AudioSystem::Get().Heard()[0].spatial);
  // The source ends up 10 m from the camera, where the full 3D gain is 0.5. Half the blend takes
  // half of that loss, 1 - 0.5 * 0.5 = 0.75, and the volume of 0.8 multiplies it.
  s->SetSpatialBlend(0.5f);  // halfway: half the 3D attenuation
  s->transform()->SetPosition(vec3(0, 0, 30));
  EXPECT_NEAR(AudioSystem::Get().Heard()[0].gain, 0.8f * 0.75f, 1e-4f);
  // A muted source keeps its voice and its place in the list with gain 0, unlike a paused one,
  // which leaves the list.
  s->SetMute(true);
  EXPECT_FLOAT_EQ(AudioSystem::Get().Heard()[0].gain, 0.f);
}

TEST(AudioSource, PitchChangesEveryFrameReachTheVoice) {
  GameFixture game = MakeGame();
  AudioSource* s = MakeSource("engine", ToneClip("engine", 2.f));
  s->SetLoop(true);
  s->Play();
  double expectedTime = 0;
  for (int frame = 0; frame < 60; ++frame) {
    // Dividing by 59 makes the last of the 60 frames reach 1.75 exactly.
    float pitch = 0.75f + frame / 59.f;  // a throttle sweep 0.75 .. 1.75
    s->SetPitch(pitch);
    game.StepFrames(1);
    // Each frame moves the clip on by pitch / 60 s. The pitch averages 1.25, so the sweep covers
    // about 1.25 s of clip in 1 s.
    expectedTime += pitch / 60.0;
    ASSERT_FLOAT_EQ(AudioSystem::Get().Heard()[0].pitch, pitch);
  }
  // The narrow tolerance shows that each pitch counted for its own frame: a change that arrived
  // one frame late throughout would shift the sum by about 1 / 60 s.
  EXPECT_NEAR(s->time(), std::fmod(expectedTime, 2.0), 1e-3);
}

TEST(AudioSourceFactory, MakesANamedChildOnTheGroupUnderAllAudioSources) {
  GameFixture game = MakeGame();
  auto mixer = AudioMixer::MakeDefault();
  auto sfx = mixer->FindMatchingGroups("SFX").at(0);
  GameObject* tractor = GameObject::Create("tractor");
  tractor->transform()->SetPosition(vec3(3, 0, 4));

  // After the name come the minimum and maximum distance, the volume and the clip, then three
  // flags: loop, play now, and destroy when finished. The volume of 0 lets the engine run silently
  // until something raises it.
  AudioSource* engine = NewAudioSource(sfx, tractor, "Player Engine Sound AudioSource", 5, 50, 0,
                                       ToneClip("engine_high", 2.f), true, true, false);
  AudioSource* horn =
      NewAudioSource(sfx, tractor, "Horn AudioSource", 5, 100, 1, ToneClip("horn", 1.f), false, false, false);
  ASSERT_NE(tractor->transform()->Find("All Audio Sources/Player Engine Sound AudioSource"), nullptr);
  // The horn was made by a second call, and it has to land in the folder the first call created.
  ASSERT_EQ(tractor->transform()->Find("All Audio Sources/Horn AudioSource"), horn->transform());
  EXPECT_EQ(tractor->transform()->Find("All Audio Sources")->childCount(), 2) << "one folder for all sources";
  EXPECT_EQ(engine->transform()->position(), vec3(3, 0, 4));
  EXPECT_EQ(engine->outputAudioMixerGroup(), sfx);
  EXPECT_FLOAT_EQ(engine->minDistance(), 5);
  EXPECT_FLOAT_EQ(engine->maxDistance(), 50);
  EXPECT_FLOAT_EQ(engine->spatialBlend(), 1);
  EXPECT_TRUE(engine->loop());
  // The engine plays although its volume is 0, so volume and play state are separate.
  EXPECT_TRUE(engine->isPlaying()) << "play-now";
  EXPECT_FALSE(horn->isPlaying()) << "not started";
  EXPECT_FLOAT_EQ(engine->volume(), 0);
  engine->SetVolume(1);
  EXPECT_FLOAT_EQ(engine->volume(), 1);

  // A self-destroying source goes once its sound has ended.
  AudioSource* crash =
      NewAudioSource(sfx, tractor, "Crash AudioSource", 1, 20, 1, ToneClip("crash", 0.2f), false, true, true);
  // A Ref turns false once its object is destroyed, so it can be tested after the sound has ended,
  // when the plain crash pointer must not be used.
  Ref<GameObject> crashObject = crash->gameObject();
  // The clip lasts 0.2 s: after 0.1 s the object must still exist, and after 0.3 s in total it
  // must be gone.
  game.StepSeconds(0.1f);
  EXPECT_TRUE(crashObject);
  game.StepSeconds(0.2f);
  EXPECT_FALSE(crashObject);
}

TEST(AudioSourceFactory, PlayNowInsideATemplateBuildStartsWithTheCopy) {
  GameFixture game = MakeGame();
  // Instantiate runs this function to build the copy, so NewAudioSource is called with play-now
  // while the object is not alive yet.
  FunctionTemplate tractor("tractor", [](Transform* parent) {
    GameObject* root = GameObject::Create("tractor", parent);
    NewAudioSource(nullptr, root, "Idle AudioSource", 5, 50, 1, ToneClip("idle", 1.f), true, true, false);
    return root;
  });
  GameObject* copy = Instantiate(tractor);
  // The path is looked up inside the copy, which also shows that the sources folder was built as
  // part of it.
  auto* idle = copy->transform()->Find("All Audio Sources/Idle AudioSource")->gameObject()->GetComponent<AudioSource>();
  // No frame has been stepped, so the sound has to have started when the copy came alive.
  EXPECT_TRUE(idle->isPlaying());
}
