/*
 * Turns a pointer position into a colour. Awake finds the child parts, Start computes the bounds
 * and places the marker, and LateUpdate calls Init again once the placement the bounds were made
 * for no longer holds. Pointer down and drag both lead to SampleColor, which clamps the point to
 * those bounds, reads hue from its x and saturation and value from its height, moves the marker
 * and tells the listeners. Pointer up only restores the marker's size.
 */
#include "garage/ui_color_picker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace game {

// ---- Colours -------------------------------------------------------------------

eng::vec4 UIColorPicker::HsvToRgb(float hue, float sat, float val) {
  // Hue is a circle: 1.25 becomes 0.25, -0.25 becomes 0.75, and 1 becomes 0, so both ends of the
  // hue area are the same red.
  hue = hue - std::floor(hue);
  const float scaled = hue * 6.f;
  // A tiny negative hue can round up to exactly 1 above, which gives 6 here; the remainder brings
  // it back to sector 0.
  const int sector = static_cast<int>(scaled) % 6;
  const float f = scaled - std::floor(scaled);
  // Hue 0.25 at full saturation and value gives scaled 1.5, sector 1 and f 0.5, so p is 0, q is
  // 0.5 and the colour is (0.5, 1, 0).
  const float p = val * (1.f - sat), q = val * (1.f - sat * f), t = val * (1.f - sat * (1.f - f));
  switch (sector) {
    case 0:
      return {val, t, p, 1.f};
    case 1:
      return {q, val, p, 1.f};
    case 2:
      return {p, val, t, 1.f};
    case 3:
      return {p, q, val, 1.f};
    case 4:
      return {t, p, val, 1.f};
    default:
      return {val, p, q, 1.f};
  }
}

eng::vec4 UIColorPicker::HueAreaColor(float hx, float a) {
  // Black at the bottom, full colour at half height, white at the top.
  if (a < 0.5f) return HsvToRgb(hx, 1.f, 2.f * a);
  // Height 0.75 gives saturation 0.5 and height 1 gives 0, which is white. At 0.5 both formulas
  // meet at full saturation and value, so there is no seam.
  return HsvToRgb(hx, 1.f - 2.f * (a - 0.5f), 1.f);
}

std::shared_ptr<eng::Texture> UIColorPicker::MakeHueValueImage(int width, int height) {
  // At least two pixels each way, because the loops divide by the width and the height less one.
  auto tex = eng::Texture::Create(std::max(width, 2), std::max(height, 2));
  const int w = tex->width(), ht = tex->height();
  for (int y = 0; y < ht; ++y)
    for (int x = 0; x < w; ++x)
      tex->SetPixel(x, y,
                    HueAreaColor(static_cast<float>(x) / static_cast<float>(w - 1),
                                 static_cast<float>(y) / static_cast<float>(ht - 1)));
  // Without clamping, filtering at the top and bottom edges could mix white with black from the
  // opposite side.
  tex->wrapMode = eng::TextureWrapMode::Clamp;
  tex->mipmaps = false;
  tex->Apply();
  return tex;
}

std::shared_ptr<eng::Texture> UIColorPicker::MakeGreyStripImage(int height) {
  auto tex = eng::Texture::Create(2, std::max(height, 2));
  const int ht = tex->height();
  for (int y = 0; y < ht; ++y) {
    const float g = static_cast<float>(y) / static_cast<float>(ht - 1);
    for (int x = 0; x < 2; ++x) tex->SetPixel(x, y, {g, g, g, 1.f});
  }
  tex->wrapMode = eng::TextureWrapMode::Clamp;
  tex->mipmaps = false;
  tex->Apply();
  return tex;
}

// ---- Start-up and bounds -----------------------------------------------------------

void UIColorPicker::Awake() {
  if (eng::Transform* m = transform()->Find("Marker")) {
    markerRectTrans = eng::ui::RectTransform::Of(m->gameObject());
    marker = m->gameObject()->GetComponent<eng::ui::Image>();
  }
  if (eng::Transform* g = transform()->Find("GreyScaleImg"))
    greyScaleImgRect = eng::ui::RectTransform::Of(g->gameObject());
  rectTransform = eng::ui::RectTransform::Of(gameObject());
}

void UIColorPicker::Start() {
  // Taken before any press enlarges the marker, since this is the size OnPointerUp returns to.
  if (markerRectTrans) defaultMarkerSize = markerRectTrans->sizeDelta();
  Init();
  // The marker starts on the colour the picker starts with.
  const float a = s < 1.f ? 1.f - 0.5f * s : 0.5f * v;
  // The height undoes SampleColor's formulas: saturation 0.5 gives 0.75, and full saturation and
  // value give 0.5. Init has to come first, as it sets the limits used here.
  MoveMarker({markerLimitX.x + h * hsvImgSize.x, marketLimitY.x + a * hsvImgSize.y});
}

