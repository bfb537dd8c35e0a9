/*
 * Builds one mesh out of a content file's list of parts, each a generated primitive or another
 * composed mesh. A part is placed by its position, rotation and scale and added to the group of
 * its material; at the end the groups are joined, each as one sub-mesh with its material at the
 * same index. Primitives are reused through a cache kept in the library's reader state. The torus,
 * arc and wedge are generated here, the other shapes by Meshes.
 */
#include "platform/content/mesh_composer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/content/content_library.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_factory.h"

namespace eng::content {

namespace {

constexpr float kPi = 3.14159265358979f;

using Builder = MeshBuilder;

}  // namespace

// Sweeps a circle of radius `thickness` round the Y axis at distance `radius`. Both loops run one
// step past the count, so the seams have two sets of vertices, with texture coordinate 0 and 1,
// and the texture does not run backwards across the last quad.
std::shared_ptr<Mesh> TorusMesh(float radius, float thickness, int segments, int sides) {
  segments = std::max(3, segments);
  sides = std::max(3, sides);
  Builder b;
  for (int i = 0; i <= segments; ++i) {
    float u = 2 * kPi * i / segments;
    vec3 centre(std::cos(u) * radius, 0, std::sin(u) * radius);
    vec3 outward(std::cos(u), 0, std::sin(u));
    for (int j = 0; j <= sides; ++j) {
      float v = 2 * kPi * j / sides;
      vec3 n = outward * std::cos(v) + kUp * std::sin(v);
      b.Vertex(centre + n * thickness, n, {float(i) / segments, float(j) / sides});
    }
  }
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j) {
      // Each ring holds sides + 1 vertices: with 10 sides, ring 1 starts at vertex 11.
      uint32_t a = i * (sides + 1) + j, c = (i + 1) * (sides + 1) + j;
      b.Quad(a, a + 1, c + 1, c);
    }
  return b.Done("Torus");
}

// A curved slab bent round the X axis. Angles are in degrees, 0 pointing to +Y and 90 to +Z, so
// -90 to 90 arches over the top.
std::shared_ptr<Mesh> ArcMesh(float outerRadius, float innerRadius, float width, float startAngle, float endAngle,
                              int segments) {
  segments = std::max(1, segments);
  innerRadius = std::clamp(innerRadius, 0.f, outerRadius * 0.999f);
  Builder b;
  float hw = width * 0.5f;
  auto at = [](float deg, float r, float x) {
    float a = glm::radians(deg);
    return vec3(x, std::cos(a) * r, std::sin(a) * r);
  };
  auto radial = [](float deg) {
    float a = glm::radians(deg);
    return vec3(0, std::cos(a), std::sin(a));
  };
  // Outer and inner curved surfaces: a strip each, smooth along the arc.
  for (int surface = 0; surface < 2; ++surface) {
    float r = surface == 0 ? outerRadius : innerRadius;
    float sign = surface == 0 ? 1.f : -1.f;
    // Both surfaces go into one vertex list, so the second strip must count its indices from here.
    uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
    for (int i = 0; i <= segments; ++i) {
      float deg = startAngle + (endAngle - startAngle) * i / segments;
      vec3 n = radial(deg) * sign;
      b.Vertex(at(deg, r, -hw), n, {0, float(i) / segments});
      b.Vertex(at(deg, r, hw), n, {1, float(i) / segments});
    }
    for (int i = 0; i < segments; ++i) b.Quad(first + 2 * i, first + 2 * i + 1, first + 2 * i + 3, first + 2 * i + 2);
  }
  // The two flat sides and the two end caps.
  for (int i = 0; i < segments; ++i) {
    float d0 = startAngle + (endAngle - startAngle) * i / segments;
    float d1 = startAngle + (endAngle - startAngle) * (i + 1) / segments;
    for (float x : {-hw, hw})
      b.Face(at(d0, innerRadius, x), at(d0, outerRadius, x), at(d1, outerRadius, x), at(d1, innerRadius, x),
             vec3(x < 0 ? -1 : 1, 0, 0));
  }
  for (int end = 0; end < 2; ++end) {
    float deg = end == 0 ? startAngle : endAngle;
    float step = (endAngle - startAngle) >= 0 ? 1.f : -1.f;
    // radial(deg + 90) points the way the angle grows. The start cap faces against the sweep and
    // the end cap along it; `step` turns both round when endAngle is below startAngle. For -90 to
    // 90 the start cap faces -Y.
    vec3 tangent = radial(deg + 90.f) * (end == 0 ? -step : step);
    b.Face(at(deg, innerRadius, -hw), at(deg, outerRadius, -hw), at(deg, outerRadius, hw), at(deg, innerRadius, hw),
           tangent);
  }
  return b.Done("Arc");
}

