#include "platform/physics/wheel_solver.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace eng {
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

constexpr int kIterations = 10;
constexpr float kSweepLift = 0.5f;        // the sweep starts this many radii above the travel's top
constexpr float kMinGroundUp = 0.2f;      // steeper contacts than this (cos) are walls, not ground
constexpr float kStickEnter = 0.05f;      // m/s of contact-patch speed below which the patch is pinned
constexpr float kStickRelease = 0.3f;     // m/s above which a pin lets go
constexpr float kAnchorBeta = 0.2f;       // fraction of the pin error removed per step
constexpr float kMaxAnchorBias = 0.1f;    // m/s, so a disturbed pin never kicks
constexpr float kMaxAnchorError = 0.05f;  // m; a pin dragged further is re-pinned where it is
constexpr float kSlipRefSpeed = 1.0f;     // m/s floor under slip ratios, so standing wheels do not read infinite slip
constexpr float kSlideSpeed = 0.2f;       // m/s of slip speed needed before a wheel counts as sliding
constexpr float kBumpBeta = 0.2f;         // bump-stop penetration removed per step
constexpr float kAntiLockSpeed = 1.0f;    // m/s; slower, a held brake holds fully (parking)

struct Work {
  WheelCollider* w = nullptr;
  bool grounded = false;
  vec3 up{0.f}, fwd{0.f}, p{0.f}, n{0.f}, f{0.f}, s{0.f}, centre{0.f};
  btVector3 r;                 // contact point from the centre of mass
  btVector3 angF, angS, angN;  // angular velocity change per unit impulse
  float kf = 0, ks = 0, kn = 0;
  float radius = 0, inertia = 1, load = 0;
  float muF = 0, muS = 0;
  float jf = 0, js = 0, jn = 0, jb = 0;
  float biasF = 0, biasS = 0;
  float penetration = 0;
  bool bottomed = false;
  bool saturated = false;
  btRigidBody* ground = nullptr;  // the ground's body, when it moves
  btVector3 groundVel{0, 0, 0};
};

float CurveCap(const WheelFrictionCurve& c, bool sliding, float slip) {
  // A gripping tyre offers its peak; a sliding one follows the curve down.
  return sliding ? c.Evaluate(slip) : std::max(0.f, c.extremumValue * c.stiffness);
}

}  // namespace

void WheelSolver::Add(WheelCollider* w) {
  if (std::find(wheels_.begin(), wheels_.end(), w) == wheels_.end()) wheels_.push_back(w);
}
void WheelSolver::Remove(WheelCollider* w) {
  wheels_.erase(std::remove(wheels_.begin(), wheels_.end(), w), wheels_.end());
}
void WheelSolver::Shutdown() {
  for (WheelCollider* w : wheels_) w->world_ = nullptr;
  wheels_.clear();
}

void WheelSolver::OnPhysicsPreTick(float dt) {
  // Group the wheels by body, keeping registration order (deterministic).
  std::vector<std::pair<Rigidbody*, std::vector<WheelCollider*>>> groups;
  for (WheelCollider* w : wheels_) {
    if (!w->isActiveAndEnabled()) continue;
    Rigidbody* rb = w->attachedRigidbody();
    if (!rb || !rb->bulletBodyIfCreated()) continue;
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == rb; });
    if (it == groups.end())
      groups.push_back({rb, {w}});
    else
      it->second.push_back(w);
  }
  for (auto& g : groups) SolveBody(g.first, g.second, dt);
}

