#include "platform/physics/physics_system.h"

#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"

namespace eng {

PhysicsSystem::PhysicsSystem() = default;
PhysicsSystem::~PhysicsSystem() {
  // Worlds go before the components that still point at them.
  for (auto& e : worlds_) e.world->Shutdown();
}

PhysicsSystem* PhysicsSystem::Get() {
  if (!Runtime::HasCurrent()) return nullptr;
  return Runtime::Current().GetSystem<PhysicsSystem>();
}

PhysicsWorld* PhysicsSystem::WorldFor(Scene* scene) {
  if (!scene) return nullptr;
  for (auto& e : worlds_)
    if (e.scene == scene) return e.world.get();
  worlds_.push_back({scene, std::make_unique<PhysicsWorld>(scene)});
  return worlds_.back().world.get();
}

PhysicsWorld* PhysicsSystem::ActiveWorld() {
  if (!Runtime::HasCurrent()) return nullptr;
  return WorldFor(Runtime::Current().scenes().activeScene());
}

void PhysicsSystem::FixedStep(float dt) {
  for (size_t i = 0; i < worlds_.size(); ++i) worlds_[i].world->Step(dt);
}

void PhysicsSystem::AfterPhysics() {
  float fraction = Runtime::Current().time().fixedStepFraction;
  for (size_t i = 0; i < worlds_.size(); ++i) worlds_[i].world->Interpolate(fraction);
}

void PhysicsSystem::OnSceneUnloading(Scene& scene) {
  for (auto it = worlds_.begin(); it != worlds_.end(); ++it) {
    if (it->scene != &scene) continue;
    // Detach every component first: they are destroyed right after this and
    // must find no world to talk to.
    it->world->Shutdown();
    worlds_.erase(it);
    return;
  }
}

}  // namespace eng
