#pragma once
// The UI service: once per frame, after the game's updates, it lays out
// every canvas (rectangles, layout groups, size fitters) and submits the
// visible graphics to the 2D overlay in draw order (canvases by sorting
// order, then hierarchy order; masks clip). It also answers "what is under
// this screen point" for the event system, in the same order reversed.
//
// Graphics keep their meshes and their screen-space copies between frames;
// a frame where nothing changed costs a walk of the tree and a copy into
// the overlay batch.

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"

namespace eng {
class GameObject;
class Texture;
class Transform;
}  // namespace eng

namespace eng::ui {

class Canvas;
class Graphic;

// The UI components on a RectTransform's object, cached and found again
// whenever the object's component list changes.
RectTransform::NodeCache& UiNode(RectTransform* rt);

struct UiStats {
  int canvases = 0;
  int nodes = 0;     // UI objects visited
  int graphics = 0;  // graphics submitted
  int rebuilt = 0;   // meshes rebuilt this frame
  int culled = 0;    // outside their clip rectangle
  int triangles = 0;
};

struct RaycastHit {
  GameObject* gameObject = nullptr;  // the graphic's object
  Graphic* graphic = nullptr;
  explicit operator bool() const { return gameObject != nullptr; }
};

class UiSystem final : public EngineSystem {
 public:
  static UiSystem* Current();  // of the current runtime, or null

  void Render() override;

  // Lays out every enabled canvas now (cheap when nothing moved).
  void UpdateLayout();
  // Layout plus submission to the overlay; Render() calls this.
  void DrawAll();
  // Lays out one tree now, also when it is not active yet.
  static void LayoutTree(GameObject* root);

  // Topmost graphic that accepts taps at a screen point.
  RaycastHit Raycast(vec2 screenPoint);
  // Every graphic that accepts taps at the point, topmost first.
  std::vector<RaycastHit> RaycastAll(vec2 screenPoint);

  // Root canvases and nested canvases with their own sorting, in draw order.
  std::vector<Canvas*> DrawOrder() const;

  const UiStats& stats() const { return stats_; }

  // The RGBA texture mirroring the glyph atlas (white, coverage in alpha).
  static const std::shared_ptr<Texture>& GlyphTexture();
  static void SyncGlyphTexture();

 private:
  UiStats stats_;
};

}  // namespace eng::ui