// A box whose front can be narrowed and lowered. `taper` is the share of the width left at the
// front, `drop` the height its top edge loses; both are clamped, so the front shrinks at most to
// an edge.
std::shared_ptr<Mesh> WedgeMesh(vec3 size, float taper, float drop) {
  Builder b;
  vec3 h = size * 0.5f;
  float fx = h.x * std::clamp(taper, 0.f, 1.f);
  // With size.y 1 and drop 0.25 the front top edge lies at 0.5 - 0.25 = 0.25, the back one at 0.5.
  float topFront = h.y - std::clamp(drop, 0.f, size.y);
  // Corners: back (z = -h.z) full size, front (z = +h.z) narrowed and dropped.
  vec3 bbl(-h.x, -h.y, -h.z), bbr(h.x, -h.y, -h.z), btl(-h.x, h.y, -h.z), btr(h.x, h.y, -h.z);
  vec3 fbl(-fx, -h.y, h.z), fbr(fx, -h.y, h.z), ftl(-fx, topFront, h.z), ftr(fx, topFront, h.z);
  b.Face(bbl, bbr, btr, btl, {0, 0, -1});  // back
  b.Face(fbl, fbr, ftr, ftl, {0, 0, 1});   // front
  b.Face(btl, btr, ftr, ftl, {0, 1, 0});   // top
  b.Face(bbl, bbr, fbr, fbl, {0, -1, 0});  // bottom
  b.Face(bbl, btl, ftl, fbl, {-1, 0, 0});  // left
  b.Face(bbr, btr, ftr, fbr, {1, 0, 0});   // right
  return b.Done("Wedge");
}

