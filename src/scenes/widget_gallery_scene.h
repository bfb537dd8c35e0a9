#pragma once
// The UI sandbox (--scene 98): every widget of the toolkit on one screen in
// the game's theme — buttons with icons (one locked), the tab selector,
// toggles, sliders, a drop-down, a text field, a gear-lever scrollbar, a
// progress bar, a scrolling grid of level cards, a radial gauge, a rich-text
// speedometer, a raw image and a spinner — with Hindi labels.

#include "platform/core/scene_manager.h"

namespace game {

inline constexpr int kWidgetGalleryScene = 98;
eng::SceneBuild BuildWidgetGalleryScene(eng::Scene& scene);

}  // namespace game
