// The player's own music: the folder scan, loading off the main thread,
// play / pause / next / previous and the switch after a song's length in
// game time.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "music/sound_player.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_decoder.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/paths.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "support/game_fixture.h"
#include "support/required_tool.h"

using namespace game;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

namespace fs = std::filesystem;

std::string Folder() { return SoundPlayer::MusicFolder(); }

// A real mp3 of `seconds` of tone, made with sox and lame.
void MakeSong(const std::string& name, float seconds) {
  fs::create_directories(Folder());
  const std::string wav = Folder() + "tmp.wav";
  ASSERT_EQ(
      std::system(("sox -q -n -r 22050 -c 1 '" + wav + "' synth " + std::to_string(seconds) + " sine 440").c_str()), 0);
  ASSERT_EQ(std::system(("lame --quiet -b 64 '" + wav + "' '" + Folder() + name + "'").c_str()), 0);
  fs::remove(wav);
}

SoundPlayer* NewPlayer(bool withUi = true) {
  eng::GameObject* go = eng::GameObject::Create("MusicPlayer");
  go->SetActive(false);
  auto* player = go->AddComponent<SoundPlayer>();
  if (withUi) {
    player->playSprite = std::make_shared<eng::ui::Sprite>();
    player->pauseSprite = std::make_shared<eng::ui::Sprite>();
    player->playImage = eng::GameObject::Create("PlayImage")->AddComponent<eng::ui::Image>();
  }
  go->SetActive(true);
  return player;
}

// Frames in real time until `done`: decoding runs on a worker thread.
template <class Pred>
bool WaitFor(GameFixture& game, Pred done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < until) {
    game.StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

std::string PlayingClip(SoundPlayer* p) { return p->audioSource->clip() ? p->audioSource->clip()->name() : ""; }

#define NEED_AUDIO_TOOLS() \
  REQUIRE_TOOL("lame");    \
  REQUIRE_TOOL("sox")

}  // namespace

TEST(SoundPlayer, OnlyMp3FilesOfTheFolderCountAndNothingShowsWithout) {
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  {
    // No folder: no songs, the controls hidden, nothing created.
    eng::GameObject* root = eng::GameObject::Create("Controls");
    eng::GameObject* go = eng::GameObject::Create("Player");
    go->SetActive(false);
    auto* p = go->AddComponent<SoundPlayer>();
    p->musicPlayerRoot = root;
    go->SetActive(true);
    EXPECT_EQ(p->totalFiles, 0);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(fs::exists(Folder()));
  }
  fs::create_directories(Folder() + "sub.mp3");  // a folder, not a song
  for (const char* name : {"a.mp3", "b.MP3", "c.txt"}) std::ofstream(Folder() + name) << "x";
  SoundPlayer probe;
  EXPECT_EQ(probe.DirCount(Folder()), 1);
  EXPECT_EQ(probe.songList, std::vector<std::string>{"a.mp3"});
}

TEST(SoundPlayer, PlaysNextAndPreviousRoundTheListByGameTime) {
  NEED_AUDIO_TOOLS();
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  // Names a player's folder really has: spaces, '#', '%' and Hindi.
  MakeSong("one #1.mp3", 2.f);
  MakeSong("two 100%.mp3", 2.5f);
  MakeSong("तीन.mp3", 3.f);
  SoundPlayer* p = NewPlayer();
  ASSERT_EQ(p->totalFiles, 3);
  // The first song loads silent.
  ASSERT_TRUE(WaitFor(game, [&] { return !p->loadedSong().empty(); }));
  EXPECT_FALSE(p->isPlaying);
  EXPECT_FALSE(p->audioSource->isPlaying());
  const std::string first = PlayingClip(p);

  p->Play();
  EXPECT_TRUE(p->isPlaying);
  EXPECT_TRUE(p->audioSource->isPlaying());
  EXPECT_EQ(p->playImage->sprite, p->pauseSprite);

  // Prev from the first goes to the last, Next from the last to the first.
  p->Prev();
  EXPECT_EQ(p->songIndex, 2);
  ASSERT_TRUE(WaitFor(game, [&] { return p->loadedSong() == p->songList[2]; }));
  p->Next();
  EXPECT_EQ(p->songIndex, 0);
  ASSERT_TRUE(WaitFor(game, [&] { return p->loadedSong() == first; }));

  // After the song's length in game time the next one starts; a paused
  // game (time scale 0) holds the switch back although the music sounds on.
  const float length = p->currentClipLength;
  EXPECT_GT(length, 1.5f);
  eng::Time::SetTimeScale(0);
  game.StepSeconds(length + 0.5f);
  EXPECT_EQ(p->songIndex, 0);
  eng::Time::SetTimeScale(1);
  game.StepSeconds(length);
  EXPECT_EQ(p->songIndex, 1);
  ASSERT_TRUE(WaitFor(game, [&] { return p->loadedSong() == p->songList[1]; }));
  EXPECT_TRUE(p->audioSource->isPlaying());
}

