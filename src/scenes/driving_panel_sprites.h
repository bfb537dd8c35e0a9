#pragma once
// The pictures of the driving panel, drawn in code once per run into one
// texture: the steering wheel (a leather rim with a top marker, three
// brushed spokes and a hub), the speedometer's dial and needle, the two
// pedals, the joystick's base and knob, and white icons tinted by their
// Image colour (horn, low and high beam, indicators, hazard, engine start,
// handbrake, the four controls layouts, speaker, one-side drive, reset,
// gear up and down). The platform's UI atlas supplies the common icons
// (pause, camera, wrench, play, home, music, tractor).
//
// Shapes are signed distances evaluated per pixel, so edges stay smooth at
// every size; the texture has no mip levels, like the UI atlas.

#include <memory>
#include <string_view>

namespace eng::ui {
struct Sprite;
}

namespace game {

struct DrivingPanelSprites {
  std::shared_ptr<eng::ui::Sprite> steeringWheel, dial, needle, needleCap, gasPedal, brakePedal, joystickBase,
      joystickKnob, roundButton, gaugeRing;

  static const DrivingPanelSprites& Get();
  // An icon by name ("horn", "lowBeam", "highBeam", "indicatorLeft", "indicatorRight", "hazard",
  // "power", "handbrake", "modeWheel", "modeArrows", "modeTilt", "modeJoystick", "speaker",
  // "leftDrive", "rightDrive", "reset", "gearUp", "gearDown", "arrowLeft", "arrowRight");
  // null when unknown.
  std::shared_ptr<eng::ui::Sprite> Icon(std::string_view name) const;

 private:
  DrivingPanelSprites();
  struct Icons;
  std::shared_ptr<Icons> icons_;
};

}  // namespace game
