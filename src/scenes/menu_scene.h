#pragma once
// Scene 0, the menu: the farmyard showroom with the tractor on its
// turntable, the garage camera, and the garage's whole UI wired to the
// MenuManager.
//
// BuildGarage makes everything from the content it is given, so tests and
// benchmarks can build the real garage around their own tractors;
// BuildMenuScene is the registered scene and uses the shipped content.

#include <memory>
#include <vector>

#include "platform/core/scene_manager.h"
#include "platform/ui/ui_builder.h"

namespace eng {
class Template;
class Camera;
}  // namespace eng

namespace game {

class GarageCamera;
class MenuManager;
struct VehicleListSO;

struct GarageContent {
  std::shared_ptr<VehicleListSO> vehicleList;
  std::shared_ptr<eng::Template> driverTemplate;
};

struct GarageObjects {
  MenuManager* menu = nullptr;
  GarageCamera* orbit = nullptr;
  eng::Camera* camera = nullptr;
};

// Builds the showroom, the camera and the UI in the scene being built.
GarageObjects BuildGarage(const GarageContent& content);

// The showroom alone: sky, light, floor with its collider, the backdrop.
void BuildShowroom();

// The garage UI and its controller (menu_scene_ui.cpp).
MenuManager* BuildGarageUi(const GarageContent& content, GarageCamera*& orbit);

// The play-mode and weather screens (menu_scene_modes.cpp): one card per
// mode, and one per weather preset in the presets' order.
struct WeatherProfile;
eng::ui::build::Node BuildPlayModeScreen(eng::ui::build::Node canvas, MenuManager* menu);
eng::ui::build::Node BuildSettingsScreen(eng::ui::build::Node canvas, MenuManager* menu);
eng::ui::build::Node BuildWeatherScreen(eng::ui::build::Node canvas, MenuManager* menu,
                                        const std::vector<WeatherProfile>& presets);

eng::SceneBuild BuildMenuScene(eng::Scene& scene);

}  // namespace game
