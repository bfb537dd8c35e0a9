// Readers for the physics components: colliders (also as the "colliders"
// shorthand on nodes) and rigid bodies.

#include "platform/content/content_library.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace eng::content {

namespace {

// Settings the three collider readers share. Read runs while the content is loaded and the struct
// is then captured by value, so Apply works after the Fields is gone.
struct ColliderCommon {
  bool trigger = false;
  PhysicMaterial material;
  // The fallbacks are the values PhysicMaterial starts with, so content naming only "friction"
  // keeps the default bounciness.
  void Read(Fields& f) {
    trigger = f.Bool("trigger", false);
    material.friction = f.Float("friction", material.friction);
    material.bounciness = f.Float("bounciness", material.bounciness);
  }
  void Apply(Collider* c) const {
    // Only an explicit true touches the trigger state; the material is set in either case.
    if (trigger) c->SetTrigger(true);
    c->SetMaterial(material);
  }
};

ComponentStep ReadBox(Fields& f) {
  ColliderCommon common;
  common.Read(f);
  vec3 center = f.Vec3("center", vec3(0));
  vec3 size = f.Vec3("size", vec3(1));
  return [=](GameObject& go, const BuildContext&) {
    auto* c = go.AddComponent<BoxCollider>();
    c->SetCenter(center);
    c->SetSize(size);
    common.Apply(c);
  };
}

ComponentStep ReadSphere(Fields& f) {
  ColliderCommon common;
  common.Read(f);
  vec3 center = f.Vec3("center", vec3(0));
  float radius = f.Float("radius", 0.5f);
  return [=](GameObject& go, const BuildContext&) {
    auto* c = go.AddComponent<SphereCollider>();
    c->SetCenter(center);
    c->SetRadius(radius);
    common.Apply(c);
  };
}

ComponentStep ReadCapsule(Fields& f) {
  ColliderCommon common;
  common.Read(f);
  vec3 center = f.Vec3("center", vec3(0));
  float radius = f.Float("radius", 0.5f);
  float height = f.Float("height", 2.f);
  auto dir = f.Enum<CapsuleCollider::Direction>(
      "direction", {{"x", CapsuleCollider::X}, {"y", CapsuleCollider::Y}, {"z", CapsuleCollider::Z}},
      CapsuleCollider::Y);
  return [=](GameObject& go, const BuildContext&) {
    auto* c = go.AddComponent<CapsuleCollider>();
    c->SetCenter(center);
    c->SetRadius(radius);
    c->SetHeight(height);
    c->SetDirection(dir);
    common.Apply(c);
  };
}

ComponentStep ReadRigidbody(Fields& f) {
  float mass = f.Float("mass", 1.f);
  float drag = f.Float("drag", 0.f);
  float angularDrag = f.Float("angularDrag", 0.05f);
  bool gravity = f.Bool("useGravity", true);
  bool kinematic = f.Bool("isKinematic", false);
  // Remembered separately, since the vector alone cannot tell a missing centre from an explicit
  // [0, 0, 0]. Without one the build step leaves the body's own centre of mass alone.
  bool hasCom = f.Has("centerOfMass");
  vec3 com = f.Vec3("centerOfMass", vec3(0));
  if (mass <= 0.f) f.Error("mass", "a body's mass must be above 0 kg");
  return [=](GameObject& go, const BuildContext&) {
    auto* rb = go.AddComponent<Rigidbody>();
    // Error only records the problem and the step is still made, so a mass of 0 or -5 is replaced
    // by 1 here and never reaches the body.
    rb->SetMass(mass > 0.f ? mass : 1.f);
    rb->SetDrag(drag);
    rb->SetAngularDrag(angularDrag);
    rb->SetUseGravity(gravity);
    rb->SetKinematic(kinematic);
    if (hasCom) rb->SetCenterOfMass(com);
  };
}

// Overlays the keys present on the curve passed in, so the caller chooses the defaults. Without
// the object under key, that curve comes back unchanged.
WheelFrictionCurve ReadFriction(Fields& parent, const char* key, WheelFrictionCurve c) {
  Fields f = parent.Object(key, std::string("friction curve ") + key);
  if (!f.valid()) return c;
  c.extremumSlip = f.Float("extremumSlip", c.extremumSlip);
  c.extremumValue = f.Float("extremumValue", c.extremumValue);
  c.asymptoteSlip = f.Float("asymptoteSlip", c.asymptoteSlip);
  c.asymptoteValue = f.Float("asymptoteValue", c.asymptoteValue);
  c.stiffness = f.Float("stiffness", c.stiffness);
  // Compares the merged curve, so giving only extremumSlip can trip this against the inherited
  // asymptoteSlip. With an extremumSlip of 0.4, an asymptoteSlip of 0.4 is reported and 0.8
  // passes.
  if (c.asymptoteSlip <= c.extremumSlip) f.Error("asymptoteSlip", "the asymptote comes after the extremum");
  return c;
}

ComponentStep ReadWheelCollider(Fields& f) {
  // The defaults of WheelCollider's own fields.
  float radius = f.Float("radius", 0.5f);
  float travel = f.Float("suspensionDistance", 0.3f);
  JointSpring spring;
  {
    // An absent object needs no test here: s then has nothing to read and each call returns the
    // JointSpring default.
    Fields s = f.Object("suspensionSpring", "suspension spring");
    spring.spring = s.Float("spring", spring.spring);
    spring.damper = s.Float("damper", spring.damper);
    spring.targetPosition = s.Float("targetPosition", spring.targetPosition);
    if (spring.targetPosition < 0.f || spring.targetPosition > 1.f)
      s.Error("targetPosition", "the rest point is a fraction of the travel, 0..1");
  }
  WheelFrictionCurve forward = ReadFriction(f, "forwardFriction", WheelFrictionCurve{});
  // The sideways defaults are written out because they differ from a default-made curve; keep them
  // equal to those WheelCollider itself uses.
  WheelFrictionCurve sideways = ReadFriction(f, "sidewaysFriction", WheelFrictionCurve{0.2f, 1.0f, 0.5f, 0.75f, 1.0f});
  float mass = f.Float("mass", 20.f);
  float damping = f.Float("wheelDampingRate", 0.25f);
  float rolling = f.Float("rollingResistance", 0.015f);
  if (radius <= 0.f) f.Error("radius", "a wheel's radius must be above 0");
  if (travel < 0.f) f.Error("suspensionDistance", "the suspension travel cannot be negative");
  return [=](GameObject& go, const BuildContext&) {
    auto* w = go.AddComponent<WheelCollider>();
    w->radius = radius;
    w->suspensionDistance = travel;
    w->suspensionSpring = spring;
    w->forwardFriction = forward;
    w->sidewaysFriction = sideways;
    w->mass = mass;
    w->wheelDampingRate = damping;
    w->rollingResistance = rolling;
  };
}

}  // namespace

