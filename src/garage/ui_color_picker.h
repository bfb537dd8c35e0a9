#pragma once
// UIColorPicker: the hue / saturation / value picker of the paint screen.
// The picker's own rectangle is the hue area (hue along x; black at the
// bottom, full colour at half height, white at the top); its child
// "GreyScaleImg" is a grey strip to the left (black at the bottom, white at
// the top) that keeps the last hue; its child "Marker" follows the finger
// and grows to 1.2 times its size while the finger is down. Every pick sets
// `color`, shows it on `previewImage` and raises `onColorChange`.
//
// The picker works in screen pixels: Init() turns its rectangle into
// screen-space bounds (`markerLimitX`, `marketLimitY`, `hsvImgSize`,
// `greyImgOffset`). The window can be resized or go full screen at any
// time, so the bounds are computed again whenever the screen size, the
// canvas scale or the picker's place on screen changes; bounds computed once
// at start would put every later pick off the finger.
//
// MakeHueValueImage / MakeGreyStripImage build the two pictures the picker
// shows, with the same formulas SampleColor uses, so the colour under the
// finger is the colour picked.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_event.h"

namespace eng {
class Texture;
}
namespace eng::ui {
class Canvas;
class Image;
class RectTransform;
}  // namespace eng::ui

namespace game {

class UIColorPicker final : public eng::Component,
                            public eng::ui::IPointerDownHandler,
                            public eng::ui::IPointerUpHandler,
                            public eng::ui::IDragHandler,
                            public eng::ui::IInitializePotentialDragHandler {
 public:
  eng::Ref<eng::ui::Canvas> rootCanvas;   // for its scale factor; the picker's root canvas when unset
  eng::Ref<eng::ui::Image> previewImage;  // shows the picked colour
  eng::ui::Event<> onColorChange;         // raised after every pick
  eng::vec4 color{1.f, 0.f, 0.f, 1.f};    // the picked colour, RGBA 0..1
  eng::Ref<eng::ui::Image> marker;        // image of child "Marker"
  eng::vec2 defaultMarkerSize{0.f};       // canvas units
  eng::Ref<eng::ui::RectTransform> markerRectTrans;
  eng::Ref<eng::ui::RectTransform> greyScaleImgRect;  // child "GreyScaleImg"
  float greyImgOffset = 0.f;                          // screen pixels picking may reach left of the hue area
  eng::Ref<eng::ui::RectTransform> rectTransform;     // the picker's own rectangle
  eng::vec2 hsvImgSize{0.f};                          // screen pixels
  eng::vec2 markerLimitX{0.f};                        // left and right edge of the hue area, screen pixels
  eng::vec2 marketLimitY{0.f};                        // bottom and top edge, screen pixels
  float h = 0.f, s = 1.f, v = 1.f;                    // the picked hue, saturation and value, 0..1

  void Awake() override;
  void Start() override;
  // Follows window resizes and canvas scale changes (see the header note).
  void LateUpdate() override;

  void Init();
  void SampleColor(eng::vec2 eventPos);

  void OnPointerDown(eng::ui::PointerEventData& e) override;
  void OnDrag(eng::ui::PointerEventData& e) override;
  void OnPointerUp(eng::ui::PointerEventData& e) override;
  void OnInitializePotentialDrag(eng::ui::PointerEventData& e) override;

  // The colour of one spot of the hue area: hue hx, height a (both 0..1).
  static eng::vec4 HueAreaColor(float hx, float a);
  static eng::vec4 HsvToRgb(float h, float s, float v);
  // The pictures of the hue area and the grey strip.
  static std::shared_ptr<eng::Texture> MakeHueValueImage(int width, int height);
  static std::shared_ptr<eng::Texture> MakeGreyStripImage(int height);

 private:
  struct Placement {
    eng::vec2 screen{0.f};
    eng::vec3 position{0.f};
    eng::vec2 size{0.f};
    float scale = 0.f;
    bool operator==(const Placement&) const = default;
  };
  Placement CurrentPlacement() const;
  float CanvasScale() const;
  void MoveMarker(eng::vec2 screen);

  Placement initFor_;
};

}  // namespace game
