#pragma once
// The package's registry of the scene's player tractor and its driving
// camera. A tractor tagged "Player" registers itself when it starts; the
// control panel and the on-screen controls work on whatever is registered.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {

class VehicleCamera;
class VehicleController;

class VehicleSceneManager final : public Component {
 public:
  Ref<VehicleController> activePlayerVehicle;
  Ref<VehicleCamera> activePlayerCamera;

  // The scene's registry: the cached or first live one, made on first use
  // (the registry is a package service, not a scene-authored controller).
  static VehicleSceneManager* Instance();

  void RegisterPlayer(VehicleController* vehicle);
  void DeRegisterPlayer();
  void RegisterCamera(VehicleCamera* camera);
  // Next camera mode on the active camera.
  void ChangeCamera();

  void Update() override;
};

}  // namespace eng
