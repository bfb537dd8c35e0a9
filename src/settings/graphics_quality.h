#pragma once
// The player's graphics options turned into the engine's process-wide
// quality state (shading level, texture detail, shadows, frame-rate target,
// resolution scale). Values outside each option's table change nothing.
//
// Quality belongs to the player, not to scenes: a scene sets its look
// (sun, sky, fog, ambient: eng::RenderSettings) and never touches these,
// so a choice made on the settings screen survives every scene load.

namespace game {

class GraphicsQuality {
 public:
  // "Graphics_Quality": 0 low, 1 medium ("_SHADE_MID"), 2 high
  // ("_SHADE_HIGH"), 3 very high ("_SHADE_VHIGH").
  static void SetShaderQuality(int value);
  // "Texture_Quality": 0 drops the two largest mip levels, 1 one, 2 none.
  static void SetTextureQuality(int value);
  // "Shadow_Quality": 0 off (low map, 10 m), 1 hard only (low, 15 m),
  // 2 hard and soft (medium, 20 m).
  static void SetShadowsMode(int value);
  // "FPS_Target": 0 -> 30, 1 -> 40, 2 -> 60, 3 -> 300 frames per second.
  static void FpsTarget(int value);
  // "Graphics_Resolution": percent of the screen the 3D image is drawn at.
  static void SetResolutionScale(float percent);

  // Applies every option the player has stored, once at start. An option
  // never stored keeps the engine's default (soft shadows, a medium map out
  // to 40 m, 60 fps, 70 % resolution), except the shading level, which
  // starts at the settings screen's default, high.
  static void ApplyStored();
};

}  // namespace game
