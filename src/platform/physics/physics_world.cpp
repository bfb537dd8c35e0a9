/*
 * Runs the Bullet simulation for one scene and keeps it in step with the scene's Transforms.
 * Changes to colliders, bodies and joints are queued, and Flush turns them into Bullet objects
 * outside the simulation tick. Step then pushes Transforms moved by code into Bullet, advances it
 * once, writes the results back and sends touch events to components. Interpolate may show
 * in-between poses afterwards, which the next Step undoes. The two sides are compared through
 * seenVersion_: a Transform whose version differs from it counts as moved from outside, and its
 * pose is sent to Bullet.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_solver.h"

namespace eng {
using physics_detail::ToBt;
using physics_detail::ToGlm;
using namespace physics_detail;

namespace {

// A point closer than this counts as touching for events.
constexpr float kTouchDistance = 0.002f;

btTransform PoseOf(const Transform* t, vec3 localOffset) {
  // The offset goes through TransformPoint, so the object's scale applies to it, but the pose
  // itself holds only rotation and position. That is why CreateShape is given the scale.
  return btTransform(ToBt(t->rotation()), ToBt(t->TransformPoint(localOffset)));
}

// Nearest enabled body at or above the collider (nested bodies own their
// own subtrees).
Rigidbody* OwnerBodyOf(const Collider* c) {
  for (const Transform* t = c->transform(); t; t = t->parent())
    for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

int DepthOf(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
  return d;
}

// Does nothing when the value is absent, so callers need not check first. The order of the rest is
// kept, which matters for bodies_, sorted by depth.
template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

// For a body, childIndex picks the collider, because BuildBody adds child shapes in the order of
// colliders_. With three colliders, index 2 gives the third, while -1 or 3 falls back to the
// first. A body without colliders gives null, so its placeholder shape raises no events.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyTag) {
    auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
    const auto& cs = rb->colliders();
    if (childIndex >= 0 && childIndex < int(cs.size())) return cs[childIndex];
    return cs.empty() ? nullptr : cs.front();
  }
  return nullptr;
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* o) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kBodyTag) return static_cast<Rigidbody*>(o->getUserPointer());
  if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer())->owner_;
  return nullptr;
}

PhysicsWorld::PhysicsWorld(Scene* scene) : scene_(scene) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  // The final true makes this a pre-tick callback, so forces that listeners add count in the same
  // tick. PreTickThunk gets this back through getWorldUserInfo.
  world_->setInternalTickCallback(&PhysicsWorld::PreTickThunk, this, true);
  btContactSolverInfo& info = world_->getSolverInfo();
  info.m_numIterations = 10;
  // Split impulse corrects penetration apart from the velocities, so separating overlapping bodies
  // does not add speed to them.
  info.m_splitImpulse = 1;
  // Static props do not move unless code moves them (then their bounds are
  // refreshed there); recomputing hundreds of boxes every step is waste.
  world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() { Shutdown(); }

WheelSolver& PhysicsWorld::wheels() {
  if (!wheels_) {
    wheels_ = std::make_unique<WheelSolver>(this);
    AddStepListener(wheels_.get());
  }
  return *wheels_;
}

// Looks only at joints that are built. A joint tied to the world has a null builtB_, so it is
// passed over and the search goes on.
Rigidbody* PhysicsWorld::JointPartnerOf(const Rigidbody* rb) const {
  for (Joint* j : joints_) {
    if (!j->constraint_) continue;
    if (j->builtA_ == rb && j->builtB_) return j->builtB_;
    if (j->builtB_ == rb) return j->builtA_;
  }
  return nullptr;
}

void PhysicsWorld::Shutdown() {
  if (shutDown_) return;
  // Set before anything is detached, or DetachJoint would queue enabled joints again. It also
  // makes a later call, such as the destructor's, do nothing.
  shutDown_ = true;
  for (Joint* j : std::vector<Joint*>(joints_)) {
    DetachJoint(j);
    j->world_ = nullptr;
    j->queued_ = false;
  }
  joints_.clear();
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) {
    DetachBody(rb, false);
    rb->world_ = nullptr;
  }
  bodies_.clear();
  // Walks a copy because DetachCollider erases the collider from ownObjects_.
  for (Collider* c : std::vector<Collider*>(ownObjects_)) DetachCollider(c);
  ownObjects_.clear();
  for (auto& r : pendingColliders_)
    if (r) {
      r->world_ = nullptr;
      r->queued_ = false;
    }
  for (auto& r : pendingBodies_)
    if (r) {
      r->world_ = nullptr;
      r->queued_ = false;
    }
  for (auto& r : pendingJoints_)
    if (r) {
      r->world_ = nullptr;
      r->queued_ = false;
    }
  pendingColliders_.clear();
  pendingBodies_.clear();
  pendingJoints_.clear();
  listeners_.clear();
  if (wheels_) wheels_->Shutdown();
  touching_.clear();
}

void PhysicsWorld::SetGravity(vec3 g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  // Bullet hands the new value only to bodies that are awake, so sleeping ones are set here too.
  // Bodies with useGravity_ off keep their zero gravity.
  for (Rigidbody* rb : bodies_)
    if (rb->body_ && rb->useGravity_) rb->body_->setGravity(ToBt(g));
}
int PhysicsWorld::solverIterations() const { return world_->getSolverInfo().m_numIterations; }
void PhysicsWorld::SetSolverIterations(int n) { world_->getSolverInfo().m_numIterations = std::max(1, n); }

void PhysicsWorld::AddStepListener(PhysicsStepListener* l) {
  if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}
void PhysicsWorld::RemoveStepListener(PhysicsStepListener* l) { EraseValue(listeners_, l); }

void PhysicsWorld::PreTickThunk(btDynamicsWorld* world, float dt) {
  auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
  // A listener may remove itself (its object destroyed by another's handler).
  std::vector<PhysicsStepListener*> copy = self->listeners_;
  // The lookup in the live list skips a listener removed earlier in this tick, whose object may be
  // gone. One added meanwhile is first called on the next tick.
  for (PhysicsStepListener* l : copy)
    if (std::find(self->listeners_.begin(), self->listeners_.end(), l) != self->listeners_.end())
      l->OnPhysicsPreTick(dt);
}

// --- registration ---

// Colliders, bodies and joints are (re)built in Flush, once per change, so
// a burst of property changes costs one rebuild.
template <class T>
void PhysicsWorld::Enqueue(T* item, std::vector<Ref<T>>& pending) {
  if (shutDown_) return;
  item->world_ = this;
  if (!item->queued_) {
    item->queued_ = true;
    pending.push_back(item);
  }
}
template <class T>
void PhysicsWorld::Dequeue(T* item, std::vector<Ref<T>>& pending) {
  if (item->queued_) {
    // Clearing the flag also covers an item that Flush has already moved into its local list,
    // since Flush skips entries whose flag is off.
    item->queued_ = false;
    for (auto& r : pending)
      if (r.get() == item) r.reset();
  }
  item->world_ = nullptr;
}

void PhysicsWorld::QueueCollider(Collider* c) { Enqueue(c, pendingColliders_); }
void PhysicsWorld::QueueBody(Rigidbody* rb) { Enqueue(rb, pendingBodies_); }
void PhysicsWorld::QueueJoint(Joint* j) { Enqueue(j, pendingJoints_); }

void PhysicsWorld::RemoveCollider(Collider* c) {
  if (Rigidbody* owner = c->owner_) {
    // The body rebuilds without it; until then the compound must not point
    // at a shape that is about to be freed.
    if (owner->compound_ && c->shape_) owner->compound_->removeChildShape(c->shape_.get());
    EraseValue(owner->colliders_, c);
    // Must be null before DetachCollider below, which frees the shape only for a collider without
    // an owner.
    c->owner_ = nullptr;
    c->childIndex_ = -1;
    QueueBody(owner);
  }
  DetachCollider(c);
  Dequeue(c, pendingColliders_);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  // Passing true queues the body's colliders, so the next Flush finds them another body or makes
  // them static.
  DetachBody(rb, true);
  EraseValue(bodies_, rb);
  Dequeue(rb, pendingBodies_);
}

void PhysicsWorld::RemoveJoint(Joint* j) {
  DetachJoint(j);
  EraseValue(joints_, j);
  // Comes last because DetachJoint queues a joint that is still enabled; this takes it out again.
  Dequeue(j, pendingJoints_);
}

// --- building ---

void PhysicsWorld::Flush() {
  // Bullet's lists must not change while it steps, so requests made by a pre-tick listener stay
  // queued until a Flush outside the tick.
  if (shutDown_ || inStep_) return;
  // Building one kind can queue the other: a new collider under a body queues that body in the
  // first pass, and the second pass builds the compound. Whatever is left after eight passes waits
  // for the next Flush.
  for (int guard = 0; guard < 8; ++guard) {
    if (pendingBodies_.empty() && pendingColliders_.empty()) break;
    std::vector<Ref<Rigidbody>> bodies;
    bodies.swap(pendingBodies_);
    for (auto& r : bodies) {
      Rigidbody* rb = r.get();
      if (!rb || !rb->queued_) continue;
      rb->queued_ = false;
      if (rb->isActiveAndEnabled()) {
        BuildBody(rb);
      } else {
        // The colliders queued here are handled in this same pass, since their list is swapped out
        // only after this loop.
        DetachBody(rb, true);
        EraseValue(bodies_, rb);
      }
    }
    std::vector<Ref<Collider>> colliders;
    colliders.swap(pendingColliders_);
    for (auto& r : colliders) {
      Collider* c = r.get();
      if (!c || !c->queued_) continue;
      c->queued_ = false;
      if (!c->isActiveAndEnabled()) {
        DetachCollider(c);
        continue;
      }
      // Triggers and static-only colliders stay out of compounds even below a body, and get a
      // Bullet object of their own.
      Rigidbody* owner = c->isTrigger() || c->staticOnly() ? nullptr : OwnerBodyOf(c);
      if (owner) {
        if (Rigidbody* old = c->owner_; old && old != owner) {
          EraseValue(old->colliders_, c);
          c->owner_ = nullptr;
          QueueBody(old);
        }
        // Removes the object the collider had while it stood alone. If it already belongs to this
        // body its shape is kept, because the current compound points at it until BuildBody runs.
        DetachCollider(c);
        QueueBody(owner);  // new or changed shape: the compound is rebuilt
      } else {
        if (Rigidbody* old = c->owner_) {
          EraseValue(old->colliders_, c);
          c->owner_ = nullptr;
          QueueBody(old);
        }
        DetachCollider(c);
        BuildStaticOrTrigger(c);
      }
    }
  }
  // Joints wait until both of their bodies exist.
  std::vector<Ref<Joint>> joints;
  joints.swap(pendingJoints_);
  for (auto& r : joints) {
    Joint* j = r.get();
    if (!j || !j->queued_) continue;
    j->queued_ = false;
    DetachJoint(j);
    if (!j->isActiveAndEnabled()) {
      EraseValue(joints_, j);
      continue;
    }
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
  }
  // Also retries joints whose earlier attempt found a body missing; BuildJoint leaves constraint_
  // null in that case.
  for (Joint* j : joints_)
    if (!j->constraint_) BuildJoint(j);
}

void PhysicsWorld::BuildBody(Rigidbody* rb) {
  // Gather the colliders this body owns.
  std::vector<Collider*> mine;
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
    if (!c->enabled() || c->isTrigger() || c->staticOnly()) continue;
    if (OwnerBodyOf(c) != rb) continue;
    mine.push_back(c);
  }
  // Read before DetachBody destroys the old Bullet body, so a rebuild does not stop a moving
  // object. A first build starts from the pending values.
  vec3 v = rb->body_ ? ToGlm(rb->body_->getLinearVelocity()) : rb->pendingVelocity_;
  vec3 w = rb->body_ ? ToGlm(rb->body_->getAngularVelocity()) : rb->pendingAngularVelocity_;
  bool wasSleeping = rb->body_ && rb->body_->getActivationState() == ISLAND_SLEEPING;
  // False, because the colliders gathered above are adopted again below; queuing them would ask
  // for yet another rebuild.
  DetachBody(rb, false);

  Transform* t = rb->transform();
  rb->bodyScale_ = t->lossyScale();
  quat bodyRot = t->rotation();
  vec3 bodyPos = t->position();
  quat invRot = glm::inverse(bodyRot);

  rb->colliders_.clear();
  for (Collider* c : mine) {
    DetachCollider(c);
    c->world_ = this;
    c->owner_ = rb;
    vec3 scale = c->transform()->lossyScale();
    c->shape_ = c->CreateShape(scale);
    c->shape_->setUserPointer(c);
    c->volume_ = c->Volume(scale);
    c->inertiaPerMass_ = c->InertiaPerMass(scale);
    // Position in the body's frame, with scale left in. For an unrotated body at (10, 0, 0) and a
    // shape centre at (10, 1, 0) this is (0, 1, 0).
    c->relPos_ = invRot * (c->transform()->TransformPoint(c->ShapeOffset()) - bodyPos);
    c->relRot_ = glm::normalize(invRot * c->transform()->rotation());
    // This index, the place in colliders_ and the child order in the compound must agree;
    // ColliderOf and UpdateCompoundChild rely on it.
    c->childIndex_ = static_cast<int>(rb->colliders_.size());
    rb->colliders_.push_back(c);
  }
  rb->comOffset_ = vec3(0.f);
  rb->body_.reset();
  rb->ApplyMassProperties();  // sets comOffset_ and inertiaInUse_

  rb->compound_ = std::make_unique<btCompoundShape>(false, int(rb->colliders_.size()));
  float friction = 0, restitution = 0;
  for (Collider* c : rb->colliders_) {
    // Bullet puts a body's origin at its centre of mass, so children are shifted by comOffset_. A
    // child at (0, 1, 0) with an offset of (0, 0.4, 0) is placed at (0, 0.6, 0).
    btTransform child(ToBt(c->relRot_), ToBt(c->relPos_ - rb->comOffset_));
    rb->compound_->addChildShape(child, c->shape_.get());
    friction += c->material().friction;
    restitution += c->material().bounciness;
  }
  static btSphereShape placeholder(0.01f);
  bool hollow = rb->colliders_.empty();
  // Gives a body without colliders a shape, while mask 0 below keeps it from touching anything.
  // Bodies can share the sphere because a compound does not own its children.
  if (hollow) rb->compound_->addChildShape(btTransform::getIdentity(), &placeholder);
  if (!rb->colliders_.empty()) {
    // Bullet has one friction and one restitution per body, so the plain average is used:
    // frictions of 0.2 and 0.6 give 0.4.
    friction /= rb->colliders_.size();
    restitution /= rb->colliders_.size();
  } else {
    friction = 0.6f;
  }

  btTransform start(ToBt(bodyRot), ToBt(bodyPos + bodyRot * rb->comOffset_));
  float mass = rb->isKinematic_ ? 0.f : rb->mass_;
  btVector3 inertia = rb->isKinematic_ ? btVector3(0, 0, 0) : ToBt(rb->inertiaInUse_);
  btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, rb->compound_.get(), inertia);
  ci.m_startWorldTransform = start;
  ci.m_friction = friction;
  ci.m_restitution = restitution;
  // Bullet multiplies velocity by (1 - damping)^dt, so this form yields exp(-drag * dt). A drag of
  // 1 gives about 0.632, which leaves 37 percent of the speed after one second.
  ci.m_linearDamping = 1.f - std::exp(-rb->drag_);
  ci.m_angularDamping = 1.f - std::exp(-rb->angularDrag_);
  ci.m_linearSleepingThreshold = rb->sleepThreshold_;
  ci.m_angularSleepingThreshold = rb->sleepThreshold_;
  rb->body_ = std::make_unique<btRigidBody>(ci);
  btRigidBody* b = rb->body_.get();
  b->setUserPointer(rb);
  b->setUserIndex(kBodyTag);
  int group = kGroupDynamic, mask = kMaskDynamic;
  if (rb->isKinematic_) {
    b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->setActivationState(DISABLE_DEACTIVATION);
    group = kGroupKinematic;
    mask = kMaskKinematic;
  } else if (rb->sleepThreshold_ <= 0) {
    b->setActivationState(DISABLE_DEACTIVATION);
  }
  if (hollow) mask = 0;
  world_->addRigidBody(b, group, mask);
  // addRigidBody sets the world's gravity; a body without gravity opts out.
  if (!rb->useGravity_) {
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  }
  if (!rb->isKinematic_) {
    b->setLinearVelocity(ToBt(v));
    b->setAngularVelocity(ToBt(w));
    // A resting object stays asleep through a rebuild, unless a joint built below wakes it.
    if (wasSleeping) b->forceActivationState(ISLAND_SLEEPING);
  }
  rb->inWorld_ = true;
  // Marks the pose as known, or the next PushTransforms would take it for a teleport and wake the
  // body.
  rb->seenVersion_ = t->worldVersion();
  rb->depth_ = DepthOf(t);
  if (std::find(bodies_.begin(), bodies_.end(), rb) == bodies_.end()) bodies_.push_back(rb);
  // Parents write their pose before their children; creation order otherwise.
  std::stable_sort(bodies_.begin(), bodies_.end(),
                   [](const Rigidbody* lhs, const Rigidbody* rhs) { return lhs->depth_ < rhs->depth_; });
  // Joints on this body are rebuilt against the new Bullet body.
  for (Joint* j : joints_)
    if (!j->constraint_) BuildJoint(j);
}

void PhysicsWorld::DetachBody(Rigidbody* rb, bool keepCollidersQueued) {
  // A constraint refers to both Bullet bodies, so joints go before either is destroyed.
  for (Joint* j : joints_)
    if (j->builtA_ == rb || j->builtB_ == rb) DetachJoint(j);
  if (rb->body_) {
    if (rb->inWorld_) world_->removeRigidBody(rb->body_.get());
    rb->inWorld_ = false;
    rb->body_.reset();
  }
  // Teardown runs from user to used: the body, then the compound, then the shapes the compound
  // points at.
  rb->compound_.reset();
  for (Collider* c : rb->colliders_) {
    c->owner_ = nullptr;
    c->childIndex_ = -1;
    c->shape_.reset();
    if (keepCollidersQueued && !c->IsDestroyed()) QueueCollider(c);
  }
  rb->colliders_.clear();
}

void PhysicsWorld::BuildStaticOrTrigger(Collider* c) {
  c->world_ = this;
  vec3 scale = c->transform()->lossyScale();
  c->shape_ = c->CreateShape(scale);
  c->shape_->setUserPointer(c);
  // Owned by the collider through object_ and deleted in DetachCollider.
  auto* o = new btCollisionObject();
  o->setCollisionShape(c->shape_.get());
  o->setWorldTransform(PoseOf(c->transform(), c->ShapeOffset()));
  o->setInterpolationWorldTransform(o->getWorldTransform());
  o->setUserPointer(c);
  o->setUserIndex(kColliderTag);
  o->setFriction(c->material().friction);
  o->setRestitution(c->material().bounciness);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  // Bullet still reports contacts for such an object but pushes nothing apart. GatherTouches reads
  // the same flag to tell triggers from collisions.
  if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  // Keeps the object out of the per-step bounds refresh, which covers active objects only.
  o->setActivationState(ISLAND_SLEEPING);
  if (c->isTrigger()) {
    c->owner_ = nullptr;
    world_->addCollisionObject(o, kGroupTrigger, kMaskTrigger);
  } else {
    world_->addCollisionObject(o, kGroupStatic, kMaskStatic);
  }
  c->object_ = o;
  c->seenVersion_ = c->transform()->worldVersion();
  ownObjects_.push_back(c);
}

void PhysicsWorld::DetachCollider(Collider* c) {
  if (c->object_) {
    world_->removeCollisionObject(c->object_);
    delete c->object_;
    c->object_ = nullptr;
    EraseValue(ownObjects_, c);
  }
  // A collider in a body keeps its shape, since the compound still points at it; DetachBody
  // releases it.
  if (!c->owner_) c->shape_.reset();
}

void PhysicsWorld::BuildJoint(Joint* j) {
  if (j->constraint_ || !j->isActiveAndEnabled()) return;
  Rigidbody* a = nullptr;
  for (Rigidbody* rb : j->gameObject()->GetComponents<Rigidbody>())
    if (rb->isActiveAndEnabled()) a = rb;
  if (!a || !a->body_ || !a->inWorld_) return;
  Rigidbody* b = j->connectedBody_.get();
  if (!b && j->wantsBody_) return;  // its body was destroyed
  if (b && (!b->isActiveAndEnabled() || !b->body_ || !b->inWorld_)) return;

  // Frames come from the Transforms, not from the bodies' last simulated
  // poses: a trolley moved into place just before coupling has not been
  // teleported in Bullet yet (that happens when the step pushes poses).
  Transform* ta = a->transform();
  vec3 worldAnchor = ta->TransformPoint(j->anchor_);
  if (j->autoConfigure_) {
    // The second anchor is derived from the first so that both meet when built: in the other
    // body's local space, or as a world position when there is no body.
    j->connectedAnchor_ = b ? b->transform()->InverseTransformPoint(worldAnchor) : worldAnchor;
  }
  quat rotA = ta->rotation();
  // Bullet wants the anchor relative to the centre of mass, in the body's rotation. For an
  // unrotated body at (2, 0, 0), an anchor at (3, 0, 0) and an offset of (0.25, 0, 0), this is
  // (0.75, 0, 0).
  vec3 localA = glm::inverse(rotA) * (worldAnchor - ta->position()) - a->comOffset_;
  vec3 localB;
  quat rotB(1, 0, 0, 0);
  if (b) {
    Transform* tb = b->transform();
    rotB = tb->rotation();
    localB = glm::inverse(rotB) * (tb->TransformPoint(j->connectedAnchor_) - tb->position()) - b->comOffset_;
  } else {
    localB = j->connectedAnchor_;
  }
  btRigidBody& bodyB = b ? *b->body_ : btTypedConstraint::getFixedBody();
  // Joint frames coincide in world orientation when built: the current
  // relative pose is the joint's zero.
  quat frameB = glm::normalize(glm::inverse(rotB) * rotA);
  // A's frame is the identity, so B's frame is A's rotation seen from B. With A turned 90 degrees
  // and B 30 about the same axis, frameB is 60 degrees.
  j->constraint_ = j->CreateConstraint(*a->body_, bodyB, localA, quat(1, 0, 0, 0), localB, frameB);
  if (!j->constraint_) return;
  // Bullet's flag asks whether to disable collisions between the linked bodies, hence the
  // negation.
  world_->addConstraint(j->constraint_.get(), !j->enableCollision_);
  j->builtA_ = a;
  j->builtB_ = b;
  a->body_->activate(true);
  if (b) b->body_->activate(true);
}

void PhysicsWorld::DetachJoint(Joint* j) {
  if (!j->constraint_) return;
  world_->removeConstraint(j->constraint_.get());
  j->constraint_.reset();
  j->builtA_ = j->builtB_ = nullptr;
  // Rebuilt when its bodies come back.
  if (j->isActiveAndEnabled() && !shutDown_) QueueJoint(j);
}

// --- stepping ---

void PhysicsWorld::UpdateCompoundChild(Rigidbody* rb, Collider* c) {
  const Transform* bt = rb->transform();
  quat invRot = glm::inverse(bt->rotation());
  vec3 relPos = invRot * (c->transform()->TransformPoint(c->ShapeOffset()) - bt->position());
  quat relRot = glm::normalize(invRot * c->transform()->rotation());
  if (glm::distance(relPos, c->relPos_) < 1e-5f && std::abs(glm::dot(relRot, c->relRot_)) > 1.f - 1e-9f) return;
  c->relPos_ = relPos;
  c->relRot_ = relRot;
  btTransform child(ToBt(relRot), ToBt(relPos - rb->comOffset_));
  // Only the child's pose and the compound's bounds change; mass, inertia and centre of mass stay
  // as they were.
  rb->compound_->updateChildTransform(c->childIndex_, child, true);
}

void PhysicsWorld::PushTransforms(float /*dt*/) {
  for (Rigidbody* rb : bodies_) {
    btRigidBody* b = rb->body_.get();
    if (!b) continue;
    Transform* t = rb->transform();
    bool moved = t->worldVersion() != rb->seenVersion_;
    if (rb->movePosition_ || rb->moveRotation_) {
      // A missing half is filled with the body's current value, so a position-only move keeps the
      // rotation. Targets are cleared below, so each request is used once.
      vec3 p = rb->movePosition_ ? *rb->movePosition_ : rb->position();
      quat q = rb->moveRotation_ ? *rb->moveRotation_ : rb->rotation();
      rb->movePosition_.reset();
      rb->moveRotation_.reset();
      t->SetPositionAndRotation(p, q);
      moved = true;
    }
    if (moved) {
      quat q = t->rotation();
      btTransform pose(ToBt(q), ToBt(t->position() + q * rb->comOffset_));
      b->setWorldTransform(pose);
      // Bullet derives a kinematic body's velocity from the gap between its interpolation pose and
      // its world pose. The old interpolation pose is therefore left alone, so the body can push
      // what it touches. A dynamic body has both set and simply jumps, keeping its velocity.
      if (!rb->isKinematic_) {
        b->setInterpolationWorldTransform(pose);
        b->activate(true);
      }
      rb->seenVersion_ = t->worldVersion();
    }
    for (Collider* c : rb->colliders_)
      if (c->gameObject() != rb->gameObject()) UpdateCompoundChild(rb, c);
  }
  for (Collider* c : ownObjects_) {
    uint64_t v = c->transform()->worldVersion();
    if (v == c->seenVersion_) continue;
    c->seenVersion_ = v;
    c->object_->setWorldTransform(PoseOf(c->transform(), c->ShapeOffset()));
    // The step does not refresh the bounds of static objects, so without this the broadphase would
    // still look for the object in its old place.
    world_->updateSingleAabb(c->object_);
  }
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* rb : bodies_) {
    btRigidBody* b = rb->body_.get();
    // Sleeping bodies have not moved, and kinematic ones take their pose from the Transform, not
    // the other way round.
    if (!b || rb->isKinematic_ || !b->isActive()) continue;
    const btTransform& pose = b->getWorldTransform();
    quat q = ToGlm(pose.getRotation());
    // Goes back from the centre of mass to the Transform's origin. For an unrotated body, a centre
    // at (0, 3, 0) and an offset of (0, 0.4, 0) give (0, 2.6, 0).
    vec3 p = ToGlm(pose.getOrigin()) - q * rb->comOffset_;
    // Clamp the spin here, where Bullet has none of its own.
    btVector3 w = b->getAngularVelocity();
    float wl = w.length();
    // Scaling the whole vector keeps its axis: a spin of 14 with a limit of 7 is multiplied by
    // 0.5. This step's pose is already computed, so the lower spin shows from the next one.
    if (wl > rb->maxAngularVelocity_) b->setAngularVelocity(w * (rb->maxAngularVelocity_ / wl));
    rb->transform()->SetPositionAndRotation(p, q);
  }
  // A separate pass, because moving a parent also changes the versions of bodies below it. It
  // stops PushTransforms from taking these writes for teleports.
  for (Rigidbody* rb : bodies_) rb->seenVersion_ = rb->transform()->worldVersion();
  // Triggers riding on bodies follow them now, ready for the next step.
  for (Collider* c : ownObjects_) {
    uint64_t v = c->transform()->worldVersion();
    if (v == c->seenVersion_) continue;
    c->seenVersion_ = v;
    c->object_->setWorldTransform(PoseOf(c->transform(), c->ShapeOffset()));
    world_->updateSingleAabb(c->object_);
  }
}

