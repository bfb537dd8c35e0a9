/*
 * Polls keyboard and gamepad each frame and turns presses into calls on the panel's handlers. The
 * pause keys are checked first and end the frame's work; the driving keys are read only while the
 * panel is not paused.
 */
#include "driving/driving_shortcuts.h"

#include "driving/game_ui_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "settings/tab_a.h"

namespace game {

namespace {
using eng::GamepadButton;
using eng::Input;
using eng::KeyCode;

bool Pressed(KeyCode key, GamepadButton pad) { return Input::GetKeyDown(key) || Input::GetGamepadButtonDown(pad); }
bool Pressed(KeyCode key) { return Input::GetKeyDown(key); }
}  // namespace

void DrivingShortcuts::Update() {
  GameUIManager* p = panel.get();
  if (!p) return;
  if (Pressed(KeyCode::P, GamepadButton::Start) || Pressed(KeyCode::Escape)) {
    // Time stopped by something else (a mission's result screen) is not
    // the pause panel's to start again.
    if (p->paused() || eng::Time::timeScale() > 0) p->PauseState(!p->paused());
    return;
  }
  if (!p->paused()) Driving(*p);
}

void DrivingShortcuts::Driving(GameUIManager& p) {
  if (Pressed(KeyCode::H, GamepadButton::North)) p.DoHorn();
  if (Pressed(KeyCode::L, GamepadButton::West)) p.Headlights();
  if (Pressed(KeyCode::Q, GamepadButton::DpadLeft)) p.LeftIndicator();
  if (Pressed(KeyCode::E, GamepadButton::DpadRight)) p.RightIndicator();
  if (Pressed(KeyCode::C, GamepadButton::Back)) p.ChangeCamera();
  if (Pressed(KeyCode::T, GamepadButton::DpadUp)) p.GearUp();  // R puts the tractor back on the road
  if (Pressed(KeyCode::G, GamepadButton::DpadDown)) p.GearDown();
  const KeyCode transmissions[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
  for (int i = 0; i < 3; ++i) {
    if (!Pressed(transmissions[i])) continue;
    // Going through the tab row keeps its highlighted entry in step with the gearbox; the direct
    // call is for panels without one.
    if (transmissionTab)
      transmissionTab->SetValue(i);  // the row's change event calls TransmissionMode
    else
      p.TransmissionMode(i);
  }
  // StartEngine hides the button's object, so Return does nothing once the button is gone.
  if (Pressed(KeyCode::Return) && startButton && startButton->gameObject()->activeInHierarchy())
    startButton->StartEngine();
  bool wheelie = Input::GetKey(KeyCode::LeftShift) || Input::GetGamepadButton(GamepadButton::East);
  // Only a change of the held state calls the panel, so a steady hold starts one wheelie. A key
  // released during a pause is noticed on the first unpaused frame, which then sends the stop.
  if (wheelie != wheelieHeld_) {
    wheelieHeld_ = wheelie;
    if (wheelie)
      p.StartWheelie();
    else
      p.StopWheelie();
  }
}

}  // namespace game
