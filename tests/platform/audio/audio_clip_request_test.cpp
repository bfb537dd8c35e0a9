// The local-file media request: a routine waits on it while a worker
// decodes, and gets a clip or an error text.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio_measure.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_request.h"
#include "platform/audio/audio_decoder.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "support/game_fixture.h"
#include "support/required_tool.h"

using namespace eng;
using testing_support::FixtureOptions;
using testing_support::GameFixture;
using testing_support::TempDir;

namespace {

// Loads one URL the way the music player does and plays what it gets.
class Loader : public Component {
 public:
  // Load reads this when the routine starts, so it has to be set right after AddComponent, before
  // frames are stepped.
  std::string url;
  bool finished = false;
  AudioClipRequest::Result result = AudioClipRequest::Result::InProgress;
  std::string error;
  // Shared ownership keeps the clip usable after the routine ends and its local request is gone.
  std::shared_ptr<AudioClip> clip;

  void Start() override { StartRoutine(Load()); }
  Routine Load() {
    auto request = AudioClipRequest::GetAudioClip(url, AudioFileType::Mpeg);
    // The routine sleeps here until the request is done and is resumed by the frame loop, so a
    // test has to keep stepping frames for it to move on.
    co_await request->SendWebRequest();
    // The outcome is copied out because the request is a local of this routine; the tests look at
    // these fields long after it has finished.
    result = request->result();
    error = request->error();
    clip = request->clip();
    // A failed request leaves no clip, and the source is then left untouched.
    if (clip) {
      auto* source = gameObject()->GetComponent<AudioSource>();
      source->SetClip(clip);
      source->Play();
    }
    // Set last, so a test that sees it true also sees the final result, error and clip, with Play
    // already called.
    finished = true;
  }
};

// Frames until the loader is done, in real time: the decode runs on a
// worker thread, which a fast headless frame loop would otherwise outrun.
bool StepUntilLoaded(GameFixture& game, Loader* loader) {
  // Ten seconds of wall time bound the wait, so a load that never ends gives false instead of
  // hanging the run.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!loader->finished && std::chrono::steady_clock::now() < until) {
    // Stepping resumes the waiting routine, while the sleep below gives the worker real time to
    // decode.
    game.StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return loader->finished;
}

Loader* StartLoad(const std::string& url) {
  GameObject* go = GameObject::Create("music");
  // The AudioSource goes on the same object because Load looks it up there once it has a clip.
  go->AddComponent<AudioSource>();
  auto* loader = go->AddComponent<Loader>();
  loader->url = url;
  return loader;
}

}  // namespace

TEST(AudioClipRequest, ASongLoadsOffTheMainThreadAndPlays) {
  REQUIRE_TOOL("lame");
  TempDir dir;
  const std::string folder = dir.File("User Music");  // the player's folder has a space in it
  std::filesystem::create_directories(folder);
  auto tone = audio_measure::ToneClip("t", 15.f);
  std::string error;
  ASSERT_TRUE(WriteWavFile(dir.File("t.wav"), *tone, error)) << error;
  // The single quotes keep the shell from splitting the path at its spaces. A non-zero exit from
  // lame stops the test here, before a missing file could be mistaken for a loading fault.
  ASSERT_EQ(std::system(("lame --quiet -b 128 '" + dir.File("t.wav") + "' '" + folder + "/song one.mp3'").c_str()), 0);

  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  Loader* loader = StartLoad("file://" + folder + "/song one.mp3");
  ASSERT_TRUE(StepUntilLoaded(game, loader));
  EXPECT_EQ(loader->result, AudioClipRequest::Result::Success) << loader->error;
  ASSERT_TRUE(loader->clip);
  // Fifteen seconds is long enough that the clip is streamed rather than decoded whole.
  EXPECT_EQ(loader->clip->loadType(), AudioClipLoadType::Streaming);
  EXPECT_NEAR(loader->clip->length(), 15.f, 0.01f);
  auto* source = loader->gameObject()->GetComponent<AudioSource>();
  EXPECT_TRUE(source->isPlaying());
  // Thirty frames at 60 a second are 0.5 s of playback, which the next check expects on the
  // source.
  game.StepFrames(30);
  EXPECT_NEAR(source->time(), 0.5f, 0.05f);
}