void PhysicsWorld::RestoreSmoothedPoses() {
  // An in-between pose shown last frame is not where the body is: put the
  // physics pose back before anything reads it, unless code has moved the
  // Transform since (that is a teleport, handled as usual).
  for (Rigidbody* rb : bodies_) {
    if (!rb->smoothed_) continue;
    rb->smoothed_ = false;
    Transform* t = rb->transform();
    if (t->worldVersion() != rb->seenVersion_ || !rb->body_) continue;
    t->SetPositionAndRotation(rb->position(), rb->rotation());
    // Without this, putting the pose back would itself look like a teleport to PushTransforms.
    rb->seenVersion_ = t->worldVersion();
  }
}

void PhysicsWorld::Interpolate(float fraction) {
  for (Rigidbody* rb : bodies_) {
    btRigidBody* b = rb->body_.get();
    if (!rb->interpolate_ || !b || rb->isKinematic_ || !b->isActive()) continue;
    Transform* t = rb->transform();
    if (t->worldVersion() != rb->seenVersion_) continue;  // moved by code this frame
    const btTransform& now = b->getWorldTransform();
    quat q = glm::slerp(rb->prevRot_, ToGlm(now.getRotation()), fraction);
    // Blends from the pose before the last step to the one after it. With x at 1.0 and then 1.2, a
    // fraction of 0.25 gives 1.05.
    vec3 com = glm::mix(rb->prevPos_, ToGlm(now.getOrigin()), fraction);
    // Blending the centre of mass and then removing the offset makes a spinning body turn about
    // that centre, not about its Transform's origin.
    t->SetPositionAndRotation(com - q * rb->comOffset_, q);
    rb->seenVersion_ = t->worldVersion();
    rb->smoothed_ = true;
  }
  // Parents wrote before children above, so versions of nested bodies are
  // settled only now.
  for (Rigidbody* rb : bodies_) rb->seenVersion_ = rb->transform()->worldVersion();
}

