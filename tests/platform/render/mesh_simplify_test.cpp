// Levels of detail: fewer triangles, the surface within the stated error,
// no triangle turned over, and the parts that must stay exact untouched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/render/mesh_factory.h"
#include "platform/render/mesh_simplify.h"

namespace {

using eng::Mesh;
using eng::MeshLevel;
using eng::vec3;

float PointTriangleDistance(vec3 p, vec3 a, vec3 b, vec3 c) {
  // Closest point on a triangle (Ericson, Real-Time Collision Detection 5.1.5).
  vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return glm::length(p - a);
  vec3 bp = p - b;
  float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return glm::length(p - b);
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return glm::length(p - (a + ab * (d1 / (d1 - d3))));
  vec3 cp = p - c;
  float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return glm::length(p - c);
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return glm::length(p - (a + ac * (d2 / (d2 - d6))));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return glm::length(p - (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)))));
  float denom = 1 / (va + vb + vc);
  return glm::length(p - (a + ab * (vb * denom) + ac * (vc * denom)));
}

// How far the original vertices ended up from the level's surface, at most.
float Deviation(const Mesh& mesh, const MeshLevel& level) {
  float worst = 0;
  for (const vec3& p : mesh.vertices) {
    float best = 1e9f;
    for (size_t t = 0; t + 2 < level.indices.size(); t += 3)
      best =
          std::min(best, PointTriangleDistance(p, mesh.vertices[level.indices[t]], mesh.vertices[level.indices[t + 1]],
                                               mesh.vertices[level.indices[t + 2]]));
    worst = std::max(worst, best);
  }
  return worst;
}

// Triangles whose front turned against the normals of their corners.
int Flipped(const Mesh& mesh, const MeshLevel& level) {
  int flipped = 0;
  for (size_t t = 0; t + 2 < level.indices.size(); t += 3) {
    uint32_t a = level.indices[t], b = level.indices[t + 1], c = level.indices[t + 2];
    vec3 face = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    if (glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) < 0) ++flipped;
  }
  return flipped;
}

// The largest angle (as its cosine, so the smallest value) between a
// triangle's face and one of its corner normals.
float WorstCornerAgreement(const Mesh& mesh, const std::vector<uint32_t>& indices) {
  float worst = 1;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const auto& v = mesh.vertices;
    vec3 face = glm::normalize(glm::cross(v[indices[t + 1]] - v[indices[t]], v[indices[t + 2]] - v[indices[t]]));
    for (int k = 0; k < 3; ++k) worst = std::min(worst, glm::dot(face, mesh.normals[indices[t + k]]));
  }
  return worst;
}

struct Case {
  const char* name;
  std::shared_ptr<Mesh> (*make)();
  float error;
};

class MeshSimplifyTest : public ::testing::TestWithParam<Case> {};