TEST(AudioClipRequest, FailuresEndWithAConnectionErrorAndAText) {
  TempDir dir;
  // The unnamed stream closes at the end of the statement, so the text is on disk before a load
  // opens the file.
  std::ofstream(dir.File("notes.mp3")) << "not a song\n";
  struct Case {
    std::string url;
    const char* mentions;
  };
  // One case for each way to fail: the file is absent, its content is not what the Mpeg type
  // promises, or the URL is not local at all.
  const Case cases[] = {
      {"file://" + dir.File("gone.mp3"), "no such file"},
      {"file://" + dir.File("notes.mp3"), "not MPEG audio"},
      {"https://example.com/song.mp3", "only local files"},
  };
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  for (const Case& c : cases) {
    // Each case gets its own object and loader, so no result or error text is carried over from
    // the case before.
    Loader* loader = StartLoad(c.url);
    ASSERT_TRUE(StepUntilLoaded(game, loader)) << c.url;
    EXPECT_EQ(loader->result, AudioClipRequest::Result::ConnectionError) << c.url;
    EXPECT_FALSE(loader->clip);
    EXPECT_NE(loader->error.find(c.mentions), std::string::npos) << loader->error;
  }
}

TEST(AudioClipRequest, UrlsToLocalPaths) {
  TempDir dir;
  std::ofstream(dir.File("a b.mp3")) << "x";
  std::string error;
  // Four spellings of one file: a plain file URL, one with %20 for the space, one with a localhost
  // host, and a bare path. They share one error string, which must still be empty afterwards.
  EXPECT_EQ(AudioClipRequest::LocalPath("file://" + dir.File("a b.mp3"), error), dir.File("a b.mp3"));
  EXPECT_EQ(AudioClipRequest::LocalPath("file://" + dir.path() + "/a%20b.mp3", error), dir.File("a b.mp3"));
  EXPECT_EQ(AudioClipRequest::LocalPath("file://localhost" + dir.File("a b.mp3"), error), dir.File("a b.mp3"));
  EXPECT_EQ(AudioClipRequest::LocalPath(dir.File("a b.mp3"), error), dir.File("a b.mp3"));
  EXPECT_TRUE(error.empty());
  // A scheme that is not local gives an empty path, and the error text tells that apart from a
  // usable answer.
  EXPECT_EQ(AudioClipRequest::LocalPath("ftp://host/x.mp3", error), "");
  EXPECT_FALSE(error.empty());
}

TEST(AudioClipRequest, ADroppedRequestFinishesQuietly) {
  TempDir dir;
  auto tone = audio_measure::ToneClip("t", 1.f);
  std::string error;
  ASSERT_TRUE(WriteWavFile(dir.File("t.wav"), *tone, error));
  {
    auto request = AudioClipRequest::GetAudioClip("file://" + dir.File("t.wav"), AudioFileType::Auto);
    // The only handle goes out of scope right after sending, so the worker has to cope with a
    // request nobody holds any more.
    request->SendWebRequest();
  }  // the scene went away before the worker finished: nothing to crash into
  // A second request for the same file shows that the abandoned one did not upset later loads.
  auto request = AudioClipRequest::GetAudioClip("file://" + dir.File("t.wav"), AudioFileType::Auto);
  request->SendWebRequest();
  // No game runs in this test, so isDone has to turn true without frames. 500 tries of 2 ms allow
  // at least a second.
  for (int i = 0; i < 500 && !request->isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), AudioClipRequest::Result::Success) << request->error();
  EXPECT_NEAR(request->clip()->length(), 1.f, 1e-3f);
}
