// The garage's set: a concrete yard in front of a red barn, with the
// tractor on a turntable, under a warm late-afternoon sun. Everything is
// built from the renderer's shapes; repeated props share one mesh and one
// material, so the renderer draws each kind in one instanced batch.

#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_factory.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_art.h"

namespace game {
namespace {

using eng::vec3;
using eng::vec4;

// Swept concrete in large slabs with dark joints.
std::shared_ptr<eng::Texture> ConcreteTexture() {
  return MakeTexture(
      256,
      [](int x, int y, Noise& rnd) {
        const bool joint = (x % 128) < 2 || (y % 128) < 2;
        const float sweep = 0.5f + 0.5f * std::sin(y * 0.35f + std::sin(x * 0.05f) * 2.f);
        float v = 0.62f + 0.05f * sweep + 0.08f * (rnd() - 0.5f);
        if (joint) v *= 0.55f;
        return vec3(v, v * 0.98f, v * 0.95f);
      },
      777);
}

// Vertical barn boards: a plank every 32 pixels, grain along each board.
std::shared_ptr<eng::Texture> BoardTexture() {
  return MakeTexture(
      256,
      [](int x, int y, Noise& rnd) {
        const int plank = x / 32;
        const float edge = (x % 32) < 2 ? 0.55f : 1.f;
        const float grain = 0.9f + 0.1f * std::sin(y * 0.22f + plank * 1.7f + std::sin(y * 0.05f) * 3.f);
        const float tone = 0.92f + 0.08f * std::sin(plank * 2.3f);
        const float v = edge * grain * tone * (0.95f + 0.1f * rnd());
        return vec3(0.62f, 0.13f, 0.10f) * v;
      },
      4242);
}

// Round straw bales: rings of straw with a light wrap band.
std::shared_ptr<eng::Texture> StrawTexture() {
  return MakeTexture(
      128,
      [](int x, int y, Noise& rnd) {
        const float streak = 0.85f + 0.15f * std::sin(x * 0.9f + rnd() * 2.f);
        (void)y;
        return vec3(0.86f, 0.70f, 0.36f) * streak * (0.9f + 0.2f * rnd());
      },
      99);
}

std::shared_ptr<eng::Material> Paint(vec4 color, float metallic, float smoothness,
                                     std::shared_ptr<eng::Texture> texture = nullptr) {
  auto m = eng::Material::Create("Standard");
  m->SetColor("_Color", color);
  m->SetFloat("_Metallic", metallic);
  m->SetFloat("_Glossiness", smoothness);
  if (texture) m->SetMainTexture(std::move(texture));
  return m;
}

eng::GameObject* Prop(eng::Transform* parent, const char* name, const std::shared_ptr<eng::Mesh>& mesh,
                      const std::shared_ptr<eng::Material>& mat, vec3 pos, vec3 euler = vec3(0.f),
                      vec3 scale = vec3(1.f), bool shadows = true) {
  auto* go = eng::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(pos);
  go->transform()->SetLocalEulerAngles(euler);
  go->transform()->SetLocalScale(scale);
  auto* r = go->AddComponent<eng::MeshRenderer>();
  r->SetMesh(mesh);
  r->SetSharedMaterial(mat);
  r->castShadows = shadows;
  return go;
}

void BuildBarn(eng::Transform* root) {
  auto board = Paint({1, 1, 1, 1}, 0.f, 0.18f, BoardTexture());
  auto trim = Paint({0.93f, 0.92f, 0.88f, 1}, 0.f, 0.3f);
  auto roof = Paint({0.23f, 0.25f, 0.28f, 1}, 0.35f, 0.45f);
  auto dark = Paint({0.16f, 0.09f, 0.07f, 1}, 0.f, 0.1f);
  auto box = eng::Meshes::Box({1, 1, 1});

  auto* barn = eng::GameObject::Create("Barn", root);
  // Square to the garage camera's first view, some thirty metres behind the tractor.
  barn->transform()->SetLocalPosition({-16.f, 0.f, -24.f});
  barn->transform()->SetLocalEulerAngles({0.f, 35.f, 0.f});
  eng::Transform* b = barn->transform();
  Prop(b, "Walls", box, board, {0, 3.6f, 0}, {}, {15.f, 7.2f, 10.f});
  // Gambrel roof: two steep lower slopes and two shallow upper ones.
  Prop(b, "RoofLowL", box, roof, {-5.4f, 8.2f, 0}, {0, 0, 58}, {4.6f, 0.3f, 10.6f});
  Prop(b, "RoofLowR", box, roof, {5.4f, 8.2f, 0}, {0, 0, -58}, {4.6f, 0.3f, 10.6f});
  Prop(b, "RoofTopL", box, roof, {-2.55f, 10.65f, 0}, {0, 0, 22}, {5.6f, 0.3f, 10.6f});
  Prop(b, "RoofTopR", box, roof, {2.55f, 10.65f, 0}, {0, 0, -22}, {5.6f, 0.3f, 10.6f});
  // The gable wall under the roof, in the same boards.
  Prop(b, "GableLow", box, board, {0, 8.3f, 4.6f}, {}, {10.f, 2.2f, 0.6f});
  Prop(b, "GableTop", box, board, {0, 10.0f, 4.6f}, {}, {5.6f, 1.6f, 0.6f});
  for (float x : {-7.5f, 7.5f}) Prop(b, "CornerTrim", box, trim, {x, 3.6f, 5.02f}, {}, {0.35f, 7.2f, 0.12f});
  Prop(b, "EaveTrim", box, trim, {0, 7.25f, 5.02f}, {}, {15.2f, 0.3f, 0.12f});
  // Big sliding door with the white X bracing of a farm barn.
  Prop(b, "Door", box, dark, {0, 2.6f, 5.03f}, {}, {5.6f, 5.2f, 0.1f});
  Prop(b, "DoorFrame", box, trim, {0, 5.3f, 5.08f}, {}, {6.0f, 0.3f, 0.1f});
  for (float x : {-2.9f, 0.f, 2.9f}) Prop(b, "DoorPost", box, trim, {x, 2.6f, 5.08f}, {}, {0.25f, 5.2f, 0.1f});
  for (float side : {-1.45f, 1.45f})
    for (float a : {49.f, -49.f}) Prop(b, "DoorBrace", box, trim, {side, 2.6f, 5.1f}, {0, 0, a}, {0.22f, 6.6f, 0.08f});
  // Hay loft opening.
  Prop(b, "Loft", box, dark, {0, 8.2f, 4.93f}, {}, {2.2f, 1.8f, 0.1f});
  Prop(b, "LoftTrim", box, trim, {0, 9.18f, 4.98f}, {}, {2.6f, 0.22f, 0.1f});

  // A grain silo beside it.
  auto steel = Paint({0.72f, 0.74f, 0.76f, 1}, 0.85f, 0.55f);
  const vec3 silo{-26.f, 0.f, -6.f};
  Prop(root, "Silo", eng::Meshes::Cylinder(2.3f, 12.f, 40), steel, silo + vec3(0, 6.f, 0));
  Prop(root, "SiloDome", eng::Meshes::Sphere(2.3f, 40, 20), steel, silo + vec3(0, 12.f, 0), {}, {1.f, 0.55f, 1.f});
  auto bands = eng::Meshes::Tube(2.36f, 2.3f, 0.18f, 40);
  for (float y : {2.f, 4.5f, 7.f, 9.5f}) Prop(root, "SiloBand", bands, trim, silo + vec3(0, y, 0));
}

void BuildYardProps(eng::Transform* root) {
  auto straw = Paint({1, 1, 1, 1}, 0.f, 0.05f, StrawTexture());
  auto bale = eng::Meshes::Cylinder(0.8f, 1.25f, 28);
  // Round bales stacked by the fence, either side of the first view.
  const vec3 bales[] = {
      {-10.6f, 0.8f, -4.2f}, {-11.4f, 0.8f, -2.5f}, {-11.0f, 2.3f, -3.4f}, {4.2f, 0.8f, -11.2f}, {2.6f, 0.8f, -12.0f}};
  const float turns[] = {20, 35, 28, 75, 95};
  for (int i = 0; i < 5; ++i) Prop(root, "HayBale", bale, straw, bales[i], {0, turns[i], 90});

  // A post-and-rail fence round the back of the yard, the barn beyond it.
  auto wood = Paint({0.45f, 0.33f, 0.22f, 1}, 0.f, 0.12f);
  auto post = eng::Meshes::Box({0.16f, 1.3f, 0.16f});
  auto rail = eng::Meshes::Box({1, 0.12f, 0.07f});
  const float radius = 14.5f;
  auto at = [radius](float degrees) {
    const float a = glm::radians(degrees);
    return vec3(std::cos(a) * radius, 0.62f, std::sin(a) * radius);
  };
  for (float deg = 100.f; deg <= 350.f; deg += 7.f) {
    const vec3 p = at(deg), q = at(deg + 7.f);
    Prop(root, "FencePost", post, wood, p);
    if (deg + 7.f > 350.f) break;
    const vec3 mid = (p + q) * 0.5f, d = q - p;
    const float yaw = glm::degrees(std::atan2(-d.z, d.x));
    for (float h : {-0.15f, 0.35f})
      Prop(root, "FenceRail", rail, wood, mid + vec3(0, h, 0), {0, yaw, 0}, {glm::length(d), 1, 1});
  }

  // Trees on the skyline.
  auto bark = Paint({0.33f, 0.24f, 0.17f, 1}, 0.f, 0.08f);
  auto leaves = Paint({0.20f, 0.40f, 0.16f, 1}, 0.f, 0.1f);
  auto leavesLight = Paint({0.30f, 0.50f, 0.20f, 1}, 0.f, 0.1f);
  auto trunk = eng::Meshes::Cylinder(0.35f, 4.f, 12);
  auto crown = eng::Meshes::Sphere(2.6f, 20, 12);
  const vec3 trees[] = {{-24, 0, -30}, {-17, 0, -34}, {19, 0, -31}, {27, 0, -24}, {-30, 0, -16},
                        {33, 0, -12},  {12, 0, -38},  {-6, 0, -40}, {-36, 0, 2},  {38, 0, 6}};
  for (size_t i = 0; i < std::size(trees); ++i) {
    const vec3 t = trees[i];
    const float s = 0.8f + 0.12f * static_cast<float>(i % 4);
    Prop(root, "Trunk", trunk, bark, t + vec3(0, 2.f * s, 0), {}, vec3(s));
    Prop(root, "Crown", crown, i % 2 ? leaves : leavesLight, t + vec3(0, 5.f * s, 0), {0, i * 37.f, 0},
         vec3(s, s * 0.9f, s));
    Prop(root, "Crown", crown, leaves, t + vec3(1.2f * s, 6.2f * s, 0.6f * s), {}, vec3(s * 0.7f));
  }
}

}  // namespace

void BuildShowroom() {
  using namespace eng;
  RenderSettings::ResetForScene();
  auto sky = Material::Create("Skybox/Gradient");
  sky->SetColor("_SkyColor", {0.36f, 0.56f, 0.86f, 1});
  sky->SetColor("_HorizonColor", {0.92f, 0.82f, 0.66f, 1});
  sky->SetColor("_GroundColor", {0.42f, 0.40f, 0.34f, 1});
  RenderSettings::skybox = sky;
  RenderSettings::ambientIntensity = 1.f;
  RenderSettings::ambientSkyColor = {0.56f, 0.64f, 0.80f, 1};
  RenderSettings::ambientEquatorColor = {0.62f, 0.56f, 0.48f, 1};
  RenderSettings::ambientGroundColor = {0.30f, 0.28f, 0.22f, 1};
  RenderSettings::fog = true;
  RenderSettings::fogColor = {0.86f, 0.82f, 0.74f, 1};
  RenderSettings::fogStartDistance = 30;
  RenderSettings::fogEndDistance = 160;

  auto* root = GameObject::Create("Showroom");
  Transform* r = root->transform();

  // Warm sun from the front left, low enough for long soft shadows behind the tractor.
  AddSun({.euler = {38, 200, 0}, .color = {1.f, 0.93f, 0.80f, 1}, .intensity = 1.3f, .shadowStrength = 0.75f}, r);

  auto ground = Paint({1, 1, 1, 1}, 0.f, 0.1f, GrassTexture());
  Prop(r, "Ground", Meshes::Plane(300, 300, 1, 60), ground, {0, -0.07f, 0}, {}, vec3(1.f), false);
  auto concrete = Paint({1, 1, 1, 1}, 0.f, 0.22f, ConcreteTexture());
  Prop(r, "Yard", Meshes::Cylinder(10.f, 0.06f, 64), concrete, {0, -0.03f, 0}, {}, vec3(1.f), false);
  // The turntable: a dark polished disc with a yellow rim, flush with the yard.
  auto disc = Paint({0.12f, 0.13f, 0.15f, 1}, 0.6f, 0.72f);
  auto rimPaint = Paint({1.f, 0.72f, 0.12f, 1}, 0.7f, 0.6f);
  Prop(r, "Turntable", Meshes::Cylinder(4.2f, 0.02f, 72), disc, {0, 0.002f, 0}, {}, vec3(1.f), false);
  Prop(r, "TurntableRim", Meshes::Tube(4.4f, 4.2f, 0.05f, 72), rimPaint, {0, 0.01f, 0}, {}, vec3(1.f), false);

  // What the tractors stand on.
  auto* floor = GameObject::Create("Floor", r);
  auto* box = floor->AddComponent<BoxCollider>();
  box->SetSize({80.f, 1.f, 80.f});
  box->SetCenter({0.f, -0.5f, 0.f});

  BuildBarn(r);
  BuildYardProps(r);
}

}  // namespace game