TEST_P(MeshSimplifyTest, FewerTrianglesWithinTheErrorAndNoneTurned) {
  auto mesh = GetParam().make();
  const float e = GetParam().error;
  auto levels = eng::SimplifyLevels(*mesh, {e, 3 * e});
  ASSERT_FALSE(levels.empty()) << "a finely divided shape simplifies";
  size_t previous = mesh->indices.size();
  for (const MeshLevel& level : levels) {
    EXPECT_LE(level.indices.size() * 4, previous * 3) << "each level drops a quarter or more";
    previous = level.indices.size();
    EXPECT_EQ(Flipped(*mesh, level), 0);
    // Shading levels keep each corner's normal near its face (30 degrees),
    // or the lighting across big new triangles would change.
    EXPECT_GE(WorstCornerAgreement(*mesh, level.indices),
              std::min(WorstCornerAgreement(*mesh, mesh->indices), 0.866f) - 2e-3f);
    EXPECT_LE(Deviation(*mesh, level), level.error * 1.01f) << "at error " << level.error;
    ASSERT_EQ(level.subMeshes.size(), 1u);
    EXPECT_EQ(level.subMeshes[0].indexCount, level.indices.size());
    for (uint32_t i : level.indices) ASSERT_LT(i, mesh->vertices.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshSimplifyTest,
    ::testing::Values(Case{"Sphere", [] { return eng::Meshes::Sphere(1, 64, 32); }, 0.01f},
                      Case{"RoundedBox", [] { return eng::Meshes::RoundedBox(vec3(1, 0.6f, 2), 0.1f, 6); }, 0.004f},
                      Case{"Tyre",
                           [] {
                             return eng::Meshes::Tyre({.radius = 0.5f,
                                                       .width = 0.3f,
                                                       .rimRadius = 0.31f,
                                                       .treadBlocks = 40,
                                                       .treadDepth = 0.012f,
                                                       .segments = 64});
                           },
                           0.004f},
                      Case{"Hills",
                           [] {
                             return eng::Meshes::Heightmap(
                                 [](float x, float z) { return std::sin(x * 0.3f) * std::cos(z * 0.2f); }, 60, 60, 1.f);
                           },
                           0.02f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(MeshSimplify, FlatInsidesGoAndTheOutlineStays) {
  // A flat grid loses its inner vertices at no error; the open border keeps every vertex.
  auto plane = eng::Meshes::Plane(4, 4, 24);
  auto levels = eng::SimplifyLevels(*plane, {1e-4f});
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_LT(levels[0].indices.size(), plane->indices.size() / 4);
  std::set<uint32_t> used(levels[0].indices.begin(), levels[0].indices.end());
  float area = 0;
  for (size_t t = 0; t < levels[0].indices.size(); t += 3) {
    const auto& v = plane->vertices;
    area += 0.5f * glm::length(glm::cross(v[levels[0].indices[t + 1]] - v[levels[0].indices[t]],
                                          v[levels[0].indices[t + 2]] - v[levels[0].indices[t]]));
  }
  EXPECT_NEAR(area, 16.f, 1e-3f) << "no holes, no overlaps";
  for (uint32_t i = 0; i < plane->vertices.size(); ++i) {
    const vec3& p = plane->vertices[i];
    if (std::abs(std::abs(p.x) - 2) < 1e-4f || std::abs(std::abs(p.z) - 2) < 1e-4f) {
      EXPECT_TRUE(used.count(i)) << "border vertex " << i << " moved";
    }
  }
}

TEST(MeshSimplify, ShadowLevelsOnlyKeepTheShape) {
  // A rounded box: its flat sides cannot take the rounded edges' vertices
  // while the shading counts, but may when only the outline does.
  auto box = eng::Meshes::RoundedBox(vec3(1, 0.6f, 2), 0.1f, 6);
  eng::SimplifyInput shape{box->vertices, box->indices, box->subMeshes, {}};
  auto shaded = eng::SimplifyLevels(*box, {0.02f});
  auto outline = eng::SimplifyLevels(shape, {0.02f});
  ASSERT_FALSE(outline.empty());
  size_t shadedCount = shaded.empty() ? box->indices.size() : shaded.back().indices.size();
  EXPECT_LT(outline.back().indices.size(), shadedCount);
  EXPECT_LE(Deviation(*box, outline.back()), 0.02f * 1.01f);
}

TEST(MeshSimplify, HardEdgesAndMaterialBordersStay) {
  // A box is all seams (each corner is three vertices with their own
  // normals): nothing may move, so there is no coarser level.
  EXPECT_TRUE(eng::SimplifyLevels(*eng::Meshes::Box(vec3(1)), {0.1f, 1.f}).empty());
  // Two sub-meshes of one grid: the vertices they share stay, and every
  // level keeps both sub-meshes, each drawing only its own triangles.
  auto grid = eng::Meshes::Plane(4, 4, 20);
  const uint32_t half = static_cast<uint32_t>(grid->indices.size() / 2 / 3 * 3);
  grid->subMeshes = {{0, half}, {half, static_cast<uint32_t>(grid->indices.size()) - half}};
  std::set<uint32_t> first(grid->indices.begin(), grid->indices.begin() + half);
  std::set<uint32_t> shared;
  for (size_t i = half; i < grid->indices.size(); ++i)
    if (first.count(grid->indices[i])) shared.insert(grid->indices[i]);
  ASSERT_FALSE(shared.empty());
  auto levels = eng::SimplifyLevels(*grid, {1e-4f});
  ASSERT_EQ(levels.size(), 1u);
  ASSERT_EQ(levels[0].subMeshes.size(), 2u);
  std::set<uint32_t> used(levels[0].indices.begin(), levels[0].indices.end());
  for (uint32_t v : shared) EXPECT_TRUE(used.count(v)) << "shared vertex " << v << " moved";
  EXPECT_GT(levels[0].subMeshes[0].indexCount, 0u);
  EXPECT_GT(levels[0].subMeshes[1].indexCount, 0u);
}

}  // namespace
