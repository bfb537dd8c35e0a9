#pragma once
// The graphics-quality pieces a gameplay scene carries: the resolution scale
// and the quality-driven shading on its main camera, and the detail objects
// shown only at high quality.

#include <vector>

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

namespace game {

void AddSceneGraphics(eng::Camera* mainCamera, const std::vector<eng::GameObject*>& optionalDetail = {});

}  // namespace game
