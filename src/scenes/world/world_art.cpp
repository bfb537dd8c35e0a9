#include "scenes/world/world_art.h"

#include <cmath>

#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_factory.h"
#include "platform/render/texture.h"
#include "scenes/scene_art.h"

namespace game {

using eng::vec2;
using eng::vec3;

namespace {

float Wave(float x) { return 0.5f + 0.5f * std::sin(x); }

// Worn grey asphalt with pale edge lines, patched and speckled; u runs
// across the road (0..1), v along it (one repeat every road width).
std::shared_ptr<eng::Texture> AsphaltTexture() {
  return MakeTexture(
      256,
      [](int x, int y, Noise& rnd) {
        const float u = x / 256.f, v = y / 256.f;
        float g = 0.34f + 0.06f * (rnd() - 0.5f) + 0.03f * std::sin(v * 40.f + u * 7.f);
        // Darker wheel tracks where the tyres polish the surface.
        const float track = std::exp(-std::pow((std::abs(u - 0.5f) - 0.24f) / 0.06f, 2.f));
        g -= 0.035f * track;
        vec3 c(g, g * 1.0f, g * 1.04f);
        // Broken white lines near each edge.
        const float edge = std::min(u, 1.f - u);
        if (edge > 0.045f && edge < 0.07f && std::fmod(v * 4.f, 1.f) < 0.7f) c = vec3(0.78f, 0.77f, 0.72f);
        // Crumbling dusty edges.
        if (edge < 0.04f) c = glm::mix(c, vec3(0.48f, 0.42f, 0.33f), 0.5f + 0.4f * rnd());
        return c;
      },
      901);
}

// A packed earth track: two wheel ruts and a strip of grass between.
std::shared_ptr<eng::Texture> DirtTexture() {
  return MakeTexture(
      256,
      [](int x, int y, Noise& rnd) {
        const float u = x / 256.f, v = y / 256.f;
        const vec3 earth(0.55f, 0.43f, 0.30f), rut(0.47f, 0.36f, 0.25f), grass(0.36f, 0.45f, 0.2f);
        vec3 c = earth * (0.9f + 0.2f * rnd()) * (0.95f + 0.05f * std::sin(v * 31.f));
        const float rutD = std::abs(std::abs(u - 0.5f) - 0.22f);
        c = glm::mix(c, rut, std::exp(-rutD * rutD / 0.004f) * 0.8f);
        const float mid = std::abs(u - 0.5f);
        const float tuft = Wave(v * 60.f + std::sin(v * 13.f) * 3.f) * (0.6f + 0.4f * rnd());
        if (mid < 0.07f) c = glm::mix(c, grass * (0.85f + 0.3f * rnd()), std::clamp(tuft * 1.2f, 0.f, 0.85f));
        const float edge = std::min(u, 1.f - u);
        if (edge < 0.08f) c = glm::mix(c, grass * (0.8f + 0.3f * rnd()), (0.08f - edge) / 0.08f * 0.9f);
        return c;
      },
      902);
}

// Crop rows across u (8 rows per repeat), soil between them.
std::shared_ptr<eng::Texture> CropTexture(CropKind kind) {
  struct Look {
    vec3 plant, soil;
    float cover;  // share of the row width the plants cover
  };
  static const Look looks[] = {
      {{0.80f, 0.66f, 0.32f}, {0.52f, 0.42f, 0.28f}, 0.8f},   // wheat, ripening
      {{0.93f, 0.80f, 0.12f}, {0.34f, 0.46f, 0.16f}, 0.7f},   // mustard in flower over green
      {{0.42f, 0.30f, 0.20f}, {0.30f, 0.21f, 0.14f}, 0.5f},   // ploughed furrows
      {{0.24f, 0.42f, 0.14f}, {0.40f, 0.32f, 0.22f}, 0.75f},  // sugarcane
      {{0.30f, 0.50f, 0.16f}, {0.44f, 0.34f, 0.23f}, 0.55f},  // young green crop
  };
  const Look look = looks[static_cast<int>(kind)];
  return MakeTexture(
      256,
      [look](int x, int y, Noise& rnd) {
        const float row = std::fmod(x / 32.f, 1.f);
        const float inRow = std::abs(row - 0.5f) * 2.f;  // 0 in the row's middle, 1 between rows
        const float clump = 0.75f + 0.25f * Wave(y * 0.9f + std::floor(x / 32.f) * 2.1f) + 0.15f * (rnd() - 0.5f);
        const float plant = std::clamp((look.cover - inRow) * 6.f, 0.f, 1.f) * std::clamp(clump, 0.f, 1.f);
        vec3 c = glm::mix(look.soil * (0.85f + 0.3f * rnd()), look.plant * (0.85f + 0.3f * rnd()), plant);
        return c;
      },
      910 + static_cast<uint32_t>(kind));
}

// Fine detail for the ground: light blades and darker tufts around a
// neutral grey-green; the ground's vertex colours give the hue.
std::shared_ptr<eng::Texture> GroundDetailTexture() {
  return MakeTexture(
      256,
      [](int x, int y, Noise& rnd) {
        const float fx = x * 6.2831853f / 256, fy = y * 6.2831853f / 256;
        const float clump = 0.5f + 0.25f * std::sin(fx * 5 + std::sin(fy * 7) * 1.5f) +
                            0.25f * std::sin(fy * 6 + 1.7f * std::cos(fx * 4));
        const float blade = rnd();
        float v = 0.78f + 0.16f * clump + 0.22f * (blade - 0.5f);
        if (blade > 0.93f) v += 0.15f;
        return vec3(v * 0.98f, v * 1.02f, v * 0.94f);
      },
      4711);
}

std::shared_ptr<eng::Material> Lit(std::shared_ptr<eng::Texture> tex, float gloss) {
  auto m = eng::Material::Create("Standard");
  if (tex) m->SetMainTexture(std::move(tex));
  m->SetFloat("_Glossiness", gloss);
  return m;
}

// A gable roof prism: ridge along z at the top middle.
std::shared_ptr<eng::Mesh> GableRoof() {
  eng::MeshBuilder b;
  const vec3 l0(-0.5f, 0, -0.5f), r0(0.5f, 0, -0.5f), l1(-0.5f, 0, 0.5f), r1(0.5f, 0, 0.5f);
  const vec3 t0(0, 1, -0.5f), t1(0, 1, 0.5f);
  b.Face(l0, l1, t1, t0, vec3(-1, 1, 0));
  b.Face(r0, t0, t1, r1, vec3(1, 1, 0));
  auto tri = [&](vec3 a, vec3 c, vec3 d, vec3 out) {
    uint32_t i = b.Vertex(a, out, {0, 0}), j = b.Vertex(c, out, {1, 0}), k = b.Vertex(d, out, {0.5f, 1});
    b.Tri(i, j, k);
  };
  tri(l0, r0, t0, vec3(0, 0, -1));
  tri(l1, r1, t1, vec3(0, 0, 1));
  return b.Done("GableRoof");
}

// A four-sided spire (a temple's shikhara) with slightly curved faces.
std::shared_ptr<eng::Mesh> Spire() {
  eng::MeshBuilder b;
  const int bands = 5;
  for (int side = 0; side < 4; ++side) {
    const float a0 = side * 1.5707963f + 0.7853982f, a1 = a0 + 1.5707963f;
    for (int k = 0; k < bands; ++k) {
      auto ring = [&](int i, float a) {
        const float t = static_cast<float>(i) / bands;
        const float r = 0.707f * (1.f - t) * (1.f - 0.35f * t * (1.f - t) * 4.f * 0.5f);
        return vec3(std::cos(a) * r, t, std::sin(a) * r);
      };
      const vec3 out = glm::normalize(vec3(std::cos(a0 + 0.785f), 0.5f, std::sin(a0 + 0.785f)));
      b.Face(ring(k, a0), ring(k, a1), ring(k + 1, a1), ring(k + 1, a0), out);
    }
  }
  return b.Done("Spire");
}

}  // namespace

WorldMaterials MakeWorldMaterials() {
  WorldMaterials m;
  m.terrain = Lit(GroundDetailTexture(), 0.08f);
  m.terrain->name = "World Terrain";
  m.asphalt = Lit(AsphaltTexture(), 0.25f);
  m.asphalt->name = "World Asphalt";
  m.dirt = Lit(DirtTexture(), 0.06f);
  m.dirt->name = "World Dirt";
  m.water = eng::Material::Create("Water");
  m.water->name = "World Water";
  m.water->SetFloat("_WaveScale", 0.05f);
  for (int k = 0; k < 5; ++k) {
    m.crops.push_back(Lit(CropTexture(static_cast<CropKind>(k)), 0.05f));
    m.crops.back()->name = "World Crop " + std::to_string(k);
  }
  m.slots.resize(kSlotCount);
  m.slots[kPropMaterial] = Lit(nullptr, 0.18f);
  m.slots[kPropMaterial]->name = "World Props";
  m.slots[kFoliageMaterial] = Lit(nullptr, 0.06f);
  m.slots[kFoliageMaterial]->name = "World Foliage";
  m.slots[kConcreteMaterial] = Lit(nullptr, 0.12f);
  m.slots[kConcreteMaterial]->name = "World Concrete";
  return m;
}

const WorldShapes& WorldShapes::Get() {
  static const WorldShapes shapes = [] {
    WorldShapes s;
    s.box = eng::Meshes::Box(vec3(1.f));
    s.gable = GableRoof();
    s.cylinder = eng::Meshes::Cylinder(0.5f, 1.f, 12);
    s.post = eng::Meshes::Cylinder(0.5f, 1.f, 6, false);
    s.cone = eng::Meshes::Cone(0.5f, 1.f, 12);
    s.spire = Spire();
    s.dome = eng::Meshes::Sphere(0.5f, 14, 8);
    return s;
  }();
  return shapes;
}

}  // namespace game
