/*
 * Builds a hilly test ground with obstacles, a tractor, a loaded trolley, a chase camera and a
 * read-out, as a coroutine that suspends between stages. One height function supplies the samples
 * for both the drawn terrain and its collider. A director component then takes over at run time:
 * it couples the trolley when it starts, sets the camera's first angle once, and reports distance
 * and speed from its updates. The vehicles and the camera have to be built before the panels and
 * the director, which are handed references to them.
 */
#include "scenes/test_drive_scene.h"

#include <cmath>
#include <cstdio>

#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_factory.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/vehiclephysics/reference_vehicles.h"
#include "platform/vehiclephysics/trailer.h"
#include "platform/vehiclephysics/vehicle_camera.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_settings.h"
#include "scenes/driving_panel_ui.h"
#include "scenes/scene_art.h"

namespace game {
namespace {

using eng::vec2;
using eng::vec3;
using eng::vec4;
namespace b = eng::ui::build;

// 129 samples bound 128 cells, so the terrain is 256 m on a side and kHalf is 128 m, the distance
// from its centre to an edge.
constexpr int kGrid = 129;    // height samples per side
constexpr float kCell = 2.f;  // metres between samples
constexpr float kHalf = (kGrid - 1) * kCell * 0.5f;

// Flat fields in the middle, rolling hills towards the edges.
float TerrainHeight(float x, float z) {
  float r = std::sqrt(x * x + z * z);
  // The blend is 0 up to 55 m from the centre and 1 from 105 m on; at 80 m it is 25 / 50 = 0.5.
  float hills = std::clamp((r - 55.f) / 50.f, 0.f, 1.f);
  // Smoothstep: the slope is zero at both ends, so the hills leave the flat field without a
  // crease.
  hills = hills * hills * (3 - 2 * hills);
  // The sum stays between -0.02 and 1.12, which puts the ground between about -0.2 m and 10 m.
  float wave = 0.55f + 0.25f * std::sin(x * 0.045f + 1.3f) + 0.2f * std::cos(z * 0.06f - 0.4f) +
               0.12f * std::sin((x + z) * 0.11f);
  return hills * wave * 9.f;
}

std::shared_ptr<eng::Material> Paint(vec4 c, float metallic, float gloss) {
  auto m = eng::Material::Create("Standard", c);
  m->SetFloat("_Metallic", metallic);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

// A static box that is seen and collided with.
eng::GameObject* Solid(const char* name, vec3 centre, vec3 size, vec3 euler, std::shared_ptr<eng::Material> mat,
                       const char* tag = "Untagged") {
  auto* go = eng::GameObject::Create(name);
  go->SetTag(tag);
  go->transform()->SetPosition(centre);
  go->transform()->SetEulerAngles(euler);
  go->AddComponent<eng::BoxCollider>()->SetSize(size);
  auto* r = go->AddComponent<eng::MeshRenderer>();
  r->SetMesh(eng::Meshes::Box(size));
  r->SetSharedMaterial(std::move(mat));
  return go;
}

// Couples the trolley once everything is alive, reads out the speed and
// logs the distance from the start once a second.
class TestDriveDirector final : public eng::Component {
 public:
  // The scene builder fills these references after adding the component. They are tested before
  // use, so a missing part drops its own feature rather than crashing.
  eng::Ref<eng::VehicleController> car;
  eng::Ref<eng::Trailer> trolley;
  eng::Ref<eng::ui::Text> readout;
  eng::Ref<eng::VehicleCamera> chase;

  void Start() override {
    if (trolley && car) {
      trolley->Init();
      trolley->AttachTrailer(car.get());
    }
    // Taken at the first start, not at build time, as the zero point for the distances reported
    // below.
    if (car) start_ = car->transform()->position();
  }
  void LateUpdate() override {
    // Once the camera has its target: start looking from behind and to the
    // side, so the first view shows the whole rig (the orbit fades once
    // the tractor is under way).
    if (!orbitSet_ && chase && chase->playerCar) {
      // Written a single time; repeated each frame it would override later changes to the orbit.
      chase->orbitX = 38.f;
      orbitSet_ = true;
    }
  }
  void Update() override {
    if (!car) return;
    // A straight line, not the distance travelled: driving a full circle brings it back to 0.
    float dist = glm::distance(car->transform()->position(), start_);
    if (readout) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "%.1f m from the start   HEADING %.0f\u00b0   %.0f RPM", dist, Heading(),
                    car->engineRPM);
      // A parked tractor formats the same string frame after frame, and the label is then left
      // alone.
      if (readout->text != buf) readout->text = buf;
    }
    // Unscaled time keeps the log running when the game's time is slowed or stopped.
    timer_ += eng::Time::unscaledDeltaTime();
    if (timer_ >= 1.f) {
      // Subtracting keeps the remainder, so 1.03 s carries 0.03 s over and the lines do not drift
      // later. After a long hitch the backlog is worked off at one line per frame.
      timer_ -= 1.f;
      char buf[160];
      std::snprintf(buf, sizeof buf, "test drive: %.1f m from the start, %.1f km/h, gear %d%s, heading %.0f", dist,
                    car->speed, car->currentGear + 1, car->direction == -1 ? " (reverse)" : "", Heading());
      eng::Log::Info(buf);
    }
  }

