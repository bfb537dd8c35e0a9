#pragma once
// The engine service that owns one PhysicsWorld per loaded scene and steps
// them in the frame loop's physics phase. Game code reaches it through
// Physics (queries) and never needs the system itself.

#include <memory>
#include <vector>

#include "platform/core/runtime.h"

namespace eng {

class PhysicsWorld;
class Scene;

class PhysicsSystem final : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The world of a scene, made on first use.
  PhysicsWorld* WorldFor(Scene* scene);
  // The active scene's world (queries go there).
  PhysicsWorld* ActiveWorld();
  // The current runtime's system, or null when none is installed.
  static PhysicsSystem* Get();

  void FixedStep(float dt) override;
  void AfterPhysics() override;
  void OnSceneUnloading(Scene& scene) override;

 private:
  struct Entry {
    Scene* scene;
    std::unique_ptr<PhysicsWorld> world;
  };
  std::vector<Entry> worlds_;
};

}  // namespace eng
