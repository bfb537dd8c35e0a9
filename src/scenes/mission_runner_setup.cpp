/*
 * Builds the objects that run missions in a driving scene and wires them to a single LevelManager.
 * The manager and its spawn point come first, since the missions become its children and the guide
 * lines, map camera and HUD are attached to it afterwards. A mission turns into an inactive object
 * whose LevelItem is filled from the mission data, then adjusted by its road route and its loading
 * dock. The map camera draws into a texture that the HUD's minimap shows, and both use the same
 * map range so that markers and picture agree.
 */
#include "scenes/mission_runner_setup.h"

#include <cmath>

#include "missions/game_over_on_tag_enter.h"
#include "missions/level_item.h"
#include "missions/level_manager.h"
#include "missions/mini_map_controller.h"
#include "missions/mission_data.h"
#include "missions/route_guide_line.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_factory.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/radar_overlay.h"
#include "platform/vehiclephysics/reference_vehicles.h"
#include "scenes/content/game_content.h"
#include "scenes/mission_hud_ui.h"
#include "scenes/scene_art.h"

namespace game {
namespace {

using eng::vec3;
using eng::vec4;

// The zone is a child of the mission's object, so it goes inactive together with it. The index
// serves to tell the object names apart.
void AddFailureZone(eng::Transform* mission, const FailureZone& zone, size_t index) {
  auto* go = eng::GameObject::Create("FailureZone" + std::to_string(index), mission);
  go->transform()->SetPosition(zone.center);
  go->transform()->SetEulerAngles({0, zone.yaw, 0});
  auto* box = go->AddComponent<eng::BoxCollider>();
  box->SetSize(zone.size);
  // A trigger reports what enters it without blocking the vehicle like a solid wall.
  box->SetTrigger(true);
  auto* fail = go->AddComponent<GameOverOnTagEnter>();
  fail->tagName = zone.tagName;
  fail->reason = zone.reason;
}

// A concrete platform as high as the trolley's bed, on the ground.
eng::vec3 AddDock(eng::Transform* mission, const LoadingDock& dock) {
  // Made when the first dock is built and shared by later ones, so changing this material would
  // change all docks.
  static const auto concrete = [] {
    auto m = eng::Material::Create("Standard", vec4(0.6f, 0.58f, 0.54f, 1));
    m->SetFloat("_Glossiness", 0.2f);
    return m;
  }();
  const vec3 size(4.f, 1.2f, 5.f);
  // dock.at is a ground-plane position: its y is the world's z. The probe starts at height 400,
  // and where it finds no ground the dock is placed as if the ground were at 0.
  float ground = RouteGuideLine::ProbeGround({dock.at.x, 400, dock.at.y}).value_or(0.f);
  auto* go = eng::GameObject::Create("LoadingDock", mission);
  // Sunk a little so it stands on sloping ground without a gap under it.
  go->transform()->SetPosition({dock.at.x, ground + size.y * 0.5f - 0.15f, dock.at.y});
  go->transform()->SetEulerAngles({0, dock.yaw, 0});
  go->AddComponent<eng::BoxCollider>()->SetSize(size);
  auto* r = go->AddComponent<eng::MeshRenderer>();
  r->SetMesh(eng::Meshes::Box(size));
  r->SetSharedMaterial(concrete);
  // The middle of the top face, which AddMissions uses as the cargo's spawn point. With ground at
  // 10 the box is centred at 10.45, reaches from 9.85 to 11.05, and 11.05 is the height returned.
  return {dock.at.x, ground + size.y - 0.15f, dock.at.y};
}

// A route written as road legs becomes points; the tractor then starts on
// the first, facing along the road.
void ResolveRoute(const MissionRunnerSetup& setup, const MissionData& m, LevelItem& item, int n) {
  // A mission without road legs keeps the marker points and start copied from its data. The two
  // error cases below do the same after logging, so a bad route does not stop the scene from being
  // built.
  if (m.route.empty()) return;
  if (!setup.resolveRoute) {
    eng::Log::Error("mission " + std::to_string(n) + ": its route is road legs, and this scene has no roads");
    return;
  }
  std::vector<vec3> points = setup.resolveRoute(m.route);
  if (points.empty()) {
    eng::Log::Error("mission " + std::to_string(n) + ": its road legs gave no route");
    return;
  }
  // Replaces the marker points that AddMissions copied from the data.
  item.markerPoints = points;
  // A start given in the mission data wins. Otherwise two points are needed, because one point
  // gives no direction to face.
  if (!m.hasStart && points.size() >= 2) {
    // Looks up to three points ahead, so a short or crooked first step does not decide the
    // heading. A route of two points falls back to index 1.
    vec3 ahead = points[std::min<size_t>(3, points.size() - 1)] - points[0];
    item.hasStart = true;
    item.startPosition = points[0] + vec3(0, 0.05f, 0);
    // With x first and z second, yaw 0 faces along +z and 90 along +x; an ahead of (10, 0, 10)
    // gives 45 degrees.
    item.startYaw = glm::degrees(std::atan2(ahead.x, ahead.z));
  }
}

// One disabled LevelItem per mission, in list order, under the runner.
void AddMissions(const MissionRunnerSetup& setup, LevelManager* runner, const MissionList& list,
                 std::shared_ptr<eng::Template> marker) {
  int n = 0;
  for (const MissionData& m : list.missions) {
    // Counted up before use, so object names and error messages both start at mission 1.
    ++n;
    auto* go = eng::GameObject::Create("Mission" + std::to_string(n), runner->transform());
    auto* item = go->AddComponent<LevelItem>();
    item->loadWithTrolly = m.loadWithTrolly;
    item->cargoTemplate = m.cargoTemplate;
    item->cargoSpawnPos = m.cargoSpawnPos;
    item->cargoSpawnRot = m.cargoSpawnRot;
    item->markerPoints = m.markerPoints;
    item->lvlCompleteMarkerTemplate = marker;
    item->hasTimer = m.hasTimer;
    item->TotalTime = m.TotalTime;
    item->title = m.title;
    item->brief = m.brief;
    item->hasStart = m.hasStart;
    item->startPosition = m.startPosition;
    item->startYaw = m.startYaw;
    for (size_t i = 0; i < m.failureZones.size(); ++i) AddFailureZone(go->transform(), m.failureZones[i], i);
    // Has to follow the copying above, because it overwrites markerPoints and may overwrite the
    // start fields.
    ResolveRoute(setup, m, *item, n);
    // A dock overrides the cargo position from the data, so that the cargo appears on top of the
    // platform instead.
    if (m.hasDock) item->cargoSpawnPos = AddDock(go->transform(), m.dock);
    item->SetEnabled(false);
    // Switches off the children as well, so the failure zones and dock of a waiting mission are
    // neither seen nor touched.
    go->SetActive(false);
  }
}

std::shared_ptr<eng::Material> GuideMaterial() {
  // Bright chevrons with a dark edge: they read on a sunlit road, in fog
  // and at night (unlit, so the weather never darkens them).
  auto tex = MakeTexture(
      64,
      [](int x, int y, Noise&) {
        float u = x / 63.f, v = y / 63.f;
        // Distance from the middle of the strip: 0 on the centre line, 1 at either edge.
        float across = std::abs(v - 0.5f) * 2.f;
        // Shifting u by the distance from the centre bends a straight bar into a chevron. On the
        // centre line the bar covers u from 0.15 to 0.55; at across = 0.8 it sits 0.36 further
        // back, so the tip points towards growing u. The fmod wraps the part pushed out at one end
        // round to the other, which keeps the pattern unbroken when it repeats.
        float chevron = std::fmod(u + across * 0.45f, 1.f);
        bool arrow = chevron > 0.15f && chevron < 0.55f && across < 0.8f;
        // Tested before the arrow colour, so the outer border stays dark; between 0.8 and 0.86 a
        // thin orange band separates the two.
        if (across > 0.86f) return vec3(0.08f, 0.06f, 0.02f);
        return arrow ? vec3(1.f, 0.92f, 0.35f) : vec3(0.95f, 0.55f, 0.05f);
      },
      4242);
  auto m = eng::Material::Create("Unlit/Transparent", vec4(1, 1, 1, 0.85f));
  m->SetMainTexture(tex);
  return m;
}

eng::LineRenderer* MakeMapLine() {
  auto* go = eng::GameObject::Create("GpsGuideLine");
  go->SetLayer(kMinimapOnlyLayer);
  auto* line = go->AddComponent<eng::LineRenderer>();
  // Seen from 80 m up: wide enough to read on a 330-unit map of 140 m.
  line->startWidth = line->endWidth = 5.f;
  line->startColor = line->endColor = vec4(1.f, 0.78f, 0.1f, 1.f);
  return line;
}

// Returns the camera and hands back its MiniMapController through follower, since the caller needs
// both.
eng::Camera* MakeMapCamera(const MissionRunnerSetup& setup, std::shared_ptr<eng::RenderTexture> image,
                           MiniMapController*& follower) {
  auto* go = eng::GameObject::Create("MiniMapCamera");
  go->transform()->SetPosition(setup.spawnPosition + vec3(0, setup.mapHeight, 0));
  // Pitched 90 degrees to look straight down, and turned by the spawn yaw so that the map starts
  // out lined up with the tractor's heading.
  go->transform()->SetEulerAngles({90, setup.spawnYaw, 0});
  auto* cam = go->AddComponent<eng::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = setup.mapRange;
  cam->nearClipPlane = 1;
  // Reaches 200 below the spawn height: a camera 80 up gets a far plane of 280, so roads in a
  // valley are still drawn.
  cam->farClipPlane = setup.mapHeight + 200;
  cam->clearFlags = eng::CameraClearFlags::SolidColor;
  cam->backgroundColor = vec4(0.22f, 0.36f, 0.18f, 1);
  cam->depth = -10;  // before the main camera
  cam->targetTexture = std::move(image);
  follower = go->AddComponent<MiniMapController>();
  return cam;
}

}  // namespace

// The function runs when the template is instantiated, so a trolley is built then and not here.
// Without a parent it stays at the top level of the scene.
std::shared_ptr<eng::Template> MissionTrolleyTemplate() {
  return std::make_shared<eng::FunctionTemplate>("Trolley", [](eng::Transform* parent) {
    eng::ReferenceVehicleOptions o;
    eng::GameObject* go = eng::BuildReferenceTrolley(o);
    go->SetName("Trolley");
    if (parent) go->transform()->SetParent(parent, false);
    return go;
  });
}

MissionRunner BuildMissionRunner(const MissionRunnerSetup& setup) {
  MissionRunner out;
  auto* root = eng::GameObject::Create("LevelManager");
  auto* runner = root->AddComponent<LevelManager>();
  out.levelManager = runner;
  runner->vehicleList = setup.vehicleList;
  runner->driverTemplate = setup.driverTemplate;
  runner->trolleyTemplate = MissionTrolleyTemplate();
  auto* spawn = eng::GameObject::Create("VehicleSpawnPoint");
  spawn->transform()->SetPosition(setup.spawnPosition);
  spawn->transform()->SetEulerAngles({0, setup.spawnYaw, 0});
  runner->vehicleSpawnPoint = spawn->transform();

  std::shared_ptr<eng::Template> marker = setup.markerTemplate;
  // A scene may bring its own destination marker; the shipped one is the fallback. It has to be
  // settled before AddMissions, which gives the same template to all missions.
  if (!marker) marker = ShippedContent().Template("DestinationMarker");
  // The mission list is optional: without it the manager, guide lines, map and HUD are still
  // built.
  if (setup.missions) AddMissions(setup, runner, *setup.missions, marker);

  runner->gpsGuideLine = MakeMapLine();
  auto* guide = eng::GameObject::Create("RouteGuide");
  out.groundGuide = guide->AddComponent<RouteGuideLine>();
  out.groundGuide->material = GuideMaterial();
  runner->groundGuide = out.groundGuide;

  auto image = std::make_shared<eng::RenderTexture>(setup.mapResolution, setup.mapResolution, 16);
  image->wrapMode = eng::TextureWrapMode::Clamp;
  // The image is passed as a copy of the shared pointer, not moved, because the HUD needs it again
  // below.
  out.mapCamera = MakeMapCamera(setup, image, out.miniMap);
  runner->miniMapController = out.miniMap;

  MissionHud hud = BuildMissionHud(runner, image);
  out.hud = hud.hud;
  // The radar places its markers by this range, so it must match the camera's orthographicSize or
  // the icons would drift from the places drawn beneath them.
  if (hud.radar) hud.radar->range = setup.mapRange;
  return out;
}

}  // namespace game
