/*
 * Walks the object tree under each canvas for three purposes: placing rectangles, submitting
 * graphics to the overlay batch, and finding what lies under a point. Drawing runs layout first,
 * because it reads the rectangles and matrices layout leaves behind, and ends by copying new glyph
 * coverage into the texture that mirrors the glyph atlas. The walks find a node's components
 * through a cache kept on its RectTransform. Drawing and hit testing share one canvas order, read
 * forwards for the first and backwards for the second, so what is drawn last is hit first.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/render/texture.h"
#include "platform/render/ui_batch.h"
#include "platform/text/glyph_atlas.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace eng::ui {
namespace {

RectTransform::NodeCache& Cache(RectTransform* rt) { return UiNode(rt); }

RectTransform* RectOf(GameObject* go) {
  // The builder adds the RectTransform first, so this is usually one cast.
  for (const auto& c : go->components())
    if (auto* rt = dynamic_cast<RectTransform*>(c.get())) return rt;
  return nullptr;
}

// No clip yet means b alone is the result. Rectangles that don't overlap give an empty one, not a
// negative size: x spans 0..100 and 150..200 give x0 = 150 and x1 = 100, so the width is clamped
// to 0. That empty rectangle still counts as a clip, unlike nullopt.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
  return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Such a canvas has its own entry in DrawOrder, so the walks stop at it when they come from above;
// otherwise it would be drawn and hit twice.
bool IsOverrideCanvas(Canvas* c) { return c && c->overrideSorting && !c->isRootCanvas(); }

// Layout ---------------------------------------------------------------------

void LayoutNode(Transform* t, const Rect& parentRect, bool isRoot) {
  GameObject* go = t->gameObject();
  // Only the node's own flag is tested, so a tree under an inactive ancestor can still be laid out
  // from LayoutTree. An inactive node skips its whole subtree.
  if (!go->activeSelf()) return;
  RectTransform* rt = RectOf(go);
  Rect own = parentRect;
  if (rt) {
    RectTransform::NodeCache& c = Cache(rt);
    // The fitter runs before the rectangle is applied, so a size it changes counts in this same
    // pass.
    if (c.fitter && c.fitter->enabled()) c.fitter->Fit(*rt);
    if (isRoot && c.canvas && c.canvas->isRootCanvas())
      c.canvas->ApplyRootTransform();
    else
      rt->ApplyWithParent(parentRect);
    own = rt->rect();
    // Children are arranged before the recursion below, which then resolves them against this
    // node's rectangle.
    if (c.layoutGroup && c.layoutGroup->enabled()) c.layoutGroup->Arrange(*rt);
  }
  for (Transform* child : t->children()) LayoutNode(child, own, false);
}

// Drawing --------------------------------------------------------------------

struct DrawState {
  // Empty means unclipped. DrawNode takes the state by value, so a mask or group affects its own
  // subtree and never leaks to siblings.
  std::optional<Rect> clip;
  float alpha = 1.f;
  float ppu = 1.f;
};

// Works from two caches: the graphic's mesh in local space, and a screen-space copy with tint and
// alpha baked in. An unchanged graphic skips both and is only submitted again.
void DrawGraphic(Graphic* g, Transform* t, const DrawState& st, UiStats& stats) {
  uint64_t before = g->meshVersion();
  const UiMesh& mesh = g->GetMesh(st.ppu);
  if (g->meshVersion() != before) ++stats.rebuilt;
  if (mesh.indices.empty()) return;
  float alpha = st.alpha * g->tint.a;
  if (alpha <= 0.f) return;
  Graphic::ScreenCache& sc = g->screenCache();
  uint64_t wv = t->worldVersion();
  // These four keys cover what goes into the copied vertices. A new input to the loop below needs
  // a key here too, or stale vertices would be drawn.
  if (sc.worldVersion != wv || sc.meshVersion != g->meshVersion() || sc.tint != g->tint || sc.alpha != st.alpha) {
    sc.worldVersion = wv;
    sc.meshVersion = g->meshVersion();
    sc.tint = g->tint;
    sc.alpha = st.alpha;
    const mat4& m = t->localToWorldMatrix();
    vec2 snap(0.f);
    // Snapping applies only without rotation or skew. An origin at (10.3, 20.6) rounds to (10,
    // 21), so every vertex moves by (-0.3, 0.4) and the shape itself is unchanged.
    if (g->snapToPixels() && std::abs(m[0][1]) < 1e-5f && std::abs(m[1][0]) < 1e-5f) {
      vec2 origin(m[3]);
      snap = glm::round(origin) - origin;
    }
    vec4 mul(vec3(g->tint), alpha);
    sc.vertices.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const UIVertex& v = mesh.vertices[i];
      vec4 p = m * vec4(v.position, 0.f, 1.f);
      sc.vertices[i] = UIVertex{vec2(p) + snap, v.uv, v.color * mul};
    }
  }
  if (st.clip) {
    // Skip graphics wholly outside the mask (cards scrolled out of view).
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const UIVertex& v : sc.vertices) {
      x0 = std::min(x0, v.position.x);
      x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y);
      y1 = std::max(y1, v.position.y);
    }
    // The comparisons are strict, so a graphic that just touches or partly overlaps the clip is
    // still submitted, and the batch gets the clip rectangle with it.
    if (x1 < st.clip->x || x0 > st.clip->xMax() || y1 < st.clip->y || y0 > st.clip->yMax()) {
      ++stats.culled;
      return;
    }
  }
  UIBatch::DrawTriangles(g->mainTexture(), sc.vertices.data(), static_cast<int>(sc.vertices.size()),
                         mesh.indices.data(), static_cast<int>(mesh.indices.size()), st.clip);
  ++stats.graphics;
  stats.triangles += static_cast<int>(mesh.indices.size() / 3);
}

void DrawNode(Transform* t, DrawState st, bool isRoot, UiStats& stats) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  RectTransform* rt = RectOf(go);
  if (rt) {
    ++stats.nodes;
    RectTransform::NodeCache& c = Cache(rt);
    // The isRoot exemption lets the canvas pass when DrawAll starts the walk at it.
    if (!isRoot && IsOverrideCanvas(c.canvas) && c.canvas->enabled()) return;  // drawn in its own turn
    if (c.group && c.group->enabled()) {
      // Group alphas multiply down the tree: 0.5 above and 0.8 here give 0.4. With
      // ignoreParentGroups the result is 0.8.
      st.alpha *= c.group->alpha;
      if (c.group->ignoreParentGroups) st.alpha = c.group->alpha;
    }
    if (c.graphic && c.graphic->isActiveAndEnabled()) DrawGraphic(c.graphic, t, st, stats);
    // The mask is added after the node's own graphic is drawn, so it clips the children but not
    // that graphic.
    if (c.mask && c.mask->enabled()) st.clip = Intersect(st.clip, rt->screenRect());
  }
  for (Transform* child : t->children()) DrawNode(child, st, false, stats);
}

// State inherited by a nested canvas from the objects above it.
DrawState InheritedState(Canvas* canvas) {
  DrawState st;
  Canvas* root = canvas->rootCanvas();
  st.ppu = root->scaleFactor();
  st.alpha = GroupStateAt(canvas->gameObject()).alpha;
  // Starts at the parent because DrawNode applies the canvas's own mask. Each enabled mask further
  // up narrows the clip.
  for (const Transform* t = canvas->gameObject()->transform()->parent(); t; t = t->parent())
    if (auto* m = t->gameObject()->GetComponent<RectMask2D>(); m && m->enabled())
      if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) st.clip = Intersect(st.clip, rt->screenRect());
  return st;
}

// Hit testing ----------------------------------------------------------------

void RaycastNode(Transform* t, vec2 p, bool isRoot, std::vector<RaycastHit>& out, bool all) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  RectTransform* rt = RectOf(go);
  RectTransform::NodeCache* c = rt ? &Cache(rt) : nullptr;
  if (c) {
    if (!isRoot && IsOverrideCanvas(c->canvas) && c->canvas->enabled()) return;
    // Returning here takes the whole subtree out of hit testing, not just this node.
    if (c->group && c->group->enabled() && !c->group->blocksRaycasts) return;
    if (c->mask && c->mask->enabled() && !rt->ContainsScreenPoint(p)) return;
  }
  // Later siblings and children are drawn on top, so they are asked first.
  const auto& kids = t->children();
  // The index is tested before it is decremented, so the unsigned counter stops at 0 and an empty
  // list is skipped.
  for (size_t i = kids.size(); i-- > 0;) {
    RaycastNode(kids[i], p, false, out, all);
    if (!all && !out.empty()) return;
  }
  if (c && c->graphic && c->graphic->raycastTarget && c->graphic->isActiveAndEnabled() && rt->ContainsScreenPoint(p))
    out.push_back(RaycastHit{go, c->graphic});
}

bool BlockedAbove(Canvas* canvas, vec2 p) {
  // A nested canvas drawn on its own still obeys the masks and groups above it.
  for (const Transform* t = canvas->gameObject()->transform()->parent(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return true;
    if (auto* m = go->GetComponent<RectMask2D>(); m && m->enabled())
      if (auto* rt = go->GetComponent<RectTransform>(); rt && !rt->ContainsScreenPoint(p)) return true;
  }
  return false;
}

}  // namespace

RectTransform::NodeCache& UiNode(RectTransform* rt) {
  RectTransform::NodeCache& c = rt->nodeCache;
  const auto& comps = rt->gameObject()->components();
  // Weighting by position makes a reorder count as a change: creation orders 3, 5 give 2 + 3*7 +
  // 5*8 = 63, while 5, 3 give 61.
  uint64_t sig = comps.size();
  for (size_t i = 0; i < comps.size(); ++i) sig += comps[i]->creationOrder() * (i + 7);
  if (sig != c.signature) {
    // Clearing first drops pointers to components that are gone. The first component of each type
    // wins, and one component may fill several slots because each cast is tried separately.
    c = RectTransform::NodeCache{};
    c.signature = sig;
    for (const auto& comp : comps) {
      Component* p = comp.get();
      if (!c.graphic) c.graphic = dynamic_cast<Graphic*>(p);
      if (!c.layoutGroup) c.layoutGroup = dynamic_cast<LayoutGroup*>(p);
      if (!c.fitter) c.fitter = dynamic_cast<ContentSizeFitter*>(p);
      if (!c.mask) c.mask = dynamic_cast<RectMask2D*>(p);
      if (!c.group) c.group = dynamic_cast<CanvasGroup*>(p);
      if (!c.canvas) c.canvas = dynamic_cast<Canvas*>(p);
      if (!c.text) c.text = dynamic_cast<Text*>(p);
      if (!c.image) c.image = dynamic_cast<Image*>(p);
      if (!c.layoutElement) c.layoutElement = dynamic_cast<LayoutElement*>(p);
    }
  }
  return c;
}

UiSystem* UiSystem::Current() { return Runtime::HasCurrent() ? Runtime::Current().GetSystem<UiSystem>() : nullptr; }

std::vector<Canvas*> UiSystem::DrawOrder() const {
  std::vector<Canvas*> out;
  for (Canvas* c : Canvas::all())
    if (c->isActiveAndEnabled() && (c->isRootCanvas() || c->overrideSorting)) out.push_back(c);
  // A stable sort keeps canvases with equal sortingOrder in the order of Canvas::all(), so drawing
  // and hit testing agree on which is on top.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void UiSystem::LayoutTree(GameObject* root) {
  if (!root) return;
  Transform* t = root->transform();
  RectTransform* rt = root->GetComponent<RectTransform>();
  // Without a RectTransform on the root, the whole screen serves as the parent rectangle.
  Rect parent = rt ? rt->ParentRectangle() : Rect{0, 0, float(Screen::width()), float(Screen::height())};
  LayoutNode(t, parent, true);
}

void UiSystem::UpdateLayout() {
  // Nested canvases are reached by recursion from their root, so they are not started separately.
  for (Canvas* c : Canvas::all())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) LayoutTree(c->gameObject());
}

void UiSystem::DrawAll() {
  UpdateLayout();
  stats_ = UiStats{};
  for (Canvas* c : DrawOrder()) {
    ++stats_.canvases;
    // A nested canvas is entered midway down the tree, so the scale, alpha and clip it would have
    // picked up on the way are gathered separately.
    DrawState st = c->isRootCanvas() ? DrawState{std::nullopt, 1.f, c->scaleFactor()} : InheritedState(c);
    if (c->isRootCanvas()) st.alpha = GroupStateAt(c->gameObject()).alpha;
    DrawNode(c->gameObject()->transform(), st, true, stats_);
  }
  // New glyphs were rasterised while building meshes; mirror them before the
  // renderer uploads the texture at the end of the frame.
  SyncGlyphTexture();
}

void UiSystem::Render() { DrawAll(); }

// Uses the rectangles of the last layout; it does not lay out anything itself.
std::vector<RaycastHit> UiSystem::RaycastAll(vec2 p) {
  std::vector<RaycastHit> out;
  auto order = DrawOrder();
  for (size_t i = order.size(); i-- > 0;) {
    if (!order[i]->isRootCanvas() && BlockedAbove(order[i], p)) continue;
    RaycastNode(order[i]->gameObject()->transform(), p, true, out, true);
  }
  return out;
}

RaycastHit UiSystem::Raycast(vec2 p) {
  std::vector<RaycastHit> out;
  auto order = DrawOrder();
  for (size_t i = order.size(); i-- > 0;) {
    if (!order[i]->isRootCanvas() && BlockedAbove(order[i], p)) continue;
    RaycastNode(order[i]->gameObject()->transform(), p, true, out, false);
    // The walk stops at its first hit, so the front entry is the topmost graphic and lower
    // canvases are not asked.
    if (!out.empty()) return out.front();
  }
  return {};
}

const std::shared_ptr<Texture>& UiSystem::GlyphTexture() {
  static std::shared_ptr<Texture> texture = [] {
    const GlyphAtlas& atlas = GlyphAtlas::Get();
    auto t = Texture::Create(atlas.width(), atlas.height());
    t->mipmaps = false;
    t->wrapMode = TextureWrapMode::Clamp;
    t->filterMode = FilterMode::Bilinear;
    t->linear = true;  // coverage, not a colour
    auto& px = t->mutablePixels();
    // Colour is set to white once; later syncs write only alpha.
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
    return t;
  }();
  return texture;
}

void UiSystem::SyncGlyphTexture() {
  GlyphAtlas& atlas = GlyphAtlas::Get();
  const std::shared_ptr<Texture>& tex = GlyphTexture();
  int top = 0, bottom = 0;
  if (!atlas.TakeDirtyRows(top, bottom)) return;
  const int w = atlas.width(), h = atlas.height();
  // Resizing invalidates the old contents, so the dirty range grows to all rows and white is
  // filled in again.
  if (tex->width() != w || tex->height() != h) {
    tex->Reinitialize(w, h);
    top = 0;
    bottom = h;
    auto& px = tex->mutablePixels();
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
  }
  auto& px = tex->mutablePixels();
  const auto& src = atlas.pixels();
  // Rows run from top up to but not including bottom. With h = 512, atlas row 0 lands in texture
  // row 511.
  for (int y = top; y < bottom && y < h; ++y) {
    // The atlas runs top-down; the texture stores the bottom row first.
    uint8_t* row = px.data() + size_t(h - 1 - y) * w * 4;
    const uint8_t* in = src.data() + size_t(y) * w;
    for (int x = 0; x < w; ++x) row[x * 4 + 3] = in[x];
  }
  tex->Apply();
}

}  // namespace eng::ui
