/*
 * Connects the game to the engine's start. One function binds scene ids to their builder
 * functions, and the other prepares what has to exist before a scene is built. That preparation
 * runs in a strict order, from checking content and build settings through graphics options to the
 * two run-wide managers, and stops at the first failed check.
 */
#include "scenes/game_scenes.h"

#include "gameflow/build_settings.h"
#include "gameflow/global_manager.h"
#include "localization/localization_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "scenes/content/game_content.h"
#include "scenes/content_viewer_scene.h"
#include "scenes/driving_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/mission_sandbox_scene.h"
#include "scenes/render_test_scene.h"
#include "scenes/scene_ids.h"
#include "scenes/test_drive_scene.h"
#include "scenes/tochan_scene.h"
#include "scenes/widget_gallery_scene.h"
#include "settings/graphics_quality.h"

namespace game {

void RegisterGameScenes(eng::Runtime& runtime) {
  auto& scenes = runtime.scenes();
  // The first argument is the id that LoadScene takes, as in ReturnToGarage. Only the builder's
  // address is stored here; no scene is built yet.
  scenes.Register(kMenuScene, "Menu", BuildMenuScene);
  scenes.Register(kLoadingScene, "Loading", BuildLoadingScene);
  scenes.Register(kDrivingScene, "Driving", BuildDrivingScene);
  scenes.Register(kTochanScene, "Tochan", BuildTochanScene);
  scenes.Register(kRenderTestScene, "Render Test", BuildRenderTestScene);
  scenes.Register(kContentViewerScene, "Content Viewer", BuildContentViewerScene);
  scenes.Register(kWidgetGalleryScene, "Widget Gallery", BuildWidgetGalleryScene);
  scenes.Register(kTestDriveScene, "Test Drive", BuildTestDriveScene);
  scenes.Register(kMissionSandboxScene, "Mission Sandbox", BuildMissionSandboxScene);
}

void CreateRunObjects() {
  // The game does not start half-built: broken content lists its problems and quits.
  if (!RequireShippedContent()) return;
  // A failure here also returns before the stored graphics are applied, so neither manager is
  // created.
  if (!BuildSettings::LoadForRun()) return;
  // The player's stored graphics options, before any scene builds: scenes
  // set their look, never the quality.
  GraphicsQuality::ApplyStored();
  GlobalManager::CreateForRun();
  LocalizationManager::CreateForRun();
}

}  // namespace game
