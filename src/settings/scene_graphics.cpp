/*
 * Gives a scene its quality-dependent components: four go on the main camera's object, and one
 * goes on each detail object passed in.
 */
#include "settings/scene_graphics.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "settings/auto_graphics.h"
#include "settings/auto_world_lod.h"
#include "settings/graphics_optimizer.h"
#include "settings/post_effects_mobile.h"
#include "settings/ramp_generator.h"

namespace game {

// A null camera skips only the camera's own components; the detail objects are still handled, and
// null entries in their list are passed over.
void AddSceneGraphics(eng::Camera* mainCamera, const std::vector<eng::GameObject*>& optionalDetail) {
  if (mainCamera) {
    eng::GameObject* go = mainCamera->gameObject();
    go->AddComponent<GraphicsOptimizer>()->targetCamera = mainCamera;
    // The grade before AutoGraphics, which switches it off at low quality.
    go->AddComponent<PostEffectsMobile>();
    go->AddComponent<RampGenerator>();
    go->AddComponent<AutoGraphics>();
  }
  for (eng::GameObject* detail : optionalDetail)
    if (detail) detail->AddComponent<AutoWorldLod>();
}

}  // namespace game
