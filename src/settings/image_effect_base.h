#pragma once
// The common part of the camera's full-screen effects: the effect's shader
// and the material made from it on first use. An effect whose shader is
// missing or did not compile switches itself off, and the camera's image is
// shown as drawn.

#include <memory>

#include "platform/render/post_effect.h"

namespace eng {
class Material;
class Shader;
}  // namespace eng

namespace game {

class ImageEffectBase : public eng::PostEffect {
 public:
  std::shared_ptr<eng::Shader> shader;

  void Start() override;
  void OnDisable() override;
  // Made from `shader` the first time it is asked for; never saved.
  eng::Material* material();

 protected:
  std::shared_ptr<eng::Material> m_Material;
};

}  // namespace game