namespace {

// One primitive from a part's shape fields.
std::shared_ptr<Mesh> MakeShape(Fields& p, const std::string& shape) {
  // Each branch reads just the fields of its own shape. Those left unread are reported as unknown
  // when the part goes away, which catches a `radius` on a box.
  if (shape == "box") return Meshes::Box(p.Vec3("size", vec3(1)));
  if (shape == "roundedBox")
    return Meshes::RoundedBox(p.Vec3("size", vec3(1)), p.Float("radius", 0.05f), p.Int("segments", 3));
  if (shape == "cylinder")
    return Meshes::Cylinder(p.Float("radius", 0.5f), p.Float("height", 1.f), p.Int("segments", 24),
                            p.Bool("capped", true));
  if (shape == "tube")
    return Meshes::Tube(p.Float("outerRadius", 0.5f), p.Float("innerRadius", 0.4f), p.Float("height", 1.f),
                        p.Int("segments", 24));
  if (shape == "cone")
    return Meshes::Cone(p.Float("radius", 0.5f), p.Float("height", 1.f), p.Int("segments", 24), p.Bool("capped", true));
  if (shape == "sphere") return Meshes::Sphere(p.Float("radius", 0.5f), p.Int("segments", 20), p.Int("rings", 12));
  if (shape == "capsule")
    return Meshes::Capsule(p.Float("radius", 0.25f), p.Float("height", 1.f), p.Int("segments", 16), p.Int("rings", 6));
  if (shape == "plane")
    return Meshes::Plane(p.Float("width", 1.f), p.Float("depth", 1.f), p.Int("subdivisions", 1),
                         p.Float("uvScale", 1.f));
  if (shape == "quad") return Meshes::Quad();
  if (shape == "tyre") {
    TyreShape t;
    t.radius = p.Float("radius", t.radius);
    t.width = p.Float("width", t.width);
    t.rimRadius = p.Float("rimRadius", t.rimRadius);
    t.treadBlocks = p.Int("treadBlocks", t.treadBlocks);
    t.treadDepth = p.Float("treadDepth", t.treadDepth);
    t.sidewallBulge = p.Float("sidewallBulge", t.sidewallBulge);
    t.segments = p.Int("segments", t.segments);
    return Meshes::Tyre(t);
  }
  if (shape == "torus")
    return TorusMesh(p.Float("radius", 0.5f), p.Float("thickness", 0.05f), p.Int("segments", 32), p.Int("sides", 10));
  if (shape == "arc")
    return ArcMesh(p.Float("outerRadius", 0.5f), p.Float("innerRadius", 0.45f), p.Float("width", 0.3f),
                   p.Float("startAngle", -90.f), p.Float("endAngle", 90.f), p.Int("segments", 16));
  if (shape == "wedge") return WedgeMesh(p.Vec3("size", vec3(1)), p.Float("taper", 1.f), p.Float("drop", 0.f));
  p.Error("shape", "unknown shape '" + shape +
                       "'; expected box, roundedBox, cylinder, tube, cone, sphere, capsule, plane, quad, tyre, torus, "
                       "arc or wedge");
  return nullptr;
}

// The geometry gathered so far for one material. A null material is a key as well: parts without
// one share a group.
struct Group {
  std::shared_ptr<Material> material;
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
};

// Compares materials by pointer, not by content. New groups go at the end, so sub-meshes follow
// the order in which materials first appear. The reference holds only until another group is
// added, which may move the vector's contents.
Group& GroupFor(std::vector<Group>& groups, const std::shared_ptr<Material>& m) {
  for (Group& g : groups)
    if (g.material == m) return g;
  groups.push_back({m});
  return groups.back();
}

// Appends `part` transformed by `m` to `out`. Like Mesh::Append, but without
// recomputing the bounds after every part (a tractor body has a couple of
// hundred parts, and that made composing quadratic).
void AppendTransformed(Mesh& out, const Mesh& part, const mat4& m, bool secondLayer) {
  const uint32_t base = static_cast<uint32_t>(out.vertices.size());
  // The inverse transpose keeps normals perpendicular to the surface under uneven scale, where `m`
  // itself would tilt them.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
  // One coloured part gives colours to the whole of `out`: earlier vertices are filled with white
  // here, later plain parts get white below.
  const bool colours = secondLayer || !part.colors.empty() || !out.colors.empty();
  if (colours && out.colors.size() < base) out.colors.resize(base, vec4(1));
  if (out.uv.size() < base) out.uv.resize(base, vec2(0));
  for (size_t i = 0; i < part.vertices.size(); ++i) {
    out.vertices.push_back(vec3(m * vec4(part.vertices[i], 1)));
    out.normals.push_back(i < part.normals.size() ? glm::normalize(nm * part.normals[i]) : vec3(0, 1, 0));
    out.uv.push_back(i < part.uv.size() ? part.uv[i] : vec2(0));
    if (colours) {
      vec4 c = i < part.colors.size() ? part.colors[i] : vec4(1);
      // Alpha 0 marks the second paint layer and replaces any alpha the part had.
      if (secondLayer) c.a = 0.f;
      out.colors.push_back(c);
    }
  }
  for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
    // A mirroring transform turns the winding around; swap to keep front faces front.
    out.indices.push_back(base + part.indices[t]);
    // Scale [-1, 1, 1] has a negative determinant, so triangle 0, 1, 2 is written as 0, 2, 1.
    out.indices.push_back(base + part.indices[t + (mirrored ? 2 : 1)]);
    out.indices.push_back(base + part.indices[t + (mirrored ? 1 : 2)]);
  }
}

void AppendTo(Group& g, const Mesh& part, const mat4& m, bool secondLayer) {
  AppendTransformed(*g.mesh, part, m, secondLayer);
}

// Primitives already made while composing, by their shape fields: the same
// bolt or lamp appears many times.
struct PrimitiveCache {
  // Keyed by text such as shape="box";size=[1,1,1]; and shared between parts, so a stored mesh
  // must not be changed.
  std::map<std::string, std::shared_ptr<Mesh>> meshes;
};

// Copies sub-mesh `s` of `from` with only the vertices it uses.
void ExtractSubMesh(const Mesh& from, int s, Mesh& out) {
  SubMesh sm = from.subMesh(s);
  // Maps old vertex indices to new ones in order of first use: 7, 8, 9, 7, 9, 10 become 0, 1, 2,
  // 0, 2, 3, with four vertices copied.
  std::map<uint32_t, uint32_t> remap;
  for (uint32_t k = sm.firstIndex; k < sm.firstIndex + sm.indexCount; ++k) {
    uint32_t v = from.indices[k];
    auto [it, added] = remap.emplace(v, static_cast<uint32_t>(out.vertices.size()));
    if (added) {
      out.vertices.push_back(from.vertices[v]);
      out.normals.push_back(v < from.normals.size() ? from.normals[v] : vec3(0, 1, 0));
      if (!from.uv.empty()) out.uv.push_back(from.uv[v]);
      if (!from.colors.empty()) out.colors.push_back(from.colors[v]);
    }
    out.indices.push_back(it->second);
  }
}

}  // namespace

