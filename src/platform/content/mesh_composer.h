#pragma once
// Meshes composed from the renderer's procedural primitives: a list of parts,
// each a shape with its size, a placement and a material. Parts that share a
// material are merged into one sub-mesh, so a whole tractor body is one mesh
// and a handful of draw calls however many parts it has.
//
//   "meshes": { "Rim_Spoke": { "parts": [
//     { "shape": "tube", "outerRadius": 0.3, "innerRadius": 0.26, "height": 0.08,
//       "rotation": [0, 0, 90], "material": "RimPaint", "layer": 2 },
//     { "shape": "cylinder", "radius": 0.1, "height": 0.1, "rotation": [0, 0, 90], "material": "RimPaint" } ] } }
//
// "layer": 2 marks a part for the second paint layer of the two-layer lit
// shader (vertex colour alpha 0: `_Color2`, `_Metallic2`, `_Glossiness2`),
// which is how a painted rim keeps a chrome lip.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace eng::content {

class Fields;

struct ComposedMesh {
  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;  // one per sub-mesh
};

// Reads {"parts": [...]} (a mesh definition or an inline mesh on a node).
std::shared_ptr<ComposedMesh> ComposeMesh(Fields& definition, const std::string& name);

// Shapes the renderer's factory has no generator for.
// A ring around the local Y axis: `radius` to the tube's centre line, `thickness` the tube's radius.
std::shared_ptr<Mesh> TorusMesh(float radius, float thickness, int segments, int sides);
// Part of a thick-walled tube around the local X axis, from `startAngle` to
// `endAngle` degrees (0 = up, +90 = forward): a mudguard, a cab's roof arc.
std::shared_ptr<Mesh> ArcMesh(float outerRadius, float innerRadius, float width, float startAngle, float endAngle,
                              int segments);
// A box whose top face is narrowed at the front: `size` at the back (-Z),
// the top's front edge `taper` of the width and dropped by `drop` metres.
std::shared_ptr<Mesh> WedgeMesh(vec3 size, float taper, float drop);

}  // namespace eng::content
