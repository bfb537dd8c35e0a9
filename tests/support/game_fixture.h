#pragma once
// A headless game for tests: the real engine with null renderer and audio,
// real physics, a fixed 60 Hz frame time, seeded random numbers, the
// preference store in a fresh temporary folder and every log line captured.

#include <memory>
#include <string>

#include "platform/app/host.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace testing_support {

struct FixtureOptions {
  bool gameScenes = true;  // register the game's scenes (else an empty scene table)
  bool runObjects = true;  // create the run state before the first scene
  uint64_t seed = 1234;
  float frameTime = 1.f / 60.f;
};

class GameFixture {
 public:
  explicit GameFixture(FixtureOptions options = {});
  ~GameFixture();
  GameFixture(const GameFixture&) = delete;
  GameFixture& operator=(const GameFixture&) = delete;

  eng::Runtime& runtime() { return *runtime_; }
  eng::LogCapture& log() { return log_; }
  const std::string& dataDir() const { return dataDir_; }
  float frameTime() const { return options_.frameTime; }

  void LoadScene(int buildIndex);  // replaces the loaded scene now
  void StepFrames(int frames);
  void StepSeconds(float seconds);  // whole frames until at least `seconds` passed
  // Steps until the predicate holds or `maxSeconds` passed; true if it held.
  template <class Pred>
  bool StepUntil(Pred pred, float maxSeconds = 10.f) {
    for (float t = 0; t < maxSeconds; t += options_.frameTime) {
      if (pred()) return true;
      StepFrames(1);
    }
    return pred();
  }

  template <class T>
  T* Find(bool includeInactive = false) const {
    return runtime_->FindFirst<T>(includeInactive);
  }
  eng::GameObject* FindObject(std::string_view name) const { return runtime_->FindObject(name); }

  // Closes and reopens the preference store file, as a restart would.
  void ReopenPrefs();

 private:
  // First member: the process-wide services are back to a fresh start
  // before anything below (the log capture included) is made.
  struct FreshProcess {
    FreshProcess();
  } fresh_;
  FixtureOptions options_;
  std::string dataDir_;
  eng::LogCapture log_;
  std::unique_ptr<eng::Runtime> runtime_;
  std::unique_ptr<eng::Host> host_;
};

// A unique empty temporary folder, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace testing_support