void WheelSolver::SolveBody(Rigidbody* rb, std::vector<WheelCollider*>& wheels, float dt) {
  btRigidBody* b = rb->bulletBodyIfCreated();
  if (!b->isActive()) return;  // asleep: poses and contacts stay as they were
  const bool dynamic = !b->isStaticOrKinematicObject();
  const btVector3 com = b->getCenterOfMassPosition();
  const float invMass = b->getInvMass();
  const btMatrix3x3& invI = b->getInvInertiaTensorWorld();
  Rigidbody* partner = world_->JointPartnerOf(rb);

  std::vector<Work> work(wheels.size());
  // --- contact and springs ---
  for (size_t i = 0; i < wheels.size(); ++i) {
    Work& k = work[i];
    WheelCollider* w = wheels[i];
    k.w = w;
    const Transform* t = w->transform();
    k.up = t->up();
    vec3 top = t->position();
    k.radius = std::max(0.01f, w->effectiveRadius());
    float travel = std::max(0.001f, w->suspensionDistance);
    k.fwd = AngleAxis(w->steerAngle, k.up) * t->forward();
    k.inertia = std::max(0.05f, 0.5f * w->mass * k.radius * k.radius);

    vec3 from = top + k.up * (k.radius * kSweepLift);
    vec3 to = top - k.up * travel;
    SweepHit hit;
    bool found = world_->WheelSweep(k.radius, from, to, hit, kDefaultRaycastLayers, rb, partner) &&
                 glm::dot(hit.normal, k.up) > kMinGroundUp;
    float extension = travel;
    if (found) {
      vec3 centre = from + (to - from) * hit.fraction;
      extension = glm::dot(top - centre, k.up);
      k.grounded = true;
      k.p = hit.point;
      k.n = hit.normal;
      if (hit.rigidbody && hit.rigidbody->bulletBodyIfCreated() &&
          !hit.rigidbody->bulletBodyIfCreated()->isStaticObject()) {
        k.ground = hit.rigidbody->bulletBodyIfCreated();
        k.groundVel = k.ground->getVelocityInLocalPoint(ToBt(k.p) - k.ground->getCenterOfMassPosition());
      }
      w->hit_.collider = hit.collider;
      w->hit_.rigidbody = k.ground ? hit.rigidbody : nullptr;
    }
    float compression = travel - extension;  // metres; beyond `travel` the bump stop takes over
    k.centre = top - k.up * std::clamp(extension, 0.f, travel);
    w->centre_ = k.centre;
    w->travel_ = std::max(0.f, compression);
    w->grounded_ = k.grounded;

    if (k.grounded && dynamic) {
      btVector3 rc = ToBt(k.centre) - com;
      vec3 vHub = ToGlm(b->getVelocityInLocalPoint(rc) - k.groundVel);
      float rate = -glm::dot(vHub, k.up);  // compression speed
      const JointSpring& sp = w->suspensionSpring;
      float spring = sp.spring * (compression - sp.targetPosition * travel) + sp.damper * rate;
      // The ground pushes along its normal, as hard as it takes for the
      // spring to carry its share along the travel. Pushing along the
      // travel instead would shove a pitching body sideways on flat ground
      // (a dropped tractor would roll off), and lets kerbs offer no
      // resistance at all.
      float along = std::max(glm::dot(k.n, k.up), 0.5f);
      k.load = std::max(0.f, spring) / along;
      if (k.load > 0) {
        btVector3 rp = ToBt(k.p) - com;
        b->applyForce(ToBt(k.n * k.load), rp);
        if (k.ground) k.ground->applyForce(ToBt(-k.n * k.load), ToBt(k.p) - k.ground->getCenterOfMassPosition());
      }
      if (compression > travel) {
        k.bottomed = true;
        k.penetration = (compression - travel) * along;
      }
    }
  }
  if (!dynamic) {
    for (Work& k : work) {
      k.w->hit_.point = k.p;
      k.w->hit_.normal = k.n;
      k.w->hit_.force = 0;
    }
    return;
  }

  // --- velocities the body will have from gravity, springs and other forces ---
  btVector3 v = b->getLinearVelocity() + b->getTotalForce() * (invMass * dt);
  btVector3 wv = b->getAngularVelocity() + invI * b->getTotalTorque() * dt;
  auto velAt = [&](const Work& k) { return v + wv.cross(k.r) - k.groundVel; };

  for (Work& k : work) {
    WheelCollider* w = k.w;
    // Drive torque spins the wheel; the tyre passes it on below.
    w->omega_ += w->motorTorque * dt / k.inertia;
    if (!k.grounded) {
      w->groundSpeed_ = 0;
      w->lateralAnchored_ = w->longitudinalAnchored_ = false;
      w->slidingForward_ = w->slidingSideways_ = false;
      continue;
    }
    k.f = k.fwd - k.n * glm::dot(k.fwd, k.n);
    float fl = glm::length(k.f);
    k.f = fl > 1e-4f ? k.f / fl : glm::normalize(glm::cross(glm::cross(k.n, k.fwd), k.n) + vec3(0, 0, 1e-6f));
    k.s = glm::cross(k.n, k.f);
    k.r = ToBt(k.p) - com;
    btVector3 cf = k.r.cross(ToBt(k.f)), cs = k.r.cross(ToBt(k.s)), cn = k.r.cross(ToBt(k.n));
    k.angF = invI * cf;
    k.angS = invI * cs;
    k.angN = invI * cn;
    k.kf = invMass + cf.dot(k.angF);  // against the body alone; the wheel's share is added when it spins free
    k.ks = invMass + cs.dot(k.angS);
    k.kn = invMass + cn.dot(k.angN);
    k.muF = CurveCap(w->forwardFriction, w->slidingForward_, w->hit_.forwardSlip);
    k.muS = CurveCap(w->sidewaysFriction, w->slidingSideways_, w->hit_.sidewaysSlip);

    // Sticky hold: pin the patch while it is nearly still; release once it
    // moves or the tyre had to slide.
    vec3 vp = ToGlm(velAt(k));
    vec3 planar = vp - k.n * glm::dot(vp, k.n);
    float speed = glm::length(planar);
    btRigidBody* anchorBody = w->anchorBody_ ? w->anchorBody_->bulletBodyIfCreated() : nullptr;
    auto anchorWorld = [&]() {
      return anchorBody ? ToGlm(anchorBody->getWorldTransform() * ToBt(w->anchor_)) : w->anchor_;
    };
    bool braked = w->brakeTorque > 0 && std::abs(w->motorTorque) < 1e-3f && std::abs(w->omega_) < 0.05f;
    if (w->lateralAnchored_ && (speed > kStickRelease || glm::distance(anchorWorld(), k.p) > kMaxAnchorError))
      w->lateralAnchored_ = w->longitudinalAnchored_ = false;
    if (!braked) w->longitudinalAnchored_ = false;
    if (!w->lateralAnchored_ && speed < kStickEnter) {
      w->lateralAnchored_ = true;
      w->anchorBody_ = k.ground ? w->hit_.rigidbody : nullptr;
      anchorBody = k.ground;
      w->anchor_ = anchorBody ? ToGlm(anchorBody->getWorldTransform().invXform(ToBt(k.p))) : k.p;
    }
    if (w->lateralAnchored_ && braked) w->longitudinalAnchored_ = true;
    if (w->lateralAnchored_) {
      vec3 err = k.p - anchorWorld();
      k.biasS = -std::clamp(kAnchorBeta * glm::dot(err, k.s) / dt, -kMaxAnchorBias, kMaxAnchorBias);
      if (w->longitudinalAnchored_)
        k.biasF = -std::clamp(kAnchorBeta * glm::dot(err, k.f) / dt, -kMaxAnchorBias, kMaxAnchorBias);
    }
  }

  // --- Gauss-Seidel over every wheel's rows ---
  for (int it = 0; it < kIterations; ++it) {
    for (Work& k : work) {
      WheelCollider* w = k.w;
      if (!k.grounded) {
        // A wheel in the air only feels its brake and bearing.
        if (it == 0) {
          float cap = (w->brakeTorque + w->wheelDampingRate * std::abs(w->omega_)) * dt;
          float jb = std::clamp(-w->omega_ * k.inertia, -cap, cap);
          w->omega_ += jb / k.inertia;
        }
        continue;
      }
      if (k.bottomed) {
        float vn = velAt(k).dot(ToBt(k.n));
        float target = kBumpBeta * k.penetration / dt;
        float jn = -(vn - target) / k.kn;
        float total = std::max(0.f, k.jn + jn);
        float d = total - k.jn;
        k.jn = total;
        v += ToBt(k.n) * (d * invMass);
        wv += k.angN * d;
      }
      float load = k.load + k.jn / dt;
      // Brake, rolling resistance and bearing drag act on the spin.
      float brake = w->brakeTorque;
      if (w->antiLock && std::abs(velAt(k).dot(ToBt(k.f))) > kAntiLockSpeed)
        brake = std::min(brake, w->forwardFriction.extremumValue * w->forwardFriction.stiffness * load * k.radius);
      float capB = (brake + w->rollingResistance * load * k.radius + w->wheelDampingRate * std::abs(w->omega_)) * dt;
      const float R = k.radius, I = k.inertia;

      // The tyre's forward row and the brake are solved as one block: first
      // as if the brake held the wheel (then the tyre pushes against the
      // body's mass alone, which is what stops a parked tractor in one
      // pass), else with the brake slipping at its limit and the wheel's
      // spin taking part. Solving them as two separate rows would let the
      // light wheel soak up each correction and converge far too slowly.
      btVector3 vc = velAt(k);
      float uBody = vc.dot(ToBt(k.f));
      float us = vc.dot(ToBt(k.s));
      float dj = (k.biasF - uBody) / k.kf;
      float djb = dj * R - I * w->omega_;
      bool held = std::abs(k.jb + djb) <= capB;
      if (!held) {
        djb = std::clamp(k.jb + djb, -capB, capB) - k.jb;
        float u = uBody - R * w->omega_ - R * djb / I;
        dj = (k.biasF - u) / (k.kf + R * R / I);
      }
      float ds = (k.biasS - us) / k.ks;
      float nf = k.jf + dj, ns = k.js + ds;
      float capF = k.muF * load * dt, capS = k.muS * load * dt;
      float q = (capF > 0 ? nf * nf / (capF * capF) : (nf != 0 ? 1e9f : 0.f)) +
                (capS > 0 ? ns * ns / (capS * capS) : (ns != 0 ? 1e9f : 0.f));
      k.saturated = q > 1.f;
      if (k.saturated) {
        float scale = 1.f / std::sqrt(q);
        nf *= scale;
        ns *= scale;
        dj = nf - k.jf;
        ds = ns - k.js;
        // With the tyre at its limit, the brake takes only what stopping the
        // wheel needs (up to its torque): a brake can lock a wheel, never
        // spin it backwards.
        djb = std::clamp(k.jb + dj * R - I * w->omega_, -capB, capB) - k.jb;
      }
      k.jb += djb;
      w->omega_ += (djb - dj * R) / I;
      if (held && !k.saturated) w->omega_ = 0;  // exactly held, no round-off creep
      k.jf = nf;
      k.js = ns;
      v += ToBt(k.f) * (dj * invMass) + ToBt(k.s) * (ds * invMass);
      wv += k.angF * dj + k.angS * ds;
    }
  }

  // --- hand the impulses to Bullet and record what the tyres felt ---
  for (Work& k : work) {
    WheelCollider* w = k.w;
    if (k.grounded) {
      btVector3 impulse = ToBt(k.f) * k.jf + ToBt(k.s) * k.js + ToBt(k.n) * k.jn;
      b->applyImpulse(impulse, k.r);
      if (k.ground) k.ground->applyImpulse(-impulse, ToBt(k.p) - k.ground->getCenterOfMassPosition());
      btVector3 vc = velAt(k);
      float vLong = vc.dot(ToBt(k.f));
      w->groundSpeed_ = vLong;
      float slipSpeed = w->omega_ * k.radius - vLong;
      float ref = std::max(std::abs(vLong), kSlipRefSpeed);
      w->hit_.forwardSlip = slipSpeed / ref;
      w->hit_.sidewaysSlip = vc.dot(ToBt(k.s)) / ref;
      w->slidingForward_ = k.saturated && std::abs(w->hit_.forwardSlip) > w->forwardFriction.extremumSlip &&
                           std::abs(slipSpeed) > kSlideSpeed;
      w->slidingSideways_ = k.saturated && std::abs(w->hit_.sidewaysSlip) > w->sidewaysFriction.extremumSlip &&
                            std::abs(vc.dot(ToBt(k.s))) > kSlideSpeed;
      if (k.saturated) w->lateralAnchored_ = w->longitudinalAnchored_ = false;
      w->hit_.point = k.p;
      w->hit_.normal = k.n;
      w->hit_.forwardDir = k.f;
      w->hit_.sidewaysDir = k.s;
      w->hit_.force = k.load + k.jn / dt;
    }
    w->spinAngle_ = std::fmod(w->spinAngle_ + glm::degrees(w->omega_ * dt), 360.f);
    if (w->spinAngle_ < 0) w->spinAngle_ += 360.f;
  }
}

}  // namespace eng
