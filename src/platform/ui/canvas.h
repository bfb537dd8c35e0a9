#pragma once
// A canvas is the root of a UI tree drawn over the 3D view. A root canvas
// covers the screen: its Transform sits at the screen centre, scaled by the
// scale factor, so everything under it is laid out in canvas units while
// world positions are screen pixels. With a CanvasScaler on the same object
// the scale follows the screen (reference resolution, match width or
// height); without one a canvas unit is a pixel. A nested canvas with
// `overrideSorting` draws its subtree in its own sorting order (a dropdown's
// list above everything else).
//
// Also here: CanvasGroup (alpha, interactable and ray blocking for a
// subtree) and RectMask2D (clips its children to its rectangle).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/screen.h"

namespace eng::ui {

class RectTransform;

class CanvasScaler final : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  vec2 referenceResolution{1920.f, 1080.f};
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
  float scaleFactor = 1.f;          // ConstantPixelSize

  float ScaleFor(vec2 screenSize) const;
};

class Canvas final : public Component {
 public:
  int sortingOrder = 0;          // higher draws later (on top)
  bool overrideSorting = false;  // nested canvases only

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // Size in canvas units (root canvases: the screen divided by the scale).
  vec2 canvasSize() const;
  // Screen rectangle the canvas covers, pixels.
  Rect pixelRect() const;
  // Engine: places the root canvas Transform over the screen.
  void ApplyRootTransform();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Enabled canvases, in enabling order.
  static const std::vector<Canvas*>& all();
  // The canvas a UI object draws into (nearest Canvas up the hierarchy).
  static Canvas* Find(const GameObject* go);
  // The root canvas above `go`, or null.
  static Canvas* FindRoot(const GameObject* go);

 private:
  struct ScaleKey {
    vec2 screen{0.f};
    int mode = -1;
    vec2 reference{0.f};
    float match = 0, constant = 0;
    bool operator==(const ScaleKey&) const = default;
  };
  mutable ScaleKey scaleKey_;
  mutable float scale_ = 1.f;
};

class CanvasGroup final : public Component {
 public:
  float alpha = 1.f;           // multiplies the subtree's opacity
  bool interactable = true;    // false disables every control below
  bool blocksRaycasts = true;  // false lets taps pass through the subtree
  bool ignoreParentGroups = false;
};

// Clips the graphics below it to its rectangle (axis-aligned on screen),
// for hit testing as well as drawing.
class RectMask2D final : public Component {};

// Effective group state at an object (combining CanvasGroups up to the canvas).
struct GroupState {
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateAt(const GameObject* go);

}  // namespace eng::ui
