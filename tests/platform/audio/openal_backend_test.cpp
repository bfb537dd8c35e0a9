// The real OpenAL Soft backend, recorded with its wave-file writer. Each
// case runs in a child process: OpenAL reads its driver settings once per
// process, and the parent must stay free of them.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "audio_measure.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_decoder.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "support/game_fixture.h"

using namespace eng;
using namespace audio_measure;
using testing_support::TempDir;

namespace {

// Runs `body` in a child with OpenAL set to write `wavFile` (or to a wave
// writer with no file, which cannot open); answers the child's exit code.
int InChild(const TempDir& dir, const std::string& wavFile, const std::function<int()>& body) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    std::ofstream conf(dir.File("alsoft.conf"));
    if (!wavFile.empty()) conf << "[wave]\nfile = " << wavFile << "\n";
    conf.close();
    setenv("ALSOFT_CONF", dir.File("alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    int code = body();
    std::fflush(nullptr);
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Steps the runtime in real time for `seconds`, calling `each(t)` first.
void RunFor(Runtime& runtime, float seconds, const std::function<void(float)>& each) {
  auto start = std::chrono::steady_clock::now();
  auto last = start;
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    float t = std::chrono::duration<float>(now - start).count();
    if (t >= seconds) break;
    each(t);
    runtime.Frame(std::chrono::duration<float>(now - last).count());
    last = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

TEST(OpenAlBackend, EngineLoopsSweptInPitchAreRecordedAndNotSilent) {
  TempDir dir;
  const std::string wav = dir.File("engines.wav");
  const char* engines[] = {"engine_diesel_running", "engine_single_running", "engine_turbo_running",
                           "engine_heavy_running"};
  constexpr float kSegment = 0.7f;  // seconds per engine: 0.2 at 0.75, sweep, 0.2 at 1.75
  int code = InChild(dir, wav, [&] {
    Log::SetStderrMinLevel(LogLevel::Error);
    Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
    Runtime runtime;
    AudioSystem* audio = InstallAudioSystem(runtime, /*headless=*/false);
    if (audio->silent()) return 3;
    auto sfx = Assets::Load<AudioMixer>("Mixers/mainAudioMixer")->FindMatchingGroups("SFX")[0];
    GameObject::Create("camera")->AddComponent<AudioListener>();
    for (int e = 0; e < 4; ++e) {
      GameObject* tractor = GameObject::Create(engines[e]);
      tractor->transform()->SetPosition(vec3(2, 0, 3));
      auto* s = tractor->AddComponent<AudioSource>();
      s->SetClip(Assets::Load<AudioClip>(engines[e]));
      if (!s->clip()) return 4;
      s->SetLoop(true);
      s->SetSpatialBlend(1);
      s->SetMinDistance(5);
      s->SetOutputAudioMixerGroup(sfx);
      s->SetPitch(0.75f);
      s->Play();
      RunFor(runtime, kSegment, [&](float t) {
        s->SetPitch(0.75f + std::clamp((t - 0.2f) / (kSegment - 0.4f), 0.f, 1.f));
        tractor->transform()->SetPosition(vec3(2 - 4 * t / kSegment, 0, 3));  // driving past
      });
      if (s->time() <= 0) return 5;
      Destroy(tractor);
    }
    return 0;  // the runtime closes the device, which finishes the file
  });
  ASSERT_EQ(code, 0) << "3: no device, 4: no clip, 5: no playback time";

  AudioLoadResult r = LoadAudioFile(wav);
  ASSERT_TRUE(r.ok()) << r.error;
  const int hz = r.clip->frequency();
  std::vector<float> left = Channel0(r.clip->data(), r.clip->channels());
  ASSERT_GT(left.size(), size_t(hz * 4 * kSegment * 0.8)) << "recorded for about as long as it played";
  // The file starts when the device opens, a moment before the first Play.
  size_t start = 0;
  while (start < left.size() && std::fabs(left[start]) < 1e-3f) ++start;
  ASSERT_LT(start, left.size()) << "the whole recording is silent";
  const float t0 = float(start) / hz;
  // Each engine's stretch is heard.
  for (int e = 0; e < 4; ++e) {
    const size_t from = static_cast<size_t>((t0 + e * kSegment + 0.1f) * hz);
    const size_t count = static_cast<size_t>(0.5f * hz);
    ASSERT_LT(from + count, left.size());
    EXPECT_GT(Db(Rms(left.data() + from, count)), -40) << engines[e] << " is silent in the recording";
  }
  // The sweep is heard: the diesel thumps faster at the end than at the start.
  auto part = [&](float from, float len) {
    return std::vector<float>(left.begin() + static_cast<long>(from * hz),
                              left.begin() + static_cast<long>((from + len) * hz));
  };
  const double slow = ThumpRate(part(t0, 0.22f), hz, 12, 100);
  const double fast = ThumpRate(part(t0 + kSegment - 0.22f, 0.22f), hz, 12, 100);
  // The diesel fires at 31.5 Hz at pitch 1; the recording shows it at 0.75 and 1.75 of that.
  EXPECT_NEAR(slow, 0.75 * 31.5, 0.15 * 0.75 * 31.5) << "start of the sweep";
  EXPECT_NEAR(fast, 1.75 * 31.5, 0.15 * 1.75 * 31.5) << "end of the sweep";
}

TEST(OpenAlBackend, PitchJumpingEveryFrameDoesNotClick) {
  TempDir dir;
  const std::string wav = dir.File("pitch.wav");
  int code = InChild(dir, wav, [&] {
    Log::SetStderrMinLevel(LogLevel::Error);
    Paths::SetContentPath(dir.path());  // no sound recipes: nothing to synthesise alongside
    Runtime runtime;
    if (InstallAudioSystem(runtime, /*headless=*/false)->silent()) return 3;
    auto* s = GameObject::Create("tone")->AddComponent<AudioSource>();
    s->SetClip(ToneClip("tone", 1.f));  // 440 whole cycles: a seamless loop
    s->SetLoop(true);
    s->Play();
    uint32_t seed = 7;
    RunFor(runtime, 1.0f, [&](float) {
      seed = seed * 1664525u + 1013904223u;
      s->SetPitch(0.75f + (seed >> 8) / float(1u << 24));  // a new pitch every frame, anywhere in 0.75..1.75
    });
    return 0;
  });
  ASSERT_EQ(code, 0);
  AudioLoadResult r = LoadAudioFile(wav);
  ASSERT_TRUE(r.ok()) << r.error;
  const int hz = r.clip->frequency();
  std::vector<float> left = Channel0(r.clip->data(), r.clip->channels());
  size_t start = 0;
  while (start < left.size() && std::fabs(left[start]) < 1e-3f) ++start;
  ASSERT_GT(left.size(), start + size_t(hz * 0.7));
  // A sine of amplitude A at f Hz moves by at most A * 2 pi f / rate from
  // one sample to the next, whatever its pitch did a moment ago (a pitch
  // change only bends the wave). A click is a jump: a bigger step than that.
  // The top pitch plays the tone at 770 Hz.
  double a = 0;
  for (size_t i = start; i < start + size_t(hz * 0.7); ++i) a = std::max(a, double(std::fabs(left[i])));
  const double limit = a * 2 * 3.14159265 * 440 * 1.75 / hz;
  double worst = 0;
  for (size_t i = start + hz / 20; i < start + size_t(hz * 0.7); ++i)
    worst = std::max(worst, double(std::fabs(left[i] - left[i - 1])));
  EXPECT_GT(a, 0.1) << "the tone is in the recording";
  EXPECT_LT(worst, 1.1 * limit) << "a click while the pitch changed";
}

TEST(OpenAlBackend, AStreamedClipPlaysLoopsAndSeeks) {
  TempDir dir;
  const std::string wav = dir.File("stream.wav");
  std::string error;
  // 1 s of 440 Hz, streamed from its file as music is.
  ASSERT_TRUE(WriteWavFile(dir.File("tone.wav"), *ToneClip("tone", 1.0f), error)) << error;
  int code = InChild(dir, wav, [&] {
    Log::SetStderrMinLevel(LogLevel::Error);
    Paths::SetContentPath(dir.path());  // no sound recipes: nothing to synthesise alongside
    Runtime runtime;
    if (InstallAudioSystem(runtime, /*headless=*/false)->silent()) return 3;
    AudioLoadOptions options;
    options.forceStream = true;
    options.streamHeadSeconds = 0.25f;
    AudioLoadResult loaded = LoadAudioFile(dir.File("tone.wav"), options);
    if (!loaded.ok() || loaded.clip->loadType() != AudioClipLoadType::Streaming) return 4;
    auto* s = GameObject::Create("music")->AddComponent<AudioSource>();
    s->SetClip(loaded.clip);
    s->SetLoop(true);
    s->Play();
    RunFor(runtime, 1.3f, [](float) {});  // past the end of the song: it wraps
    if (!s->isPlaying()) return 5;
    const float wrapped = s->time();
    if (wrapped < 0.1f || wrapped > 0.5f) return 6;
    s->SetTime(0.6f);
    RunFor(runtime, 0.15f, [](float) {});
    if (s->time() < 0.62f || s->time() > 0.9f) return 7;
    s->SetLoop(false);
    RunFor(runtime, 0.45f, [](float) {});  // the rest of the song, then silence
    if (s->isPlaying()) return 8;
    return 0;
  });
  ASSERT_EQ(code, 0) << "3: no device, 4: not streamed, 5: stopped, 6: did not wrap, 7: seek missed, 8: did not end";
  AudioLoadResult r = LoadAudioFile(wav);
  ASSERT_TRUE(r.ok()) << r.error;
  std::vector<float> left = Channel0(r.clip->data(), r.clip->channels());
  // The middle of the first pass is the tone at its own pitch and level.
  const int hz = r.clip->frequency();
  std::vector<float> middle(left.begin() + hz / 4, left.begin() + hz * 3 / 4);
  int crossings = 0;
  for (size_t i = 1; i < middle.size(); ++i) crossings += middle[i - 1] < 0 && middle[i] >= 0;
  EXPECT_NEAR(crossings * 2.0, 440, 10) << "the streamed tone keeps its pitch";
  EXPECT_GT(Db(Rms(middle)), -20);
}

TEST(OpenAlBackend, NoDeviceMeansOneLogLineAndSilence) {
  TempDir dir;
  int code = InChild(dir, "", [&] {
    Log::SetStderrEnabled(false);
    Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
    LogCapture log;
    Runtime runtime;
    AudioSystem* audio = InstallAudioSystem(runtime, /*headless=*/false);
    if (!audio->silent()) return 3;
    if (log.lines().size() != 1 || log.lines()[0].text.find("running silent") == std::string::npos) return 4;
    // The game carries on: sources keep their state without a device.
    auto* s = GameObject::Create("horn")->AddComponent<AudioSource>();
    s->SetClip(ToneClip("horn", 1.f));
    s->Play();
    runtime.Frame(0.1f);
    return s->isPlaying() && s->time() > 0.05f ? 0 : 5;
  });
  EXPECT_EQ(code, 0) << "3: not silent, 4: not exactly one log line, 5: state not kept";
}