// Gathers parts per material before joining them, because a sub-mesh is one unbroken run of
// indices while parts of one material may be scattered through the list. The result is never null;
// without usable parts it has no sub-meshes.
std::shared_ptr<ComposedMesh> ComposeMesh(Fields& def, const std::string& name) {
  std::vector<Group> groups;
  std::vector<Fields> parts = def.Objects("parts", "mesh part");
  if (!def.Has("parts")) def.Require("parts");
  for (Fields& p : parts) {
    if (!p.valid()) continue;
    // Scale applies first, then rotation, then position: with scale 2, no rotation and position x
    // = 1, a point at x = 0.5 lands at x = 2.
    mat4 m = glm::translate(mat4(1), p.Vec3("position", vec3(0))) * glm::mat4_cast(p.Rotation("rotation")) *
             glm::scale(mat4(1), p.Scale("scale", vec3(1)));
    bool second = false;
    if (p.Has("layer")) {
      int layer = p.Int("layer", 1);
      if (layer != 1 && layer != 2) p.Error("layer", "a paint layer is 1 or 2");
      second = layer == 2;
    }
    if (p.Has("mesh")) {
      // Another composed mesh placed as a part, with its own materials.
      if (p.Has("shape")) p.Error("shape", "a part is either a shape or a mesh, not both");
      // The mesh wins over the shape. Skip marks the key as read, so it is not reported again as
      // an unknown field.
      p.Skip("shape");
      auto other = p.Ref<ComposedMesh>("mesh", "meshes");
      if (p.Has("material")) p.Error("material", "a mesh used as a part keeps its own materials");
      p.Skip("material");
      if (!other) continue;
      for (int s = 0; s < other->mesh->subMeshCount(); ++s) {
        Mesh slice;
        ExtractSubMesh(*other->mesh, s, slice);
        auto mat = s < static_cast<int>(other->materials.size()) ? other->materials[s] : nullptr;
        AppendTo(GroupFor(groups, mat), slice, m, second);
      }
      continue;
    }
    if (!p.Require("shape")) continue;
    std::string shape = p.String("shape");
    std::shared_ptr<Material> material;
    // A missing material is reported, but the part is still built and lands in the null group.
    if (p.Require("material")) material = p.Ref<Material>("material", "materials");
    // The shape's own fields (everything but placement, material and layer) name the primitive.
    std::string key;
    for (const std::string& k : p.Keys())
      if (k != "position" && k != "rotation" && k != "scale" && k != "material" && k != "layer") {
        // Peek leaves the field unread, so naming the primitive does not hide a misspelt field
        // from the check.
        const Json* v = p.Peek(k);
        key += k + "=" + (v ? v->dump() : "null") + ";";
      }
    auto& cache = p.library().ReaderState<PrimitiveCache>().meshes;
    std::shared_ptr<Mesh> prim;
    if (auto hit = cache.find(key); hit != cache.end()) {
      prim = hit->second;
      for (const std::string& k : p.Keys()) p.Skip(k);  // the first use checked these fields
    } else {
      prim = MakeShape(p, shape);
      // Failures are not stored, so each part with an unknown shape gets its own error.
      if (prim) cache[key] = prim;
    }
    if (!prim) continue;
    AppendTo(GroupFor(groups, material), *prim, m, second);
  }
  auto out = std::make_shared<ComposedMesh>();
  out->mesh = std::make_shared<Mesh>();
  Mesh& mesh = *out->mesh;
  mesh.name = name;
  for (Group& g : groups) {
    // A primitive without vertices may still have opened a group. Skipping it here leaves out both
    // its sub-mesh and its material, so the two lists stay matched.
    if (g.mesh->vertices.empty()) continue;
    // Groups of 36 and 60 indices become the ranges {0, 36} and {36, 60}.
    const uint32_t first = static_cast<uint32_t>(mesh.indices.size());
    AppendTransformed(mesh, *g.mesh, mat4(1), false);
    mesh.subMeshes.push_back(SubMesh{first, static_cast<uint32_t>(mesh.indices.size()) - first});
    out->materials.push_back(g.material ? g.material : Material::Create("Standard"));
  }
  // Meshes that mix layered and plain parts need colours on every vertex.
  if (!mesh.colors.empty()) mesh.colors.resize(mesh.vertices.size(), vec4(1));
  // AppendTransformed leaves the bounds alone, so they are worked out once, after the last vertex.
  mesh.RecalculateBounds();
  mesh.MarkChanged();
  return out;
}

}  // namespace eng::content
