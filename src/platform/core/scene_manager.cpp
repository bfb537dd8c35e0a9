/*
 * Turns load requests into scene swaps. LoadScene and LoadSceneAsync only record a request;
 * ProcessPendingLoads carries it out once the frame ends. A synchronous load unloads the active
 * scene and then builds the next one in one go, while an asynchronous load steps its builder once
 * per frame beside the running scene. Both paths end in UnloadActive and Activate, and building_
 * is set only while builder code runs.
 */
#include "platform/core/scene_manager.h"

#include <exception>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace eng {

// An exception ends the coroutine as if it had finished: Step then returns false, and the load
// goes on to activate whatever was built before the throw.
void SceneBuild::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("scene build failed: ") + e.what());
  } catch (...) {
    Log::Error("scene build failed with an unknown exception");
  }
}

SceneBuild& SceneBuild::operator=(SceneBuild&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

SceneBuild::~SceneBuild() {
  if (handle_) handle_.destroy();
}

// The result tells whether work remains after this step, so a builder that yields twice gives
// true, true, false. An empty or finished handle must not be resumed and gives false.
bool SceneBuild::Step() {
  if (!handle_ || handle_.done()) return false;
  handle_.resume();
  return !handle_.done();
}

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
  scenes_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

Scene* SceneManager::targetScene() const { return building_ ? building_ : active_.get(); }

void SceneManager::LoadScene(int buildIndex) {
  if (!IsRegistered(buildIndex)) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  pendingSync_ = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (!IsRegistered(buildIndex)) {
    Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
    return op;  // never completes, as a load that cannot start
  }
  auto load = std::make_unique<AsyncLoad>();
  load->buildIndex = buildIndex;
  load->op = op;
  pendingAsync_ = std::move(load);
  return op;
}

std::unique_ptr<Scene> SceneManager::BuildNow(int buildIndex) {
  const Entry& entry = scenes_.at(buildIndex);
  auto scene = std::make_unique<Scene>(buildIndex, entry.name);
  scene->activated_ = false;
  building_ = scene.get();
  SceneBuild build = entry.builder(*scene);
  while (build.Step()) {
  }
  building_ = nullptr;
  return scene;
}

void SceneManager::UnloadActive() {
  if (!active_) return;
  Runtime& rt = Runtime::Current();
  rt.NotifySceneUnloading(*active_);
  for (GameObject* root : active_->GetRootGameObjects()) Destroy(root);
  // The objects now sit in the runtime's graveyard until the frame ends.
  active_.reset();
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  Runtime& rt = Runtime::Current();
  active_ = std::move(scene);
  active_->activated_ = true;
  // Set before the roots are refreshed, so code they run already sees timeSinceLevelLoad() start
  // from zero.
  rt.time().levelLoadTime = rt.time().time;
  for (GameObject* root : active_->GetRootGameObjects()) root->RefreshActivation();
  Log::Info("scene " + std::to_string(active_->buildIndex()) + " (" + active_->name() + ") started");
  rt.NotifySceneActivated(*active_);
}

void SceneManager::LoadSceneImmediate(int buildIndex) {
  if (!IsRegistered(buildIndex)) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  UnloadActive();
  Activate(BuildNow(buildIndex));
}

void SceneManager::ProcessPendingLoads() {
  if (pendingSync_ >= 0) {
    int index = pendingSync_;
    // Cleared before the load, so a LoadScene called while the new scene activates stays queued
    // for the next frame.
    pendingSync_ = -1;
    if (pendingAsync_) {
      pendingAsync_->op->done_ = true;  // superseded; nobody waits forever
      pendingAsync_.reset();
    }
    LoadSceneImmediate(index);
    return;
  }
  if (!pendingAsync_) return;
  AsyncLoad& load = *pendingAsync_;
  if (!load.started) {
    const Entry& entry = scenes_.at(load.buildIndex);
    load.scene = std::make_unique<Scene>(load.buildIndex, entry.name);
    load.scene->activated_ = false;
    building_ = load.scene.get();
    load.build = entry.builder(*load.scene);
    building_ = nullptr;
    load.started = true;
  }
  // Set only around the step: between frames, objects the running game creates must still go to
  // the active scene.
  building_ = load.scene.get();
  bool more = load.build.Step();
  building_ = nullptr;
  load.op->progress_ = 0.9f * load.build.progress();
  if (more) return;
  // Taken out of the member first, so a LoadSceneAsync called during activation is kept as the
  // next load and does not destroy this one.
  auto done = std::move(pendingAsync_);
  UnloadActive();
  Activate(std::move(done->scene));
  done->op->progress_ = 1.f;
  done->op->done_ = true;
}

void SceneManager::Shutdown() {
  pendingAsync_.reset();
  UnloadActive();
  if (persistent_)
    for (GameObject* root : persistent_->GetRootGameObjects()) Destroy(root);
}

}  // namespace eng
