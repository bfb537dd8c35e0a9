#pragma once
// Static batching for the world's props: every house wall, roof, fence
// post and hay stack is appended, already placed and coloured by its vertex
// colours, into one mesh per square chunk of the map and material. The
// renderer then draws a chunk in one call, culls it by its clusters and
// picks a coarser level of detail for the far ones; thousands of props cost
// a few dozen draws.
//
//   StaticBatch batch(160.f);
//   batch.Add(kProps, *boxMesh, placement, colour);
//   batch.Finish(parent, materials);   // one renderer per chunk and material

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/math.h"

namespace eng {
class Material;
class Mesh;
class Transform;
}  // namespace eng

namespace game {

// Appends `shape` to `dst` placed by `placement`, every vertex coloured
// `color` (times the shape's own vertex colours, when it has them).
void AppendShape(eng::Mesh& dst, const eng::Mesh& shape, const eng::mat4& placement, eng::vec4 color);

class StaticBatch {
 public:
  explicit StaticBatch(float chunkSize) : chunk_(chunkSize) {}

  // Appends `shape` placed by `placement`, every vertex coloured `color`
  // (times the shape's own vertex colours); the chunk is the one holding
  // the placement's origin.
  void Add(int material, const eng::Mesh& shape, const eng::mat4& placement, eng::vec4 color);
  // Makes one static renderer per chunk and material under `parent`
  // (materials[i] for material index i); named "<name> <x>,<z>".
  void Finish(eng::Transform* parent, const std::vector<std::shared_ptr<eng::Material>>& materials,
              const std::string& name, bool castShadows = true);
  size_t triangleCount() const;
  size_t chunkCount() const { return meshes_.size(); }

 private:
  float chunk_;
  std::map<std::tuple<int, int, int>, std::shared_ptr<eng::Mesh>> meshes_;  // (material, cx, cz)
};

}  // namespace game
