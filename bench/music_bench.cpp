// The player's music: how long the frames are while the next song loads
// (the decode runs off the main thread, so a frame should not notice), and
// how long a load takes from the press to the song playing. Makes two
// three-minute mp3 files with sox and lame in a temporary music folder.
//   music_bench

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "music/sound_player.h"
#include "platform/app/app.h"
#include "platform/app/host.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"

namespace {
using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }
}  // namespace

int main() {
  if (std::system("command -v sox >/dev/null && command -v lame >/dev/null") != 0) {
    std::fprintf(stderr, "music_bench needs sox and lame\n");
    return 1;
  }
  eng::Log::SetStderrMinLevel(eng::LogLevel::Error);
  const auto dir = std::filesystem::temp_directory_path() / ("music-bench-" + std::to_string(std::rand()));
  eng::Paths::SetPersistentDataPath(dir.string());
  if (eng::Paths::contentPath().empty()) eng::Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
  const std::string folder = game::SoundPlayer::MusicFolder();
  std::filesystem::create_directories(folder);
  for (const char* name : {"first song.mp3", "second song.mp3"}) {
    const std::string wav = folder + "t.wav";
    std::system(("sox -q -n -r 44100 -c 2 '" + wav + "' synth 180 sine 220 sine 330").c_str());
    std::system(("lame --quiet -b 192 '" + wav + "' '" + folder + name + "'").c_str());
    std::filesystem::remove(wav);
  }
  eng::PrefsStore::Use(std::make_unique<eng::MemoryPrefsBackend>());
  eng::Application::SetHeadless(true);
  {
    eng::Runtime runtime;
    eng::AppOptions options;
    options.headless = true;
    auto host = eng::InstallEngineSystems(runtime, options);
    auto frame = [&] {
      runtime.Frame(1.f / 60.f);
      host->EndFrame();
    };
    auto* player = eng::GameObject::Create("Music")->AddComponent<game::SoundPlayer>();
    while (player->loadedSong().empty()) frame();
    player->Play();
    std::vector<double> frames, loads;
    for (int round = 0; round < 10; ++round) {
      const std::string before = player->loadedSong();
      const auto pressed = Clock::now();
      player->Next();
      while (player->loadedSong() == before) {
        const auto t0 = Clock::now();
        frame();
        frames.push_back(Ms(t0, Clock::now()));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a real frame's pace
      }
      loads.push_back(Ms(pressed, Clock::now()));
    }
    std::sort(frames.begin(), frames.end());
    std::sort(loads.begin(), loads.end());
    std::printf(
        "next song (3-minute mp3, 192 kbit/s): press to playing median %.1f ms; frames while it loads: median "
        "%.3f ms, longest %.3f ms (%zu frames)\n",
        loads[loads.size() / 2], frames[frames.size() / 2], frames.back(), frames.size());
  }
  eng::PrefsStore::Use(nullptr);
  std::filesystem::remove_all(dir);
  return 0;
}
