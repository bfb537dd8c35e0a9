// The fair ground around the tug-of-war: grass and the dirt strip, fences,
// stands with the crowd, bunting with fairy bulbs across the strip, lamp
// posts, banners, stalls, a big wheel, trees; and the hooks on the rig.
//
// Repeated pieces are merged into a few meshes with vertex colours (one
// draw call per material and group) so the software rasteriser keeps up.

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_factory.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "scenes/scene_art.h"
#include "scenes/tochan_scene.h"
#include "tochan/arena_props.h"
#include "tochan/tochan_options.h"

namespace game {

namespace {

using eng::vec3;
using eng::vec4;
using L = TochanArenaLayout;

// Pieces merged into one mesh, each with its own colour.
struct Batch {
  std::shared_ptr<eng::Mesh> mesh = std::make_shared<eng::Mesh>();

  void Add(const eng::Mesh& part, vec3 pos, vec3 euler, vec3 scale, vec4 colour) {
    const size_t first = mesh->vertices.size();
    eng::mat4 m = glm::translate(eng::mat4(1.f), pos) * glm::mat4_cast(eng::EulerToQuat(euler)) *
                  glm::scale(eng::mat4(1.f), scale);
    mesh->Append(part, m);
    mesh->colors.resize(mesh->vertices.size(), vec4(1.f));
    for (size_t i = first; i < mesh->colors.size(); ++i) mesh->colors[i] = colour;
  }
  void Add(const eng::Mesh& part, vec3 pos, vec4 colour) { Add(part, pos, vec3(0.f), vec3(1.f), colour); }

