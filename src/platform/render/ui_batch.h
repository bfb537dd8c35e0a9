#pragma once
// The 2D overlay the UI toolkit draws with: immediate-mode submission of
// textured, coloured triangles in screen pixels (origin bottom left, y up,
// see screen.h). Everything submitted during a frame is drawn after every 3D
// camera, in submission order, with standard alpha blending and no depth,
// just before the buffer swap; then the list is cleared. Consecutive
// submissions with the same texture and clip rectangle share one draw call,
// so submit a canvas's widgets in order and keep glyphs in an atlas.
//
//   eng::UIQuad q;
//   q.rect = {20, 20, 200, 60};             // pixels
//   q.color = {1, 1, 1, 0.8f};              // display colour, multiplied with the texture
//   q.texture = buttonTexture;              // null = plain colour
//   q.uv = {0, 0, 1, 1};                    // texture region (u0, v0, u1, v1), v up
//   q.rotation = 15; q.pivot = {0.5f, 0.5f};  // degrees counter-clockwise about the pivot
//   q.clip = eng::Rect{0, 0, 400, 300};     // optional scissor rectangle
//   eng::UIBatch::DrawQuad(q);
//   eng::UIBatch::DrawTextureRegion(atlas, {x, y, w, h}, {u0, v0, u1, v1}, color);  // a glyph
//   eng::UIBatch::DrawTriangles(tex, verts, count, indices, indexCount, clip);     // radial fills etc.
//
// Glyph atlases: RGBA textures with white RGB and the coverage in alpha. A
// RenderTexture (the camera image at a reduced resolution scale) can be drawn
// like any texture. The null renderer keeps the counters below and draws
// nothing, so UI tests can still see what was submitted.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"

namespace eng {

struct UIVertex {
  vec2 position;  // screen pixels
  vec2 uv;
  vec4 color;  // display colour (0..1), premultiplied neither
};

struct UIQuad {
  Rect rect;  // pixels, before rotation
  vec4 color{1, 1, 1, 1};
  std::shared_ptr<Texture> texture;  // null: plain colour
  vec4 uv{0, 0, 1, 1};               // u0, v0, u1, v1
  float rotation = 0;                // degrees, counter-clockwise
  vec2 pivot{0.5f, 0.5f};            // rotation centre, fraction of rect
  std::optional<Rect> clip;          // scissor, pixels
};

class UIBatch {
 public:
  static void DrawQuad(const UIQuad& quad);
  static void DrawTextureRegion(const std::shared_ptr<Texture>& texture, Rect rect, vec4 uv, vec4 color = {1, 1, 1, 1},
                                std::optional<Rect> clip = std::nullopt);
  static void DrawRect(Rect rect, vec4 color, std::optional<Rect> clip = std::nullopt);
  // Arbitrary triangles; indices refer to `vertices`.
  static void DrawTriangles(const std::shared_ptr<Texture>& texture, const UIVertex* vertices, int vertexCount,
                            const uint16_t* indices, int indexCount, std::optional<Rect> clip = std::nullopt);

  // What the current frame has submitted so far, and what the last finished frame drew.
  static int quadCount();      // DrawQuad-style quads this frame
  static int triangleCount();  // all triangles this frame
  static int lastFrameTriangleCount();
  static int lastFrameDrawCalls();  // 0 under the null renderer

  // --- renderer side ---
  struct Command {
    std::shared_ptr<Texture> texture;
    std::optional<Rect> clip;
    uint32_t firstIndex = 0, indexCount = 0;
  };
  struct Frame {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Command> commands;
    int quads = 0;
  };
  static const Frame& current();
  // Ends the frame: remembers its counters and clears the list.
  static void FinishFrame(int drawCalls);
};

}  // namespace eng
