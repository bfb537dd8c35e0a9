#pragma once
// A viewpoint that draws the scene: perspective or orthographic, clip
// planes, a viewport rectangle (fractions of the target), a depth (cameras
// draw in increasing depth order) and an optional RenderTexture target.
// Components deriving from PostEffect on the same object process its image.
//
//   auto* cam = obj->AddComponent<eng::Camera>();
//   cam->fieldOfView = 55; cam->farClipPlane = 800;
//   obj->SetTag("MainCamera");                  // Camera::main() finds it
//   cam->targetTexture = rt;                    // draw off-screen (resolution scale)
//   cam->cullingMask = ~(1 << 5);               // skip objects on layer 5
//
// Screen points are pixels with the origin at the bottom left (y up), z the
// distance in front of the camera, as the UI and input use.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"

namespace eng {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct Ray {
  vec3 origin;
  vec3 direction;  // unit length
  vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
 public:
  float fieldOfView = 60;      // degrees, vertical
  float nearClipPlane = 0.3f;  // metres
  float farClipPlane = 1000;   // metres
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in metres
  Rect rect{0, 0, 1, 1};       // viewport, fractions of the target
  float depth = 0;             // lower draws first
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
  std::shared_ptr<RenderTexture> targetTexture;
  int cullingMask = ~0;  // bit per object layer

  // The enabled camera tagged "MainCamera" (first in creation order), else null.
  static Camera* main();
  // Enabled cameras in depth order.
  static std::vector<Camera*> allCameras();

  // Target size in pixels (its texture, else the screen) times the viewport.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  Rect pixelRect() const;

  mat4 worldToCameraMatrix() const;
  mat4 projectionMatrix() const;
  mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  vec3 WorldToScreenPoint(vec3 world) const;
  vec3 ScreenToWorldPoint(vec3 screen) const;  // screen.z = distance from the camera
  Ray ScreenPointToRay(vec2 screen) const;
  vec3 WorldToViewportPoint(vec3 world) const;

  // Draws this camera now into its target (card icons, captures); does
  // nothing under the null renderer.
  void Render();

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;
};

}  // namespace eng