  eng::GameObject* Emit(const std::string& name, std::shared_ptr<eng::Material> material,
                        eng::Transform* parent = nullptr, bool shadows = true) {
    mesh->name = name;
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    auto* go = eng::GameObject::Create(name, parent);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(std::move(material));
    r->castShadows = shadows;
    return go;
  }
};

std::shared_ptr<eng::Material> Lit(float gloss = 0.15f, vec4 colour = vec4(1.f)) {
  auto m = eng::Material::Create("Standard");
  m->SetColor("_Color", colour);
  m->SetFloat("_Glossiness", gloss);
  m->SetFloat("_Metallic", 0.f);
  return m;
}

std::shared_ptr<eng::Material> Glow() {
  // Bulbs and lamp globes light themselves, by day and by night.
  return eng::Material::Create("Unlit/Color");
}

vec4 Hex(uint32_t rgb) { return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, 1.f}; }

// The fair's colours: saffron, marigold, pink, parrot green, indigo, white, red.
const vec4 kFairColours[] = {Hex(0xF28C28), Hex(0xFFC629), Hex(0xE8457C), Hex(0x5DBB3F),
                             Hex(0x3B4CC0), Hex(0xF4F1E8), Hex(0xD7263D)};
const vec4 kBulbColours[] = {Hex(0xFFD27A), Hex(0xFF8A5C), Hex(0xFFF1C2), Hex(0x9FE8FF), Hex(0xFF7AD1)};
const vec4 kSkin[] = {Hex(0x8D5A3B), Hex(0xA8704A), Hex(0x6E4228), Hex(0xC08A5E)};

std::shared_ptr<eng::Texture> DirtTexture() {
  return MakeTexture(
      256,
      [](int x, int y, Noise& n) {
        // Packed earth with pebbles and the ruts of earlier pulls along the strip.
        float v = 0.85f + 0.15f * n();
        float rut = 0.5f + 0.5f * std::cos((x / 256.f) * 6.2832f * 6.f);
        v -= 0.08f * rut * rut;
        if (n() > 0.985f) v += 0.25f;
        (void)y;
        return vec3(0.50f, 0.37f, 0.24f) * v;
      },
      4242);
}

eng::GameObject* Static(const char* name, vec3 centre, vec3 size, std::shared_ptr<eng::Material> mat,
                        bool collide = false) {
  auto* go = eng::GameObject::Create(name);
  go->transform()->SetPosition(centre);
  auto* r = go->AddComponent<eng::MeshRenderer>();
  r->SetMesh(eng::Meshes::Box(size));
  r->SetSharedMaterial(std::move(mat));
  if (collide) go->AddComponent<eng::BoxCollider>()->SetSize(size);
  return go;
}

// A string of pennants hanging between two points, sagging in the middle,
// with a bulb between every pair of flags.
void Bunting(Batch& flags, Batch& bulbs, vec3 a, vec3 b, float sag, int count, int seed) {
  const auto bulb = eng::Meshes::Sphere(0.07f, 6, 4);
  auto flag = std::make_shared<eng::Mesh>();
  {
    // A downward triangle, both faces (it is seen from either side).
    flag->vertices = {{-0.18f, 0, 0}, {0.18f, 0, 0}, {0, -0.42f, 0}, {-0.18f, 0, 0}, {0.18f, 0, 0}, {0, -0.42f, 0}};
    flag->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    flag->indices = {0, 1, 2, 3, 5, 4};
  }
  const vec3 along = b - a;
  const float yaw = glm::degrees(std::atan2(along.x, along.z)) + 90.f;
  for (int i = 0; i <= count; ++i) {
    const float t = (i + 0.5f) / (count + 1.f);
    const float drop = sag * (1.f - (2.f * t - 1.f) * (2.f * t - 1.f));
    const vec3 p = a + along * t - vec3(0, drop, 0);
    flags.Add(*flag, p, vec3(0, yaw, 0), vec3(1.f), kFairColours[(i + seed) % 7]);
    const float tb = (i + 1.f) / (count + 1.f);
    const float dropB = sag * (1.f - (2.f * tb - 1.f) * (2.f * tb - 1.f));
    if (i < count) bulbs.Add(*bulb, a + along * tb - vec3(0, dropB + 0.05f, 0), kBulbColours[(i + seed) % 5]);
  }
  // The cord itself: short dark segments following the sag.
  const auto cord = eng::Meshes::Box(vec3(0.02f, 0.02f, 1.f));
  const int segments = 12;
  for (int s = 0; s < segments; ++s) {
    const float t0 = float(s) / segments, t1 = float(s + 1) / segments;
    auto at = [&](float t) { return a + along * t - vec3(0, sag * (1.f - (2.f * t - 1.f) * (2.f * t - 1.f)), 0); };
    const vec3 p0 = at(t0), p1 = at(t1), d = p1 - p0;
    const float len = glm::length(d);
    const float pitch = -glm::degrees(std::asin(d.y / len));
    flags.Add(*cord, (p0 + p1) * 0.5f, vec3(pitch, yaw - 90.f, 0), vec3(1, 1, len), Hex(0x2A2420));
  }
}

// One seated or standing fair-goer facing the strip, `side` +1 or -1 in x.
void Figure(Batch& people, vec3 at, float side, Noise& n) {
  // Few facets: a hundred and more of them stand in view at once.
  static const std::shared_ptr<eng::Mesh> body = eng::Meshes::Capsule(0.2f, 0.95f, 6, 1);
  static const std::shared_ptr<eng::Mesh> head = eng::Meshes::Sphere(0.125f, 6, 4);
  static const std::shared_ptr<eng::Mesh> arm = eng::Meshes::Box(vec3(0.08f, 0.55f, 0.08f));
  static const std::shared_ptr<eng::Mesh> turban = eng::Meshes::Cylinder(0.135f, 0.1f, 6);
  const vec4 clothes = kFairColours[int(n() * 7) % 7] * (0.75f + 0.25f * n());
  const vec4 skin = kSkin[int(n() * 4) % 4];
  const float h = 0.9f + 0.2f * n();
  people.Add(*body, at + vec3(0, 0.5f * h, 0), vec3(0), vec3(1, h, 1), vec4(vec3(clothes), 1));
  people.Add(*head, at + vec3(0, 1.02f * h, 0), skin);
  if (n() < 0.45f) people.Add(*turban, at + vec3(0, 1.12f * h, 0), kFairColours[int(n() * 7) % 7]);
  // Half of them have their arms up already; the rest clap at their sides.
  const bool up = n() < 0.5f;
  for (float s : {-1.f, 1.f}) {
    const float roll = up ? s * 155.f : s * 20.f;
    const vec3 shoulder = at + vec3(0, 0.8f * h, 0) + vec3(0, 0, s * 0.24f) * side;
    const vec3 off = up ? vec3(0, 0.24f, 0) : vec3(0, -0.2f, 0);
    people.Add(*arm, shoulder + off + vec3(0, 0, s * 0.05f) * side, vec3(roll * side, 0, 0), vec3(1), skin);
  }
}

void BuildStand(float side, float zFrom, float zTo, std::vector<ArenaCrowd::Group>& groups, Noise& n,
                const std::shared_ptr<eng::Material>& wood, const std::shared_ptr<eng::Material>& peopleMat) {
  // Three steps of planks, the first just behind the fence.
  const float x0 = side * 6.6f;
  Batch planks;
  const auto step = eng::Meshes::Box(vec3(1.4f, 1.f, 1.f));
  for (int row = 0; row < 3; ++row) {
    const float h = 0.35f + row * 0.45f;
    planks.Add(*step, vec3(x0 + side * row * 1.4f, h * 0.5f, (zFrom + zTo) * 0.5f), vec3(0), vec3(1, h, zTo - zFrom),
               Hex(0x7A5230) * (0.9f + 0.05f * row));
  }
  planks.Emit("Stand", wood);
  // The crowd in groups of a few metres that bob on their own.
  const float groupLength = 4.f;
  for (float z0 = zFrom; z0 < zTo - 0.1f; z0 += groupLength) {
    Batch people;
    auto* root = eng::GameObject::Create("CrowdGroup");
    for (int row = 0; row < 3; ++row) {
      const float h = 0.35f + row * 0.45f;
      for (float z = z0 + 0.4f; z < std::min(z0 + groupLength, zTo) - 0.2f; z += 0.8f) {
        if (n() < 0.12f) continue;  // gaps where someone went for chai
        Figure(people, vec3(x0 + side * (row * 1.4f + 0.1f * n()), h, z + 0.2f * (n() - 0.5f)), side, n);
      }
    }
    eng::GameObject* go = people.Emit("Crowd", peopleMat, root->transform(), false);
    (void)go;
    groups.push_back({root->transform(), 0.f, n() * 6.28f});
  }
}

void LampPost(vec3 base, Batch& poles, Batch& globes) {
  const auto pole = eng::Meshes::Cylinder(0.09f, 1.f, 8);
  poles.Add(*pole, base + vec3(0, 3.4f, 0), vec3(0), vec3(1, 6.8f, 1), Hex(0x3A3A3E));
  poles.Add(*eng::Meshes::Box(vec3(1.6f, 0.08f, 0.08f)), base + vec3(0, 6.7f, 0), Hex(0x3A3A3E));
  for (float s : {-0.7f, 0.7f}) globes.Add(*eng::Meshes::Sphere(0.22f, 10, 6), base + vec3(s, 6.45f, 0), Hex(0xFFE2A0));
}

// The lamps' light on the strip: two lights between the posts of each side.
// Every lit pixel pays for every light that reaches it, so they only come on
// when the sun is low (see ArenaLamps).
std::vector<eng::Light*> LampLights() {
  std::vector<eng::Light*> out;
  for (float x : {-7.f, 7.f}) {
    auto* go = eng::GameObject::Create("LampLight");
    go->transform()->SetPosition({x, 6.2f, 0.f});
    auto* l = go->AddComponent<eng::Light>();
    l->type = eng::LightType::Point;
    l->color = Hex(0xFFD08A);
    l->intensity = 2.f;
    l->range = 19.f;
    out.push_back(l);
  }
  return out;
}

eng::GameObject* Banner(const char* text, const char* sub, vec3 at, float yaw, vec4 cloth, float width) {
  auto* root = eng::GameObject::Create("Banner");
  root->transform()->SetPosition(at);
  root->transform()->SetEulerAngles({0, yaw, 0});
  Batch frame;
  const auto post = eng::Meshes::Cylinder(0.07f, 1.f, 8);
  for (float s : {-0.5f, 0.5f})
    frame.Add(*post, vec3(s * (width + 0.2f), 1.9f, 0.05f), vec3(0), vec3(1, 3.8f, 1), Hex(0x5C3B1E));
  frame.Add(*eng::Meshes::Box(vec3(width, 1.5f, 0.05f)), vec3(0, 2.8f, 0), cloth);
  frame.Add(*eng::Meshes::Box(vec3(width, 0.12f, 0.06f)), vec3(0, 3.6f, 0), Hex(0xFFC629));
  frame.Add(*eng::Meshes::Box(vec3(width, 0.12f, 0.06f)), vec3(0, 2.0f, 0), Hex(0xFFC629));
  frame.Emit("Cloth", Lit(0.1f), root->transform());
  auto* title = eng::GameObject::Create("Title", root->transform());
  title->transform()->SetLocalPosition({0, 3.0f, -0.04f});
  auto* t = title->AddComponent<eng::TextMesh>();
  t->SetText(text);
  t->fontSize = 64;
  t->characterSize = 0.11f;
  t->bold = true;
  t->color = Hex(0xFFF4D6);
  t->anchor = eng::TextAnchor::MiddleCenter;
  auto* subObj = eng::GameObject::Create("Subtitle", root->transform());
  subObj->transform()->SetLocalPosition({0, 2.4f, -0.04f});
  auto* s = subObj->AddComponent<eng::TextMesh>();
  s->SetText(sub);
  s->fontSize = 48;
  s->characterSize = 0.07f;
  s->color = Hex(0xFFC629);
  s->anchor = eng::TextAnchor::MiddleCenter;
  return root;
}

void Stall(Batch& tents, vec3 at, vec4 a, vec4 b) {
  const auto cloth = eng::Meshes::Cylinder(1.f, 1.f, 12, false);
  const auto roof = eng::Meshes::Cone(1.f, 1.f, 12);
  tents.Add(*cloth, at + vec3(0, 1.1f, 0), vec3(0), vec3(1.8f, 2.2f, 1.8f), a);
  tents.Add(*roof, at + vec3(0, 2.2f, 0), vec3(0), vec3(2.2f, 1.5f, 2.2f), b);
  tents.Add(*eng::Meshes::Sphere(0.15f, 6, 4), at + vec3(0, 3.75f, 0), Hex(0xFFC629));
}

void BigWheel(vec3 at, float yaw) {
  auto* root = eng::GameObject::Create("BigWheel");
  root->transform()->SetPosition(at);
  root->transform()->SetEulerAngles({0, yaw, 0});
  Batch frame;
  const auto leg = eng::Meshes::Box(vec3(0.25f, 1.f, 0.25f));
  const float hub = 8.5f;
  for (float side : {-1.2f, 1.2f})
    for (float s : {-1.f, 1.f})
      frame.Add(*leg, vec3(s * 2.6f, hub * 0.5f, side), vec3(0, 0, -s * 17.f), vec3(1, hub * 1.05f, 1), Hex(0xE8E4DA));
  frame.Emit("WheelStand", Lit(0.3f), root->transform());

  auto* wheel = eng::GameObject::Create("Wheel", root->transform());
  wheel->transform()->SetLocalPosition({0, hub, 0});
  wheel->AddComponent<SlowSpin>()->axis = vec3(0, 0, 1);
  Batch rim, bulbs;
  const auto ring = eng::Meshes::Tube(7.f, 6.75f, 0.25f, 40);
  for (float z : {-1.1f, 1.1f}) rim.Add(*ring, vec3(0, 0, z), vec3(90, 0, 0), vec3(1), Hex(0xE8E4DA));
  const auto spoke = eng::Meshes::Box(vec3(0.08f, 7.f, 0.08f));
  const auto cabin = eng::Meshes::Box(vec3(0.9f, 0.9f, 1.6f));
  const auto bulb = eng::Meshes::Sphere(0.1f, 5, 3);
  const int n = 12;
  for (int i = 0; i < n; ++i) {
    const float a = i * 360.f / n;
    const float r = glm::radians(a);
    const vec3 dir(std::sin(r), std::cos(r), 0);
    for (float z : {-1.1f, 1.1f}) rim.Add(*spoke, dir * 3.5f + vec3(0, 0, z), vec3(0, 0, -a), vec3(1), Hex(0xD0CCC2));
    rim.Add(*cabin, dir * 6.9f - vec3(0, 0.6f, 0), kFairColours[i % 7]);
    for (int k = 0; k < 3; ++k) {
      const float rb = glm::radians(a + k * 10.f);
      bulbs.Add(*bulb, vec3(std::sin(rb), std::cos(rb), 0) * 7.05f + vec3(0, 0, -1.25f), kBulbColours[(i + k) % 5]);
    }
  }
  rim.Emit("Rim", Lit(0.3f), wheel->transform());
  bulbs.Emit("Bulbs", Glow(), wheel->transform(), false);
}

}  // namespace

