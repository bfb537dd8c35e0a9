// Missions as content:
//
//   "missionLists": { "Missions": { "missions": [
//     { "title": "FIRST FURROW", "brief": "Drive to the field gate",
//       "start": { "position": [x, y, z], "yaw": 90 },
//       "loadWithTrolly": true, "cargoTemplate": "Cargo_HayBales",
//       "cargoSpawnPos": [x, y, z], "cargoSpawnRot": [0, 90, 0],
//       "markerPoints": [[x, y, z], ...],
//       "hasTimer": true, "TotalTime": 120,
//       "failureZones": [ { "center": [...], "size": [...], "yaw": 0,
//                           "tagName": "Player", "reason": "..." } ] } ] } }

#include "scenes/content/mission_readers.h"

#include "missions/cargo_manager.h"
#include "missions/completion_marker.h"
#include "missions/destination_marker.h"
#include "missions/game_over_on_tag_enter.h"
#include "missions/mission_data.h"
#include "platform/content/content_library.h"
#include "platform/content/content_template.h"
#include "platform/core/game_object.h"

namespace game {

using eng::content::BuildContext;
using eng::content::ComponentStep;
using eng::content::ContentTemplate;
using eng::content::Fields;

namespace {

// A missing center is reported through Require, yet reading goes on and the zone is still stored,
// so one pass can report every fault of the same zone. Fields left out keep the defaults that
// FailureZone starts with.
void ReadFailureZone(Fields& z, MissionData& m) {
  FailureZone zone;
  if (!z.Has("center")) z.Require("center");
  zone.center = z.Vec3("center", zone.center);
  zone.size = z.Vec3("size", zone.size);
  zone.yaw = z.Float("yaw", 0);
  zone.tagName = z.String("tagName", zone.tagName);
  zone.reason = z.String("reason");
  // One flat axis is enough to fail, so a size of [4, 0, 4] is reported. The check runs on the
  // value after the default was applied.
  if (zone.size.x <= 0 || zone.size.y <= 0 || zone.size.z <= 0) z.Error("size", "a zone needs a size above 0");
  m.failureZones.push_back(std::move(zone));
}

// Shared by route legs and the dock. An absent key yields (0, 0) and is reported, so callers can
// store the result without a check of their own.
eng::vec2 ReadGroundPoint(Fields& f, const char* key) {
  eng::vec2 p = f.Vec2(key, eng::vec2(0.f));
  if (!f.Has(key)) f.Require(key);
  return p;
}

// Legs keep the order of the content. An invalid entry is skipped, so m.route can be shorter than
// the written list.
void ReadRoute(Fields& f, MissionData& m) {
  for (Fields& leg : f.Objects("route", "route leg")) {
    if (!leg.valid()) continue;
    RouteLeg l;
    if (!leg.Has("road")) leg.Require("road");
    l.road = leg.String("road");
    l.from = ReadGroundPoint(leg, "from");
    l.to = ReadGroundPoint(leg, "to");
    m.route.push_back(std::move(l));
  }
}

// Fills m in place. The checks that compare fields stand after the reads they depend on: the cargo
// check needs the dock, and the route check needs both the legs and the marker points.
void ReadMission(Fields& f, MissionData& m) {
  m.title = f.String("title");
  m.brief = f.String("brief");
  Fields start = f.Object("start", "mission start");
  if (start.valid()) {
    // Set just for a valid start object, so a reader of the mission can tell a written start from
    // the default position.
    m.hasStart = true;
    if (!start.Has("position")) start.Require("position");
    m.startPosition = start.Vec3("position", m.startPosition);
    m.startYaw = start.Float("yaw", 0);
  }
  m.loadWithTrolly = f.Bool("loadWithTrolly", false);
  auto cargo = f.Ref<ContentTemplate>("cargoTemplate", "templates");
  m.cargoTemplate = cargo;
  m.cargoSpawnPos = f.Vec3("cargoSpawnPos", m.cargoSpawnPos);
  m.cargoSpawnRot = f.Vec3("cargoSpawnRot", m.cargoSpawnRot);
  Fields dock = f.Object("dock", "loading dock");
  if (dock.valid()) {
    m.hasDock = true;
    m.dock.at = ReadGroundPoint(dock, "at");
    m.dock.yaw = dock.Float("yaw", 0);
  }
  // Tests whether the key was written and not the vector's value, because a default position looks
  // like a real one. A dock alone is enough.
  if (m.cargoTemplate && !f.Has("cargoSpawnPos") && !m.hasDock)
    f.Error("cargoTemplate", "cargo needs a place to start: cargoSpawnPos or a dock");
  ReadRoute(f, m);
  // An absent or non-array value is passed over here and meets the route check below, which
  // accepts it when there are road legs.
  if (const auto* points = f.Get("markerPoints"); points && points->is_array()) {
    for (size_t i = 0; i < points->size(); ++i) {
      const auto& p = (*points)[i];
      // A point needs exactly three numbers: [1, 2] and [1, "2", 3] are both reported by their
      // zero-based index and left out, while the remaining points are kept.
      if (p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() && p[2].is_number())
        m.markerPoints.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
      else
        f.Error("markerPoints", "point " + std::to_string(i) + " is not [x, y, z]");
    }
  }
  // Either source will do. A list in which every point was malformed is empty too, so without legs
  // it gets this error as well.
  if (m.markerPoints.empty() && m.route.empty())
    f.Error("markerPoints", "a mission needs a route: route points (the last is the destination) or road legs");
  m.hasTimer = f.Bool("hasTimer", false);
  m.TotalTime = f.Int("TotalTime", 0);
  // TotalTime is judged just for timed missions; without hasTimer a 0 is fine.
  if (m.hasTimer && m.TotalTime <= 0) f.Error("TotalTime", "a timed mission needs a time above 0 seconds");
  for (Fields& z : f.Objects("failureZones", "failure zone"))
    if (z.valid()) ReadFailureZone(z, m);
  if (cargo && cargo->Count("CargoManager") == 0)
    f.Error("cargoTemplate", "cargo must carry a CargoManager, or it can never fall off");
}

// An invalid entry still adds a default MissionData, unlike a bad route leg, so a mission's index
// stays equal to its position in the content.
std::shared_ptr<MissionList> ReadMissionList(Fields& f, const std::string&) {
  auto list = std::make_shared<MissionList>();
  if (!f.Has("missions")) f.Require("missions");
  for (Fields& m : f.Objects("missions", "mission")) {
    MissionData data;
    if (m.valid()) ReadMission(m, data);
    list->missions.push_back(std::move(data));
  }
  return list;
}

// For components without settings: the reader takes nothing from the fields, and the step it
// returns adds a T as constructed.
template <class T>
ComponentStep Plain(Fields&) {
  return [](eng::GameObject& go, const BuildContext&) { go.AddComponent<T>(); };
}

ComponentStep ReadGameOverOnTagEnter(Fields& f) {
  std::string tag = f.String("tagName", "Water");
  std::string reason = f.String("reason");
  // The values are captured by copy because the step runs later, on the object being built, when
  // the fields are no longer at hand.
  return [tag, reason](eng::GameObject& go, const BuildContext&) {
    auto* c = go.AddComponent<GameOverOnTagEnter>();
    c->tagName = tag;
    c->reason = reason;
  };
}

ComponentStep ReadDestinationMarker(Fields& f) {
  auto ring = f.Node("ring");
  auto arrow = f.Node("arrow");
  float spin = f.Float("spinSpeed", 40.f);
  float bob = f.Float("bobHeight", 0.35f);
  // The nodes are captured as read and turned into transforms through the build context, since the
  // transforms belong to the object under construction.
  return [ring, arrow, spin, bob](eng::GameObject& go, const BuildContext& ctx) {
    auto* m = go.AddComponent<DestinationMarker>();
    m->ring = ctx.Transform(ring);
    m->arrow = ctx.Transform(arrow);
    m->spinSpeed = spin;
    m->bobHeight = bob;
  };
}

}  // namespace

// The strings are the names content uses for the kind and the components, so changing one here
// means changing the content too.
void RegisterMissionContent(eng::content::ContentLibrary& library) {
  library.AddKind<MissionList>("missionLists", "mission list", ReadMissionList);
  auto& r = library.components();
  r.Add("CargoManager", Plain<CargoManager>);
  r.Add("CompletionMarker", Plain<CompletionMarker>);
  r.Add("GameOverOnTagEnter", ReadGameOverOnTagEnter);
  r.Add("DestinationMarker", ReadDestinationMarker);
}

}  // namespace game