void PhysicsWorld::Step(float dt) {
  if (shutDown_) return;
  Flush();
  RestoreSmoothedPoses();
  PushTransforms(dt);
  for (Rigidbody* rb : bodies_)
    if (rb->body_) {
      // Taken after PushTransforms, so Interpolate does not show a teleport as a slide from the
      // old place.
      rb->prevPos_ = ToGlm(rb->body_->getWorldTransform().getOrigin());
      rb->prevRot_ = ToGlm(rb->body_->getWorldTransform().getRotation());
    }
  inStep_ = true;
  // Zero substeps makes Bullet advance once by exactly dt, without its own time accumulator.
  world_->stepSimulation(dt, 0, dt);
  inStep_ = false;
  ++stepCount_;
  WriteBack();
  // Handlers run last, with Transforms updated and inStep_ cleared, so they see the new poses and
  // a Flush is possible again.
  DispatchEvents();
}

// --- events ---

void PhysicsWorld::GatherTouches(std::vector<Touch>& out) {
  out.clear();
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* oa = m->getBody0();
    const btCollisionObject* ob = m->getBody1();
    bool trigger = (oa->getCollisionFlags() | ob->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      // Bullet also keeps points that are still slightly apart. A gap of 0.01 is ignored, while
      // 0.001 or a penetration counts.
      if (p.getDistance() > kTouchDistance) continue;
      Collider* ca = ColliderOf(oa, p.m_index0);
      Collider* cb = ColliderOf(ob, p.m_index1);
      if (!ca || !cb || ca == cb) continue;
      bool swap = ca->colliderId() > cb->colliderId();
      // The lower id comes first, so a pair has one key in whichever order Bullet lists it: ids 9
      // and 4 give {4, 9}. When swapped, the point, normal and impulse below switch sides too.
      PairKey key = swap ? PairKey{cb->colliderId(), ca->colliderId()} : PairKey{ca->colliderId(), cb->colliderId()};
      auto it = std::find_if(out.begin(), out.end(), [&](const Touch& t) { return t.key == key; });
      vec3 normalOnB = ToGlm(p.m_normalWorldOnB);
      // Impulse that B applied to A along the normal.
      vec3 impulseOnA = normalOnB * p.getAppliedImpulse();
      if (it == out.end()) {
        Touch t;
        t.key = key;
        t.trigger = trigger;
        t.colliderA = swap ? cb : ca;
        t.colliderB = swap ? ca : cb;
        t.first.point = ToGlm(swap ? p.getPositionWorldOnB() : p.getPositionWorldOnA());
        t.first.normal = swap ? -normalOnB : normalOnB;
        t.first.separation = p.getDistance();
        t.first.thisCollider = t.colliderA.get();
        t.first.otherCollider = t.colliderB.get();
        t.impulseOnA = swap ? -impulseOnA : impulseOnA;
        t.points = 1;
        out.push_back(t);
      } else {
        // Further points of the pair add only to the impulse and the count; the record keeps the
        // first contact.
        it->impulseOnA += swap ? -impulseOnA : impulseOnA;
        ++it->points;
      }
    }
  }
  // DispatchEvents looks pairs up by binary search, which needs this order.
  std::sort(out.begin(), out.end(), [](const Touch& a, const Touch& b) { return a.key < b.key; });
}

