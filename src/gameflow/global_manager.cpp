/*
 * Hands out one shared run-state object through a cached reference.
 */
#include "gameflow/global_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace game {

eng::Ref<GlobalManager> GlobalManager::cache_;

GlobalManager* GlobalManager::Instance() { return eng::CachedInstance(cache_); }

GlobalManager* GlobalManager::CreateForRun() {
  // Returning the live object first keeps a repeated call from replacing the choices already
  // stored in it.
  if (GlobalManager* existing = Instance()) return existing;
  eng::GameObject* go = eng::GameObject::Create("GlobalManager");
  eng::DontDestroyOnLoad(go);
  cache_ = go->AddComponent<GlobalManager>();
  return cache_.get();
}

}  // namespace game
