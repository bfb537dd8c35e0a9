#pragma once
// LevelItem: one mission of the driving scene. The scene holds every mission
// as a disabled LevelItem under the LevelManager, in mission order; the
// runner enables the chosen one, which starts it: the second cargo copy on
// its loading dock, the destination marker dropped onto the ground at the
// last route point, the time-left label and, for a timed mission, the
// countdown. Failure zones of the mission are children of its object
// (GameOverOnTagEnter triggers), so they exist only while it runs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/template.h"

namespace game {

class LevelItem final : public eng::Component {
 public:
  bool loadWithTrolly = false;
  std::shared_ptr<eng::Template> cargoTemplate;  // none: the mission carries nothing
  eng::vec3 cargoSpawnPos{0.f};                  // world position of the second copy
  eng::vec3 cargoSpawnRot{0.f};                  // its Euler angles, degrees
  std::vector<eng::vec3> markerPoints;           // the route in driving order; the last is the destination
  std::shared_ptr<eng::Template> lvlCompleteMarkerTemplate;
  bool hasTimer = false;
  int32_t TotalTime = 0;  // seconds
  float timer = 0;        // seconds left

  // Authored with the mission, beyond what the runner needs: what the HUD
  // shows and where the tractor starts (else the scene's spawn point).
  std::string title, brief;
  bool hasStart = false;
  eng::vec3 startPosition{0.f};
  float startYaw = 0;  // degrees

  // Set at start: the destination marker and the cargo copy at the dock.
  eng::Ref<eng::GameObject> marker;
  eng::Ref<eng::GameObject> dockCargo;

  void Start() override;
  eng::Routine StartTimer();

  // Where the marker goes for destination `p`: the ground under it (a ray
  // from 1000 m above, straight down), else `p` itself.
  static eng::vec3 MarkerPosition(eng::vec3 p);
  // The destination, or the origin for a mission without route points.
  eng::vec3 destination() const { return markerPoints.empty() ? eng::vec3(0.f) : markerPoints.back(); }
};

}  // namespace game
