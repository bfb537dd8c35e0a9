#pragma once
// A headless world for driving tests: the real engine at one physics step
// per frame, grounds to drive on, and the reference tractor and trolley.

#include <cmath>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehiclephysics/reference_vehicles.h"
#include "platform/vehiclephysics/trailer.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_settings.h"
#include "platform/vehiclephysics/vehicle_wheel.h"
#include "support/game_fixture.h"

namespace drive_test {

using eng::quat;
using eng::vec3;

inline testing_support::FixtureOptions StepPerFrame() {
  testing_support::FixtureOptions o;
  o.gameScenes = false;
  o.runObjects = false;
  o.frameTime = 0.02f;
  return o;
}

class DriveWorld {
 public:
  DriveWorld() : game(StepPerFrame()) { eng::VehicleSettings::Reset(); }
  ~DriveWorld() { eng::VehicleSettings::Reset(); }

  testing_support::GameFixture game;

  // A flat floor whose top is y = 0.
  eng::GameObject* Flat(float size = 800.f) {
    auto* go = eng::GameObject::Create("Ground");
    go->SetTag("Terrain");
    go->transform()->SetPosition(vec3(0, -1, 0));
    go->AddComponent<eng::BoxCollider>()->SetSize(vec3(size, 2, size));
    return go;
  }
  // A plane through the origin tilted by `grade` (rise over run): along +Z
  // uphill, or across, rising towards -X. Returns its rotation.
  quat Slope(float grade, bool across, float size = 400.f) {
    float deg = glm::degrees(std::atan(grade));
    quat r = across ? eng::AngleAxis(deg, vec3(0, 0, 1)) : eng::AngleAxis(-deg, vec3(1, 0, 0));
    auto* go = eng::GameObject::Create("Slope");
    go->transform()->SetPositionAndRotation(r * vec3(0, -1, 0), r);
    go->AddComponent<eng::BoxCollider>()->SetSize(vec3(size, 2, size));
    return r;
  }
  // A height grid rising along +Z by `grade` (0: flat), 2 m cells, centred
  // on the origin, passing through it.
  quat GridSlope(float grade, float size = 200.f) {
    auto data = std::make_shared<eng::HeightfieldData>();
    int n = int(size / 2.f) + 1;
    data->resolutionX = data->resolutionZ = n;
    data->sizeX = data->sizeZ = size;
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) data->heights.push_back((z * 2.f - size * 0.5f) * grade);
    auto* go = eng::GameObject::Create("Grid");
    go->SetTag("Terrain");
    go->transform()->SetPosition(vec3(-size * 0.5f, 0, -size * 0.5f));
    go->AddComponent<eng::TerrainCollider>()->SetData(data);
    return eng::AngleAxis(-glm::degrees(std::atan(grade)), vec3(1, 0, 0));
  }
  // A box on the floor: a kerb, a step.
  eng::GameObject* Block(vec3 centre, vec3 size) {
    auto* go = eng::GameObject::Create("Block");
    go->transform()->SetPosition(centre);
    go->AddComponent<eng::BoxCollider>()->SetSize(size);
    return go;
  }

  eng::VehicleController* Tractor(vec3 pos = vec3(0, 0.02f, 0), quat rot = quat(1, 0, 0, 0), float mass = 0) {
    eng::ReferenceVehicleOptions o;
    o.position = pos;
    o.rotation = rot;
    o.visuals = false;
    o.sounds = false;
    o.mass = mass;
    tractor = eng::BuildReferenceTractor(o);
    car = tractor->GetComponent<eng::VehicleController>();
    body = tractor->GetComponent<eng::Rigidbody>();
    return car;
  }
  eng::Trailer* Trolley(vec3 pos, quat rot = quat(1, 0, 0, 0), float mass = 0) {
    eng::ReferenceVehicleOptions o;
    o.position = pos;
    o.rotation = rot;
    o.visuals = false;
    o.sounds = false;
    o.mass = mass;
    trolleyObject = eng::BuildReferenceTrolley(o);
    return trolleyObject->GetComponent<eng::Trailer>();
  }
  // A box of cargo resting on the trolley bed.
  eng::GameObject* Cargo(eng::Trailer* trailer, float mass, vec3 size = vec3(1.6f, 0.8f, 2.4f)) {
    trailer->Init();
    eng::CreationScope scope;
    auto* go = eng::GameObject::Create("Cargo");
    scope.SetRoot(go);
    vec3 p = trailer->cargoAttachPoint->position() + trailer->transform()->up() * (size.y * 0.5f + 0.02f);
    go->transform()->SetPositionAndRotation(p, trailer->transform()->rotation());
    go->AddComponent<eng::BoxCollider>()->SetSize(size);
    go->AddComponent<eng::Rigidbody>()->SetMass(mass);
    return go;
  }

  void Seconds(float s) { game.StepFrames(static_cast<int>(std::lround(s / 0.02f))); }
  void Step() { game.StepFrames(1); }

  // Where the physics has the tractor (its Transform trails by up to one
  // step: it is smoothed for display).
  vec3 position() const { return body->position(); }
  vec3 forward() const { return body->rotation() * eng::kForward; }
  // Heading in degrees, positive turned right (clockwise from above).
  float heading() const {
    vec3 f = forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  float forwardSpeed() const { return glm::dot(body->velocity(), forward()); }

  eng::GameObject* tractor = nullptr;
  eng::GameObject* trolleyObject = nullptr;
  eng::VehicleController* car = nullptr;
  eng::Rigidbody* body = nullptr;
};

}  // namespace drive_test
