/*
 * Assembles a still life that exercises the renderer's features side by side, in one pass with no
 * suspension. Atmosphere, camera and sun are set first, then come the ground, the shapes, the
 * lamp, the smoke, the line and the text. Two local helpers make the materials and the mesh
 * objects, which get no colliders, so nothing here can be driven on or bumped into. Positions are
 * world coordinates with the ground at height 0, and most shapes are placed by half their height
 * so that they rest on it.
 */
#include "scenes/render_test_scene.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/lens_flare.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_factory.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "scenes/scene_art.h"

namespace game {
namespace {

// Turns its object about Y; keeps the sandbox alive on screen.
class Spin final : public eng::Component {
 public:
  float degreesPerSecond = 20;
  // Scaling by the frame time keeps the speed independent of the frame rate: at 20 degrees per
  // second a frame of 0.05 s turns the object by 1 degree.
  void Update() override { transform()->Rotate({0, degreesPerSecond * eng::Time::deltaTime(), 0}); }
};

// Position and rotation are written while the object has no parent; a caller that parents it
// afterwards decides how they are then read.
eng::GameObject* Shape(const char* name, std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> mat,
                       eng::vec3 pos, eng::vec3 euler = eng::vec3(0)) {
  auto* obj = eng::GameObject::Create(name);
  obj->transform()->SetPosition(pos);
  obj->transform()->SetEulerAngles(euler);
  auto* r = obj->AddComponent<eng::MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterial(std::move(mat));
  return obj;
}

// Metallic is 0 for paint, rubber or plastic and 1 for bare metal; smoothness runs from 0 (matte)
// to 1 (mirror-like).
std::shared_ptr<eng::Material> Paint(eng::vec4 color, float metallic, float smoothness) {
  auto m = eng::Material::Create("Standard");
  m->SetColor("_Color", color);
  m->SetFloat("_Metallic", metallic);
  m->SetFloat("_Glossiness", smoothness);
  return m;
}

}  // namespace

eng::SceneBuild BuildRenderTestScene(eng::Scene&) {
  using namespace eng;
  RenderSettings::ResetForScene();
  auto sky = Material::Create("Skybox/Gradient");
  RenderSettings::skybox = sky;
  RenderSettings::ambientIntensity = 1.0f;
  RenderSettings::ambientSkyColor = {0.50f, 0.62f, 0.80f, 1};
  RenderSettings::ambientEquatorColor = {0.50f, 0.52f, 0.52f, 1};
  RenderSettings::ambientGroundColor = {0.32f, 0.30f, 0.25f, 1};
  RenderSettings::fog = true;
  RenderSettings::fogColor = {0.74f, 0.82f, 0.90f, 1};
  RenderSettings::fogStartDistance = 25;
  RenderSettings::fogEndDistance = 140;

  auto* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform()->SetPosition({0, 3.2f, -9.5f});
  camObj->transform()->LookAt({0, 1.0f, 1.0f});
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 55;
  // Well past the fog's end at 140, so distant geometry has faded out before the far plane could
  // cut it off.
  cam->farClipPlane = 400;

  AddSun({.euler = {42, -40, 0}, .color = {1, 0.95f, 0.86f, 1}, .intensity = 1.25f, .shadowStrength = 0.85f});

  auto ground = Material::Create("Standard");
  ground->SetMainTexture(GrassTexture());
  ground->SetFloat("_Glossiness", 0.12f);
  Shape("Ground", Meshes::Plane(200, 200, 1, 40), ground, {0, 0, 0});

  auto water = Material::Create("Water");
  water->SetColor("_Diffuse", {0.12f, 0.36f, 0.50f, 1});
  // Raised 2 cm so that the water and the ground planes do not fight for the same depth.
  Shape("Pond", Meshes::Plane(14, 8, 24), water, {9, 0.02f, 9});

  // A row of finishes: matte, glossy plastic, brushed metal, polished gold.
  Shape("Matte Box", Meshes::RoundedBox({1.6f, 1.6f, 1.6f}, 0.12f), Paint({0.85f, 0.15f, 0.12f, 1}, 0, 0.15f),
        {-3.6f, 0.8f, 0.5f}, {0, 25, 0});
  Shape("Glossy Sphere", Meshes::Sphere(0.9f, 48, 24), Paint({0.10f, 0.35f, 0.85f, 1}, 0, 0.85f), {-1.2f, 0.9f, -0.6f});
  Shape("Steel Cylinder", Meshes::Cylinder(0.6f, 1.8f, 40), Paint({0.75f, 0.75f, 0.78f, 1}, 1, 0.55f),
        {1.1f, 0.9f, 0.4f});
  Shape("Gold Capsule", Meshes::Capsule(0.45f, 1.9f), Paint({1.0f, 0.78f, 0.30f, 1}, 1, 0.85f), {3.0f, 0.95f, -0.4f},
        {0, 0, 0});
  Shape("Cone", Meshes::Cone(0.7f, 1.4f, 40), Paint({0.95f, 0.55f, 0.10f, 1}, 0, 0.4f), {4.8f, 0.7f, 1.2f});

  // A tractor wheel: rubber tyre around a painted rim whose lip takes the chrome second layer.
  auto* wheel = GameObject::Create("Wheel");
  // The centre's height equals the tyre's radius, 1.05, so the tread just touches the ground.
  wheel->transform()->SetPosition({-1.0f, 1.05f, 3.2f});
  wheel->transform()->SetEulerAngles({0, 60, 0});
  // At 0 the wheel stands still. A nonzero value would turn tyre and rim together, since both hang
  // under this object, and about the vertical axis, not the axle.
  wheel->AddComponent<Spin>()->degreesPerSecond = 0;
  auto tyre =
      Meshes::Tyre({.radius = 1.05f, .width = 0.6f, .rimRadius = 0.62f, .treadBlocks = 20, .treadDepth = 0.06f});
  auto* t = Shape("Tyre", tyre, Paint({0.09f, 0.09f, 0.09f, 1}, 0, 0.3f), {0, 0, 0});
  // With false the tyre's zero position and rotation are kept as local values, so it lands on the
  // wheel's centre and takes its 60 degree turn instead of staying at the world's origin.
  t->transform()->SetParent(wheel->transform(), false);
  auto rim = Paint({0.9f, 0.75f, 0.1f, 1}, 0.3f, 0.6f);
  rim->SetColor("_Color2", {1, 1, 1, 1});
  rim->SetFloat("_Metallic2", 1);
  rim->SetFloat("_Glossiness2", 0.75f);
  // A cylinder stands along Y, and the 90 degree roll lays it along X, the axle. Its radius
  // matches the tyre's rimRadius of 0.62, and its width of 0.5 against 0.6 leaves it 5 cm inside
  // the tyre on both sides.
  auto* r = Shape("Rim", Meshes::Cylinder(0.62f, 0.5f, 40), rim, {0, 0, 0}, {0, 0, 90});
  r->transform()->SetParent(wheel->transform(), false);

  // A lamp post with a spot light pooling on the ground, and its flare.
  Shape("Lamp Post", Meshes::Cylinder(0.08f, 3.4f, 16), Paint({0.2f, 0.2f, 0.22f, 1}, 1, 0.4f), {-6.2f, 1.7f, -1.2f});
  auto* lampObj = GameObject::Create("Lamp");
  lampObj->transform()->SetPosition({-5.8f, 3.4f, -1.2f});
  // Pitched 70 degrees down from a height of 3.4, the beam's axis meets the ground after 3.4 / sin
  // 70 = 3.6 units, well within the range of 9.
  lampObj->transform()->SetEulerAngles({70, 60, 0});
  auto* spot = lampObj->AddComponent<Light>();
  spot->type = LightType::Spot;
  spot->color = {1.0f, 0.62f, 0.25f, 1};
  spot->intensity = 6;
  spot->range = 9;
  spot->spotAngle = 60;
  auto* flare = lampObj->AddComponent<LensFlare>();
  flare->brightness = 0.45f;
  flare->color = {1, 0.75f, 0.45f, 1};

  // A chimney puffing smoke.
  Shape("Chimney", Meshes::Tube(0.3f, 0.22f, 2.2f, 24), Paint({0.35f, 0.25f, 0.22f, 1}, 0, 0.2f), {6.5f, 1.1f, 5.0f});
  auto* smoke = GameObject::Create("Smoke");
  // The chimney's top is at 1.1 + 1.1 = 2.2, so the smoke starts 5 cm above its mouth. The -90
  // degree pitch below points the emitter straight up.
  smoke->transform()->SetPosition({6.5f, 2.25f, 5.0f});
  smoke->transform()->SetEulerAngles({-90, 0, 0});
  auto* ps = smoke->AddComponent<ParticleSystem>();
  ps->main.startLifetime = 3.5f;
  ps->main.startSpeed = 1.4f;
  ps->main.startSize = 0.7f;
  ps->main.startSizeMin = 0.45f;
  ps->main.startColor = {0.92f, 0.92f, 0.92f, 0.8f};
  // Negative gravity lets the puffs drift upwards faster as they age.
  ps->main.gravityModifier = -0.03f;
  ps->shape.angle = 12;
  // With a lifetime of 3.5 s this settles at about 14 * 3.5 = 49 live particles.
  ps->emission.rateOverTime = 14;
  ps->colorOverLifetime.enabled = true;
  // Alpha rises from zero over the first tenth of a life, 0.35 s, and falls back to zero at the
  // end, so puffs neither pop in nor vanish abruptly.
  ps->colorOverLifetime.color = Gradient{{0, {1, 1, 1, 0.0f}}, {0.1f, {1, 1, 1, 0.8f}}, {1, {0.7f, 0.7f, 0.7f, 0}}};
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.endMultiplier = 3.0f;
  // Emitted before the simulation so that these 20 age with it. They are 2 s into a life of 3.5 s
  // when the scene appears; emitted afterwards they would sit in a clump at the mouth.
  ps->Emit(20);
  ps->Simulate(2.0f);  // already smoking on the first frame

  // A route guide line across the ground.
  auto* route = GameObject::Create("Route");
  auto* line = route->AddComponent<LineRenderer>();
  // The points lie 5 cm up to keep the strip from sinking into the ground plane.
  line->SetPositions({{-7, 0.05f, -4}, {-3, 0.05f, -2.5f}, {0, 0.05f, -3.2f}, {3.5f, 0.05f, -2.2f}, {7, 0.05f, -3.5f}});
  line->startWidth = line->endWidth = 0.35f;
  line->startColor = {0.2f, 0.9f, 1.0f, 0.9f};
  line->endColor = {0.2f, 1.0f, 0.4f, 0.9f};

  // World-space text floating above the shapes.
  auto* label = GameObject::Create("Label");
  label->transform()->SetPosition({0, 3.6f, 2.0f});
  label->transform()->SetEulerAngles({-8, 0, 0});
  auto* text = label->AddComponent<TextMesh>();
  text->SetText("TRACTOR RENDER TEST");
  text->fontSize = 64;
  text->bold = true;
  text->characterSize = 0.1f;
  text->color = {1.0f, 0.85f, 0.1f, 1};
  co_return;
}

}  // namespace game
