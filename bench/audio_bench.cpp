// Audio speed through the real OpenAL Soft backend:
//   1. Play to audible output for an in-memory clip (target: at most 50 ms),
//   2. a three-minute MP3 from request to audible (target: 100 ms, streamed),
//   3. CPU of 16 looping 3D engine sources whose pitch changes every frame
//      (target: at most 2% of one core), mixer thread included.
// Without a sound card (servers, CI) OpenAL Soft's wave writer stands in for
// the device: it mixes in real time exactly as a card would be fed. Set
// TRACTOR_BENCH_REAL_DEVICE=1 to measure the default device instead.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_request.h"
#include "platform/audio/audio_decoder.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/assets.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"

using namespace eng;
using SteadyClock = std::chrono::steady_clock;

namespace {

// Returns a double with its fraction kept: a span of 1,500 microseconds comes back as 1.5, so
// waits shorter than a millisecond still count.
double Ms(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The random suffix keeps two runs at the same time from sharing files. The caller owns the folder
// and removes it, as main does after the runtime is gone.
std::string TempFolder() {
  auto p = std::filesystem::temp_directory_path() / ("tractor-audio-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(p);
  return p.string();
}

// Has to run before the audio system is installed, because OpenAL Soft reads these variables when
// it starts up. Merely setting TRACTOR_BENCH_REAL_DEVICE selects the real device, whatever its
// value, so 0 does so too.
void UseWaveWriter(const std::string& folder) {
  if (std::getenv("TRACTOR_BENCH_REAL_DEVICE")) return;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before OpenAL Soft looks for it. Mixed sound goes to /dev/null and takes no disk space.
  std::ofstream(folder + "/alsoft.conf") << "[wave]\nfile = /dev/null\n";
  setenv("ALSOFT_CONF", (folder + "/alsoft.conf").c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
}

// Polls until the first sample of the source's clip has reached the
// speaker: OpenAL says how far it has mixed and how long the device still
// holds mixed sound, so sample 0 is heard at now - mixed + latency.
double WaitAudible(AudioSource* source, SteadyClock::time_point from, double* deviceMs = nullptr,
                   double limitMs = 2000) {
  // Returns milliseconds since `from`, or -1 if nothing was mixed within limitMs; `deviceMs` is
  // written only on success.
  for (;;) {
    const double elapsed = Ms(SteadyClock::now() - from);
    if (elapsed > limitMs) return -1;
    // The position counts clip seconds, so it is divided by pitch to get elapsed seconds: 0.02 s
    // of clip at pitch 2 took 0.01 s to play.
    const double mixed = source->time() / source->pitch();
    if (mixed > 0) {
      const double latency = source->outputLatency() * 1000.0;
      if (deviceMs) *deviceMs = latency;
      // Worked example: seen 30 ms after `from`, with 0.010 s mixed and 20 ms of latency, sample 0
      // is heard at 30 - 10 + 20 = 40 ms. Subtracting the mixed part also cancels the delay of
      // noticing playback late between polls.
      return elapsed - mixed * 1000.0 + latency;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

struct Stats {
  double median, p95, max;
};
// Takes a copy, so sorting leaves the caller's order alone. The input must not be empty. With 25
// values the median is index 12 and p95 is index 25 * 95 / 100 = 23, the second largest; with 5
// values p95 is the maximum.
Stats Summarise(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)], v.back()};
}

void PlayLatency(Runtime& runtime) {
  // One second of a constant level, built once and shared by all trials, so no decoding or file
  // access enters the timing.
  auto tone = AudioClip::FromSamples("beep", 1, 44100, std::vector<float>(44100, 0.25f));
  std::vector<double> samples;
  double deviceMs = 0;
  // 25 trials make five passes over the five start delays of 0, 7, 14, 21 and 28 ms.
  for (int i = 0; i < 25; ++i) {
    auto* s = GameObject::Create("beep")->AddComponent<AudioSource>();
    s->SetClip(tone);
    // Runs a frame with the new source before the clock starts, so that frame's work is not
    // charged to Play.
    runtime.Frame(1.f / 60.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(7 * (i % 5)));  // land anywhere in a mixer period
    auto t0 = SteadyClock::now();
    s->Play();
    double ms = WaitAudible(s, t0, &deviceMs);
    // Timed-out trials are dropped; a -1 among the samples would pull the median down.
    if (ms >= 0) samples.push_back(ms);
    // Destroying and then running a frame clears this trial's source before the next one starts.
    Destroy(s->gameObject());
    runtime.Frame(1.f / 60.f);
  }
  if (samples.empty()) {
    std::printf("play-to-audible: no playback observed\n");
    return;
  }
  Stats st = Summarise(samples);
  std::printf(
      "play-to-audible (in-memory clip, %zu trials): median %.1f ms, p95 %.1f ms, max %.1f ms (target <= 50 ms);\n"
      "  the device's buffer, as OpenAL reports it, is %.1f ms; Play itself starts the voice at once\n",
      samples.size(), st.median, st.p95, st.max, deviceMs);
}

void LongMp3Start(Runtime& runtime, const std::string& folder) {
  if (std::system("command -v lame >/dev/null 2>&1") != 0) {
    std::printf("mp3 start: skipped (lame is not installed)\n");
    return;
  }
  // Three minutes of a chord with a little noise, so the encoder has work.
  const int hz = 44100, seconds = 180;
  // Interleaved stereo: 44,100 * 180 * 2 = 15,876,000 floats.
  std::vector<float> s(size_t(hz) * seconds * 2);
  // The fixed seed gives the same noise, and so the same encoder input, on every run.
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> noise(-0.02f, 0.02f);
  for (size_t f = 0; f < s.size() / 2; ++f) {
    float t = float(f) / hz;
    // The peaks add up to at most 0.2 + 0.15 + 0.02 = 0.37, well inside full scale, so nothing
    // clips.
    float v = 0.2f * std::sin(2 * 3.14159265f * 220 * t) + 0.15f * std::sin(2 * 3.14159265f * 277 * t) + noise(rng);
    s[2 * f] = v;
    s[2 * f + 1] = 0.8f * v;
  }
  std::string error;
  if (!WriteWavFile(folder + "/song.wav", s, 2, hz, error)) {
    std::printf("mp3 start: %s\n", error.c_str());
    return;
  }
  // The quotes keep a temporary path with spaces in one piece. At 192 kbit/s the song is about 4.3
  // MB.
  std::string cmd = "lame --quiet -b 192 '" + folder + "/song.wav' '" + folder + "/song.mp3'";
  if (std::system(cmd.c_str()) != 0) {
    std::printf("mp3 start: lame failed\n");
    return;
  }
  std::vector<double> totals, requests;
  for (int trial = 0; trial < 5; ++trial) {
    auto* source = GameObject::Create("music")->AddComponent<AudioSource>();
    runtime.Frame(1.f / 60.f);
    // One start time serves both figures: the request's own time, and the time to audible, which
    // therefore includes the request, SetClip and Play.
    auto t0 = SteadyClock::now();
    auto request = AudioClipRequest::GetAudioClip("file://" + folder + "/song.mp3", AudioFileType::Mpeg);
    request->SendWebRequest();
    // No frames run while waiting, so the request has to finish without the runtime being stepped,
    // or this loop would not end.
    while (!request->isDone()) {  // what a waiting routine sees, polled finer than a frame
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    double requestMs = Ms(SteadyClock::now() - t0);
    if (request->result() != AudioClipRequest::Result::Success) {
      std::printf("mp3 start: %s\n", request->error().c_str());
      return;
    }
    source->SetClip(request->clip());
    source->Play();
    double audible = WaitAudible(source, t0);
    requests.push_back(requestMs);
    totals.push_back(audible);
    // Done in the first trial only, after its latency has been taken, so the three seconds of
    // playback do not touch that figure.
    if (trial == 0) {
      // Keep it going for a few seconds of frames: streaming must keep up.
      auto start = SteadyClock::now();
      // Playback is already under way here, so the report uses the distance moved from this
      // position. Song time close to wall time means streaming kept up.
      float startTime = source->time();
      while (Ms(SteadyClock::now() - start) < 3000) {
        runtime.Frame(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
      }
      double wall = Ms(SteadyClock::now() - start) / 1000.0;
      std::printf(
          "mp3 streaming: %.2f s of song in %.2f s of wall time (clip %s, %.0f s long, %lld frames held in memory)\n",
          source->time() - startTime, wall,
          request->clip()->loadType() == AudioClipLoadType::Streaming ? "streamed" : "decoded whole",
          request->clip()->length(), static_cast<long long>(request->clip()->headFrames()));
    }
    Destroy(source->gameObject());
    runtime.Frame(1.f / 60.f);
  }
  Stats r = Summarise(requests), t = Summarise(totals);
  std::printf(
      "mp3 of 3 minutes, request to audible: median %.1f ms, max %.1f ms (of which the request: median %.1f ms) "
      "(target <= 100 ms)\n",
      t.median, t.max, r.median);
}

void SixteenSourcesCpu(Runtime& runtime) {
  const char* names[] = {"engine_diesel_running", "engine_single_running", "engine_turbo_running",
                         "engine_heavy_running",  "engine_diesel_idle",    "engine_single_idle",
                         "engine_turbo_idle",     "engine_heavy_idle"};
  // Needs the content path that main sets first, and a mixer with at least one matching group, as
  // the first match is taken unchecked.
  auto sfx = Assets::Load<AudioMixer>("Mixers/mainAudioMixer")->FindMatchingGroups("SFX")[0];
  GameObject* camera = GameObject::Create("camera");
  camera->AddComponent<AudioListener>();

  // Runs `count` sources for `seconds` and returns two costs through the references: process CPU
  // as a share of one core, and main-thread time per frame. A count of 0 runs the same loop
  // without sources and serves as the baseline.
  auto measure = [&](int count, double seconds, double& cpuPercent, double& mainUsPerFrame) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < count; ++i) {
      auto* s = GameObject::Create("engine")->AddComponent<AudioSource>();
      // With 16 sources each of the eight clips is used twice.
      s->SetClip(Assets::Load<AudioClip>(names[i % 8]));
      s->SetLoop(true);
      s->SetSpatialBlend(1);
      s->SetMinDistance(5);
      s->SetMaxDistance(60);
      s->SetOutputAudioMixerGroup(sfx);
      s->Play();
      sources.push_back(s);
    }
    // The sources' first frame runs before the CPU reading, so start-up cost stays out of the
    // steady-state figure.
    runtime.Frame(1.f / 60.f);
    // Process time covers every thread, which is how the mixer's work gets counted; the per-frame
    // figure below uses the calling thread's time alone.
    const double cpu0 = (Clock::ProcessCpuMs() / 1e3);
    double mainCpu = 0;
    int frames = 0;
    auto start = SteadyClock::now();
    while (Ms(SteadyClock::now() - start) < seconds * 1000) {
      float t = float(Ms(SteadyClock::now() - start) / 1000.0);
      double m0 = (Clock::ThreadCpuMs() / 1e3);
      for (int i = 0; i < count; ++i) {
        // Each source circles the origin at its own radius, from 4 for the first to 19 for the
        // sixteenth, all within the maximum distance of 60. The pitch swings between 0.75 and
        // 1.75, offset by index so the sources do not change in step.
        float a = t * 0.7f + i * 0.4f;
        sources[i]->SetPitch(1.25f + 0.5f * std::sin(t * 3.f + i));
        sources[i]->transform()->SetPosition(vec3(std::cos(a) * (4 + i), 0, std::sin(a) * (4 + i)));
      }
      runtime.Frame(1.f / 60.f);
      mainCpu += (Clock::ThreadCpuMs() / 1e3) - m0;
      ++frames;
      // Each deadline is counted from the start, not from the previous wake-up, so oversleeping
      // does not add up: frame 3 is due at 50,000 microseconds. The sleep falls outside the
      // main-thread measurement.
      std::this_thread::sleep_until(start + std::chrono::microseconds(int64_t(frames * 1e6 / 60)));
    }
    const double wall = Ms(SteadyClock::now() - start) / 1000.0;
    // For example, 0.1 s of CPU over 5 s of wall time is 2%.
    cpuPercent = 100.0 * ((Clock::ProcessCpuMs() / 1e3) - cpu0) / wall;
    mainUsPerFrame = 1e6 * mainCpu / frames;
    for (auto* s : sources) Destroy(s->gameObject());
    runtime.Frame(1.f / 60.f);
  };
  double idleCpu = 0, idleMain = 0, cpu = 0, mainUs = 0;
  // The baseline comes first; subtracting it leaves the share the 16 sources add over the
  // runtime's own frames and an idle mixer.
  measure(0, 3, idleCpu, idleMain);
  measure(16, 5, cpu, mainUs);
  std::printf(
      "16 looping 3D sources, pitch changing every frame: %.2f%% of a core for the whole process "
      "(%.2f%% with no sources playing, so %.2f%% for the sources); main thread %.1f us per frame "
      "(target <= 2%% of a core)\n",
      cpu, idleCpu, cpu - idleCpu, mainUs);
}

}  // namespace

int main() {
  Log::SetStderrMinLevel(LogLevel::Error);
  const std::string folder = TempFolder();
  // Must come before InstallAudioSystem below, which opens the output.
  UseWaveWriter(folder);
  Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
  int code = 0;
  {
    // This scope destroys the runtime before the temporary folder, with the song and the OpenAL
    // settings, is deleted.
    Runtime runtime;
    AudioSystem* audio = InstallAudioSystem(runtime, /*headless=*/false);
    std::printf("audio output: %s\n", audio->backendName().c_str());
    // A silent backend would give no latency to observe, so the run ends with exit code 1 instead
    // of printing figures.
    if (audio->silent()) {
      std::printf("no audio device: nothing to measure\n");
      code = 1;
    } else {
      PlayLatency(runtime);
      LongMp3Start(runtime, folder);
      SixteenSourcesCpu(runtime);
    }
  }
  std::filesystem::remove_all(folder);
  return code;
}
