#pragma once
// A sphere swept along a straight line against one triangle, solved
// exactly: the face, then each edge (a capsule round it), then each corner.
// The wheels sweep against height grids and triangle meshes with this
// instead of Bullet's general convex cast, which iterates GJK per triangle
// and cost most of a physics step.

#include <LinearMath/btVector3.h>

namespace eng::physics_detail {

// The earliest t in [0, 1] at which a sphere of `radius` centred at
// from + t * delta touches triangle (a, b, c). A sphere already touching at
// t = 0 answers 0. Fills the contact point and the normal (from the contact
// towards the sphere centre).
bool SweepSphereTriangle(const btVector3& from, const btVector3& delta, float radius, const btVector3& a,
                         const btVector3& b, const btVector3& c, float& t, btVector3& point, btVector3& normal);

}  // namespace eng::physics_detail
