#pragma once
// Press and release of a panel control as two events, for the controls
// that act while held (the wheelie button): a UI button only reports the
// click, after the release.

#include "platform/core/component.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_event.h"

namespace game {

class PressRelay final : public eng::Component, public eng::ui::IPointerDownHandler, public eng::ui::IPointerUpHandler {
 public:
  eng::ui::Event<> onPress, onRelease;
  bool held() const { return held_; }

  void OnPointerDown(eng::ui::PointerEventData&) override {
    held_ = true;
    onPress.Invoke();
  }
  void OnPointerUp(eng::ui::PointerEventData&) override { Release(); }
  // Hidden while held (the pause panel opened): the press ends.
  void OnDisable() override { Release(); }

 private:
  void Release() {
    if (!held_) return;
    held_ = false;
    onRelease.Invoke();
  }
  bool held_ = false;
};

}  // namespace game