void BuildArenaGround() {
  auto grassMat = Lit(0.08f);
  grassMat->SetMainTexture(GrassTexture(3131));
  auto* grass = eng::GameObject::Create("Ground");
  grass->SetTag("Terrain");
  auto* gr = grass->AddComponent<eng::MeshRenderer>();
  gr->SetMesh(eng::Meshes::Plane(260.f, 260.f, 8, 60.f));
  gr->SetSharedMaterial(grassMat);
  auto* floor = grass->AddComponent<eng::BoxCollider>();
  floor->SetSize({260.f, 1.f, 260.f});
  floor->SetCenter({0, -0.5f, 0});

  auto dirtMat = Lit(0.05f);
  dirtMat->SetMainTexture(DirtTexture());
  auto* strip = eng::GameObject::Create("DirtStrip");
  strip->transform()->SetPosition({0, 0.01f, 0});
  auto* sr = strip->AddComponent<eng::MeshRenderer>();
  sr->SetMesh(eng::Meshes::Plane(2 * L::kStripHalfWidth + 1.f, 2 * L::kStripHalfLength, 4, 6.f));
  sr->SetSharedMaterial(dirtMat);
  sr->castShadows = false;

  // Chalk: the finish lines and the middle mark.
  auto chalk = Lit(0.05f, Hex(0xF2EEE4));
  for (float z : {-L::kFinishLineZ, L::kFinishLineZ})
    Static("FinishLineMark", {0, 0.02f, z}, {2 * L::kStripHalfWidth, 0.01f, 0.3f}, chalk)
        ->GetComponent<eng::MeshRenderer>()
        ->castShadows = false;
  Static("MiddleMark", {0, 0.02f, 0}, {2 * L::kStripHalfWidth, 0.01f, 0.12f}, chalk)
      ->GetComponent<eng::MeshRenderer>()
      ->castShadows = false;
}

