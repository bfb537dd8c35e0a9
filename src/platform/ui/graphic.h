#pragma once
// Base of everything a canvas draws (Image, RawImage, Text). A graphic
// builds its triangles in its rectangle's local space and keeps them until
// something that shapes them changes: subclasses list those fields in
// AppendState, so plain public fields (`image->fillAmount = 0.4f`) are
// enough and an unchanged widget costs one comparison per frame.
// `color` is the widget's own colour; `tint` is the multiplier that control
// transitions (hover, press, disabled) apply on top, as the game's tab
// selector and the controls both colour the same image.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/screen.h"
#include "platform/render/ui_batch.h"

namespace eng {
class Texture;
}

namespace eng::ui {

class RectTransform;
class BaseMeshEffect;

struct UiMesh {
  std::vector<UIVertex> vertices;  // positions in local units
  std::vector<uint16_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  uint16_t AddVertex(vec2 position, vec2 uv, vec4 color);
  void AddTriangle(uint16_t a, uint16_t b, uint16_t c);
  // uvMin / uvMax are texture coordinates of the min and max corners.
  void AddQuad(vec2 min, vec2 max, vec2 uvMin, vec2 uvMax, vec4 color);
};

class Graphic : public Component {
 public:
  vec4 color{1.f};
  bool raycastTarget = true;  // taps stop here (and go to the handlers above it)
  vec4 tint{1.f};             // set by control transitions; multiplies `color` when drawn

  virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
  RectTransform* rectTransform() const;
  // Forces a rebuild next time (for changes AppendState cannot see).
  void SetVerticesDirty() { dirty_ = true; }

  // Engine use: the current local mesh, rebuilt when its state changed.
  const UiMesh& GetMesh(float pixelsPerUnit);
  uint64_t meshVersion() const { return version_; }
  // Text is moved to whole screen pixels when drawn so glyphs stay crisp.
  virtual bool snapToPixels() const { return false; }
  // Screen-space copy kept by the UI system between frames.
  struct ScreenCache {
    std::vector<UIVertex> vertices;
    uint64_t worldVersion = 0, meshVersion = 0;
    vec4 tint{-1.f};
    float alpha = -1.f;
  };
  ScreenCache& screenCache() { return screen_; }

  void OnEnable() override { dirty_ = true; }
  void AddEffect(BaseMeshEffect* effect);
  void RemoveEffect(BaseMeshEffect* effect);

 protected:
  // Builds the mesh for `rect` (local units); the default is a plain quad.
  virtual void OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit);
  // Appends every field that changes the mesh (raw bytes are fine).
  virtual void AppendState(std::string& key) const;
  template <class T>
  static void Put(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof(T));
  }

 private:
  UiMesh mesh_;
  std::string key_, scratch_;
  std::vector<BaseMeshEffect*> effects_;
  uint64_t version_ = 0;
  bool dirty_ = true;
  ScreenCache screen_;
};

// Changes a graphic's mesh after it is built (drop shadows, outlines).
class BaseMeshEffect : public Component {
 public:
  virtual void ModifyMesh(UiMesh& mesh) = 0;
  virtual void AppendState(std::string& key) const = 0;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Graphic* target_ = nullptr;
};

// A copy of the mesh behind it, offset and recoloured: the soft drop shadow
// that makes labels and panels read over a busy 3D background.
class Shadow : public BaseMeshEffect {
 public:
  vec4 effectColor{0.f, 0.f, 0.f, 0.5f};
  vec2 effectDistance{2.f, -2.f};  // local units
  bool useGraphicAlpha = true;
  void ModifyMesh(UiMesh& mesh) override;
  void AppendState(std::string& key) const override;
};

// Four shadow copies around the mesh.
class Outline final : public Shadow {
 public:
  void ModifyMesh(UiMesh& mesh) override;
};

}  // namespace eng::ui
