#pragma once
// Collision shapes on scene objects. A collider under a Rigidbody becomes a
// part of that body's compound shape; one without a body is static. A
// trigger never pushes anything: it only reports OnTriggerEnter / Exit to the
// components of both sides. Setters work before and after creation; a change
// is picked up at the next physics step.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleIndexVertexArray;

namespace eng {

class PhysicsWorld;
class Rigidbody;

// Triangles for a MeshCollider: positions in the object's local space.
struct CollisionMesh {
  std::vector<vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

// A regular height grid for a TerrainCollider. Sample (x, z) sits at
// (x * sizeX / (resolutionX - 1), heights[z * resolutionX + x], z * sizeZ /
// (resolutionZ - 1)) in the object's local space: the grid starts at the
// object's origin and grows along +X and +Z. Each quad is split along its
// (x, z) to (x+1, z+1) diagonal, like the renderer's height-map mesh.
struct HeightfieldData {
  int resolutionX = 0;
  int resolutionZ = 0;
  float sizeX = 0;             // metres
  float sizeZ = 0;             // metres
  std::vector<float> heights;  // metres

  float HeightAt(int x, int z) const { return heights[static_cast<size_t>(z) * resolutionX + x]; }
  // Bilinear height at a local point (clamped to the grid).
  float SampleHeight(float localX, float localZ) const;
  float minHeight() const;
  float maxHeight() const;
};

// Surface properties. Contact friction and bounciness combine by average.
struct PhysicMaterial {
  float friction = 0.6f;    // Coulomb coefficient, dimensionless
  float bounciness = 0.0f;  // 0..1
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool value);
  const PhysicMaterial& material() const { return material_; }
  void SetMaterial(const PhysicMaterial& m);

  // The body this collider moves with (the nearest enabled Rigidbody at or
  // above its object), or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // Unique id in creation order; ties and ordering in event lists use it.
  uint64_t colliderId() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // --- engine side (PhysicsWorld, Rigidbody) ---
  // Shape in the collider's own frame (centre offset applied by ShapeOffset)
  // at the given world scale.
  virtual std::unique_ptr<btCollisionShape> CreateShape(vec3 scale) = 0;
  // Offset of the shape's frame from the object's origin, in object space,
  // before scaling.
  virtual vec3 ShapeOffset() const { return vec3(0.f); }
  // Volume and inertia per unit mass about the shape's centre (diagonal, in
  // the collider's frame), used to derive a body's mass distribution.
  virtual float Volume(vec3 scale) const = 0;
  virtual vec3 InertiaPerMass(vec3 scale) const = 0;
  // Only static colliders of this kind are allowed (heightfields).
  virtual bool staticOnly() const { return false; }

 protected:
  Collider();
  void MarkDirty();
  // Frees the Bullet side now; derived classes whose shape reads their own
  // members call it from their destructor.
  void ReleasePhysics();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  bool isTrigger_ = false;
  PhysicMaterial material_;
  uint64_t id_;

  // Set by the world.
  PhysicsWorld* world_ = nullptr;
  Rigidbody* owner_ = nullptr;           // compound owner, when part of a body
  btCollisionObject* object_ = nullptr;  // own object, when static or a trigger
  std::unique_ptr<btCollisionShape> shape_;
  int childIndex_ = -1;
  uint64_t seenVersion_ = 0;
  vec3 relPos_{0.f};  // shape pose in the owner body's object frame (unscaled metres)
  quat relRot_{1.f, 0.f, 0.f, 0.f};
  float volume_ = 0;  // at the scale the shape was built with
  vec3 inertiaPerMass_{0.f};
  bool queued_ = false;
};

class BoxCollider final : public Collider {
 public:
  vec3 center() const { return center_; }
  vec3 size() const { return size_; }
  void SetCenter(vec3 c);
  void SetSize(vec3 s);  // metres, full extents

  std::unique_ptr<btCollisionShape> CreateShape(vec3 scale) override;
  vec3 ShapeOffset() const override { return center_; }
  float Volume(vec3 scale) const override;
  vec3 InertiaPerMass(vec3 scale) const override;

 private:
  vec3 center_{0.f};
  vec3 size_{1.f};
};

class SphereCollider final : public Collider {
 public:
  vec3 center() const { return center_; }
  float radius() const { return radius_; }
  void SetCenter(vec3 c);
  void SetRadius(float r);

  std::unique_ptr<btCollisionShape> CreateShape(vec3 scale) override;
  vec3 ShapeOffset() const override { return center_; }
  float Volume(vec3 scale) const override;
  vec3 InertiaPerMass(vec3 scale) const override;

 private:
  vec3 center_{0.f};
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  enum Direction { X = 0, Y = 1, Z = 2 };
  vec3 center() const { return center_; }
  float radius() const { return radius_; }
  float height() const { return height_; }  // total, caps included
  Direction direction() const { return direction_; }
  void SetCenter(vec3 c);
  void SetRadius(float r);
  void SetHeight(float h);
  void SetDirection(Direction d);

  std::unique_ptr<btCollisionShape> CreateShape(vec3 scale) override;
  vec3 ShapeOffset() const override { return center_; }
  float Volume(vec3 scale) const override;
  vec3 InertiaPerMass(vec3 scale) const override;

 private:
  vec3 center_{0.f};
  float radius_ = 0.5f;
  float height_ = 2.f;
  Direction direction_ = Y;
};

// A triangle mesh (static only) or, with `convex` set, its convex hull (any
// body). A non-convex mesh on a moving body falls back to its hull.
class MeshCollider final : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  std::shared_ptr<const CollisionMesh> mesh() const { return mesh_; }
  bool convex() const { return convex_; }
  void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
  void SetConvex(bool convex);

  std::unique_ptr<btCollisionShape> CreateShape(vec3 scale) override;
  float Volume(vec3 scale) const override;
  vec3 InertiaPerMass(vec3 scale) const override;

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
  bool convex_ = false;
  std::shared_ptr<const CollisionMesh> builtMesh_;         // what the current shape reads
  std::unique_ptr<btTriangleIndexVertexArray> triangles_;  // the triangle shape reads it
};

// A static height grid, the ground of the driving scenes.
class TerrainCollider final : public Collider {
 public:
  std::shared_ptr<const HeightfieldData> data() const { return data_; }
  void SetData(std::shared_ptr<const HeightfieldData> data);

  std::unique_ptr<btCollisionShape> CreateShape(vec3 scale) override;
  vec3 ShapeOffset() const override;
  float Volume(vec3) const override { return 0; }
  vec3 InertiaPerMass(vec3) const override { return vec3(0.f); }
  bool staticOnly() const override { return true; }

 private:
  std::shared_ptr<const HeightfieldData> data_;
  std::shared_ptr<const HeightfieldData> builtData_;  // what the current shape reads
};

}  // namespace eng
