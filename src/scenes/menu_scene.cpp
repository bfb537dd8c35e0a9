#include "scenes/menu_scene.h"

#include "garage/garage_camera.h"
#include "garage/menu_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "vehicle/vehicle_profile.h"
#include "scenes/content/game_content.h"

namespace game {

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
  out.orbit->subject = [menu]() -> eng::GameObject* {
    VehicleProfile* t = menu->CurrentVehicle();
    return t ? t->gameObject() : nullptr;
  };
  out.orbit->SnapToTarget();
  return out;
}

eng::SceneBuild BuildMenuScene(eng::Scene&) {
  const GameContent& shipped = ShippedContent();
  if (!shipped.ok()) eng::Log::Error("menu: the content has errors; the garage shows what loaded");
  GarageContent content;
  content.vehicleList = shipped.vehicleList();
  content.driverTemplate = shipped.driverTemplate();
  BuildGarage(content);
  co_return;
}

}  // namespace game
