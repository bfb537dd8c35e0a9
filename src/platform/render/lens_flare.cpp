/*
 * Supplies a shared default flare, keeps enabled LensFlare components in a registry that all()
 * exposes, and fades each one's visibility by time step.
 */
#include "platform/render/lens_flare.h"

#include <algorithm>

#include "platform/render/render_registry.h"

namespace eng {

std::shared_ptr<Flare> Flare::Default() {
  static std::shared_ptr<Flare> f = [] {
    auto x = std::make_shared<Flare>();
    x->elements = {{0.f, 0.35f, {1, 0.95f, 0.85f, 1}},
                   {0.f, 0.9f, {1, 0.8f, 0.6f, 0.25f}},
                   {0.6f, 0.06f, {0.5f, 0.7f, 1, 0.35f}},
                   {1.4f, 0.1f, {0.6f, 1, 0.7f, 0.25f}}};
    return x;
  }();
  return f;
}

using Registry = RenderRegistry<LensFlare>;
void LensFlare::OnEnable() { Registry::Add(this); }
void LensFlare::OnDisable() { Registry::Remove(this); }
// Removal here as well as in OnDisable keeps a destroyed component's pointer out of the list.
LensFlare::~LensFlare() { Registry::Remove(this); }
const std::vector<LensFlare*>& LensFlare::all() { return Registry::list(); }

void LensFlare::StepVisibility(bool visible, float dt) {
  float target = visible ? 1.f : 0.f;
  // A negative fadeSpeed counts as 0 and freezes the fade. At speed 3 and dt 0.1 the step is 0.3,
  // so 0.9 rises to 1, not 1.2.
  float step = std::max(0.f, fadeSpeed) * dt;
  if (visibility_ < target)
    visibility_ = std::min(target, visibility_ + step);
  else
    visibility_ = std::max(target, visibility_ - step);
}

}  // namespace eng
