// Physics figures, one core is enough (taskset -c 0 physics_step):
//  1. One 0.02 s physics step of the reference tractor pulling its trolley
//     with a cargo box aboard, driving circles on a 257 x 257 height grid
//     among 200 static props: a whole frame holding one fixed step
//     (controller, wheel contacts and tyres, Bullet, events, wheel models).
//  2. The same step with the tractor alone on flat ground, for scale.
//  3. A ray cast straight down onto the height grid (mission markers, the
//     camera's view check).
// Target: the first figure at most 0.15 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/app/app_options.h"
#include "platform/app/host.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/runtime.h"
#include "platform/core/template.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehiclephysics/reference_vehicles.h"
#include "platform/vehiclephysics/trailer.h"
#include "platform/vehiclephysics/vehicle_controller.h"

namespace {

using eng::vec3;

struct Farm {
  std::unique_ptr<eng::Runtime> runtime;
  std::unique_ptr<eng::Host> host;
  eng::VehicleController* car = nullptr;
  eng::PhysicsWorld* world = nullptr;

  explicit Farm(bool full) {
    eng::Log::SetStderrMinLevel(eng::LogLevel::Error);
    if (eng::Paths::contentPath().empty()) eng::Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
    runtime = std::make_unique<eng::Runtime>();
    eng::AppOptions options;
    options.headless = true;
    host = eng::InstallEngineSystems(*runtime, options);
    runtime->maxPhysicsStepsPerFrame = 1;
    if (full) {
      // 257 x 257 samples, 2 m apart, gentle swells: 512 m of farmland.
      auto hf = std::make_shared<eng::HeightfieldData>();
      hf->resolutionX = hf->resolutionZ = 257;
      hf->sizeX = hf->sizeZ = 512.f;
      for (int z = 0; z < 257; ++z)
        for (int x = 0; x < 257; ++x)
          hf->heights.push_back(0.6f * std::sin(x * 0.07f) * std::cos(z * 0.05f) + 0.3f * std::sin((x + z) * 0.13f));
      auto* ground = eng::GameObject::Create("Terrain");
      ground->transform()->SetPosition(vec3(-256, 0, -256));
      ground->AddComponent<eng::TerrainCollider>()->SetData(hf);
      // 200 props: bales, crates, posts, scattered on a ring round the field.
      for (int i = 0; i < 200; ++i) {
        float a = i * 0.61f, r = 30.f + (i % 17) * 9.f;
        auto* prop = eng::GameObject::Create("Prop");
        prop->transform()->SetPosition(vec3(std::cos(a) * r, 0.5f, std::sin(a) * r));
        prop->transform()->SetEulerAngles(vec3(0, i * 37.f, 0));
        if (i % 3 == 0) {
          auto* c = prop->AddComponent<eng::CapsuleCollider>();
          c->SetRadius(0.6f);
          c->SetHeight(1.4f);
          c->SetDirection(eng::CapsuleCollider::X);
        } else {
          prop->AddComponent<eng::BoxCollider>()->SetSize(vec3(1.2f, 1.f, 1.2f + (i % 4) * 0.5f));
        }
      }
    } else {
      auto* ground = eng::GameObject::Create("Ground");
      ground->transform()->SetPosition(vec3(0, -1, 0));
      ground->AddComponent<eng::BoxCollider>()->SetSize(vec3(800, 2, 800));
    }
    eng::ReferenceVehicleOptions o;
    o.visuals = false;
    o.sounds = false;
    o.position = vec3(0, full ? 1.2f : 0.02f, 0);
    car = eng::BuildReferenceTractor(o)->GetComponent<eng::VehicleController>();
    if (full) {
      o.position = vec3(0, 1.2f, -4.85f);
      eng::GameObject* trolley = eng::BuildReferenceTrolley(o);
      auto* trailer = trolley->GetComponent<eng::Trailer>();
      trailer->Init();
      {
        eng::CreationScope scope;
        auto* cargo = eng::GameObject::Create("Cargo");
        scope.SetRoot(cargo);
        cargo->transform()->SetPosition(trailer->cargoAttachPoint->position() + vec3(0, 0.45f, 0));
        cargo->AddComponent<eng::BoxCollider>()->SetSize(vec3(1.6f, 0.8f, 2.4f));
        cargo->AddComponent<eng::Rigidbody>()->SetMass(800.f);
      }
      runtime->Frame(0.02f);
      trailer->AttachTrailer(car);
    }
    world = eng::PhysicsSystem::Get()->ActiveWorld();
    // Circle at a steady pace, everything awake.
    car->gasInput = 0.6f;
    car->steerInput = 0.5f;
    car->maxspeed = 18.f;
    for (int i = 0; i < 400; ++i) runtime->Frame(0.02f);
  }
};

void BM_FixedStep_TractorTrolleyCargoOnFarm(benchmark::State& state) {
  Farm farm(true);
  for (auto _ : state) farm.runtime->Frame(0.02f);
  state.counters["km/h"] = farm.car->speed;
}
BENCHMARK(BM_FixedStep_TractorTrolleyCargoOnFarm)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_FixedStep_TractorAloneOnFlat(benchmark::State& state) {
  Farm farm(false);
  for (auto _ : state) farm.runtime->Frame(0.02f);
}
BENCHMARK(BM_FixedStep_TractorAloneOnFlat)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_RaycastDownOntoHeightGrid(benchmark::State& state) {
  Farm farm(true);
  int i = 0;
  for (auto _ : state) {
    float x = float(i % 400) - 200.f, z = float((i * 7) % 400) - 200.f;
    ++i;
    benchmark::DoNotOptimize(eng::Physics::Raycast(vec3(x, 1000, z), vec3(0, -1, 0)));
  }
}
BENCHMARK(BM_RaycastDownOntoHeightGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
