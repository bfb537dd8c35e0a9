#pragma once
// Read-outs and inputs of the Tochan panel that the match itself does not
// need, so they live beside it:
// - TochanHeatBar colours the heat bar's fill from green through amber to
//   red as the heat nears the overheat limit and shows a warning at it;
// - TochanTugMeter moves a marker between the two finish lines as the rig
//   moves, so the player sees at a glance who is winning;
// - TochanKeyThrottle holds the throttle button that is shown while W, the
//   up arrow or Space is held, or a gamepad's right trigger or A button, and
//   turns the camera with C or the gamepad's Y button.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace eng {
class DriveButton;
class GameObject;
}  // namespace eng
namespace eng::ui {
class Image;
class Slider;
class Text;
}  // namespace eng::ui

namespace game {

class TochanGameManager;
class TochanModeUI;

class TochanHeatBar final : public eng::Component {
 public:
  eng::Ref<eng::ui::Slider> slider;
  eng::Ref<eng::ui::Image> fill;
  eng::Ref<eng::GameObject> warning;  // shown while overheated, blinking
  float limit = 100.f;
  eng::vec4 coolColor{0.25f, 0.8f, 0.35f, 1.f}, warmColor{1.f, 0.72f, 0.1f, 1.f}, hotColor{0.92f, 0.12f, 0.08f, 1.f};

  // The fill colour for a heat value.
  eng::vec4 ColorFor(float heat) const;
  void Update() override;

 private:
  float blink_ = 0.f;
};

class TochanTugMeter final : public eng::Component {
 public:
  eng::Ref<eng::Transform> measure;  // the rig's measuring point
  eng::Ref<eng::Transform> marker;   // UI marker, moved along x
  float finishDistance = 8.f;        // metres of travel to a finish line
  float halfWidth = 300.f;           // canvas units from the middle to an end
  void Update() override;
};

class TochanKeyThrottle final : public eng::Component {
 public:
  eng::Ref<eng::DriveButton> shortButton, longButton;
  eng::Ref<TochanModeUI> modeUi;
  void Update() override;

 private:
  bool held_ = false;
  eng::Ref<eng::DriveButton> pressed_;
};

}  // namespace game
