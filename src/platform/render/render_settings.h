#pragma once
// Scene lighting (sun, ambient, fog, sky) and process-wide quality settings
// (shadow map, texture detail, frame-rate target).
//
//   eng::RenderSettings::ambientIntensity = 0.8f;
//   eng::RenderSettings::fog = true; eng::RenderSettings::fogColor = {0.7f, 0.75f, 0.8f, 1};
//   eng::RenderSettings::skybox = eng::Material::Create("Skybox/Gradient");
//   eng::QualitySettings::shadows = eng::ShadowQuality::All;
//   eng::QualitySettings::shadowResolution = eng::ShadowResolution::Medium;
//   eng::QualitySettings::shadowDistance = 20;
//   eng::QualitySettings::targetFrameRate = 60;
//   eng::QualitySettings::renderScale = 0.7f;    // the 3D scene at 70 % of the window
//
// RenderSettings describe the scene on screen: a scene builder sets what it
// needs (calling ResetForScene() first gives the defaults). They are not reset
// on load by themselves, because an asynchronous load builds the next scene
// while the previous one is still shown. QualitySettings survive scene loads.

#include <memory>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {

class Light;
class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  static Ref<Light> sun;        // empty: the first enabled directional light
  static vec4 ambientSkyColor;  // hemisphere ambient, display colours
  static vec4 ambientEquatorColor;
  static vec4 ambientGroundColor;
  static float ambientIntensity;
  static bool fog;
  static FogMode fogMode;
  static vec4 fogColor;
  static float fogStartDistance, fogEndDistance;  // metres (linear)
  static float fogDensity;                        // exponential modes
  static std::shared_ptr<Material> skybox;        // null: a default gradient sky
  static void ResetForScene();
  // The sun in effect (RenderSettings::sun or the first enabled directional light).
  static Light* ActiveSun();
};

enum class ShadowQuality { Disable, HardOnly, All };
enum class ShadowResolution { Low, Medium, High, VeryHigh };  // 512, 1024, 2048, 4096 texels

struct QualitySettings {
  static ShadowQuality shadows;
  static ShadowResolution shadowResolution;
  static float shadowDistance;  // metres from the camera that shadows reach
  static int targetFrameRate;   // frames per second when vsync is off; <= 0 = as fast as possible
  static int vSyncCount;        // 0 off, 1 every refresh
  // Fraction of the screen's width and height the 3D scene is drawn at for
  // cameras that draw to the screen (0.25..1, default 0.7 like the game's
  // "Graphics_Resolution" of 70): their image is stretched to the window
  // and the UI stays at full resolution. The settings screen's resolution
  // slider sets it (percent / 100). Cameras with a targetTexture draw at
  // their texture's size regardless.
  static float renderScale;
  // The image size a resolution scale gives on a screen: the width scaled
  // and rounded down, the height keeping the screen's aspect ratio (so 70 %
  // of 2400 x 1080 is 1680 x 756). The scale is clamped to 0.25..1.
  static void ScaledSize(int screenWidth, int screenHeight, float scale, int& width, int& height);
  static int globalTextureMipmapLimit();
  static void SetGlobalTextureMipmapLimit(int limit);
  static int ShadowMapSize();
  // The values a fresh start has, before the player's stored options apply.
  static void ResetToDefaults();
};

}  // namespace eng
