/*
 * Builds and caches widget meshes. GetMesh gathers everything that shapes the mesh into a byte key
 * and rebuilds when the key differs or dirty_ is set: OnPopulateMesh makes the base shape, then
 * the enabled effects rewrite it in turn. Effects register with the Graphic on their own object
 * when enabled and leave it when disabled.
 */
#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace eng::ui {

uint16_t UiMesh::AddVertex(vec2 position, vec2 uv, vec4 color) {
  vertices.push_back(UIVertex{position, uv, color});
  // Indices are 16 bits wide, so a mesh must stay within 65536 vertices or later indices wrap
  // round.
  return static_cast<uint16_t>(vertices.size() - 1);
}

void UiMesh::AddTriangle(uint16_t a, uint16_t b, uint16_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

void UiMesh::AddQuad(vec2 min, vec2 max, vec2 uvMin, vec2 uvMax, vec4 color) {
  uint16_t a = AddVertex(min, uvMin, color);
  uint16_t b = AddVertex({min.x, max.y}, {uvMin.x, uvMax.y}, color);
  uint16_t c = AddVertex(max, uvMax, color);
  uint16_t d = AddVertex({max.x, min.y}, {uvMax.x, uvMin.y}, color);
  // The two triangles share the min-max diagonal and have the same winding.
  AddTriangle(a, b, c);
  AddTriangle(c, d, a);
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

void Graphic::OnPopulateMesh(UiMesh& mesh, const Rect& r, float) {
  mesh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, {0, 0}, {1, 1}, color);
}

void Graphic::AppendState(std::string& key) const { Put(key, color); }

const UiMesh& Graphic::GetMesh(float pixelsPerUnit) {
  Rect r = rectTransform()->rect();
  scratch_.clear();
  Put(scratch_, r);
  Put(scratch_, pixelsPerUnit);
  AppendState(scratch_);
  // Effect settings are part of the key, so editing a shadow's colour rebuilds the mesh without
  // SetVerticesDirty.
  for (BaseMeshEffect* e : effects_) e->AppendState(scratch_);
  if (dirty_ || scratch_ != key_) {
    dirty_ = false;
    key_.swap(scratch_);
    mesh_.Clear();
    OnPopulateMesh(mesh_, r, pixelsPerUnit);
    // Effects stack in the order they were added: a quad's 4 vertices become 8 after a Shadow and
    // 40 after a following Outline.
    for (BaseMeshEffect* e : effects_)
      if (e->isActiveAndEnabled()) e->ModifyMesh(mesh_);
    // Lets holders of a copy notice the rebuild by comparing meshVersion().
    ++version_;
  }
  return mesh_;
}

void Graphic::AddEffect(BaseMeshEffect* effect) {
  // Adding the same effect twice keeps one entry, so it is not applied twice.
  if (std::find(effects_.begin(), effects_.end(), effect) == effects_.end()) effects_.push_back(effect);
  dirty_ = true;
}

void Graphic::RemoveEffect(BaseMeshEffect* effect) {
  std::erase(effects_, effect);
  dirty_ = true;
}

void BaseMeshEffect::OnEnable() {
  target_ = gameObject()->GetComponent<Graphic>();
  if (target_) target_->AddEffect(this);
}

void BaseMeshEffect::OnDisable() {
  if (target_ && !target_->IsDestroyed()) target_->RemoveEffect(this);
  target_ = nullptr;
}

void Shadow::AppendState(std::string& key) const {
  key.append(reinterpret_cast<const char*>(&effectColor), sizeof(effectColor));
  key.append(reinterpret_cast<const char*>(&effectDistance), sizeof(effectDistance));
  key += useGraphicAlpha ? '1' : '0';
}

namespace {
// Appends `src` to `dst`, moved by `offset`; recoloured unless `color` is null.
void AppendCopy(UiMesh& dst, const UiMesh& src, vec2 offset, const vec4* color, bool useAlpha) {
  // Taken before any vertex is added: behind 4 existing vertices, source indices 0, 1, 2 become 4,
  // 5, 6.
  uint16_t base = static_cast<uint16_t>(dst.vertices.size());
  for (UIVertex v : src.vertices) {
    v.position += offset;
    // With effect alpha 0.5, a vertex of alpha 0.4 gets 0.2 if useAlpha is set and 0.5 if not, so
    // a shadow can fade with its graphic.
    if (color) v.color = vec4(vec3(*color), useAlpha ? color->a * v.color.a : color->a);
    dst.vertices.push_back(v);
  }
  for (uint16_t i : src.indices) dst.indices.push_back(static_cast<uint16_t>(i + base));
}
}  // namespace

void Shadow::ModifyMesh(UiMesh& mesh) {
  // The result has twice the vertices and must fit 16-bit indices; a larger mesh keeps its plain
  // look.
  if (mesh.vertices.empty() || mesh.vertices.size() * 2 > 65535) return;
  UiMesh original = mesh;
  mesh.Clear();
  AppendCopy(mesh, original, effectDistance, &effectColor, useGraphicAlpha);
  // Added last because triangles draw in index order, which puts the original on top of its
  // shadow.
  AppendCopy(mesh, original, vec2(0.f), nullptr, false);
}

void Outline::ModifyMesh(UiMesh& mesh) {
  // Four copies and the original make five times the vertices, so 13107 is the most this accepts.
  if (mesh.vertices.empty() || mesh.vertices.size() * 5 > 65535) return;
  UiMesh original = mesh;
  mesh.Clear();
  const vec2 d = effectDistance;
  for (vec2 offset : {vec2(d.x, d.y), vec2(-d.x, d.y), vec2(d.x, -d.y), vec2(-d.x, -d.y)})
    AppendCopy(mesh, original, offset, &effectColor, useGraphicAlpha);
  AppendCopy(mesh, original, vec2(0.f), nullptr, false);
}

}  // namespace eng::ui
