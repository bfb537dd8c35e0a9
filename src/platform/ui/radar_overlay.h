#pragma once
// The radar-style minimap overlay: markers (the destination, places of
// interest) drawn on a round map around the player object. The map turns
// with the player's heading, so a marker's place on the disc is its offset
// from the player in the player's own frame, scaled by `range` (metres from
// the centre to the rim). Markers beyond the rim sit on the rim, so the
// player always sees which way the destination lies.
//
// One overlay per scene, reachable through Instance(); the game only sets
// `player` (see MapPlayer) and adds markers.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng::ui {

class RectTransform;
class Text;

class RadarOverlay final : public Component {
 public:
  struct Marker {
    Ref<Transform> target;
    Ref<RectTransform> icon;  // a child of the overlay's disc
    bool keepOnRim = true;    // stay on the rim when out of range (else hidden)
    std::string name;         // for SetTarget
  };

  Ref<GameObject> player;
  Ref<RectTransform> disc;  // the map's round area; markers are placed inside it
  float range = 70.f;       // metres from the centre to the rim
  float rimInset = 16.f;    // canvas units kept free inside the rim
  std::vector<Marker> markers;

  static RadarOverlay* Instance();

  void AddMarker(std::string name, Transform* target, RectTransform* icon, bool keepOnRim = true);
  // Points the marker called `name` at `target` (null hides it).
  void SetTarget(const std::string& name, Transform* target);
  void LateUpdate() override;

  // Offset of `world` from the player as a fraction of the range in the
  // player's heading frame: x right, y ahead. Length above 1 is beyond the rim.
  static vec2 MapOffset(vec3 playerPosition, float playerHeadingDegrees, vec3 world, float range);

 private:
  static Ref<RadarOverlay> cache_;
};

}  // namespace eng::ui