void RegisterPhysicsReaders(ContentLibrary& library) {
  ComponentRegistry& r = library.components();
  r.Add("BoxCollider", ReadBox);
  r.Add("SphereCollider", ReadSphere);
  r.Add("CapsuleCollider", ReadCapsule);
  r.Add("Rigidbody", ReadRigidbody);
  r.Add("WheelCollider", ReadWheelCollider);
  // "colliders": [{ "type": "box", ... }, ...] on a node.
  r.AddNodeKey("colliders", [](Fields& node) -> ComponentStep {
    // A node key yields a single step, so the list's colliders are gathered and run as one: box,
    // box, sphere adds two BoxColliders and a SphereCollider to the same object, in that order.
    std::vector<ComponentStep> steps;
    for (Fields& c : node.Objects("colliders", "collider")) {
      // An entry that is not an object was already reported when its Fields was made; Require
      // reports a missing type. Either way the other entries are still read.
      if (!c.valid() || !c.Require("type")) continue;
      std::string type = c.String("type");
      ComponentStep s;
      if (type == "box")
        s = ReadBox(c);
      else if (type == "sphere")
        s = ReadSphere(c);
      else if (type == "capsule")
        s = ReadCapsule(c);
      else
        c.Error("type", "unknown collider type '" + type + "'; expected box, sphere or capsule");
      // An unknown type leaves s empty, and an empty step must not be stored, since the combined
      // step below calls each one without a test.
      if (s) steps.push_back(std::move(s));
    }
    if (steps.empty()) return {};
    return [steps](GameObject& go, const BuildContext& ctx) {
      for (const auto& s : steps) s(go, ctx);
    };
  });
}

}  // namespace eng::content
