/*
 * Keeps the list of enabled canvases and works out how a root canvas maps its units to the screen.
 * The scale comes from the scaler and screen size, is cached on the root, and feeds both the
 * canvas size and the root Transform. Nested canvases take their scale from the outermost one.
 * Lookups and group state are found by walking up the parents.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace eng::ui {
namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> list;
  return list;
}
// At least 1 by 1, so a screen reported as empty does not lead to the logarithm of zero.
vec2 ScreenSize() { return vec2(std::max(1, Screen::width()), std::max(1, Screen::height())); }
}  // namespace

float CanvasScaler::ScaleFor(vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.f;
  // Blend in log space, so matching halfway between a wide and a tall
  // screen treats both the same.
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  float m = Clamp01(matchWidthOrHeight);
  // With a 1920x1080 reference, a 3840x1080 screen gives logarithms 1 and 0; a match of 0.5 yields
  // 2^0.5, about 1.41.
  return std::pow(2.f, logW + (logH - logW) * m);
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = gameObject()->transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (const Transform* t = gameObject()->transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
  auto* scaler = gameObject()->GetComponent<CanvasScaler>();
  // The mode stays -1 without a scaler, so adding or removing one changes the key.
  ScaleKey key;
  key.screen = ScreenSize();
  if (scaler) {
    key.mode = static_cast<int>(scaler->uiScaleMode);
    key.reference = scaler->referenceResolution;
    key.match = scaler->matchWidthOrHeight;
    key.constant = scaler->scaleFactor;
  }
  // Recomputed when an input differs from the last call. Rectangles are told just when the
  // resulting scale differs, as new inputs can give the same one.
  if (!(key == scaleKey_)) {
    scaleKey_ = key;
    float s = scaler ? scaler->ScaleFor(key.screen) : 1.f;
    // Every rectangle below a root canvas is sized in its units.
    if (s != scale_) RectTransform::SizesChanged();
    scale_ = s;
  }
  return scale_;
}

vec2 Canvas::canvasSize() const {
  if (!isRootCanvas()) {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    return rt ? rt->size() : vec2(0.f);
  }
  return ScreenSize() / scaleFactor();
}

Rect Canvas::pixelRect() const {
  if (isRootCanvas()) return Rect{0, 0, ScreenSize().x, ScreenSize().y};
  auto* rt = gameObject()->GetComponent<RectTransform>();
  return rt ? rt->screenRect() : Rect{};
}

void Canvas::ApplyRootTransform() {
  if (!isRootCanvas()) return;
  Transform* t = gameObject()->transform();
  float s = scaleFactor();
  vec2 screen = ScreenSize();
  auto* rt = gameObject()->GetComponent<RectTransform>();
  vec2 pivot = rt ? rt->pivot() : vec2(0.5f);
  // The Transform sits at the pivot: (960, 540) on a 1920x1080 screen with a centred pivot.
  vec3 pos(screen * pivot, 0.f);
  vec3 scale(s, s, 1.f);
  // Compared first, so repeated calls on an unchanged screen leave the Transform alone.
  if (glm::any(glm::epsilonNotEqual(t->localPosition(), pos, 1e-5f))) t->SetLocalPosition(pos);
  if (glm::any(glm::epsilonNotEqual(t->localScale(), scale, 1e-6f))) t->SetLocalScale(scale);
}

void Canvas::Awake() {
  RectTransform::Of(gameObject());
  RectTransform::SizesChanged();  // its rectangle is now the screen's
  // Place the whole tree before the components below wake up, so their
  // Awake sees real positions (the steering wheel reads its centre there).
  UiSystem::LayoutTree(gameObject());
}

void Canvas::OnEnable() {
  auto& list = Registry();
  // The check keeps a canvas from being listed twice.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() { std::erase(Registry(), this); }
// Erasing a canvas that is no longer listed does nothing, so this may follow OnDisable.
void Canvas::OnDestroy() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::all() { return Registry(); }

// Starts at the object itself, so a canvas finds itself; a null object gives null.
Canvas* Canvas::Find(const GameObject* go) {
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
  return nullptr;
}

Canvas* Canvas::FindRoot(const GameObject* go) {
  Canvas* root = nullptr;
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

// Alphas multiply on the way up, so 0.5 inside 0.5 gives 0.25, while one false flag is enough to
// switch the subtree off.
GroupState GroupStateAt(const GameObject* go) {
  GroupState s;
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    RectTransform* rt = nullptr;
    for (const auto& c : t->gameObject()->components())
      if ((rt = dynamic_cast<RectTransform*>(c.get()))) break;
    if (!rt) continue;
    CanvasGroup* g = UiNode(rt).group;
    // A disabled group is skipped entirely, including its wish to ignore parents.
    if (!g || !g->enabled()) continue;
    s.alpha *= g->alpha;
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    // Tested after the group's own values are applied, so it shuts out the groups above but not
    // itself.
    if (g->ignoreParentGroups) return s;
  }
  return s;
}

}  // namespace eng::ui
