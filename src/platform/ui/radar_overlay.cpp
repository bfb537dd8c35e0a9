/*
 * Each LateUpdate turns a marker's world position into an offset in the player's heading frame,
 * then into an anchored position for its icon. Icons without a target are hidden, as are those out
 * of range without keepOnRim. No icon is touched until both player and disc are set.
 */
#include "platform/ui/radar_overlay.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

namespace eng::ui {

Ref<RadarOverlay> RadarOverlay::cache_;

RadarOverlay* RadarOverlay::Instance() { return CachedInstance(cache_); }

void RadarOverlay::AddMarker(std::string name, Transform* target, RectTransform* icon, bool keepOnRim) {
  markers.push_back({target, icon, keepOnRim, std::move(name)});
}

void RadarOverlay::SetTarget(const std::string& name, Transform* target) {
  for (Marker& m : markers)
    if (m.name == name) m.target = target;
}

// Height is ignored. At heading 90 with range 70, a target 35 m along +X gives (0, 0.5), straight
// ahead and halfway out. The floor on range prevents a division by zero.
vec2 RadarOverlay::MapOffset(vec3 playerPosition, float playerHeadingDegrees, vec3 world, float range) {
  const vec3 d = world - playerPosition;
  const float a = glm::radians(playerHeadingDegrees);
  // The player's right and forward on the ground (heading 0 looks along +Z).
  const vec2 right(std::cos(a), -std::sin(a)), ahead(std::sin(a), std::cos(a));
  const vec2 flat(d.x, d.z);
  return vec2(glm::dot(flat, right), glm::dot(flat, ahead)) / std::max(range, 0.001f);
}

void RadarOverlay::LateUpdate() {
  if (!player || !disc) return;
  Transform* p = player->transform();
  const vec3 centre = p->position();
  const float heading = p->eulerAngles().y;
  // The shorter side decides: a 200 by 240 disc with an inset of 16 gives 84. The floor of 1 keeps
  // the radius positive when the inset exceeds half the disc.
  const float radius = std::max(1.f, std::min(disc->rect().width, disc->rect().height) * 0.5f - rimInset);
  for (Marker& m : markers) {
    if (!m.icon) continue;
    if (!m.target) {
      m.icon->gameObject()->SetActive(false);
      continue;
    }
    vec2 o = MapOffset(centre, heading, m.target->position(), range);
    const float len = glm::length(o);
    const bool outside = len > 1.f;
    if (outside && !m.keepOnRim) {
      m.icon->gameObject()->SetActive(false);
      continue;
    }
    // Keeps the direction and shortens the offset to length 1, the rim.
    if (outside) o /= len;
    m.icon->gameObject()->SetActive(true);
    m.icon->SetAnchoredPosition(o * radius);
  }
}

}  // namespace eng::ui
