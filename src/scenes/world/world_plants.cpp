/*
 * Builds one merged mesh per plant kind and wraps it in a template that stamps out objects sharing
 * that mesh and the foliage material. Crown makes a single lumpy ball, Tree bakes tinted,
 * stretched copies of it onto a trunk, and the PlantSet constructor stores the results by name.
 * Get and Radius then only look up what the constructor stored. The shapes come from fixed numbers
 * and a position hash, so each run builds the same plants.
 */
#include "scenes/world/world_plants.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_factory.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/world/static_batch.h"

namespace game {

using eng::vec3;
using eng::vec4;

namespace {

// A deterministic value in 0..1 for a position, so vertices that share a
// position (a sphere's seam) move and shade alike.
float Hash(vec3 p) {
  // The large factor makes nearby positions give unrelated fractions; subtracting the floor keeps
  // the result at zero or above even where the sine is negative.
  const float h = std::sin(glm::dot(p, vec3(12.9898f, 78.233f, 37.719f))) * 43758.5453f;
  return h - std::floor(h);
}

// A lumpy ball of leaves: a once-subdivided icosahedron (80 faces, no
// seams, so the renderer's simplifier can thin it right down for distant
// trees) pushed in and out, darker underneath and inside, lighter on top
// where the sun falls.
std::shared_ptr<eng::Mesh> Crown() {
  // The golden ratio, which makes all twelve corners below equally far from their neighbours.
  const float t = 1.618034f;
  std::vector<vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  std::vector<uint32_t> f = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                             4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                             6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
  // Split every face in four, sharing the new edge points.
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> mid;
  // The key holds the smaller index first, so the two faces on an edge, which may name its ends in
  // opposite order, find the same point. The 30 edges thus add 30 points to the 12 corners, 42 in
  // all, and the surface stays closed.
  auto midpoint = [&](uint32_t a, uint32_t b) {
    auto key = std::minmax(a, b);
    auto it = mid.find(key);
    if (it != mid.end()) return it->second;
    v.push_back((v[a] + v[b]) * 0.5f);
    return mid[key] = static_cast<uint32_t>(v.size() - 1);
  };
  std::vector<uint32_t> faces;
  for (size_t i = 0; i < f.size(); i += 3) {
    const uint32_t a = f[i], b = f[i + 1], c = f[i + 2];
    const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    // Three corner triangles and the middle one, turning the 20 faces into 80.
    faces.insert(faces.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
  }
  auto m = std::make_shared<eng::Mesh>();
  for (vec3 p : v) {
    // Edge midpoints lie inside the sphere, so every point is first brought to unit length. The
    // hash then sets its radius between 0.4 and 0.56.
    const vec3 n = glm::normalize(p);
    m->vertices.push_back(n * 0.5f * (0.8f + 0.32f * Hash(n * 7.f)));
    // Runs from 0.55 at the bottom (n.y = -1) to 1.0 at the top, before the hash varies it by up
    // to 12 percent either way.
    const float light = 0.55f + 0.45f * (n.y * 0.5f + 0.5f);
    m->colors.push_back(vec4(vec3(light * (0.88f + 0.24f * Hash(n * 3.f))), 1.f));
    m->uv.push_back({0, 0});
  }
  m->indices = faces;
  // Faces clockwise seen from outside, as the engine draws fronts.
  for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
    const vec3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]], c = m->vertices[m->indices[i + 2]];
    // The ball surrounds the origin, so the sum of a face's corners points outward. A positive
    // product means the cross product points outward too, and swapping two indices reverses the
    // winding. This must come before the normals are recalculated.
    if (glm::dot(glm::cross(b - a, c - a), a + b + c) > 0) std::swap(m->indices[i + 1], m->indices[i + 2]);
  }
  m->RecalculateNormals();
  return m;
}

// One ball of leaves. The size works as a rough radius along each axis, because Tree doubles it to
// scale a crown of nominal radius 0.5: 2.6 gives a scale of 5.2 and a reach of about 2.1 to 2.9.
struct Blob {
  vec3 at;
  vec3 size;
  vec4 color;
};

