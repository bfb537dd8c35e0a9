/*
 * Runs the rescue as one coroutine: Reset() starts Run() behind the busy_ flag, and Run() blacks
 * out the screen, unhitches the trolley, moves the tractor, waits for physics, places the trolley
 * by the tractor's new pose, waits again and hitches it. The order matters because PlaceBehind()
 * reads the hitch position that the tractor's move produces. The R key goes to Reset() without
 * asking NeedsReset(), so an upright tractor is moved too.
 */
#include "driving/reset_to_road.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/vehiclephysics/trailer.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_scene_manager.h"
#include "world/road_network.h"
#include "world/world_map.h"

namespace game {

eng::VehicleController* ResetToRoad::Car() const {
  if (car) return car.get();
  auto* registry = eng::VehicleSceneManager::Instance();
  return registry ? registry->activePlayerVehicle.get() : nullptr;
}

void ResetToRoad::Update() {
  if (eng::Input::GetKeyDown(eng::KeyCode::R)) Reset();
}

void ResetToRoad::Reset() {
  if (busy_ || !Car()) return;
  busy_ = true;
  StartRoutine(Run());
}

bool ResetToRoad::NeedsReset() const {
  eng::VehicleController* c = Car();
  if (!c) return false;
  // up().y is the cosine of the tilt, so below 0.45 means leaning more than about 63 degrees.
  if (c->transform()->up().y < 0.45f) return true;
  if (WorldMap* map = WorldMap::Instance()) {
    const eng::vec3 p = c->transform()->position();
    // With the water level at 10, the tractor has to be below 9.4.
    if (map->terrain.InWater({p.x, p.z}) && p.y < map->terrain.WaterLevelNear({p.x, p.z}) - 0.6f) return true;
  }
  return false;
}

void ResetToRoad::SetFade(float alpha) {
  if (!fader) return;
  fader->gameObject()->SetActive(alpha > 0.001f);
  eng::vec4 c = fader->color;
  c.a = alpha;
  fader->color = c;
}

eng::Routine ResetToRoad::Run() {
  // With fadeSeconds at 0 the loop is skipped, and the division with it; SetFade(1) still covers
  // the screen.
  for (float t = 0; t < fadeSeconds; t += eng::Time::unscaledDeltaTime()) {
    SetFade(t / fadeSeconds);
    co_await eng::NextFrame{};
  }
  SetFade(1.f);
  eng::VehicleController* c = Car();
  WorldMap* map = WorldMap::Instance();
  eng::Ref<eng::Trailer> trailer = c ? c->attachedTrailer.get() : nullptr;
  if (trailer) trailer->DetachTrailer();
  if (c && map && PutOnNearestRoad(*c, map->roads)) {
    eng::Log::Info("Tractor put back on the road");
    // The bodies move in the next physics step; then the trolley is set
    // down behind the tractor and hitched again.
    co_await eng::WaitForFixedUpdate{};
    if (trailer && c) PlaceBehind(*trailer, *c);
    co_await eng::WaitForFixedUpdate{};
    if (trailer && c) trailer->AttachTrailer(c);
  } else if (trailer && c) {
    // Without a road or a map nothing has moved, so the trolley is hitched again where it stands.
    trailer->AttachTrailer(c);
  }
  for (float t = 0; t < fadeSeconds; t += eng::Time::unscaledDeltaTime()) {
    SetFade(1.f - t / fadeSeconds);
    co_await eng::NextFrame{};
  }
  SetFade(0.f);
  busy_ = false;
}

namespace {

// Teleports a body (its transform alone would be overwritten by the
// physics' own pose).
void Teleport(eng::Transform& t, eng::Rigidbody* body, eng::vec3 position, eng::quat rotation) {
  t.SetPositionAndRotation(position, rotation);
  if (!body) return;
  body->MovePosition(position);
  body->MoveRotation(rotation);
  body->SetVelocity(eng::vec3(0.f));
  body->SetAngularVelocity(eng::vec3(0.f));
  body->WakeUp();
}

}  // namespace

void ResetToRoad::PlaceBehind(eng::Trailer& trailer, eng::VehicleController& car) {
  eng::Transform* hitch = car.trailerAttachPoint ? car.trailerAttachPoint.get() : car.transform();
  eng::Transform* t = trailer.transform();
  const eng::vec3 eyeLocal =
      trailer.attachPoint ? t->InverseTransformPoint(trailer.attachPoint->position()) : eng::vec3(0.f);
  const eng::quat heading = car.transform()->rotation();
  // Solves for the trolley origin that brings its attachPoint onto the hitch: facing +z with the
  // hitch at z = 10 and the point 2 ahead of the origin at scale 1, the origin goes to z = 8.
  Teleport(*t, trailer.rigid(), hitch->position() - heading * (eyeLocal * t->lossyScale()), heading);
}

bool ResetToRoad::PutOnNearestRoad(eng::VehicleController& car, const RoadNetwork& roads) {
  const eng::vec3 at = car.transform()->position();
  RoadHit hit = roads.Nearest(at);
  if (!hit) return false;
  // Face along the road, the way the tractor was more or less heading.
  eng::vec3 heading = car.transform()->forward();
  heading.y = 0;
  eng::vec3 dir = hit.direction;
  // A road direction pointing against the tractor is reversed: a road along +z and a tractor
  // facing -z give a yaw of 180.
  if (glm::dot(dir, heading) < 0) dir = -dir;
  const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
  // Pitch and roll are zero, which rights the tractor.
  Teleport(*car.transform(), car.rigid(), hit.point + eng::vec3(0, 0.4f, 0), eng::EulerToQuat({0, yaw, 0}));
  return true;
}

}  // namespace game
