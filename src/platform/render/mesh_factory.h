#pragma once
// Procedural meshes the content composes tractors, items and worlds from.
// All are centred on the origin unless stated, with outward normals, UVs
// that tile sensibly (0..1 around and along), and Y up. Build each shape
// once and share the pointer between renderers.
//
//   auto box   = eng::Meshes::Box({2, 1, 4});
//   auto wheel = eng::Meshes::Tyre({.radius = 0.8f, .width = 0.45f});  // axis along X
//   auto hills = eng::Meshes::Heightmap(heights, 65, 65, 2.f);          // 64 x 64 cells of 2 m
//
// Cylinders, tubes, cones and capsules stand along Y; the tyre's axle is X
// so it rolls forward along Z without extra rotation.

#include <functional>
#include <memory>
#include <vector>

#include "platform/render/mesh.h"

namespace eng {

struct TyreShape {
  float radius = 0.5f;          // metres, outer tread radius
  float width = 0.3f;           // metres, along X
  float rimRadius = 0.3f;       // metres, where the sidewall meets the rim
  int treadBlocks = 24;         // lugs around the tyre
  float treadDepth = 0.035f;    // metres
  float sidewallBulge = 0.04f;  // metres the sidewall bows outwards
  int segments = 72;            // around the axle
};

namespace Meshes {

std::shared_ptr<Mesh> Box(vec3 size = vec3(1));
// A box whose edges and corners are rounded with `radius` (clamped to half the smallest side).
std::shared_ptr<Mesh> RoundedBox(vec3 size, float radius, int cornerSegments = 4);
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 32, bool capped = true);
// A hollow cylinder with caps between the inner and outer radius.
std::shared_ptr<Mesh> Tube(float outerRadius, float innerRadius, float height, int segments = 32);
std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 32, bool capped = true);
std::shared_ptr<Mesh> Sphere(float radius, int segments = 32, int rings = 16);
// Total height includes the hemispheres (at least 2 * radius).
std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 24, int rings = 8);
// On the XZ plane, facing up, UVs 0..uvScale across.
std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions = 1, float uvScale = 1.f);
// A quad on the XY plane facing -Z (towards a camera looking along +Z), 1 x 1.
std::shared_ptr<Mesh> Quad();
// Tread (lugs), shoulders and sidewalls; a separate sub-mesh per part is not needed, one material covers it.
std::shared_ptr<Mesh> Tyre(const TyreShape& shape);
// A grid of columns x rows heights (row-major, x fastest), cellSize metres apart, starting at the origin.
std::shared_ptr<Mesh> Heightmap(const std::vector<float>& heights, int columns, int rows, float cellSize,
                                float uvTile = 1.f);
std::shared_ptr<Mesh> Heightmap(const std::function<float(float x, float z)>& height, int columns, int rows,
                                float cellSize, float uvTile = 1.f);

}  // namespace Meshes
}  // namespace eng
