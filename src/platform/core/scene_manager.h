#pragma once
// Scenes by build index. A scene is made by a builder: a coroutine that
// creates the scene's objects and may `co_yield` its progress (0..1) between
// steps, so an asynchronous load spreads the work over frames. Every load
// replaces all loaded scenes except the persistent one (single mode).

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/routine.h"

namespace eng {

class Scene;

class SceneBuild {
 public:
  struct promise_type {
    float progress = 0;
    SceneBuild get_return_object() { return SceneBuild(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(float p) noexcept {
      progress = p;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;
  SceneBuild() = default;
  explicit SceneBuild(Handle h) : handle_(h) {}
  SceneBuild(SceneBuild&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  SceneBuild& operator=(SceneBuild&& o) noexcept;
  ~SceneBuild();
  // Runs one step; false once the builder has finished.
  bool Step();
  float progress() const { return handle_ ? handle_.promise().progress : 1.f; }

 private:
  Handle handle_ = nullptr;
};

using SceneBuilder = std::function<SceneBuild(Scene&)>;

// The handle of an asynchronous load.
class AsyncOperation : public AsyncRequest {
 public:
  bool isDone() const override { return done_; }
  float progress() const override { return progress_; }

 private:
  friend class SceneManager;
  bool done_ = false;
  float progress_ = 0;
};

class SceneManager {
 public:
  void Register(int buildIndex, std::string name, SceneBuilder builder);
  bool IsRegistered(int buildIndex) const { return scenes_.count(buildIndex) > 0; }
  int sceneCountInBuildSettings() const { return static_cast<int>(scenes_.size()); }

  // Loads at the end of the current frame (the caller's frame finishes with
  // the old scene, as on the platforms the game targets).
  void LoadScene(int buildIndex);
  // Builds the scene over the next frames; progress runs 0..0.9 while building
  // and the scene is swapped in (progress 1, done) once the builder finishes.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Replaces the loaded scenes now; for start-up and tests, never from handlers.
  void LoadSceneImmediate(int buildIndex);

  Scene* activeScene() const { return active_.get(); }
  Scene* persistentScene() const { return persistent_.get(); }
  // The scene new objects go to: the one being built, else the active one.
  Scene* targetScene() const;

  // Called by the runtime at the end of every frame.
  void ProcessPendingLoads();
  void Shutdown();

 private:
  friend class Runtime;
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  struct AsyncLoad {
    int buildIndex;
    std::unique_ptr<Scene> scene;
    SceneBuild build;
    std::shared_ptr<AsyncOperation> op;
    bool started = false;
  };
  std::unique_ptr<Scene> BuildNow(int buildIndex);
  void Activate(std::unique_ptr<Scene> scene);
  void UnloadActive();

  std::map<int, Entry> scenes_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  Scene* building_ = nullptr;
  int pendingSync_ = -1;
  std::unique_ptr<AsyncLoad> pendingAsync_;
};

}  // namespace eng