 private:
  // Compass heading of the tractor, degrees 0..360 (0 along +Z, 90 along +X).
  float Heading() const {
    vec3 f = car->transform()->forward();
    // With x as the first argument the angle is measured from +Z towards +X, as on a compass, in
    // the range -180 to 180.
    float h = glm::degrees(std::atan2(f.x, f.z));
    // Adding 360 before the remainder lifts negatives: -90 becomes 270. Rounding comes first so
    // that -0.3 gives 0 and not 360.
    return std::fmod(std::round(h) + 360.f, 360.f);
  }
  vec3 start_{0.f};
  float timer_ = 0;
  bool orbitSet_ = false;
};

}  // namespace

eng::SceneBuild BuildTestDriveScene(eng::Scene&) {
  using namespace eng;
  // These settings are shared between scenes, so the control type is chosen here, before the
  // tractor exists, and not left to whatever ran earlier.
  VehicleSettings::Instance().controllerType = VehicleSettings::ControllerType::Mobile;
  VehicleSettings::Instance().mobileController = VehicleSettings::MobileController::TouchScreen;

  RenderSettings::ResetForScene();
  RenderSettings::skybox = Material::Create("Skybox/Gradient");
  RenderSettings::ambientIntensity = 1.0f;
  RenderSettings::ambientSkyColor = {0.52f, 0.64f, 0.82f, 1};
  RenderSettings::ambientEquatorColor = {0.52f, 0.54f, 0.52f, 1};
  RenderSettings::ambientGroundColor = {0.30f, 0.28f, 0.22f, 1};
  RenderSettings::fog = true;
  RenderSettings::fogColor = {0.75f, 0.83f, 0.92f, 1};
  RenderSettings::fogStartDistance = 40;
  RenderSettings::fogEndDistance = 220;

  AddSun({.euler = {40, -35, 0}, .color = {1, 0.95f, 0.86f, 1}, .intensity = 1.2f, .shadowStrength = 0.8f});
  co_yield 0.1f;

  // Terrain: one height grid for the eye and the wheels.
  auto heights = std::make_shared<HeightfieldData>();
  heights->resolutionX = heights->resolutionZ = kGrid;
  heights->sizeX = heights->sizeZ = (kGrid - 1) * kCell;
  heights->heights.resize(size_t(kGrid) * kGrid);
  // Row by row, with x running fastest. Sample 64 falls on 64 * 2 - 128 = 0, so the middle sample
  // is the world's centre.
  for (int z = 0; z < kGrid; ++z)
    for (int x = 0; x < kGrid; ++x)
      heights->heights[size_t(z) * kGrid + x] = TerrainHeight(x * kCell - kHalf, z * kCell - kHalf);
  auto* terrain = GameObject::Create("Terrain");
  terrain->SetTag("Terrain");
  // The height grid starts at its corner, so the object moves back by half the side. This has to
  // match the offset used when sampling, or the flat field would no longer surround the tractor.
  terrain->transform()->SetPosition({-kHalf, 0, -kHalf});
  terrain->AddComponent<TerrainCollider>()->SetData(heights);
  auto groundMat = Material::Create("Standard");
  groundMat->SetMainTexture(GrassTexture(977));
  groundMat->SetFloat("_Glossiness", 0.1f);
  auto* tr = terrain->AddComponent<MeshRenderer>();
  tr->SetMesh(Meshes::Heightmap(heights->heights, kGrid, kGrid, kCell, 48.f));
  tr->SetSharedMaterial(groundMat);
  co_yield 0.4f;

  // Things to drive at: a ramp, a long 10 % slope up to a plateau, a kerb
  // strip and a dirt track, bales and crates.
  auto concrete = Paint({0.62f, 0.6f, 0.56f, 1}, 0, 0.2f);
  auto dirt = Paint({0.45f, 0.34f, 0.22f, 1}, 0, 0.05f);
  auto hay = Paint({0.85f, 0.72f, 0.35f, 1}, 0, 0.1f);
  auto wood = Paint({0.5f, 0.33f, 0.18f, 1}, 0, 0.25f);
  Solid("Ramp", {14, 0.5f, 24}, {6, 1.2f, 9}, {-12, 0, 0}, concrete);
  // A 10 % grade is an angle of 5.71 degrees. Negated as a pitch it raises the +Z end, and the
  // near end's top comes out at about 1.0 + 0.50 - 1.49 = 0.01, level with the ground.
  float slope = glm::degrees(std::atan(0.1f));
  Solid("Slope", {-22, 1.0f, 10}, {10, 1.0f, 30}, {-slope, 0, 0}, dirt);
  Solid("Plateau", {-22, 1.98f, 31.0f}, {10, 1.0f, 12}, {0, 0, 0}, dirt);
  Solid("Kerb", {0, 0.075f, 40}, {24, 0.15f, 1.2f}, {0, 0, 0}, concrete, "Road");
  Solid("Track", {0, 0.01f, -5}, {4, 0.02f, 60}, {0, 0, 0}, dirt, "Road");
  const vec3 bales[] = {{8, 0.6f, 6},    {9.4f, 0.6f, 7.2f}, {-9, 0.6f, -6}, {-10.5f, 0.6f, -4},
                        {18, 0.6f, -12}, {-16, 0.6f, 22},    {24, 0.6f, 8}};
  for (vec3 p : bales) {
    auto* bale = GameObject::Create("Bale");
    bale->transform()->SetPosition(p);
    // Lays the bale on its side along X; its centre is at 0.6, its radius, so it rests on the
    // ground. Without a rigidbody it stays put when hit.
    bale->transform()->SetEulerAngles({0, 0, 90});
    auto* c = bale->AddComponent<CapsuleCollider>();
    c->SetRadius(0.6f);
    c->SetHeight(1.4f);
    auto* r = bale->AddComponent<MeshRenderer>();
    r->SetMesh(Meshes::Cylinder(0.6f, 1.4f, 24));
    r->SetSharedMaterial(hay);
  }
  // Posts stand at x = -30 to -10 in steps of 4; the rail, 21 m long about -20, overhangs the
  // outer ones by half a metre.
  for (int i = 0; i < 6; ++i) Solid("Fence", {-30.f + i * 4.f, 0.6f, -20}, {0.15f, 1.2f, 0.15f}, {0, 0, 0}, wood);
  Solid("FenceRail", {-20, 0.9f, -20}, {21, 0.1f, 0.08f}, {0, 0, 0}, wood);
  co_yield 0.6f;

  // The tractor and its trolley, parked behind it with two crates aboard.
  ReferenceVehicleOptions tractorOptions;
  tractorOptions.position = {0, 0.02f, 0};
  GameObject* tractor = BuildReferenceTractor(tractorOptions);
  ReferenceVehicleOptions trolleyOptions;
  trolleyOptions.position = {0, 0.05f, -4.83f};
  GameObject* trolley = BuildReferenceTrolley(trolleyOptions);
  auto crateMat = Paint({0.55f, 0.38f, 0.2f, 1}, 0, 0.3f);
  // The centres are 1.4 m apart and a crate is 1.1 m deep, which leaves a gap of 0.3 m. Unlike the
  // scenery they have a rigidbody, so rough driving can shift them.
  for (float z : {-4.2f, -5.6f}) {
    // One scope per crate: it closes at the end of the turn, once collider, body and mesh are all
    // in place.
    CreationScope scope;
    auto* crate = GameObject::Create("Crate");
    scope.SetRoot(crate);
    crate->transform()->SetPosition({0, 1.6f, z});
    crate->AddComponent<BoxCollider>()->SetSize({1.2f, 0.8f, 1.1f});
    crate->AddComponent<Rigidbody>()->SetMass(250.f);
    auto* r = crate->AddComponent<MeshRenderer>();
    r->SetMesh(Meshes::RoundedBox({1.2f, 0.8f, 1.1f}, 0.04f));
    r->SetSharedMaterial(crateMat);
  }
  co_yield 0.8f;

  auto* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform()->SetPosition({6, 4, -10});
  camObj->transform()->LookAt({0, 1, 0});
  auto* cam = camObj->AddComponent<Camera>();
  // Beyond the fog's end at 220, so the hills fade out before they could be clipped.
  cam->farClipPlane = 500;
  camObj->AddComponent<AudioListener>();
  auto* chase = camObj->AddComponent<VehicleCamera>();
  // Far and high enough to see over the trolley, and a little to the side
  // so the first view shows the whole rig.
  chase->TPSDistance = 13.f;
  chase->TPSHeight = 5.5f;

  // The game's driving panel, and a small sandbox read-out at the bottom.
  DrivingPanel drivingPanel = BuildDrivingPanel(tractor->GetComponent<VehicleController>(), chase);
  b::Node canvas = b::Canvas("TestDriveCanvas");
  b::Node panel =
      b::Panel(canvas, "Readout", vec4(0.05f, 0.07f, 0.1f, 0.5f), false).At(b::Anchor::Top, {0, -30}).Size(560, 50);
  b::Node text =
      b::Label(panel, "Readout", "", b::Style::Small().Size(24).Align(TextAnchor::MiddleCenter).NoWrap()).Fill(8);

  // No co_yield lies between here and the end, so the build does not pause with the director half
  // wired.
  auto* director = canvas.go->AddComponent<TestDriveDirector>();
  director->car = tractor->GetComponent<VehicleController>();
  director->trolley = trolley->GetComponent<Trailer>();
  director->readout = text.text();
  director->chase = chase;
  co_return;
}

}  // namespace game
