#pragma once
// glm <-> Bullet conversions. Both use the same axis numbers (Y up, Z
// forward), so no flips are needed; only the types differ.

#include <btBulletDynamicsCommon.h>

#include "platform/core/math.h"

namespace eng::physics_detail {

inline btVector3 ToBt(vec3 v) { return btVector3(v.x, v.y, v.z); }
inline vec3 ToGlm(const btVector3& v) { return vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline quat ToGlm(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(vec3 p, quat q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace eng::physics_detail
