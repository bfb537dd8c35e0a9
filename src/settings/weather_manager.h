#pragma once
// Applies the chosen weather preset to the driving scene: the sun light,
// the ambient light, the fog, the sky and the water material. Before the
// first frame it takes the run state's weatherIndex (or its own
// currentIndex when the scene was started without a run state).

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "settings/weather_profile.h"

namespace eng {
class Camera;
class Light;
class Material;
}  // namespace eng

namespace game {

class WeatherManager final : public eng::Component {
 public:
  eng::Ref<eng::Light> mainLight;
  std::shared_ptr<eng::Material> waterMaterial;
  // The driving camera: it sees no further than the fog lets anyone see.
  eng::Ref<eng::Camera> mainCamera;
  int currentIndex = 0;  // used when no run state exists
  std::vector<WeatherProfile> profiles;
  int selectedIndex = -1;  // nothing applied yet

  static WeatherManager* Instance();

  void Start() override;
  void ChangeWeather(int index);
  // The preset on display (null before the first ChangeWeather).
  const WeatherProfile* current() const;

 private:
  static eng::Ref<WeatherManager> cache_;
};

}  // namespace game
