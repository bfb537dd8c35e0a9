#include "tochan/tochan_panel_widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/vehiclephysics/drive_button.h"
#include "tochan/tochan_mode_ui.h"

namespace game {

// ---- Heat bar ------------------------------------------------------------------

eng::vec4 TochanHeatBar::ColorFor(float heat) const {
  // Green while cool, amber from 70 % of the limit, full red from 90 %.
  const float t = heat / limit;
  if (t < 0.7f) return coolColor;
  if (t < 0.9f) return glm::mix(warmColor, hotColor, (t - 0.7f) / 0.2f * 0.5f);
  return hotColor;
}

void TochanHeatBar::Update() {
  if (!slider) return;
  const float heat = slider->value();
  if (fill) fill->color = ColorFor(heat);
  if (warning) {
    // Held at full throttle the heat hovers around the limit, above it one
    // frame and below the next; the warning stays up while it is that close.
    const bool over = heat >= limit - 1.f;
    blink_ = over ? blink_ + eng::Time::unscaledDeltaTime() : 0.f;
    const bool show = over && std::fmod(blink_, 0.5f) < 0.32f;
    if (warning->activeSelf() != show) warning->SetActive(show);
  }
}

// ---- Tug meter -------------------------------------------------------------------

void TochanTugMeter::Update() {
  if (!measure || !marker) return;
  auto* rt = marker->gameObject()->GetComponent<eng::ui::RectTransform>();
  if (!rt) return;
  const float f = std::clamp(measure->position().z / finishDistance, -1.f, 1.f);
  eng::vec2 p = rt->anchoredPosition();
  p.x = f * halfWidth;
  rt->SetAnchoredPosition(p);
}

// ---- Keyboard and gamepad --------------------------------------------------------

void TochanKeyThrottle::Update() {
  using eng::Input;
  const bool held = Input::GetKey(eng::KeyCode::W) || Input::GetKey(eng::KeyCode::UpArrow) ||
                    Input::GetKey(eng::KeyCode::Space) ||
                    Input::GetGamepadAxis(eng::GamepadAxis::RightTrigger) > 0.3f ||
                    Input::GetGamepadButton(eng::GamepadButton::South);
  // Only the changes are passed on, so a finger on the button is not
  // released by a key that was never pressed.
  if (held && !held_) {
    eng::DriveButton* b = shortButton && shortButton->activeState() ? shortButton.get() : longButton.get();
    if (b) b->SetPressed(true);
    pressed_ = b;
  } else if (!held && held_) {
    if (pressed_) pressed_->SetPressed(false);
    pressed_ = nullptr;
  }
  held_ = held;
  if (modeUi && (Input::GetKeyDown(eng::KeyCode::C) || Input::GetGamepadButtonDown(eng::GamepadButton::North)))
    modeUi->ChangeCamera();
}

}  // namespace game
