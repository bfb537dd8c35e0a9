// The weather manager: what a preset changes, that showing the preset
// already shown does nothing, the run state's choice, and a preset index
// that does not exist (a stale run state) falling back to the first.

#include <gtest/gtest.h>

#include "gameflow/global_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "settings/weather_manager.h"
#include "settings/weather_profile.h"
#include "support/game_fixture.h"

namespace {

using game::WeatherManager;
using game::WeatherProfile;
using testing_support::GameFixture;

// Every field set here depends on k or is a new object, so two presets differ in all of them and a
// field that was not applied shows up. For k = 0.3 the light has intensity 1.3, the sun a pitch of
// 13 degrees, and the fog runs from 10.3 to 330.
WeatherProfile Preset(float k) {
  WeatherProfile p;
  p.name = "P" + std::to_string(k);
  p.directionalLightColor = {k, 0.5f, 0.25f, 1};
  p.directionalLightIntensity = 1 + k;
  p.ambientIntensity = 0.2f + k;
  p.fogColor = {0.1f, k, 0.3f, 1};
  p.waterColor = {0.05f, 0.1f, k, 1};
  p.skyboxMaterial = eng::Material::Create("Skybox/Gradient");
  p.sunEuler = {10 + k * 10, 20, 0};
  p.shadowStrength = 0.1f + k * 0.1f;
  p.ambientSkyColor = {k, k, 1, 1};
  p.ambientEquatorColor = {k, 1, k, 1};
  p.ambientGroundColor = {1, k, k, 1};
  p.fogStartDistance = 10 + k;
  p.fogEndDistance = 300 + k * 100;
  return p;
}

// Registers a small weather scene as number 300 but does not load it: sun, camera and manager stay
// null until a test calls LoadScene(300). The run state exists from the start, so a test can set
// weatherIndex before the manager wakes up. The builder captures this, so the object must stay
// where it was made.
struct Scene {
  GameFixture game{{.gameScenes = false}};
  eng::Light* sun = nullptr;
  eng::Camera* camera = nullptr;
  std::shared_ptr<eng::Material> water = eng::Material::Create("Water");
  WeatherManager* manager = nullptr;

