#pragma once
// A round picture of a texture: a disc cut from the middle of the texture,
// drawn as a fan of triangles, so a camera's square render texture shows as
// a round radar without a stencil or a special shader.

#include <memory>

#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace eng::ui {

class RadarImage final : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  int segments = 64;  // around the rim

  std::shared_ptr<Texture> mainTexture() const override { return texture; }

 protected:
  void OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) override;
  void AppendState(std::string& key) const override;
};

}  // namespace eng::ui
