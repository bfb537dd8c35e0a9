#pragma once
// Internal to the GL backend: view-volume tests for culling (objects, their
// clusters, shadow casters, lights) and the one draw routine both the
// camera and the shadow pass use, which culls a mesh's clusters on the way.

#include <epoxy/gl.h>

#include <utility>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace eng::gl {

// The six planes of a view volume, inside where dot(n, p) + w >= 0.
struct Planes {
  vec4 p[6];
};
Planes FrustumPlanes(const mat4& viewProj);
bool BoxVisible(const Planes& f, const Bounds& b);
// Whether a box moved any distance along `dir` meets the planes' inside: a
// plane it is wholly outside of rules it out unless `dir` heads inwards.
bool SweptVisible(const Planes& f, const Bounds& b, vec3 dir);
bool SphereVisible(const Planes& f, vec3 centre, float radius);
// The largest axis scale of a model matrix (a level of detail's error grows with it).
float MaxScale(const mat4& m);

// Draws sub-mesh `subMesh` of `mesh` (-1: all of it) at level of detail
// `lod` for `instances` instances whose model matrices are bound. A lone
// instance of a clustered mesh draws only the clusters inside `planes` (and,
// swept along `sweep`, inside `sweptInto`: the shadow casters), neighbouring
// runs as one draw. Returns the draw calls and triangles issued.
std::pair<int, long> DrawGeometry(Mesh& mesh, int subMesh, int lod, GLsizei instances, const mat4& model,
                                  const Planes& planes, const Planes* sweptInto = nullptr, vec3 sweep = vec3(0));

}  // namespace eng::gl
