#pragma once
// Text drawn in the 3D world (signs, labels, read-outs on objects). The text
// is rasterised into a texture by the installed TextRasterizer whenever its
// content, size or style changes, and drawn as a quad facing along the
// object's -Z (readable from a camera looking along +Z at it).
//
//   auto* t = obj->AddComponent<eng::TextMesh>();
//   t->SetText("DELIVER HERE"); t->characterSize = 0.1f; t->fontSize = 48;
//   t->color = {1, 0.9f, 0.2f, 1}; t->anchor = eng::TextAnchor::MiddleCenter;
//
// The text service can install a shaping rasteriser (HarfBuzz, font fallback
// for Devanagari) with TextMesh::SetRasterizer; until then a built-in one
// draws Latin text with FreeType and DejaVu Sans.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace eng {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class TextAlignment { Left, Center, Right };

struct TextRasterRequest {
  std::string text;    // UTF-8, '\n' breaks lines
  int pixelSize = 32;  // font size in pixels
  bool bold = false;
  TextAlignment alignment = TextAlignment::Left;
};

// Returns an RGBA texture with white RGB and coverage in alpha, tightly
// around the text (its height = lines × line height); null when there is
// nothing to draw.
using TextRasterizer = std::function<std::shared_ptr<Texture>(const TextRasterRequest&)>;

class TextMesh final : public Component {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  int fontSize = 32;           // pixels the text is rasterised at
  float characterSize = 0.1f;  // world metres per 10 pixels of font size (0.1 → a 32 px font is 0.32 m tall)
  vec4 color{1, 1, 1, 1};
  bool bold = false;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;

  // The rasterised texture (re-made when the content or style changed), or null.
  std::shared_ptr<Texture> texture();
  // Size of the quad in local metres.
  vec2 worldSize();

  static void SetRasterizer(TextRasterizer rasterizer);
  static const TextRasterizer& rasterizer();
  // The built-in FreeType + DejaVu Sans rasteriser.
  static std::shared_ptr<Texture> BuiltinRasterize(const TextRasterRequest& request);

  static const std::vector<TextMesh*>& all();
  void OnEnable() override;
  void OnDisable() override;
  ~TextMesh() override;

 private:
  std::string text_;
  std::shared_ptr<Texture> texture_;
  TextRasterRequest made_;
  bool dirty_ = true;
};

}  // namespace eng