TEST(SoundPlayer, PauseAndNextWhilePaused) {
  NEED_AUDIO_TOOLS();
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  MakeSong("a.mp3", 2.f);
  MakeSong("b.mp3", 2.f);
  SoundPlayer* p = NewPlayer();
  ASSERT_TRUE(WaitFor(game, [&] { return !p->loadedSong().empty(); }));
  p->Play();
  p->Play();  // pause
  EXPECT_FALSE(p->isPlaying);
  EXPECT_EQ(p->playImage->sprite, p->playSprite);
  EXPECT_FALSE(p->audioSource->isPlaying());
  // Next while paused loads and plays; the picture waits for the next press.
  p->Next();
  ASSERT_TRUE(WaitFor(game, [&] { return p->loadedSong() == "b.mp3"; }));
  EXPECT_TRUE(p->isPlaying);
  EXPECT_TRUE(p->audioSource->isPlaying());
  EXPECT_EQ(p->playImage->sprite, p->playSprite);
}

TEST(SoundPlayer, PlayBeforeTheFirstLoadAndRapidSkipsKeepTheLatestSong) {
  NEED_AUDIO_TOOLS();
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  MakeSong("a.mp3", 2.f);
  MakeSong("b.mp3", 2.f);
  MakeSong("c.mp3", 2.f);
  SoundPlayer* p = NewPlayer();
  p->Play();  // at once, before the first song has loaded
  ASSERT_TRUE(WaitFor(game, [&] { return p->audioSource->isPlaying(); }));
  EXPECT_EQ(p->loadedSong(), p->songList[0]);
  // Three presses in one frame: only the last one's song may end up playing.
  p->Next();
  p->Next();
  p->Prev();
  EXPECT_EQ(p->songIndex, 1);
  ASSERT_TRUE(WaitFor(game, [&] { return p->loadedSong() == p->songList[1]; }));
  game.StepFrames(20);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  game.StepFrames(5);
  EXPECT_EQ(p->loadedSong(), p->songList[1]);
  EXPECT_EQ(PlayingClip(p), p->songList[1]);
}

TEST(SoundPlayer, BrokenFilesAreLoggedAndDoNotSkipEveryFrame) {
  NEED_AUDIO_TOOLS();
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  MakeSong("a.mp3", 2.f);
  std::ofstream(Folder() + "b.mp3") << "not a song";
  SoundPlayer* p = NewPlayer();
  ASSERT_TRUE(WaitFor(game, [&] { return !p->loadedSong().empty(); }));
  p->Play();
  p->Next();  // b.mp3: an error line, and a.mp3 stays in place
  ASSERT_TRUE(WaitFor(game, [&] { return game.log().ContainsText("b.mp3"); }));
  EXPECT_EQ(PlayingClip(p), "a.mp3");
  // The wait is the playing clip's length: no new load every frame.
  const int errors = game.log().Count(eng::LogLevel::Error);
  game.StepSeconds(0.5f);
  EXPECT_EQ(game.log().Count(eng::LogLevel::Error), errors);
}
