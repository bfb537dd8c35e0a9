// How the reference tractor feels, simulated headless at the fixed 50 Hz
// step: one test per behaviour a heavy tractor must get right, cases in
// tables. Positions in metres, speeds in km/h unless named otherwise.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/physics/joint.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehiclephysics/drive_world.h"
#include "platform/vehiclephysics/vehicle_input.h"

namespace {

using drive_test::DriveWorld;
using eng::quat;
using eng::vec3;
using Tuning = eng::ReferenceTractorTuning;

// 1. Parked: no creep on a slope with the brake on, none on the flat without.
TEST(TractorFeel, ParkedTractorDoesNotCreep) {
  struct Case {
    const char* what;
    float grade;
    bool across;
    bool handbrake;
    bool grid;  // a height grid instead of a box
  };
  const Case cases[] = {
      {"flat ground, no brake", 0.f, false, false, false},
      {"10% slope, facing uphill, handbrake", 0.1f, false, true, false},
      {"10% slope, across it, handbrake", 0.1f, true, true, false},
      {"10% slope, facing downhill, handbrake", -0.1f, false, true, false},
      {"flat height grid, no brake", 0.f, false, false, true},
      {"10% height grid, facing uphill, handbrake", 0.1f, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriveWorld w;
    quat r = c.grid ? w.GridSlope(c.grade) : c.grade == 0 ? (w.Flat(), quat(1, 0, 0, 0)) : w.Slope(c.grade, c.across);
    w.Tractor(r * vec3(0, 0.02f, 0), r);
    w.body->SetSleepThreshold(0);  // stay awake: the tyres must hold it, not sleep
    w.car->handbrakeInput = c.handbrake ? 1.f : 0.f;
    w.Seconds(3.f);
    vec3 start = w.position();
    float maxSpeed = 0, maxDrift = 0;
    for (int i = 0; i < 3000; ++i) {  // 60 s
      w.Step();
      maxSpeed = std::max(maxSpeed, glm::length(w.body->velocity()));
      maxDrift = std::max(maxDrift, glm::distance(w.position(), start));
    }
    EXPECT_LT(maxDrift, 0.01f);
    EXPECT_LT(maxSpeed, 0.005f) << "jitter";
  }
}

// 2. Dropped: settles quickly, and rests where the springs say.
TEST(TractorFeel, DroppedTractorSettlesOnItsSprings) {
  struct Case {
    const char* what;
    float targetPosition;
    float mass;
  };
  const Case cases[] = {
      {"reference", 0.5f, Tuning::kMass},
      {"softer rest point", 0.3f, Tuning::kMass},
      {"heavier", 0.5f, 4500.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriveWorld w;
    w.Flat();
    w.Tractor(vec3(0, 0.5f, 0), quat(1, 0, 0, 0), c.mass);
    for (eng::VehicleWheel* vw : w.car->AllWheels())
      vw->wheelCollider()->suspensionSpring.targetPosition = c.targetPosition;
    w.Seconds(2.f);
    vec3 at2 = w.position();
    w.Seconds(1.f);
    EXPECT_LT(glm::distance(w.position(), at2), 0.003f) << "still moving after 2 s";
    EXPECT_LT(std::abs(w.body->velocity().y), 0.01f);

    // Statics: the axles share the weight by the centre of mass position.
    float frontShare = (Tuning::kComZ - Tuning::kRearAxleZ) / Tuning::kWheelbase;
    for (eng::VehicleWheel* vw : w.car->AllWheels()) {
      eng::WheelCollider* wc = vw->wheelCollider();
      bool front = eng::IsFront(vw->corner);
      float load = c.mass * 9.81f * (front ? frontShare : 1.f - frontShare) * 0.5f;
      float expectedSag = load / wc->suspensionSpring.spring;
      float sag = wc->compression() * wc->suspensionDistance - c.targetPosition * wc->suspensionDistance;
      EXPECT_NEAR(sag, expectedSag, expectedSag * 0.05f) << vw->gameObject()->name();
    }
  }
}

// 3. Throttle, top speed and gears.
TEST(TractorFeel, ThrottleGovernorNeutralAndReverse) {
  DriveWorld w;
  w.Flat();
  w.Tractor();
  w.Seconds(1.f);

  // Full throttle from rest: up to the top speed, never over it.
  w.car->gasInput = 1;
  float peak = 0;
  float reachedAt = -1;
  for (int i = 0; i < 1500; ++i) {
    w.Step();
    peak = std::max(peak, w.car->speed);
    if (reachedAt < 0 && w.car->speed > w.car->maxspeed - 1.f) reachedAt = i * 0.02f;
  }
  EXPECT_GT(reachedAt, 0.f) << "never reached " << w.car->maxspeed;
  EXPECT_LE(peak, w.car->maxspeed + 1.f);

  // A lower limit while driving holds within 3 s.
  w.car->maxspeed = 15.f;
  w.Seconds(3.f);
  EXPECT_LE(w.car->speed, 16.f);
  w.Seconds(2.f);
  EXPECT_NEAR(w.car->speed, 15.f, 1.5f);

  struct Case {
    const char* what;
    std::function<void(DriveWorld&)> set;
    float minMove, maxMove;  // metres along the tractor's forward axis in 5 s
  };
  const Case cases[] = {
      {"neutral with full throttle",
       [](DriveWorld& d) {
         d.car->NGear = true;
         d.car->gasInput = 1;
       },
       -0.05f, 0.05f},
      {"reverse by holding the brake", [](DriveWorld& d) { d.car->brakeInput = 1; }, -100.f, -2.f},
      {"forward again", [](DriveWorld& d) { d.car->gasInput = 1; }, 2.f, 100.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriveWorld d;
    d.Flat();
    d.Tractor();
    d.Seconds(1.f);
    vec3 start = d.position();
    c.set(d);
    d.Seconds(5.f);
    float moved = glm::dot(d.position() - start, d.forward());
    EXPECT_GE(moved, c.minMove);
    EXPECT_LE(moved, c.maxMove);
  }
}

}  // namespace

namespace {

// 4. One-side drive: the driven side pushes, the other side's brakes hold,
//    and the tractor pivots on its held rear wheel, steering straight.
TEST(TractorFeel, OneSideDrivePivotsOnTheHeldSide) {
  struct Case {
    const char* what;
    eng::WheelType layout;
    bool left;      // left side driven, right held: turns right
    float minTurn;  // degrees after 2 s, positive = clockwise (right)
    float maxTurn;
  };
  const Case cases[] = {
      {"rear drive, left only", eng::WheelType::RWD, true, 30.f, 360.f},
      {"rear drive, right only", eng::WheelType::RWD, false, -360.f, -30.f},
      {"all-wheel drive, left only", eng::WheelType::AWD, true, 30.f, 360.f},
      {"biased split, left only: nothing driven", eng::WheelType::BIASED, true, -1.f, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriveWorld w;
    w.Flat();
    w.Tractor();
    w.car->wheelType = c.layout;
    w.Seconds(1.f);
    float start = w.heading();
    vec3 from = w.position();
    w.car->gasInput = 1;
    (c.left ? w.car->leftWheelOnly : w.car->rightWheelOnly) = true;
    w.Seconds(2.f);
    float turned = eng::DeltaAngle(start, w.heading());
    EXPECT_GE(turned, c.minTurn);
    EXPECT_LE(turned, c.maxTurn);
    if (c.layout == eng::WheelType::BIASED) {
      EXPECT_LT(glm::distance(from, w.position()), 0.05f);
    }
  }
}

// 5. Braking from 30 km/h stops in about v^2 / 2 mu g, and ABS keeps the
//    wheels turning while it does.
TEST(TractorFeel, BrakingDistanceAndAbs) {
  struct Case {
    const char* what;
    bool abs;
    bool expectLock;
  };
  const Case cases[] = {{"ABS on", true, false}, {"ABS off", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriveWorld w;
    eng::VehicleSettings::Instance().autoReverse = false;  // a stopped tractor must not back away
    w.Flat();
    w.Tractor();
    w.car->ABS = c.abs;
    w.car->maxspeed = 33.f;
    w.car->gasInput = 1;
    for (int i = 0; i < 2000 && w.car->speed < 30.f; ++i) w.Step();
    ASSERT_GE(w.car->speed, 30.f);
    float v0 = w.forwardSpeed();
    vec3 start = w.position();
    w.car->gasInput = 0;
    w.car->brakeInput = 1;
    bool locked = false;
    for (int i = 0; i < 500 && w.forwardSpeed() > 0.05f; ++i) {
      w.Step();
      if (w.forwardSpeed() > 2.f)
        for (eng::VehicleWheel* vw : w.car->AllWheels()) {
          eng::WheelCollider* wc = vw->wheelCollider();
          if (std::abs(wc->angularVelocity() * wc->effectiveRadius()) < 0.3f * w.forwardSpeed()) locked = true;
        }
    }
    float distance = glm::distance(w.position(), start);
    float expected = v0 * v0 / (2.f * Tuning::kGripPeak * 9.81f);
    EXPECT_EQ(locked, c.expectLock);
    if (c.abs) {
      EXPECT_NEAR(distance, expected, expected * 0.2f);
    } else {
      EXPECT_GT(distance, expected * 0.9f);  // locked tyres slide on their lower grip
    }
  }
}

// 6. The trolley follows through figure-eights and hard stops.
TEST(TractorFeel, TrolleyFollowsFigureEightsWithoutStretchingTheHitch) {
  struct Case {
    const char* what;
    float cargo;  // kg on the bed
  };
  const Case cases[] = {{"empty trolley", 0.f}, {"loaded trolley", 1500.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriveWorld w;
    w.Flat();
    w.Tractor();
    // 5 cm short of the hitch: the joint must pull it in, not snap it.
    eng::Trailer* trolley = w.Trolley(vec3(0, 0.02f, -1.85f - 2.95f - 0.05f));
    if (c.cargo > 0) w.Cargo(trolley, c.cargo);
    w.Step();
    trolley->AttachTrailer(w.car);
    EXPECT_GT(trolley->hitchError(), 0.04f);
    w.Seconds(1.f);
    eng::Rigidbody* tb = trolley->rigid();
    auto energy = [&] {
      float e = 0;
      for (eng::Rigidbody* rb : {w.body, tb}) {
        vec3 v = rb->velocity();
        e += 0.5f * rb->mass() * glm::dot(v, v) + rb->mass() * 9.81f * rb->worldCenterOfMass().y;
        vec3 wv = rb->angularVelocity(), inertia = rb->inertiaTensor();
        vec3 local = glm::inverse(rb->rotation()) * wv;
        e += 0.5f * glm::dot(local * local, inertia);
      }
      return e;
    };
    float worst = 0;
    bool finite = true;
    w.car->maxspeed = 18.f;
    auto drive = [&](float gas, float steer, float brake, float seconds) {
      w.car->gasInput = gas;
      w.car->steerInput = steer;
      w.car->brakeInput = brake;
      for (int i = 0; i < int(seconds / 0.02f); ++i) {
        w.Step();
        worst = std::max(worst, trolley->hitchError());
        vec3 p = trolley->transform()->position();
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
      }
    };
    for (int lap = 0; lap < 2; ++lap) {
      drive(0.8f, 1.f, 0.f, 7.f);   // full lock right
      drive(0.8f, -1.f, 0.f, 7.f);  // full lock left
      drive(0.f, 0.f, 1.f, 2.f);    // hard stop
    }
    EXPECT_TRUE(finite);
    EXPECT_LT(worst, 0.02f);
    // Coasting on the flat, nothing may add energy.
    drive(0.8f, 0.3f, 0.f, 3.f);
    float before = energy();
    float highest = before;
    w.car->gasInput = 0;
    w.car->steerInput = 0;
    for (int i = 0; i < 150; ++i) {
      w.Step();
      highest = std::max(highest, energy());
    }
    EXPECT_LE(highest, before + 50.f);
  }
}

// 7. Obstacles: a kerb, a loaded climb, a long drop.
TEST(TractorFeel, ClimbsKerbsAndSlopesAndSurvivesADrop) {
  {
    SCOPED_TRACE("15 cm kerb");
    DriveWorld w;
    w.Flat();
    w.Block(vec3(0, 0.075f, 60.f), vec3(30, 0.15f, 100));  // from z = 10 on
    w.Tractor();
    w.car->maxspeed = 8.f;
    w.car->gasInput = 0.7f;
    w.Seconds(15.f);
    EXPECT_GT(w.position().z, 16.f) << "both axles up on the kerb";
    EXPECT_GT(w.position().y, 0.1f);
  }
  {
    SCOPED_TRACE("15% slope with a loaded trolley");
    DriveWorld w;
    quat r = w.Slope(0.15f, false);
    w.Tractor(r * vec3(0, 0.05f, 0), r);
    eng::Trailer* trolley = w.Trolley(r * vec3(0, 0.05f, -4.85f), r);
    w.Cargo(trolley, 1500.f);
    w.Step();
    trolley->AttachTrailer(w.car);
    w.car->handbrakeInput = 1;
    w.Seconds(1.f);
    vec3 start = w.position();
    w.car->handbrakeInput = 0;
    w.car->gasInput = 1;
    w.Seconds(15.f);
    float climbed = glm::dot(w.position() - start, r * vec3(0, 0, 1));
    EXPECT_GT(climbed, 20.f);
  }
  {
    SCOPED_TRACE("3 m drop");
    DriveWorld w;
    w.Flat();
    w.Tractor(vec3(0, 3.f, 0));
    float lowest = 10;
    for (int i = 0; i < 200; ++i) {
      w.Step();
      lowest = std::min(lowest, w.position().y);
    }
    // The springs bottom out, the bump stops hold it above the ground.
    EXPECT_GT(lowest, -0.2f);
    EXPECT_NEAR(w.position().y, 0.0f, 0.02f);
    for (eng::VehicleWheel* vw : w.car->AllWheels()) EXPECT_TRUE(vw->wheelCollider()->isGrounded());
  }
}

// 8. Same inputs, same result, bit for bit.
TEST(TractorFeel, SameInputsGiveTheSameFinalTransforms) {
  auto run = [](bool trolley) {
    DriveWorld w;
    w.Flat();
    w.Tractor();
    eng::Trailer* t = trolley ? w.Trolley(vec3(0, 0.02f, -4.8f)) : nullptr;
    w.Step();
    if (t) t->AttachTrailer(w.car);
    const float script[][4] = {{1, 0, 0, 3}, {1, 0.7f, 0, 4}, {0.5f, -1, 0, 3}, {0, 0, 1, 2}, {0, 0, 0, 1}};
    for (const auto& s : script) {
      w.car->gasInput = s[0];
      w.car->steerInput = s[1];
      w.car->brakeInput = s[2];
      w.Seconds(s[3]);
    }
    std::vector<float> out;
    for (eng::GameObject* go : {w.tractor, w.trolleyObject}) {
      if (!go) continue;
      vec3 p = go->transform()->position();
      quat q = go->transform()->rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
  };
  for (bool trolley : {false, true}) {
    SCOPED_TRACE(trolley ? "with trolley" : "alone");
    std::vector<float> a = run(trolley), b = run(trolley);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
    EXPECT_GT(std::hypot(a[0], a[2]), 5.f);  // it did go somewhere
  }
}

}  // namespace
