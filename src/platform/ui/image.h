#pragma once
// Pictures on a canvas. A Sprite is a region of a texture (usually the UI
// sprite atlas) with an optional nine-slice border; Image draws a sprite
// plain, sliced (corners kept, edges and centre stretched: panels and
// buttons of any size) or filled (horizontal, vertical or radial, the
// wheelie gauge); RawImage draws any texture, e.g. a camera's render texture.

#include <memory>
#include <string>

#include "platform/render/screen.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace eng::ui {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;                  // pixels in the texture, y up
  vec4 border{0.f};           // nine-slice border in pixels: left, bottom, right, top
  float pixelsPerUnit = 1.f;  // texture pixels per canvas unit

  vec2 size() const { return vec2(rect.width, rect.height) / pixelsPerUnit; }  // canvas units
  // Normalised texture coordinates of the region: u0, v0, u1, v1.
  vec4 uv() const;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;  // sliced: draw the middle
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.f;  // 0..1
  bool fillClockwise = true;
  int fillOrigin = 0;
  float pixelsPerUnitMultiplier = 1.f;  // sliced: larger values make the border thinner

  std::shared_ptr<Texture> mainTexture() const override;
  // Sizes the rectangle to the sprite's own size.
  void SetNativeSize();

 protected:
  void OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) override;
  void AppendState(std::string& key) const override;

 private:
  void Simple(UiMesh& mesh, Rect r, vec4 uv) const;
  void Sliced(UiMesh& mesh, const Rect& r, vec4 uv) const;
  void Filled(UiMesh& mesh, Rect r, vec4 uv) const;
};

class RawImage final : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};  // normalised region of the texture shown

  std::shared_ptr<Texture> mainTexture() const override { return texture; }

 protected:
  void OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) override;
  void AppendState(std::string& key) const override;
};

}  // namespace eng::ui