namespace {

// Components that hear about a collider's contacts: those on its object and
// those on its body's object.
std::vector<Ref<Component>> Listeners(Collider* c) {
  // Holds Refs because a handler may destroy a component still waiting in the list.
  std::vector<Ref<Component>> out;
  auto add = [&](GameObject* go) {
    if (!go || !go->activeInHierarchy()) return;
    for (const auto& comp : go->components())
      if (!comp->IsDestroyed() && comp->awoken()) out.emplace_back(comp.get());
  };
  add(c->gameObject());
  Rigidbody* rb = c->attachedRigidbody();
  if (rb && rb->gameObject() != c->gameObject()) add(rb->gameObject());
  return out;
}

Collision MakeCollision(Collider* self, Collider* other, const ContactPoint& seenFromSelf, vec3 impulseOnSelf) {
  Collision col;
  col.collider = other;
  col.rigidbody = other->attachedRigidbody();
  col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
  col.transform = col.gameObject->transform();
  Rigidbody* mine = self->attachedRigidbody();
  vec3 vSelf = mine ? mine->GetPointVelocity(seenFromSelf.point) : vec3(0.f);
  vec3 vOther = col.rigidbody ? col.rigidbody->GetPointVelocity(seenFromSelf.point) : vec3(0.f);
  // A side without a body counts as at rest. Something falling at (0, -3, 0) onto a static floor
  // sees the floor at (0, 3, 0).
  col.relativeVelocity = vOther - vSelf;
  col.impulse = impulseOnSelf;
  col.contacts.push_back(seenFromSelf);
  return col;
}

ContactPoint Flip(const ContactPoint& c) {
  ContactPoint f = c;
  f.normal = -c.normal;
  std::swap(f.thisCollider, f.otherCollider);
  return f;
}

}  // namespace

