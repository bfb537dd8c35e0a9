#include "scenes/menu_scene.h"

#include "garage/garage_camera.h"
#include "garage/menu_manager.h"
#include "localization/startup_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/content/game_content.h"
#include "scenes/menu_scene_start.h"
#include "vehicle/vehicle_profile.h"

namespace game {
namespace {

// The box the garage camera frames: the wheels and the driver's seat, with
// room for the tyres and the driver's head. Fitted parts stay out of it, so
// the view does not jump when the player buys a long bumper. A tractor
// without wheel slots is framed by everything it draws.
GarageCamera::Framing FrameTractor(VehicleProfile* t) {
  GarageCamera::Framing f;
  if (!t) return f;
  f.object = t->gameObject();
  bool any = false;
  auto take = [&](eng::vec3 p) {
    if (!any)
      f.bounds = eng::Bounds{p, eng::vec3(0.f)};
    else
      f.bounds.Encapsulate(p);
    any = true;
  };
  for (const auto* slot : {&t->tempTireFL, &t->tempTireFR, &t->tempTireRL, &t->tempTireRR})
    if (*slot) take((*slot)->position());
  if (any && t->playerRoot) {
    const eng::vec3 seat = t->playerRoot->position();
    take(seat + eng::vec3(0.f, 1.1f, 0.f));                  // the driver's head
    f.bounds.Encapsulate(f.bounds.min() - eng::vec3(0.6f));  // tyre radius below and beside the hubs
    f.bounds.Encapsulate(f.bounds.max() + eng::vec3(0.6f, 0.f, 0.6f));
    f.bounds.Encapsulate({f.bounds.center.x, 0.f, f.bounds.center.z});
    return f;
  }
  any = false;
  for (eng::MeshRenderer* r : f.object->GetComponentsInChildren<eng::MeshRenderer>()) {
    if (!r->mesh()) continue;
    const eng::Bounds rb = r->bounds();
    take(rb.min());
    take(rb.max());
  }
  return f;
}

}  // namespace

GarageObjects BuildGarage(const GarageContent& content) {
  GarageObjects out;
  BuildShowroom();

  auto* camObj = eng::GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  out.camera = camObj->AddComponent<eng::Camera>();
  out.camera->fieldOfView = 38;  // a longer lens flatters the tractor, as showroom photos do
  out.camera->nearClipPlane = 0.2f;
  out.camera->farClipPlane = 400;

  out.menu = BuildGarageUi(content, out.orbit);
  out.orbit->cameraTransform = camObj->transform();
  game::MenuManager* menu = out.menu;
  out.orbit->subject = [menu] { return FrameTractor(menu->CurrentVehicle()); };
  out.orbit->SnapToTarget();
  return out;
}

eng::SceneBuild BuildMenuScene(eng::Scene&) {
  const GameContent& shipped = ShippedContent();
  if (!shipped.ok()) eng::Log::Error("menu: the content has errors; the garage shows what loaded");
  GarageContent content;
  content.vehicleList = shipped.vehicleList();
  content.driverTemplate = shipped.driverTemplate();
  // The start order: the ads controller, the language waiter, the consent
  // check, the first-start screens, then the garage.
  BuildAdsManager();
  // The garage's labels read the language table; the waiter notes when it is in.
  eng::GameObject::Create("StartupManager")->AddComponent<StartupManager>();
  BuildGdprManager();
  BuildFirstPlaySetup();
  BuildGarage(content);
  co_return;
}

}  // namespace game