void BuildArenaScenery(eng::AudioSource* cheer) {
  Noise n{777};
  auto wood = Lit(0.2f);
  auto people = Lit(0.12f);

  // Fences along the strip, white posts and red rails.
  Batch fence;
  const auto post = eng::Meshes::Box(vec3(0.12f, 1.1f, 0.12f));
  const auto rail = eng::Meshes::Box(vec3(0.06f, 0.1f, 1.f));
  for (float side : {-1.f, 1.f}) {
    const float x = side * (L::kStripHalfWidth + 1.1f);
    for (float z = -L::kStripHalfLength + 2; z <= L::kStripHalfLength - 2 + 0.01f; z += 2.f)
      fence.Add(*post, {x, 0.55f, z}, Hex(0xF4F1E8));
    for (float y : {0.5f, 0.95f})
      fence.Add(*rail, {x, y, 0}, vec3(0), vec3(1, 1, 2 * L::kStripHalfLength - 4), Hex(0xC8372D));
  }
  fence.Emit("Fences", wood);

  // The crowd: the whole far side, the near side only towards the ends so the
  // main camera looks between them.
  auto* crowdObj = eng::GameObject::Create("Crowd");
  auto* crowd = crowdObj->AddComponent<ArenaCrowd>();
  crowd->cheer = cheer;
  BuildStand(-1.f, -16.f, 16.f, crowd->groups, n, wood, people);
  BuildStand(1.f, -17.f, -11.f, crowd->groups, n, wood, people);
  BuildStand(1.f, 11.f, 17.f, crowd->groups, n, wood, people);
  for (auto& g : crowd->groups) g.baseY = g.root->localPosition().y;

  // Bunting: along both fences and across the strip, with fairy bulbs.
  Batch flags, bulbs, poles, globes;
  const auto mast = eng::Meshes::Cylinder(0.06f, 1.f, 6);
  const float poleX = L::kStripHalfWidth + 1.3f;
  for (float z : {-18.f, -6.f, 6.f, 18.f})
    for (float side : {-1.f, 1.f}) poles.Add(*mast, {side * poleX, 2.6f, z}, vec3(0), vec3(1, 5.2f, 1), Hex(0xF4F1E8));
  int seed = 0;
  for (float z : {-18.f, -6.f, 6.f, 18.f}) Bunting(flags, bulbs, {-poleX, 5.1f, z}, {poleX, 5.1f, z}, 0.9f, 16, seed++);
  for (float side : {-1.f, 1.f})
    for (float z : {-18.f, -6.f, 6.f})
      Bunting(flags, bulbs, {side * poleX, 5.1f, z}, {side * poleX, 5.1f, z + 12.f}, 0.7f, 14, seed++);

  // Lamp posts at the corners of the strip.
  // The near side's posts stand at the ends, out of the main camera's way.
  for (float z : {-12.f, 12.f}) LampPost({-7.f, 0, z}, poles, globes);
  for (float z : {-21.f, 21.f}) LampPost({7.f, 0, z}, poles, globes);
  auto* lamps = eng::GameObject::Create("Lamps")->AddComponent<ArenaLamps>();
  for (eng::Light* l : LampLights()) lamps->lights.emplace_back(l);
  flags.Emit("Bunting", Lit(0.1f), nullptr, false);
  bulbs.Emit("FairyLights", Glow(), nullptr, false);
  poles.Emit("Poles", Lit(0.3f));
  globes.Emit("LampGlobes", Glow(), nullptr, false);

  // Banners: behind each finish line and along the back of the far stand.
  Banner("TOCHAN", "GRAM KISAN MELA", {0, 0, L::kStripHalfLength + 1.f}, 180.f, Hex(0xB3202A), 7.f);
  Banner("TOCHAN", "TRACTOR TUG OF WAR", {0, 0, -L::kStripHalfLength - 1.f}, 0.f, Hex(0x1F3A93), 7.f);
  Banner("KISAN TOCHAN MELA", "EVERY SUNDAY  *  PRIZES  *  CHAI  *  JALEBI", {-12.f, 0.4f, 0}, -90.f, Hex(0xC2410C),
         14.f);

  // Stalls, the big wheel and the trees beyond.
  Batch tents;
  const vec3 stalls[] = {{-16, 0, -14}, {-17, 0, -7}, {-16.5f, 0, 8}, {-17, 0, 15}, {14, 0, -20}, {15, 0, 19}};
  for (int i = 0; i < 6; ++i) Stall(tents, stalls[i], kFairColours[(i * 3) % 7], kFairColours[(i * 3 + 1) % 7]);
  tents.Emit("Stalls", Lit(0.12f));
  BigWheel({-28.f, 0, 2.f}, 90.f);

  Batch trees;
  const auto trunk = eng::Meshes::Cylinder(0.25f, 1.f, 6);
  const auto crown = eng::Meshes::Sphere(1.f, 8, 6);
  for (int i = 0; i < 40; ++i) {
    const float a = i * 0.157f + 0.3f * n();
    const float r = 42.f + 25.f * n();
    const vec3 p(std::cos(a) * r, 0, std::sin(a) * r);
    const float h = 3.f + 2.5f * n();
    trees.Add(*trunk, p + vec3(0, h * 0.5f, 0), vec3(0), vec3(1, h, 1), Hex(0x4A3322));
    trees.Add(*crown, p + vec3(0, h + 1.2f, 0), vec3(0), vec3(2.6f + n(), 2.2f + n(), 2.6f + n()),
              Hex(0x2F5E2A) * (0.8f + 0.3f * n()));
  }
  trees.Emit("Trees", Lit(0.1f));
}

