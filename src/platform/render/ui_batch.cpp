/*
 * Gathers a frame's UI geometry into one shared list of vertices and 32-bit indices, cut into
 * commands that each cover a run of indices with one texture and clip. Regions and plain
 * rectangles end in DrawQuad, which like DrawTriangles appends vertices, then indices, then calls
 * AddCommand. The renderer reads the list through current() and must call FinishFrame afterwards,
 * or the next frame's geometry piles onto this one. The state has no lock, so calls must not
 * overlap between threads.
 */
#include "platform/render/ui_batch.h"

#include <cmath>

#include "platform/core/process_state.h"

namespace eng {
namespace {
struct BatchState {
  UIBatch::Frame frame;
  int lastTriangles = 0;
  int lastDrawCalls = 0;
};
BatchState& B() {
  static BatchState b;
  return b;
}
[[maybe_unused]] const bool kResetRegistered = ProcessState::AddReset("UI batch", [] { B() = BatchState{}; });

bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || *a == *b;
}

// Appends indices to the last command when texture and clip match, else opens a new one.
void AddCommand(const std::shared_ptr<Texture>& texture, const std::optional<Rect>& clip, uint32_t first,
                uint32_t count) {
  auto& cmds = B().frame.commands;
  // The range check keeps a command to one unbroken run. Two quads with the same texture and clip
  // give first = 0, then first = 6 = 0 + 6, so the command grows to 12 indices. Textures compare
  // by pointer, and null matches null.
  if (!cmds.empty() && cmds.back().texture == texture && SameClip(cmds.back().clip, clip) &&
      cmds.back().firstIndex + cmds.back().indexCount == first) {
    cmds.back().indexCount += count;
    return;
  }
  // The command shares ownership of the texture, which keeps it alive until FinishFrame clears the
  // list.
  cmds.push_back(UIBatch::Command{texture, clip, first, count});
}
}  // namespace

void UIBatch::DrawQuad(const UIQuad& q) {
  if (q.rect.width == 0 || q.rect.height == 0) return;
  auto& f = B().frame;
  vec2 corners[4] = {
      {q.rect.x, q.rect.y}, {q.rect.xMax(), q.rect.y}, {q.rect.xMax(), q.rect.yMax()}, {q.rect.x, q.rect.yMax()}};
  if (q.rotation != 0) {
    vec2 pivot{q.rect.x + q.pivot.x * q.rect.width, q.rect.y + q.pivot.y * q.rect.height};
    float r = glm::radians(q.rotation), c = std::cos(r), s = std::sin(r);
    for (vec2& p : corners) {
      // d is taken before p is overwritten, as both new coordinates need both old ones. At 90
      // degrees an offset of (1, 0) becomes (0, 1).
      vec2 d = p - pivot;
      p = pivot + vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
  }
  const vec2 uvs[4] = {{q.uv.x, q.uv.y}, {q.uv.z, q.uv.y}, {q.uv.z, q.uv.w}, {q.uv.x, q.uv.w}};
  uint32_t base = static_cast<uint32_t>(f.vertices.size());
  for (int i = 0; i < 4; ++i) f.vertices.push_back(UIVertex{corners[i], uvs[i], q.color});
  uint32_t first = static_cast<uint32_t>(f.indices.size());
  // Two triangles share the diagonal 0-2; with base = 4 the indices are 4, 5, 6 and 4, 6, 7.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) f.indices.push_back(base + i);
  AddCommand(q.texture, q.clip, first, 6);
  ++f.quads;
}

void UIBatch::DrawTextureRegion(const std::shared_ptr<Texture>& texture, Rect rect, vec4 uv, vec4 color,
                                std::optional<Rect> clip) {
  UIQuad q;
  q.rect = rect;
  q.uv = uv;
  q.color = color;
  q.texture = texture;
  q.clip = clip;
  DrawQuad(q);
}

void UIBatch::DrawRect(Rect rect, vec4 color, std::optional<Rect> clip) {
  DrawTextureRegion(nullptr, rect, {0, 0, 1, 1}, color, clip);
}

void UIBatch::DrawTriangles(const std::shared_ptr<Texture>& texture, const UIVertex* vertices, int vertexCount,
                            const uint16_t* indices, int indexCount, std::optional<Rect> clip) {
  if (!vertices || !indices || vertexCount <= 0 || indexCount < 3) return;
  auto& f = B().frame;
  uint32_t base = static_cast<uint32_t>(f.vertices.size());
  f.vertices.insert(f.vertices.end(), vertices, vertices + vertexCount);
  uint32_t first = static_cast<uint32_t>(f.indices.size());
  // Drops an incomplete last triangle: 7 indices leave 6.
  int usable = indexCount - indexCount % 3;
  for (int i = 0; i < usable; ++i) {
    // An index past the vertex list would read garbage on the GPU: clamp it to the first vertex.
    uint32_t idx = indices[i] < vertexCount ? indices[i] : 0;
    // The caller's indices count from 0, so they are shifted past the vertices already in the
    // list.
    f.indices.push_back(base + idx);
  }
  AddCommand(texture, clip, first, static_cast<uint32_t>(usable));
}

int UIBatch::quadCount() { return B().frame.quads; }
int UIBatch::triangleCount() { return static_cast<int>(B().frame.indices.size() / 3); }
int UIBatch::lastFrameTriangleCount() { return B().lastTriangles; }
int UIBatch::lastFrameDrawCalls() { return B().lastDrawCalls; }
const UIBatch::Frame& UIBatch::current() { return B().frame; }

void UIBatch::FinishFrame(int drawCalls) {
  auto& b = B();
  // Has to be read before the indices are cleared below.
  b.lastTriangles = static_cast<int>(b.frame.indices.size() / 3);
  b.lastDrawCalls = drawCalls;
  b.frame.vertices.clear();
  b.frame.indices.clear();
  b.frame.commands.clear();
  b.frame.quads = 0;
}

}  // namespace eng
