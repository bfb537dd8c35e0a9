// Scene queries of the physics world: rays, convex sweeps and the wheel's
// sphere sweep.

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_sweep.h"

namespace eng {
using physics_detail::ToBt;
using physics_detail::ToGlm;
using namespace physics_detail;

// --- queries ---

namespace {

// Gathers ray hits in one of two modes. Normally each accepted hit shortens the ray, letting
// Bullet skip whatever lies farther; with `all` set the fraction stays put, so hits at any depth
// are kept.
struct RayFilter : btCollisionWorld::RayResultCallback {
  int layerMask;
  bool hitTriggers;
  const Rigidbody* ignore;
  bool all = false;
  btVector3 from, to;
  struct Hit {
    float fraction;
    btVector3 normal;
    Collider* collider;
    Rigidbody* body;
  };
  std::vector<Hit> hits;

  // Replaces Bullet's own group and mask test, so broadphase groups do not restrict rays. Layers
  // wait until addSingleResult, because the children of one compound can sit on different layers.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    if (ignore && PhysicsWorld::BodyOf(o) == ignore) return false;
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound body this index names the child shape. For a mesh or height grid it is a
    // triangle number, so it is only passed on when the object carries kBodyTag.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c =
        PhysicsWorld::ColliderOf(r.m_collisionObject, r.m_collisionObject->getUserIndex() == kBodyTag ? child : -1);
    // Returning the unchanged fraction keeps a filtered collider from shortening the ray and
    // hiding what is behind it.
    if (!LayerAllowed(c, layerMask)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({float(r.m_hitFraction), n, c, PhysicsWorld::BodyOf(r.m_collisionObject)});
    if (all) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }
};

// `dir` must be unit length and `length` the length actually cast: a fraction of 0.25 on a 40 m
// ray gives a distance of 10 m.
void FillHit(RaycastHit& hit, const RayFilter::Hit& h, vec3 origin, vec3 dir, float length) {
  hit.distance = h.fraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(ToGlm(h.normal));
  hit.collider = h.collider;
  hit.rigidbody = h.body;
}

// Keeps the ray's end point finite when the caller passes infinity or the 1e30 default.
constexpr float kMaxRayLength = 100000.f;

}  // namespace

bool PhysicsWorld::Raycast(vec3 origin, vec3 direction, float maxDistance, RaycastHit& hit, int layerMask,
                           QueryTriggerInteraction triggers, const Rigidbody* ignore) {
  Flush();
  float len = glm::length(direction);
  // Rejects a direction too short to normalise. The negated comparison also catches a NaN
  // distance, which `maxDistance <= 0` would let through.
  if (len < 1e-12f || !(maxDistance > 0)) return false;
  vec3 dir = direction / len;
  float length = std::min(maxDistance, kMaxRayLength);
  RayFilter cb;
  cb.layerMask = layerMask;
  cb.hitTriggers = triggers == QueryTriggerInteraction::Collide;
  cb.ignore = ignore;
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + dir * length);
  world_->rayTest(cb.from, cb.to, cb);
  if (cb.hits.empty()) return false;
  // Every hit accepted along the way was appended, so the list may hold farther ones found
  // earlier; the smallest fraction is the real first hit.
  auto best = std::min_element(cb.hits.begin(), cb.hits.end(),
                               [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  FillHit(hit, *best, origin, dir, length);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(vec3 origin, vec3 direction, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  Flush();
  std::vector<RaycastHit> out;
  float len = glm::length(direction);
  if (len < 1e-12f || !(maxDistance > 0)) return out;
  vec3 dir = direction / len;
  float length = std::min(maxDistance, kMaxRayLength);
  RayFilter cb;
  cb.all = true;
  cb.layerMask = layerMask;
  cb.hitTriggers = triggers == QueryTriggerInteraction::Collide;
  cb.ignore = nullptr;
  world_->rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
  // Nearest first. Hits at equal fractions have no guaranteed order, and one mesh can appear
  // several times if the ray crosses several of its triangles.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& h : cb.hits) {
    RaycastHit r;
    FillHit(r, h, origin, dir, length);
    out.push_back(r);
  }
  return out;
}

namespace {

// Keeps just the nearest accepted hit of a convex sweep. ConvexSweep uses it for a whole-world
// query, WheelSweep for one object at a time.
struct SweepFilter : btCollisionWorld::ConvexResultCallback {
  int layerMask;
  const Rigidbody* ignore;
  const Rigidbody* ignore2;
  SweepHit best;
  bool found = false;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    if (ignore || ignore2) {
      Rigidbody* b = PhysicsWorld::BodyOf(o);
      // The null check on `b` matters: static objects have no body, and with one ignore slot unset
      // they would otherwise compare equal to it and be skipped.
      if (b && (b == ignore || b == ignore2)) return false;
    }
    // Only the sweep's mask is tested against the object's group, not the reverse.
    return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject,
                                           r.m_hitCollisionObject->getUserIndex() == kBodyTag ? child : -1);
    if (!LayerAllowed(c, layerMask)) return m_closestHitFraction;
    // Guards against results arriving out of order; on a tie the first one stays.
    if (found && r.m_hitFraction >= best.fraction) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    found = true;
    best.fraction = r.m_hitFraction;
    // Despite its name, Bullet reports this point in world space for sweeps, so it needs no
    // transform.
    best.point = ToGlm(r.m_hitPointLocal);
    best.normal = glm::normalize(ToGlm(n));
    best.collider = c;
    best.rigidbody = PhysicsWorld::BodyOf(r.m_hitCollisionObject);
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

}  // namespace

bool PhysicsWorld::ConvexSweep(const btConvexShape& shape, quat rotation, vec3 from, vec3 to, SweepHit& hit,
                               int layerMask, const Rigidbody* ignore, const Rigidbody* ignore2) {
  Flush();
  SweepFilter cb;
  cb.layerMask = layerMask;
  cb.ignore = ignore;
  cb.ignore2 = ignore2;
  cb.m_collisionFilterGroup = kGroupDynamic;
  // Leaves out kGroupTrigger, in line with the flag test in needsCollision.
  cb.m_collisionFilterMask = kGroupDynamic | kGroupStatic | kGroupKinematic;
  btQuaternion q = ToBt(rotation);
  // Both ends share one rotation, so the shape slides without turning.
  world_->convexSweepTest(&shape, btTransform(q, ToBt(from)), btTransform(q, ToBt(to)), cb, 0.f);
  if (!cb.found) return false;
  hit = cb.best;
  return true;
}

bool PhysicsWorld::SphereSweep(float radius, vec3 from, vec3 to, SweepHit& hit, int layerMask, const Rigidbody* ignore,
                               const Rigidbody* ignore2) {
  btSphereShape sphere(radius);
  return ConvexSweep(sphere, quat(1, 0, 0, 0), from, to, hit, layerMask, ignore, ignore2);
}

// --- the wheel's sweep ---

namespace {

// Every triangle of a concave shape near the sweep, tested exactly.
struct SphereTriangles final : btTriangleCallback {
  btVector3 from, delta;  // in the shape's frame
  float radius;
  // Sweep fractions end at 1, so 2 means nothing has been hit yet.
  float best = 2.f;
  btVector3 point, normal;
  int index = -1;
  void processTriangle(btVector3* tri, int /*part*/, int triangleIndex) override {
    float t;
    btVector3 p, n;
    if (SweepSphereTriangle(from, delta, radius, tri[0], tri[1], tri[2], t, p, n) && t < best) {
      best = t;
      point = p;
      normal = n;
      index = triangleIndex;
    }
  }
};

// Collects every object whose bounds touch the query box, unfiltered; returning true keeps the
// search going.
struct Overlaps final : btBroadphaseAabbCallback {
  std::vector<btCollisionObject*> objects;
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

}  // namespace

// Sweeps a sphere against nearby objects one by one, with exact triangle tests for concave shapes
// and Bullet's cast for the rest. `best` carries the nearest fraction across both branches, and
// `hit` is written only when an object beats it, so a miss leaves it alone.
bool PhysicsWorld::WheelSweep(float radius, vec3 from, vec3 to, SweepHit& hit, int layerMask, const Rigidbody* ignore,
                              const Rigidbody* ignore2) {
  Flush();  // a no-op inside a step
  btVector3 a = ToBt(from), b = ToBt(to);
  btVector3 lo = a, hi = a;
  lo.setMin(b);
  hi.setMax(b);
  btVector3 pad(radius, radius, radius);
  Overlaps near;
  // The box covers the sphere along the whole path: moving from y = 1 to y = 0.5 with radius 0.4
  // spans y = 0.1 to 1.4.
  broadphase_->aabbTest(lo - pad, hi + pad, near);
  // Broadphase order depends on its tree; sort so equal hits resolve the
  // same way every run.
  std::sort(near.objects.begin(), near.objects.end(), [](const btCollisionObject* x, const btCollisionObject* y) {
    return x->getBroadphaseHandle()->m_uniqueId < y->getBroadphaseHandle()->m_uniqueId;
  });
  btSphereShape sphere(radius);
  float best = 2.f;
  bool found = false;
  for (btCollisionObject* o : near.objects) {
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) continue;
    Rigidbody* body = BodyOf(o);
    if (body && (body == ignore || body == ignore2)) continue;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& xf = o->getWorldTransform();
    if (shape->isConcave()) {
      // Height grids and triangle meshes: exact sphere-triangle sweeps in
      // the shape's own frame.
      Collider* c = ColliderOf(o, -1);
      if (!LayerAllowed(c, layerMask)) continue;
      SphereTriangles tris;
      tris.from = xf.invXform(a);
      // A displacement takes only the inverse rotation, which is the transpose of the basis;
      // applying the translation as well would bend the path.
      tris.delta = xf.getBasis().transpose() * (b - a);
      tris.radius = radius;
      btVector3 slo = tris.from, shi = tris.from;
      slo.setMin(tris.from + tris.delta);
      shi.setMax(tris.from + tris.delta);
      // `pad` needs no rotating, since a sphere reaches equally far along any axes.
      static_cast<const btConcaveShape*>(shape)->processAllTriangles(&tris, slo - pad, shi + pad);
      // Strictly less, so on equal fractions the object with the lower broadphase id wins.
      if (tris.best <= 1.f && tris.best < best) {
        best = tris.best;
        found = true;
        hit.fraction = tris.best;
        hit.point = ToGlm(xf * tris.point);
        hit.normal = glm::normalize(ToGlm(xf.getBasis() * tris.normal));
        hit.collider = c;
        hit.rigidbody = body;
      }
    } else {
      // Convex and compound shapes: Bullet's cast for this one object.
      SweepFilter cb;
      // This direct query does not call needsCollision, so triggers and ignored bodies are already
      // excluded by the loop; layers are still checked per child in addSingleResult.
      cb.layerMask = layerMask;
      cb.ignore = ignore;
      cb.ignore2 = ignore2;
      // Starting from the best fraction so far lets Bullet drop farther hits early; the cap at 1
      // handles the initial 2.
      cb.m_closestHitFraction = std::min(best, 1.f);
      btCollisionWorld::objectQuerySingle(&sphere, btTransform(btQuaternion::getIdentity(), a),
                                          btTransform(btQuaternion::getIdentity(), b), o, shape, xf, cb, 0.f);
      if (cb.found && cb.best.fraction < best) {
        best = cb.best.fraction;
        found = true;
        hit = cb.best;
      }
    }
  }
  return found;
}

}  // namespace eng
