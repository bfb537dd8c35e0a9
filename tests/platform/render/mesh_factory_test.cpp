// Procedural meshes: every triangle's front (the engine's clockwise winding)
// must face the same way as its vertex normals, closed shapes must have
// outward normals, and UVs and indices must be usable.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/mesh_factory.h"

namespace {

using eng::Mesh;
using eng::vec3;

// Pairs a shape's name with a function that builds it, so that one parameterised test can put
// every shape through the same geometric checks. The mesh is built inside the test body, and its
// array sizes are asserted before anything indexes into them. Separate tests then cover what the
// shared one cannot: sizes, slope direction, tread depth, and mirroring through Append.
struct Case {
  std::string name;
  std::function<std::shared_ptr<Mesh>()> make;
  bool closed;  // normals point away from the centre
};

class MeshFactoryTest : public ::testing::TestWithParam<Case> {};

TEST_P(MeshFactoryTest, WindingNormalsAndUvsAgree) {
  auto mesh = GetParam().make();
  ASSERT_FALSE(mesh->vertices.empty());
  ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
  ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
  ASSERT_EQ(mesh->indices.size() % 3, 0u);
  // Faults are counted and reported once per mesh, so a shape wound the wrong way gives one
  // failure instead of one per triangle.
  int wrong = 0, inward = 0;
  for (size_t t = 0; t < mesh->indices.size(); t += 3) {
    uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
    ASSERT_LT(std::max({a, b, c}), mesh->vertices.size());
    // For corners (0,0,0), (0,0,1), (1,0,0) this gives (0,1,0), so that order faces up. Only the
    // sign against the summed normals matters, and a triangle with no area gives zero and is not
    // counted.
    vec3 face = glm::cross(mesh->vertices[b] - mesh->vertices[a], mesh->vertices[c] - mesh->vertices[a]);
    vec3 n = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
    if (glm::dot(face, n) < 0) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << "triangles facing against their normals";
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    EXPECT_NEAR(glm::length(mesh->normals[i]), 1.f, 1e-3f);
    // Measuring from the bounds centre works because the shapes marked closed are convex. The
    // small tolerance absorbs rounding.
    if (GetParam().closed && glm::dot(mesh->normals[i], mesh->vertices[i] - mesh->bounds.center) < -1e-4f) ++inward;
  }
  EXPECT_EQ(inward, 0) << "normals pointing into a closed shape";
  for (const auto& uv : mesh->uv) {
    EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
  }
}

// Tube is not marked closed because its inner wall faces the axis, and Plane has no inside. The
// last argument turns each name into part of the test name, so names must be unique and use only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, MeshFactoryTest,
                         ::testing::Values(Case{"Box",
                                                [] {
                                                  return eng::Meshes::Box({2, 1, 3});
                                                },
                                                true},
                                           Case{"RoundedBox",
                                                [] {
                                                  return eng::Meshes::RoundedBox({2, 1, 3}, 0.2f, 3);
                                                },
                                                true},
                                           Case{"Cylinder", [] { return eng::Meshes::Cylinder(0.5f, 2, 24); }, true},
                                           Case{"Cone", [] { return eng::Meshes::Cone(0.5f, 1, 24); }, true},
                                           Case{"Sphere", [] { return eng::Meshes::Sphere(1, 24, 12); }, true},
                                           Case{"Capsule", [] { return eng::Meshes::Capsule(0.4f, 2, 16, 6); }, true},
                                           Case{"Tube", [] { return eng::Meshes::Tube(1, 0.8f, 0.5f, 24); }, false},
                                           Case{"Plane", [] { return eng::Meshes::Plane(4, 4, 3); }, false},
                                           Case{"Tyre", [] { return eng::Meshes::Tyre({}); }, false},
                                           Case{"Heightmap",
                                                [] {
                                                  return eng::Meshes::Heightmap(
                                                      [](float x, float z) { return std::sin(x) * z * 0.1f; }, 9, 7,
                                                      1.f);
                                                },
                                                false}),
                         [](const auto& param) { return param.param.name; });

TEST(MeshFactory, PlaneAndHeightmapFaceUpAndSpanTheirSize) {
  auto plane = eng::Meshes::Plane(10, 4);
  // Extents are half sizes, so a 10 by 4 plane gives 5 and 2.
  EXPECT_NEAR(plane->bounds.extents.x, 5, 1e-5f);
  EXPECT_NEAR(plane->bounds.extents.z, 2, 1e-5f);
  for (const vec3& n : plane->normals) EXPECT_EQ(n, vec3(0, 1, 0));
  // A slope rising along +x tilts the normals towards -x.
  auto slope = eng::Meshes::Heightmap([](float x, float) { return x; }, 5, 5, 1.f);
  // Five samples one unit apart span four units, starting at x = 0.
  EXPECT_NEAR(slope->bounds.max().x, 4, 1e-5f);
  // Row 2, column 2 of the 5 by 5 grid is the middle vertex, with neighbours on all sides. A slope
  // of 1 gives a normal near (-0.707, 0.707, 0).
  vec3 n = slope->normals[2 * 5 + 2];
  EXPECT_LT(n.x, -0.6f);
  EXPECT_GT(n.y, 0.6f);
}

TEST(MeshFactory, TyreTreadStandsProudOfTheGrooves) {
  eng::TyreShape s;
  s.radius = 0.8f;
  s.width = 0.4f;
  s.rimRadius = 0.5f;
  s.treadDepth = 0.05f;
  auto tyre = eng::Meshes::Tyre(s);
  float lo = 1e9f, hi = 0;
  for (const vec3& v : tyre->vertices) {
    // Keeps the middle half of the 0.4 width, so the sidewalls and rim cannot lower the minimum.
    if (std::abs(v.x) > 0.1f) continue;  // the middle of the tread
    float r = std::sqrt(v.y * v.y + v.z * v.z);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  EXPECT_NEAR(hi, 0.8f, 1e-3f);
  // The groove floor lies one tread depth below the radius: 0.8 - 0.05 = 0.75.
  EXPECT_NEAR(lo, 0.75f, 1e-3f);
  EXPECT_NEAR(tyre->bounds.extents.x, 0.2f + s.sidewallBulge, 0.02f) << "the axle runs along X";
}

TEST(MeshFactory, AppendMirroredKeepsFrontsOutward) {
  auto box = eng::Meshes::Box();
  Mesh merged;
  // Scaling x by -1 reverses the winding, so Append has to swap the corner order to keep fronts
  // outward.
  merged.Append(*box, glm::scale(eng::mat4(1.f), vec3(-1, 1, 1)));
  for (size_t t = 0; t < merged.indices.size(); t += 3) {
    const auto& v = merged.vertices;
    vec3 face =
        glm::cross(v[merged.indices[t + 1]] - v[merged.indices[t]], v[merged.indices[t + 2]] - v[merged.indices[t]]);
    // Box faces are flat, so the first corner's normal stands for the whole triangle. The strict
    // comparison also rejects triangles with no area.
    EXPECT_GT(glm::dot(face, merged.normals[merged.indices[t]]), 0);
  }
}

}  // namespace
