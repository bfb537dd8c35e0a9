/*
 * Keeps the player's tractor and camera paired. They may register in either order, because
 * whichever comes second triggers SetTarget, and Update restores the link if the camera has lost
 * its target.
 */
#include "platform/vehiclephysics/vehicle_scene_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/vehiclephysics/vehicle_camera.h"
#include "platform/vehiclephysics/vehicle_controller.h"

namespace eng {

namespace {
Ref<VehicleSceneManager> gCache;
}

VehicleSceneManager* VehicleSceneManager::Instance() {
  // Without a current runtime there is no registry, so callers must check for null.
  if (!Runtime::HasCurrent()) return nullptr;
  if (VehicleSceneManager* m = CachedInstance(gCache)) return m;
  GameObject* go = GameObject::Create("VehicleSceneManager");
  gCache = go->AddComponent<VehicleSceneManager>();
  return gCache.get();
}

void VehicleSceneManager::RegisterPlayer(VehicleController* vehicle) {
  // Passing null clears the tractor but leaves the camera's target untouched.
  activePlayerVehicle = vehicle;
  if (activePlayerCamera && vehicle) activePlayerCamera->SetTarget(vehicle);
}

// The camera stays registered, ready for the next tractor to take it over.
void VehicleSceneManager::DeRegisterPlayer() { activePlayerVehicle.reset(); }

void VehicleSceneManager::RegisterCamera(VehicleCamera* camera) {
  activePlayerCamera = camera;
  if (camera && activePlayerVehicle) camera->SetTarget(activePlayerVehicle.get());
}

void VehicleSceneManager::ChangeCamera() {
  if (activePlayerCamera) activePlayerCamera->ChangeCamera();
}

void VehicleSceneManager::Update() {
  // A destroyed tractor leaves an empty Ref; nothing else to tidy.
  if (activePlayerCamera && activePlayerVehicle && !activePlayerCamera->playerCar)
    activePlayerCamera->SetTarget(activePlayerVehicle.get());
}

}  // namespace eng