// Merges trunk and leaves into one mesh with the plant's origin at ground level. A trunk height of
// zero leaves the trunk out, as for the bush.
std::shared_ptr<eng::Mesh> Tree(float trunkRadius, float trunkHeight, vec4 bark, const std::vector<Blob>& blobs) {
  auto mesh = std::make_shared<eng::Mesh>();
  if (trunkHeight > 0) {
    auto trunk = eng::Meshes::Cylinder(1.f, 1.f, 6, false);
    const eng::mat4 at = glm::scale(glm::translate(eng::mat4(1.f), vec3(0, trunkHeight * 0.5f, 0)),
                                    vec3(trunkRadius, trunkHeight, trunkRadius));
    AppendShape(*mesh, *trunk, at, bark);
  }
  // Made on the first call and reused for every blob, so all balls have the same lumps and differ
  // only in place, stretch and tint.
  static const auto crown = Crown();
  for (const Blob& b : blobs)
    AppendShape(*mesh, *crown, glm::scale(glm::translate(eng::mat4(1.f), b.at), b.size * 2.f), b.color);
  // Has to follow the last append, so that the bounds take in every blob.
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace

PlantSet::PlantSet(std::shared_ptr<eng::Material> foliage) {
  const vec4 bark(0.36f, 0.27f, 0.2f, 1), paleBark(0.72f, 0.68f, 0.6f, 1);
  struct Kind {
    const char* name;
    std::shared_ptr<eng::Mesh> mesh;
    float trunkRadius, trunkHeight, radius;
  };
  const vec4 mangoLeaf(0.16f, 0.32f, 0.11f, 1), neemLeaf(0.28f, 0.45f, 0.15f, 1), eucLeaf(0.33f, 0.43f, 0.27f, 1),
      bushLeaf(0.25f, 0.40f, 0.14f, 1);
  // The three numbers closing each entry are trunk radius, trunk height and footprint radius. The
  // first two repeat what Tree was given and must change with it, since the collider is sized from
  // them and not from the mesh.
  std::vector<Kind> kinds = {
      {"mango",
       Tree(0.28f, 2.4f, bark,
            {{{0, 3.9f, 0}, {2.6f, 2.2f, 2.6f}, mangoLeaf},
             {{1.3f, 3.4f, 0.5f}, {1.7f, 1.5f, 1.7f}, mangoLeaf * 1.1f},
             {{-1.1f, 3.5f, -0.8f}, {1.8f, 1.5f, 1.8f}, mangoLeaf * 0.95f},
             {{0.2f, 5.0f, 0.3f}, {1.6f, 1.3f, 1.6f}, mangoLeaf * 1.15f}}),
       0.28f, 2.4f, 3.f},
      {"neem",
       Tree(0.22f, 3.0f, bark,
            {{{0, 5.0f, 0}, {2.0f, 1.6f, 2.0f}, neemLeaf},
             {{1.6f, 4.4f, 0.7f}, {1.4f, 1.1f, 1.4f}, neemLeaf * 1.08f},
             {{-1.5f, 4.6f, -0.4f}, {1.5f, 1.2f, 1.5f}, neemLeaf * 0.92f},
             {{0.3f, 4.2f, -1.6f}, {1.3f, 1.0f, 1.3f}, neemLeaf},
             {{-0.2f, 6.1f, 0.5f}, {1.3f, 1.0f, 1.3f}, neemLeaf * 1.15f}}),
       0.22f, 3.0f, 3.f},
      {"eucalyptus",
       Tree(0.18f, 8.f, paleBark,
            {{{0, 9.2f, 0}, {1.7f, 2.9f, 1.7f}, eucLeaf},
             {{0.8f, 7.0f, 0.4f}, {1.3f, 1.8f, 1.3f}, eucLeaf * 1.08f},
             {{-0.9f, 6.6f, -0.5f}, {1.1f, 1.4f, 1.1f}, eucLeaf * 0.94f},
             {{-0.4f, 11.6f, -0.2f}, {1.2f, 1.8f, 1.2f}, eucLeaf * 1.12f}}),
       0.18f, 8.f, 1.8f},
      {"bush",
       Tree(0, 0, bark,
            {{{0, 0.5f, 0}, {0.95f, 0.75f, 0.95f}, bushLeaf},
             {{0.7f, 0.4f, 0.3f}, {0.65f, 0.55f, 0.65f}, bushLeaf * 1.1f}}),
       0, 0, 1.2f},
  };
  for (const Kind& k : kinds) {
    auto mesh = k.mesh;
    mesh->name = k.name;
    const float trunkRadius = k.trunkRadius, trunkHeight = k.trunkHeight;
    // Everything is captured by value because the list of kinds is gone once the constructor
    // returns, while the templates go on making objects. The captured pointers also keep mesh and
    // material alive.
    templates_[k.name] = std::make_shared<eng::FunctionTemplate>(
        k.name, [mesh, foliage, trunkRadius, trunkHeight, name = std::string(k.name)](eng::Transform* parent) {
          auto* go = eng::GameObject::Create(name, parent);
          go->SetLayer(kWorldPlantLayer);
          auto* r = go->AddComponent<eng::MeshRenderer>();
          r->SetMesh(mesh);
          r->SetSharedMaterial(foliage);
          if (trunkHeight > 0) {
            // Only the trunk stops a tractor; the crown is above the cab.
            auto* c = go->AddComponent<eng::CapsuleCollider>();
            // Slightly wider than the drawn trunk: 0.33 for the mango's 0.28.
            c->SetRadius(trunkRadius + 0.05f);
            c->SetHeight(trunkHeight);
            c->SetCenter({0, trunkHeight * 0.5f, 0});
          }
          return go;
        });
    radius_[k.name] = k.radius;
  }
}

// Callers must check for null; Plants skips the orchard or the single plant.
std::shared_ptr<eng::Template> PlantSet::Get(const std::string& kind) const {
  auto it = templates_.find(kind);
  if (it != templates_.end()) return it->second;
  eng::Log::Error("world: no plant \"" + kind + "\" (mango, neem, eucalyptus, bush)");
  return nullptr;
}

// An unknown kind gets 2 m without an error line. Plants asks for the radius of roadside and
// scattered kinds before Get has reported a bad name.
float PlantSet::Radius(const std::string& kind) const {
  auto it = radius_.find(kind);
  return it == radius_.end() ? 2.f : it->second;
}

}  // namespace game
