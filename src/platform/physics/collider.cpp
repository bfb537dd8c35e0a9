/*
 * Builds Bullet shapes for box, sphere, capsule, mesh and terrain colliders and, for all but
 * terrain, works out volume and inertia per unit of mass. Setters leave the live shape alone: they
 * store the value and queue the collider with its physics world, if it has one. Enabling queues it
 * as well; disabling and destroying remove it. Triangle-mesh and height-grid shapes read their
 * data in place, so the collider keeps a shared pointer to the data its shape was built from.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace eng {
using physics_detail::ToBt;

namespace {
std::atomic<uint64_t> gNextColliderId{1};
constexpr float kPi = 3.14159265358979f;

vec3 AbsScale(vec3 s) { return glm::abs(s); }
float MaxComponent(vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }
}  // namespace

// --- HeightfieldData ---

float HeightfieldData::SampleHeight(float localX, float localZ) const {
  if (resolutionX < 2 || resolutionZ < 2 || heights.empty()) return 0;
  // n samples span n - 1 cells: 5 samples over 100 units lie 25 apart.
  float cellX = sizeX / (resolutionX - 1), cellZ = sizeZ / (resolutionZ - 1);
  float gx = std::clamp(localX / cellX, 0.f, float(resolutionX - 1));
  float gz = std::clamp(localZ / cellZ, 0.f, float(resolutionZ - 1));
  // Stops one short of the last sample so that x0 + 1 exists: with 5 samples, gx = 4 gives x0 = 3
  // and fx = 1.
  int x0 = std::min(int(gx), resolutionX - 2), z0 = std::min(int(gz), resolutionZ - 2);
  float fx = gx - x0, fz = gz - z0;
  float h00 = HeightAt(x0, z0), h10 = HeightAt(x0 + 1, z0), h01 = HeightAt(x0, z0 + 1), h11 = HeightAt(x0 + 1, z0 + 1);
  // Same split as the collision grid (and the renderer's height-map mesh):
  // the diagonal runs from (x, z) to (x+1, z+1), so things placed with this
  // sit exactly on the surface the wheels touch and the eye sees.
  if (fx >= fz) return h00 + (h10 - h00) * fx + (h11 - h10) * fz;
  // With h00 = 0, h01 = 4, h11 = 6, fx = 0.25 and fz = 0.5 this is 0.5 + 2 = 2.5. On the diagonal
  // both formulas give h00 + (h11 - h00) * fx, so the halves meet without a step.
  return h00 + (h11 - h01) * fx + (h01 - h00) * fz;
}

float HeightfieldData::minHeight() const {
  return heights.empty() ? 0.f : *std::min_element(heights.begin(), heights.end());
}
float HeightfieldData::maxHeight() const {
  return heights.empty() ? 0.f : *std::max_element(heights.begin(), heights.end());
}

// --- Collider ---

Collider::Collider() : id_(gNextColliderId++) {}

Collider::~Collider() {
  if (world_) world_->RemoveCollider(this);
}

void Collider::SetTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  MarkDirty();
}

void Collider::SetMaterial(const PhysicMaterial& m) {
  material_ = m;
  MarkDirty();
}

// owner_ wins when set; otherwise the search climbs from this object to the root, so the nearest
// active body is taken and disabled ones are passed over.
Rigidbody* Collider::attachedRigidbody() const {
  if (owner_) return owner_;
  for (const Transform* t = transform(); t; t = t->parent())
    for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

// Lets a subclass leave the world in its own destructor, while its members still exist; ~Collider
// runs after they are gone.
void Collider::ReleasePhysics() {
  if (world_) world_->RemoveCollider(this);
}

void Collider::MarkDirty() {
  // Without a world there is nothing to update; OnEnable queues the collider later.
  if (world_) world_->QueueCollider(this);
}

void Collider::OnEnable() {
  if (PhysicsSystem* sys = PhysicsSystem::Get())
    if (PhysicsWorld* w = sys->WorldFor(gameObject()->scene())) w->QueueCollider(this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(this);
}

void Collider::OnDestroy() {
  if (world_) world_->RemoveCollider(this);
}

// --- Box ---

void BoxCollider::SetCenter(vec3 c) {
  center_ = c;
  MarkDirty();
}
void BoxCollider::SetSize(vec3 s) {
  size_ = s;
  MarkDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(vec3 scale) {
  // Bullet takes half extents: size 2 at scale -3 gives 3. The floor keeps a flat box from having
  // no thickness.
  vec3 half = glm::max(AbsScale(size_ * scale) * 0.5f, vec3(0.005f));
  auto shape = std::make_unique<btBoxShape>(ToBt(half));
  // The default 4 cm margin rounds the corners outwards; boxes are usually
  // props and floors where an exact face matters more.
  shape->setMargin(std::min(0.01f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
  return shape;
}
float BoxCollider::Volume(vec3 scale) const {
  vec3 s = AbsScale(size_ * scale);
  return s.x * s.y * s.z;
}
// Solid box about its centre: for sides 1, 2, 3 the x entry is (4 + 9) / 12 = 1.08. Multiplied by
// the mass it is the moment of inertia.
vec3 BoxCollider::InertiaPerMass(vec3 scale) const {
  vec3 s = AbsScale(size_ * scale);
  return vec3(s.y * s.y + s.z * s.z, s.x * s.x + s.z * s.z, s.x * s.x + s.y * s.y) / 12.f;
}

// --- Sphere ---

void SphereCollider::SetCenter(vec3 c) {
  center_ = c;
  MarkDirty();
}
void SphereCollider::SetRadius(float r) {
  radius_ = r;
  MarkDirty();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(vec3 scale) {
  // A sphere cannot stretch, so the largest axis scale counts: radius 0.5 at (1, 2, 3) gives 1.5.
  return std::make_unique<btSphereShape>(std::max(0.005f, radius_ * MaxComponent(AbsScale(scale))));
}
float SphereCollider::Volume(vec3 scale) const {
  float r = radius_ * MaxComponent(AbsScale(scale));
  return 4.f / 3.f * kPi * r * r * r;
}
vec3 SphereCollider::InertiaPerMass(vec3 scale) const {
  float r = radius_ * MaxComponent(AbsScale(scale));
  return vec3(0.4f * r * r);
}

// --- Capsule ---

void CapsuleCollider::SetCenter(vec3 c) {
  center_ = c;
  MarkDirty();
}
void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  MarkDirty();
}
void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  MarkDirty();
}
void CapsuleCollider::SetDirection(Direction d) {
  direction_ = d;
  MarkDirty();
}

namespace {
// Height follows the scale along dir, radius the larger of the other two. Height never drops below
// the two caps: radius 0.5, height 2, dir 1 at scale (2, 1, 1) gives r = 1 and h = 2, a plain
// sphere.
void CapsuleDims(float radius, float height, int dir, vec3 scale, float& r, float& h) {
  vec3 s = AbsScale(scale);
  float along = s[dir];
  float across = dir == 0 ? std::max(s.y, s.z) : dir == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  r = std::max(0.005f, radius * across);
  h = std::max(2.f * r, height * along);  // total length, caps included
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(vec3 scale) {
  float r, h;
  CapsuleDims(radius_, height_, direction_, scale, r, h);
  // Bullet's capsule height leaves out the caps; CapsuleDims keeps h at 2r or more, so this is not
  // negative.
  float cyl = h - 2.f * r;
  switch (direction_) {
    case X:
      return std::make_unique<btCapsuleShapeX>(r, cyl);
    case Z:
      return std::make_unique<btCapsuleShapeZ>(r, cyl);
    default:
      return std::make_unique<btCapsuleShape>(r, cyl);
  }
}
float CapsuleCollider::Volume(vec3 scale) const {
  float r, h;
  CapsuleDims(radius_, height_, direction_, scale, r, h);
  return kPi * r * r * (h - 2.f * r) + 4.f / 3.f * kPi * r * r * r;
}
vec3 CapsuleCollider::InertiaPerMass(vec3 scale) const {
  float r, h;
  CapsuleDims(radius_, height_, direction_, scale, r, h);
  // Treated as a solid cylinder of the full length: close enough for mass
  // distribution and much simpler than the exact capped form.
  float axial = 0.5f * r * r, across = (3.f * r * r + h * h) / 12.f;
  vec3 out(across);
  out[direction_] = axial;
  return out;
}

// --- Mesh ---

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
  // The triangle shape points into `triangles_`, which goes first.
  ReleasePhysics();
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
  // A live triangle shape may still read the old mesh; builtMesh_ keeps that one alive until the
  // rebuild.
  mesh_ = std::move(mesh);
  MarkDirty();
}
void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  MarkDirty();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(vec3 scale) {
  if (!mesh_ || mesh_->vertices.empty()) {
    Log::Error("MeshCollider on " + gameObject()->name() + " has no mesh; using a small box");
    return std::make_unique<btBoxShape>(btVector3(0.05f, 0.05f, 0.05f));
  }
  // Bullet's BVH triangle shape is meant for objects that do not move, so a body forces the hull.
  bool onBody = attachedRigidbody() != nullptr;
  if (convex_ || onBody) {
    if (!convex_)
      Log::Error("MeshCollider on " + gameObject()->name() +
                 " moves with a body but is not convex; using its convex hull");
    auto hull = std::make_unique<btConvexHullShape>();
    // Scale is baked into the points here. Passing false puts off the bounds update, which
    // recalcLocalAabb then does once for all points.
    for (vec3 v : mesh_->vertices) hull->addPoint(ToBt(v * scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
  }
  if (mesh_->indices.size() < 3) {
    Log::Error("MeshCollider on " + gameObject()->name() + " has no triangles; using a small box");
    return std::make_unique<btBoxShape>(btVector3(0.05f, 0.05f, 0.05f));
  }
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(mesh_->indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh_->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(uint32_t);
  part.m_numVertices = static_cast<int>(mesh_->vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh_->vertices.data());
  part.m_vertexStride = sizeof(vec3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  // Keep the mesh the shape reads alive for as long as the shape: the
  // shape is always rebuilt (and the old one freed) before `mesh_` changes
  // hands again, but the data pointer must not move under it.
  builtMesh_ = mesh_;
  // Frees the previous array, so a shape built on it must no longer be in use.
  triangles_ = std::make_unique<btTriangleIndexVertexArray>();
  triangles_->addIndexedMesh(part, PHY_INTEGER);
  auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
  shape->setLocalScaling(ToBt(scale));
  return shape;
}

float MeshCollider::Volume(vec3 scale) const {
  if (!mesh_ || mesh_->vertices.empty()) return 0;
  // Starts inside out so that the first vertex sets both corners. The result is the volume of the
  // scaled bounding box, not of the mesh itself.
  vec3 lo(1e30f), hi(-1e30f);
  for (vec3 v : mesh_->vertices) {
    lo = glm::min(lo, v * scale);
    hi = glm::max(hi, v * scale);
  }
  vec3 s = hi - lo;
  return s.x * s.y * s.z;
}
vec3 MeshCollider::InertiaPerMass(vec3 scale) const {
  if (!mesh_ || mesh_->vertices.empty()) return vec3(0.f);
  vec3 lo(1e30f), hi(-1e30f);
  for (vec3 v : mesh_->vertices) {
    lo = glm::min(lo, v * scale);
    hi = glm::max(hi, v * scale);
  }
  vec3 s = hi - lo;
  return vec3(s.y * s.y + s.z * s.z, s.x * s.x + s.z * s.z, s.x * s.x + s.y * s.y) / 12.f;
}

// --- Terrain ---

void TerrainCollider::SetData(std::shared_ptr<const HeightfieldData> data) {
  data_ = std::move(data);
  MarkDirty();
}

// In unscaled local units: sizes 100 by 100 with heights 0 to 10 give (50, 5, 50).
vec3 TerrainCollider::ShapeOffset() const {
  if (!data_) return vec3(0.f);
  // Bullet centres a height grid on its bounds.
  return vec3(data_->sizeX * 0.5f, (data_->minHeight() + data_->maxHeight()) * 0.5f, data_->sizeZ * 0.5f);
}

std::unique_ptr<btCollisionShape> TerrainCollider::CreateShape(vec3 scale) {
  const HeightfieldData* d = data_.get();
  // Bullet gets a bare pointer to the heights, so with fewer than resolutionX * resolutionZ values
  // it would read past the end.
  if (!d || d->resolutionX < 2 || d->resolutionZ < 2 ||
      d->heights.size() != size_t(d->resolutionX) * size_t(d->resolutionZ) || d->sizeX <= 0 || d->sizeZ <= 0) {
    Log::Error("TerrainCollider on " + gameObject()->name() + " has no valid height grid; using a flat plane");
    return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
  }
  builtData_ = data_;
  // Quads split from (x, z) to (x+1, z+1), as the height-map mesh draws them.
  auto shape = std::make_unique<btHeightfieldTerrainShape>(d->resolutionX, d->resolutionZ, d->heights.data(),
                                                           d->minHeight(), d->maxHeight(), 1, true);
  vec3 s = AbsScale(scale);
  // Samples lie 1 unit apart in the unscaled shape, so x and z scale by the cell size: 100 units
  // over 5 samples at scale 2 gives 50. Heights take only the object's scale.
  shape->setLocalScaling(btVector3(d->sizeX / (d->resolutionX - 1) * s.x, s.y, d->sizeZ / (d->resolutionZ - 1) * s.z));
  shape->buildAccelerator();
  return shape;
}

}  // namespace eng
