/*
 * Runs the program from command line to exit code. RunApp parses the options, prepares the data
 * folder, and either hands over to a tool or takes the folder lock, opens the preferences, builds
 * the runtime and loads the first scene. RunFrames then drives host and runtime until a quit
 * request, a closed host or a limit ends it. Application's static state carries the quit request
 * and exit code from anywhere in the game to that loop. Setup and teardown depend on their order.
 */
#include "platform/app/app.h"

#include <chrono>
#include <cstdio>

#include "platform/app/host.h"
#include "platform/app/startup_timeline.h"
#include "platform/app/window_host.h"
#include "platform/core/data_folder_lock.h"
#include "platform/core/job_system.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"

namespace eng {
namespace {
struct AppState {
  bool quit = false;
  int exitCode = 0;
  bool headless = false;
};
AppState& State() {
  static AppState s;
  return s;
}
// Exists for its initializer, which registers the reset during static initialization; nothing
// reads the value.
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::AddReset("quit request and headless flag", [] { State() = AppState{}; });
}  // namespace

// A later call replaces the exit code of an earlier one. The loop notices the request only before
// its next frame, so the current frame is completed.
void Application::Quit(int exitCode) {
  State().quit = true;
  State().exitCode = exitCode;
}
bool Application::quitRequested() { return State().quit; }
int Application::exitCode() { return State().exitCode; }
// Clears the request and code but carries the headless flag over, as that describes the whole run.
void Application::ResetQuit() { State() = AppState{false, 0, State().headless}; }
bool Application::isHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }

namespace {

// Time is the sum of the host's frame deltas, not a wall clock, so the screenshot time and the
// seconds limit follow whatever NextFrameDelta reports.
int RunFrames(Runtime& runtime, Host& host, const AppOptions& options) {
  double elapsed = 0;
  uint64_t frames = 0;
  // With no file name the screenshot counts as done, which turns the check below off.
  bool screenshotDone = options.screenshot.empty();
  bool startingUp = true;
  auto frameStart = std::chrono::steady_clock::now();
  while (!Application::quitRequested()) {
    if (!host.PumpEvents()) break;
    float dt = host.NextFrameDelta();
    runtime.Frame(dt);
    elapsed += dt;
    ++frames;
    // Taken after the frame has run and before EndFrame, once only, even if saving fails. With
    // steps of 0.25 s and a time of 1 s, this is the fourth frame.
    if (!screenshotDone && elapsed >= options.screenshotAt) {
      screenshotDone = true;
      if (host.SaveScreenshot(options.screenshot))
        Log::Info("screenshot saved to " + options.screenshot);
      else
        Log::Error("could not save the screenshot " + options.screenshot +
                   (options.headless ? " (screenshots need a window; drop --headless)" : ""));
    }
    host.EndFrame();
    // The timeline receives wall time per frame until AfterFrame answers false; after that the
    // clock is no longer read here.
    if (startingUp) {
      const auto now = std::chrono::steady_clock::now();
      startingUp = StartupTimeline::AfterFrame(std::chrono::duration<double>(now - frameStart).count());
      frameStart = now;
    }
    if (options.frames && frames >= static_cast<uint64_t>(*options.frames)) break;
    if (options.seconds && elapsed >= *options.seconds) break;
  }
  return Application::exitCode();
}

// A message window does not wrap its text itself.
std::string WrapLines(const std::string& text, size_t width) {
  std::string out, line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The extra 1 is the joining space. At width 10, "one two three" gives 7 + 1 + 5 = 13 for the
    // third word, so "three" starts a new line. A single word longer than the width stays whole.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return out + line;
}

}  // namespace

// Returns 2 for a bad command line, an unknown scene or a tool without a handler, 1 when the
// folder, lock or host cannot be had, and otherwise 0 or the code given by the tool or Quit.
int RunApp(int argc, char** argv, const GameHooks& hooks) {
  std::vector<std::string> toolFlagNames;
  for (const auto& t : hooks.toolFlags) toolFlagNames.push_back(t.first);
  std::string error;
  auto parsed = ParseAppOptions(argc, argv, error, toolFlagNames);
  if (!parsed) {
    std::fprintf(stderr, "%s: %s\n", hooks.name.c_str(), error.c_str());
    return 2;
  }
  const AppOptions& options = *parsed;
  if (options.showHelp) {
    std::printf("%s", AppHelpText(hooks.toolFlags).c_str());
    return 0;
  }
  if (options.showVersion) {
    std::printf("%s %s\n", hooks.name.c_str(), TRACTOR_VERSION);
    return 0;
  }
  Application::SetHeadless(options.headless);
  // Must precede every use of persistentDataPath below: the folder's creation, its lock and
  // prefs.db all have to agree on one place.
  if (!options.dataDir.empty()) Paths::SetPersistentDataPath(options.dataDir);
  if (!Paths::EnsureDirectory(Paths::persistentDataPath())) return 1;
  if (options.seed) Random::Seed(*options.seed);

  // Tools leave here, before this function takes the folder lock, opens the preferences or builds
  // a runtime.
  if (!options.tool.empty()) return hooks.runTool ? hooks.runTool(options) : 2;

  std::string lockError;
  auto folderLock = DataFolderLock::Acquire(Paths::persistentDataPath(), lockError);
  if (!folderLock) {
    std::fprintf(stderr, "%s: %s\n", hooks.name.c_str(), lockError.c_str());
    // A player who started it from a menu sees a window; automated runs
    // (a script, a frame or time limit, a screenshot) must not wait for a click.
    const bool unattended = options.frames || options.seconds || !options.script.empty() || !options.screenshot.empty();
    if (!options.headless && !unattended) ShowErrorWindow(hooks.name + " is already running", WrapLines(lockError, 56));
    return 1;
  }
  // Opened only once the lock is held. folderLock lives until the function returns, so it also
  // outlasts the store's release at the end.
  PrefsStore::Use(SqlitePrefsBackend::Open(Paths::Join(Paths::persistentDataPath(), "prefs.db")));

  int code = 0;
  {
    // The inner scope ends the host first and then the runtime, while the job system and
    // preference store are still in place for whatever their teardown needs.
    Runtime runtime;
    std::unique_ptr<Host> host = InstallEngineSystems(runtime, options);
    if (!host) return 1;
    StartupTimeline::Mark("engine systems");
    if (hooks.registerScenes) hooks.registerScenes(runtime);
    // Only meaningful after registerScenes, which fills the list being checked.
    if (!runtime.scenes().IsRegistered(options.scene)) {
      std::fprintf(stderr, "%s: there is no scene %d (see --help)\n", hooks.name.c_str(), options.scene);
      return 2;
    }
    if (hooks.createRunObjects) hooks.createRunObjects();
    StartupTimeline::Mark("content");
    // The run objects may refuse to start the game (broken content): then no
    // scene is built and no frame runs.
    if (Application::quitRequested()) {
      code = Application::exitCode();
    } else {
      runtime.scenes().LoadSceneImmediate(options.scene);
      StartupTimeline::Mark("scene built");
      code = RunFrames(runtime, *host, options);
    }
  }
  // Workers joined before the statics they may touch go away.
  JobSystem::Shutdown();
  PrefsStore::Use(nullptr);
  return code;
}

}  // namespace eng
