#pragma once
// A mission as authored content: everything a LevelItem is made from. The
// driving scene turns the list "Missions" into LevelItems in list order, so
// adding a mission is adding an entry to the content file.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/template.h"

namespace game {

// A trigger box that ends the mission when something tagged `tagName`
// enters it (a river the route must not cross, a field to keep out of).
struct FailureZone {
  eng::vec3 center{0.f};
  eng::vec3 size{10.f, 4.f, 10.f};  // metres
  float yaw = 0;                    // degrees about the vertical
  std::string tagName = "Player";
  std::string reason;  // shown on the game-over screen
};

// A stretch of a route along one road: from its point nearest `from` to its
// point nearest `to` (ground points x, z), either way along the road.
struct RouteLeg {
  std::string road;
  eng::vec2 from{0.f}, to{0.f};
};

// A loading dock the mission builds for its cargo: a concrete platform at
// the height of the trolley's bed, so the cargo never starts on a surface
// that loses the mission.
struct LoadingDock {
  eng::vec2 at{0.f};  // ground point (x, z)
  float yaw = 0;      // degrees
};

struct MissionData {
  std::string title;  // shown on the mission card of the HUD
  std::string brief;  // one line: what to do
  bool hasStart = false;
  eng::vec3 startPosition{0.f};  // where the tractor starts (else the scene's spawn point)
  float startYaw = 0;            // degrees
  bool loadWithTrolly = false;
  std::shared_ptr<eng::Template> cargoTemplate;
  eng::vec3 cargoSpawnPos{0.f};
  eng::vec3 cargoSpawnRot{0.f};
  std::vector<eng::vec3> markerPoints;
  // Written as road legs instead of points: the scene turns them into
  // markerPoints along its roads (and starts the tractor at the first).
  std::vector<RouteLeg> route;
  bool hasDock = false;
  LoadingDock dock;  // cargoSpawnPos then defaults to the middle of its top
  bool hasTimer = false;
  int TotalTime = 0;  // seconds
  std::vector<FailureZone> failureZones;
};

struct MissionList {
  std::vector<MissionData> missions;
};

}  // namespace game