std::vector<eng::GameObject*> BuildArenaHooks(eng::Transform* rig) {
  // Between the tractors' drawbars, which sit 1.75 m behind each tractor's
  // root and 0.62 m up; the rig's mount points are kSpawnOffset from the middle.
  const float half = L::kSpawnOffset - 1.75f;
  const float y = 0.62f;
  std::vector<eng::GameObject*> out;

  {  // A heavy steel chain.
    Batch links;
    const auto link = eng::Meshes::Tube(0.07f, 0.045f, 0.025f, 10);
    int i = 0;
    for (float z = -half; z <= half + 1e-3f; z += 0.11f, ++i)
      links.Add(*link, {0, y - 0.08f * (1.f - (z / half) * (z / half)), z}, vec3(0, 0, i % 2 ? 90.f : 0.f),
                vec3(1, 1, 1.5f), Hex(0x8C9097));
    auto* chain = links.Emit(tochan_options::kHooks[0], Lit(0.6f), rig);
    chain->GetComponent<eng::MeshRenderer>()->sharedMaterial()->SetFloat("_Metallic", 0.8f);
    out.push_back(chain);
  }
  {  // A thick coir rope.
    Batch rope;
    rope.Add(*eng::Meshes::Cylinder(0.045f, 1.f, 10), {0, y - 0.03f, 0}, vec3(90, 0, 0), vec3(1, 2 * half, 1),
             Hex(0xB08A55));
    for (float z : {-half, half}) rope.Add(*eng::Meshes::Sphere(0.08f, 8, 5), {0, y, z}, Hex(0x8A6A3E));
    out.push_back(rope.Emit(tochan_options::kHooks[1], Lit(0.1f), rig));
  }
  {  // A forged tow bar with a hook at each end.
    Batch bar;
    bar.Add(*eng::Meshes::Box(vec3(0.09f, 0.09f, 2 * half)), {0, y, 0}, Hex(0x2E3136));
    for (float s : {-1.f, 1.f})
      bar.Add(*eng::Meshes::Tube(0.1f, 0.06f, 0.05f, 12), {0, y, s * half}, vec3(0, 0, 90), vec3(1), Hex(0xC9A227));
    out.push_back(bar.Emit(tochan_options::kHooks[2], Lit(0.5f), rig));
  }
  for (size_t i = 1; i < out.size(); ++i) out[i]->SetActive(false);
  return out;
}

}  // namespace game
