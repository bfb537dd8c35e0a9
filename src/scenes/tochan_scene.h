#pragma once
// Scene 3, the Tochan arena: a village fair ground with a dirt strip between
// fences, a crowd on stands, bunting, lamps, banners, stalls and a big wheel;
// the rig with both mount points, the measuring point and the hooks; the
// finish lines at both ends; the lights of the times of day; the arena camera
// with its presets; and the Tochan panel (throttle buttons, heat bar, score,
// camera button, exits) with the countdown, round and result panels.
//
// BuildTochanArena makes everything from the content it is given, so tests
// and benchmarks can build the real arena around their own tractors;
// BuildTochanScene is the registered scene and uses the shipped content.
//
// How the tractors stay out of the rig's way: see TochanRigMount.
//
// Implementation: tochan_scene.cpp (lighting, ground, rig, wiring),
// tochan_scene_props.cpp (the fair's scenery), tochan_scene_ui.cpp (panel).

#include <memory>
#include <vector>

#include "platform/core/scene_manager.h"
#include "scenes/tochan_arena_settings.h"

namespace eng {
class AudioSource;
class GameObject;
class Template;
class Transform;
}  // namespace eng

namespace game {

class TochanGameManager;
class TochanModeUI;
struct VehicleListSO;
struct EngineModificationProfile;

struct TochanArenaContent {
  std::shared_ptr<VehicleListSO> vehicleList;
  std::shared_ptr<eng::Template> driverTemplate;
  std::shared_ptr<EngineModificationProfile> engineSoundList;  // engine notes of the match
  TochanArenaSettings settings;                                // speeds, times of day, cameras
};

struct TochanArenaObjects {
  TochanGameManager* manager = nullptr;
  TochanModeUI* ui = nullptr;
};

// The arena's fixed measures, in metres.
struct TochanArenaLayout {
  static constexpr float kSpawnOffset = 3.f;      // each mount point from the rig's middle
  static constexpr float kFinishTravel = 8.f;     // rig travel that brings a tractor to its line
  static constexpr float kFinishLineZ = 13.2f;    // the lines, each side of the middle
  static constexpr float kStripHalfWidth = 4.5f;  // the dirt strip
  static constexpr float kStripHalfLength = 22.f;
};

TochanArenaObjects BuildTochanArena(const TochanArenaContent& content);
eng::SceneBuild BuildTochanScene(eng::Scene& scene);

// Scenery (tochan_scene_props.cpp). The crowd cheers with `cheer`.
void BuildArenaGround();
void BuildArenaScenery(eng::AudioSource* cheer);
// The hooks between the tractors' hitches, under the rig; the first is shown.
std::vector<eng::GameObject*> BuildArenaHooks(eng::Transform* rig);

// The panel (tochan_scene_ui.cpp).
TochanModeUI* BuildTochanUi(TochanGameManager* manager, eng::Transform* measure);

}  // namespace game