  explicit Scene(int presets = 3) {
    game.runtime().scenes().Register(300, "Weather", [this, presets](eng::Scene&) -> eng::SceneBuild {
      sun = eng::GameObject::Create("Sun")->AddComponent<eng::Light>();
      sun->type = eng::LightType::Directional;
      camera = eng::GameObject::Create("Camera")->AddComponent<eng::Camera>();
      manager = eng::GameObject::Create("Weather")->AddComponent<WeatherManager>();
      manager->mainLight = sun;
      manager->mainCamera = camera;
      manager->waterMaterial = water;
      // Preset i gets k = 0.1 * (i + 1), so with three presets k is 0.1, 0.2 and 0.3.
      for (int i = 0; i < presets; ++i) manager->profiles.push_back(Preset(0.1f * (i + 1)));
      co_return;
    });
  }
  // Counts how often a preset was really applied, by the exact line the manager logs for it; each
  // matching line adds 1 to the sum.
  int Changes() {
    int n = 0;
    for (const auto& l : game.log().lines()) n += l.text == "Changing Weather";
    return n;
  }
};

void ExpectApplied(Scene& s, const WeatherProfile& p) {
  EXPECT_EQ(s.sun->color, p.directionalLightColor);
  EXPECT_FLOAT_EQ(s.sun->intensity, p.directionalLightIntensity);
  EXPECT_FLOAT_EQ(s.sun->shadowStrength, p.shadowStrength);
  // The angle is read back from the transform's rotation, so it gets a wider tolerance than the
  // values that are only copied.
  EXPECT_NEAR(s.sun->transform()->eulerAngles().x, p.sunEuler.x, 1e-3f);
  EXPECT_FLOAT_EQ(eng::RenderSettings::ambientIntensity, p.ambientIntensity);
  EXPECT_EQ(eng::RenderSettings::ambientSkyColor, p.ambientSkyColor);
  EXPECT_EQ(eng::RenderSettings::ambientEquatorColor, p.ambientEquatorColor);
  EXPECT_EQ(eng::RenderSettings::ambientGroundColor, p.ambientGroundColor);
  EXPECT_EQ(eng::RenderSettings::fogColor, p.fogColor);
  EXPECT_FLOAT_EQ(eng::RenderSettings::fogStartDistance, p.fogStartDistance);
  EXPECT_FLOAT_EQ(eng::RenderSettings::fogEndDistance, p.fogEndDistance);
  // Compares pointers: the sky must be the preset's own material, not one that looks the same.
  EXPECT_EQ(eng::RenderSettings::skybox, p.skyboxMaterial);
  EXPECT_EQ(s.water->GetColor("_Diffuse"), p.waterColor);
  // A far plane nearer than the end of the fog would cut the scenery off while it is still
  // visible.
  EXPECT_GT(s.camera->farClipPlane, p.fogEndDistance) << "the view reaches the end of the fog";
}

TEST(WeatherManager, TheRunStatesChoiceIsAppliedBeforeTheFirstFrameWithEveryField) {
  Scene s;
  // Set before the scene loads, because the manager takes its first preset from here while
  // starting.
  game::GlobalManager::Instance()->weatherIndex = 2;
  s.game.LoadScene(300);
  s.game.StepFrames(1);
  EXPECT_EQ(s.manager->selectedIndex, 2);
  // Exactly one line: starting up must not show another preset first and then switch.
  EXPECT_EQ(s.Changes(), 1);
  ExpectApplied(s, s.manager->profiles[2]);
  s.manager->ChangeWeather(0);
  EXPECT_EQ(s.Changes(), 2);
  ExpectApplied(s, s.manager->profiles[0]);
}

TEST(WeatherManager, ThePresetAlreadyShownChangesNothingAndLogsNothing) {
  Scene s;
  s.game.LoadScene(300);
  s.game.StepFrames(1);
  ASSERT_EQ(s.Changes(), 1);
  // The presets have intensities from 1.1 to 1.3, so 42 survives only if nothing is applied again.
  s.sun->intensity = 42;  // would be overwritten by a second application
  s.manager->ChangeWeather(s.manager->selectedIndex);
  EXPECT_EQ(s.Changes(), 1);
  EXPECT_FLOAT_EQ(s.sun->intensity, 42);
}

// With runObjects off there is no run state to ask, so currentIndex decides. Light, camera and
// water are left unset too, and the manager has to start without them.
TEST(WeatherManager, WithoutARunStateTheScenesOwnIndexIsUsed) {
  GameFixture game({.gameScenes = false, .runObjects = false});
  WeatherManager* m = nullptr;
  game.runtime().scenes().Register(301, "Weather", [&](eng::Scene&) -> eng::SceneBuild {
    m = eng::GameObject::Create("Weather")->AddComponent<WeatherManager>();
    for (int i = 0; i < 3; ++i) m->profiles.push_back(Preset(0.1f * i));
    // Not 0, so that a fall back to the first preset would be noticed.
    m->currentIndex = 1;
    co_return;
  });
  game.LoadScene(301);
  game.StepFrames(1);
  EXPECT_EQ(m->selectedIndex, 1);
}

// A preset index outside the list (a stale run state, fewer presets after
// a content change) shows preset 0 and says so once, instead of reading
// past the list.
TEST(WeatherManager, AnIndexOutsideThePresetsShowsTheFirstAndLogsOneError) {
  // With three presets, 3 is the first index past the end, 17 lies far beyond it and -1 lies below
  // the start. Each round builds a new Scene, so the log counts start from zero.
  for (int bad : {3, 17, -1}) {
    SCOPED_TRACE(bad);
    Scene s;
    game::GlobalManager::Instance()->weatherIndex = bad;
    s.game.LoadScene(300);
    s.game.StepFrames(1);
    EXPECT_EQ(s.manager->selectedIndex, 0);
    EXPECT_EQ(s.game.log().Count(eng::LogLevel::Error), 1);
    ExpectApplied(s, s.manager->profiles[0]);
    s.manager->ChangeWeather(bad);  // preset 0 already shows: one more error, no change
    EXPECT_EQ(s.Changes(), 1);
  }
}

TEST(WeatherProfiles, TheShippedPresetsAreFiveInTheGaragesOrderAndLookApart) {
  // No fixture is made here, so the content folder may not be set yet; a path that is already set
  // is kept.
  if (eng::Paths::contentPath().empty()) eng::Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
  const auto& presets = game::ShippedWeatherProfiles();
  ASSERT_EQ(presets.size(), 5u);
  // The order matters as much as the names, because a weather choice is held as an index into this
  // list.
  const char* names[] = {"CLEAR DAY", "MORNING HAZE", "EVENING", "OVERCAST", "NIGHT"};
  for (size_t i = 0; i < presets.size(); ++i) {
    EXPECT_EQ(presets[i].name, names[i]);
    ASSERT_TRUE(presets[i].skyboxMaterial);
  }
  EXPECT_TRUE(presets[4].headlights) << "at night the lamps are on";
  EXPECT_LT(presets[4].ambientIntensity, 0.5f);
  // Goes through each of the ten pairs once. The horizon and fog colour distances are added, so
  // two presets may share one of the colours as long as the other differs enough.
  for (size_t i = 0; i < presets.size(); ++i)
    for (size_t j = i + 1; j < presets.size(); ++j)
      EXPECT_GT(glm::distance(presets[i].skyboxMaterial->GetColor("_HorizonColor"),
                              presets[j].skyboxMaterial->GetColor("_HorizonColor")) +
                    glm::distance(presets[i].fogColor, presets[j].fogColor),
                0.15f)
          << names[i] << " and " << names[j] << " look alike";
}

TEST(WeatherProfiles, BadFieldsAreNamedAndKeepTheirDefaults) {
  std::vector<std::string> errors;
  // Three faults in one preset: a colour component of 2, a word where a number belongs, and fog
  // that ends before it starts. Each gives one error, and the preset itself is kept.
  auto presets = game::ParseWeatherProfiles(
      R"({"presets": [{"name": "A", "fogColor": [2, 0, 0], "ambientIntensity": "bright",
                       "fogStartDistance": 500, "fogEndDistance": 100}]})",
      errors);
  ASSERT_EQ(presets.size(), 1u);
  EXPECT_EQ(presets[0].fogColor, WeatherProfile().fogColor);
  EXPECT_FLOAT_EQ(presets[0].ambientIntensity, 1.f);
  EXPECT_GT(presets[0].fogEndDistance, presets[0].fogStartDistance);
  ASSERT_EQ(errors.size(), 3u);
  bool named = false;
  // The errors may come in any order, so one that begins with the path of the field is enough.
  for (const auto& e : errors) named |= e.rfind("presets[0].fogColor:", 0) == 0;
  EXPECT_TRUE(named) << errors[0];
  errors.clear();
  // Text that cannot be parsed at all gives no presets, unlike a bad field, which costs only that
  // field.
  EXPECT_TRUE(game::ParseWeatherProfiles("not json", errors).empty());
  EXPECT_FALSE(errors.empty());
}

}  // namespace
