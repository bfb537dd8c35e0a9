/*
 * Builds and tears down the headless game the tests run in. The constructor points the
 * process-wide services at a new temporary folder before it creates the runtime, installs the
 * engine systems and, if asked, adds the scenes and the run state. Tests then drive time by hand:
 * every stepping call ends in StepFrames, which pumps events, runs one frame of fixed length and
 * ends it on the host.
 */
#include "support/game_fixture.h"

#include <filesystem>
#include <random>

#include "platform/app/app.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "scenes/game_scenes.h"

namespace testing_support {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto p = base / ("tractor-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::error_code ec;
    // Returns false for a name that is already taken, so another one is drawn and the folder
    // belongs to this object alone.
    if (std::filesystem::create_directory(p, ec)) {
      path_ = p.string();
      break;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

namespace {
std::string MakeTempFolder() {
  std::random_device rd;
  auto p = std::filesystem::temp_directory_path() / ("tractor-fixture-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(p);
  return p.string();
}
}  // namespace

GameFixture::FreshProcess::FreshProcess() { eng::ResetProcessState(); }

GameFixture::GameFixture(FixtureOptions options) : options_(options), dataDir_(MakeTempFolder()) {
  eng::Log::SetStderrMinLevel(eng::LogLevel::Error);
  eng::Application::ResetQuit();
  eng::Application::SetHeadless(true);
  eng::Paths::SetPersistentDataPath(dataDir_);
  if (eng::Paths::contentPath().empty()) eng::Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
  eng::Random::Seed(options.seed);
  eng::PrefsStore::Use(eng::SqlitePrefsBackend::Open(dataDir_ + "/prefs.db"));
  runtime_ = std::make_unique<eng::Runtime>();
  eng::AppOptions appOptions;
  appOptions.headless = true;
  host_ = eng::InstallEngineSystems(*runtime_, appOptions);
  if (options.gameScenes) game::RegisterGameScenes(*runtime_);
  if (options.runObjects) game::CreateRunObjects();
}

// The runtime goes before the host whose systems were installed on it, and the store is closed
// before its file is deleted with the folder.
GameFixture::~GameFixture() {
  runtime_.reset();
  host_.reset();
  eng::PrefsStore::Use(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void GameFixture::LoadScene(int buildIndex) { runtime_->scenes().LoadSceneImmediate(buildIndex); }

void GameFixture::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    host_->PumpEvents();
    runtime_->Frame(options_.frameTime);
    host_->EndFrame();
  }
}

void GameFixture::StepSeconds(float seconds) {
  // Rounds up to whole frames. The small subtraction keeps float noise from adding one: a quotient
  // of 66.00001 still gives 66 frames, not 67.
  int frames = static_cast<int>(std::ceil(seconds / options_.frameTime - 1e-4f));
  StepFrames(frames);
}

void GameFixture::ReopenPrefs() {
  eng::PrefsStore::Use(nullptr);
  eng::PrefsStore::Use(eng::SqlitePrefsBackend::Open(dataDir_ + "/prefs.db"));
}

}  // namespace testing_support