void PhysicsWorld::DispatchEvents() {
  std::vector<Touch> now;
  GatherTouches(now);
  std::vector<Touch> previous;
  previous.swap(touching_);
  touching_ = now;

  struct Event {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
    Touch touch;
  };
  std::vector<Event> events;
  auto contains = [](const std::vector<Touch>& v, const PairKey& k) {
    auto it = std::lower_bound(v.begin(), v.end(), k, [](const Touch& t, const PairKey& key) { return t.key < key; });
    return it != v.end() && it->key == k;
  };
  for (const Touch& t : now)
    if (!contains(previous, t.key)) events.push_back({t.trigger ? Event::TriggerEnter : Event::CollisionEnter, t});
  // A collider that went away (destroyed or disabled) gets no exit.
  for (const Touch& t : previous)
    if (t.trigger && !contains(now, t.key) && t.colliderA && t.colliderB && t.colliderA->isActiveAndEnabled() &&
        t.colliderB->isActiveAndEnabled())
      events.push_back({Event::TriggerExit, t});

  for (Event& e : events) {
    Collider* a = e.touch.colliderA.get();
    Collider* b = e.touch.colliderB.get();
    // A handler of an earlier event may have destroyed either collider.
    if (!a || !b) continue;
    // Collision records are made before any handler runs, so both sides see
    // the same contact even if the first handler moves things.
    Collision seenByA, seenByB;
    if (e.kind == Event::CollisionEnter) {
      seenByA = MakeCollision(a, b, e.touch.first, e.touch.impulseOnA);
      seenByB = MakeCollision(b, a, Flip(e.touch.first), -e.touch.impulseOnA);
    }
    Ref<Collider> refA = a, refB = b;
    // A's listeners are told first, then B's. The Refs are tested again before each call, and once
    // either collider is gone the remaining listeners hear nothing.
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? refA.get() : refB.get();
      Collider* other = side == 0 ? refB.get() : refA.get();
      if (!self || !other) break;
      for (auto& listener : Listeners(self)) {
        if (!listener || !refA || !refB) continue;
        switch (e.kind) {
          case Event::TriggerEnter:
            listener->OnTriggerEnter(other);
            break;
          case Event::TriggerExit:
            listener->OnTriggerExit(other);
            break;
          case Event::CollisionEnter:
            listener->OnCollisionEnter(side == 0 ? seenByA : seenByB);
            break;
        }
      }
    }
  }
}

}  // namespace eng