float UIColorPicker::CanvasScale() const {
  if (rootCanvas) return rootCanvas->scaleFactor();
  eng::ui::Canvas* root = eng::ui::Canvas::FindRoot(gameObject());
  return root ? root->scaleFactor() : 1.f;
}

UIColorPicker::Placement UIColorPicker::CurrentPlacement() const {
  Placement p;
  p.screen = {static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
  p.position = transform()->position();
  p.size = rectTransform ? rectTransform->size() : eng::vec2(0.f);
  p.scale = CanvasScale();
  return p;
}

void UIColorPicker::Init() {
  if (!rectTransform) return;
  // Remembered together with the bounds, so LateUpdate can tell when they are out of date.
  initFor_ = CurrentPlacement();
  const float scale = initFor_.scale;
  hsvImgSize = rectTransform->size() * scale;
  const eng::vec2 pos(initFor_.position.x, initFor_.position.y);
  const eng::vec2 pivot = rectTransform->pivot();
  // The position is that of the pivot, so the edges lie on either side of it in the pivot's
  // proportion: position 400, width 200 and pivot 0.25 give 350 to 550.
  markerLimitX = {pos.x - hsvImgSize.x * pivot.x, pos.x + hsvImgSize.x * (1.f - pivot.x)};
  marketLimitY = {pos.y - hsvImgSize.y * pivot.y, pos.y + hsvImgSize.y * (1.f - pivot.y)};
  // Stays zero without a strip, so picking then ends at the hue area's left edge. A strip 40 wide
  // with pivot 1 and anchored x -10, at scale 2, gives (40 + 10) * 2 = 100 pixels.
  greyImgOffset = 0.f;
  if (greyScaleImgRect) {
    // The strip's offset from its anchor is in canvas units like its width,
    // so both are scaled to screen pixels.
    greyImgOffset =
        (greyScaleImgRect->size().x * greyScaleImgRect->pivot().x - greyScaleImgRect->anchoredPosition().x) * scale;
  }
}

void UIColorPicker::LateUpdate() {
  if (!(CurrentPlacement() == initFor_)) Init();
}

// ---- Picking ----------------------------------------------------------------------

void UIColorPicker::SampleColor(eng::vec2 eventPos) {
  // Until Init has found a real size, the divisions below would be by zero.
  if (hsvImgSize.x <= 0.f || hsvImgSize.y <= 0.f) return;
  // A finger dragged past an edge goes on picking the colour at that edge.
  const float x = std::clamp(eventPos.x, markerLimitX.x - greyImgOffset, markerLimitX.y);
  const float y = std::clamp(eventPos.y, marketLimitY.x, marketLimitY.y);
  const float hx = (x - markerLimitX.x) / hsvImgSize.x;
  const float a = (y - marketLimitY.x) / hsvImgSize.y;
  if (hx >= 0.f) {
    h = hx;
    if (a < 0.5f) {
      s = 1.f;
      v = 2.f * a;
    } else {
      s = 1.f - 2.f * (a - 0.5f);
      v = 1.f;
    }
  } else {
    // The grey strip keeps the last hue, so a drag back into the hue area
    // starts from where the finger is, not from a stale colour.
    s = 0.f;
    v = a;
  }
  MoveMarker({x, y});
  color = HsvToRgb(h, s, v);
  if (previewImage) previewImage->color = color;
  // Raised last, so listeners find the new colour, marker and preview in place.
  onColorChange.Invoke();
}

void UIColorPicker::MoveMarker(eng::vec2 screen) {
  if (!markerRectTrans || !rectTransform) return;
  // The marker is a child of the picker: its anchored position is the
  // point's place in the picker's rectangle, relative to the marker's anchor.
  const eng::vec2 local = rectTransform->ScreenToLocal(screen);
  const eng::Rect r = rectTransform->rect();
  const eng::vec2 anchor = markerRectTrans->anchorMin();
  // With a rectangle from -100 to 100 and the anchor at its left edge, local x 30 becomes 130.
  // Only anchorMin is read, so the marker's anchors are taken to be one point.
  markerRectTrans->SetAnchoredPosition(local - eng::vec2(r.x + anchor.x * r.width, r.y + anchor.y * r.height));
}

void UIColorPicker::OnPointerDown(eng::ui::PointerEventData& e) {
  // Scaled from the default size, not the current one, so repeated presses cannot make it grow
  // further.
  if (markerRectTrans) markerRectTrans->SetSizeDelta(defaultMarkerSize * 1.2f);
  SampleColor(e.position);
}

void UIColorPicker::OnDrag(eng::ui::PointerEventData& e) { SampleColor(e.position); }

void UIColorPicker::OnPointerUp(eng::ui::PointerEventData&) {
  if (markerRectTrans) markerRectTrans->SetSizeDelta(defaultMarkerSize);
}

void UIColorPicker::OnInitializePotentialDrag(eng::ui::PointerEventData& e) {
  // The colour follows the finger from its first pixel of movement.
  e.useDragThreshold = false;
}

}  // namespace game
