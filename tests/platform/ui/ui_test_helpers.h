#pragma once
// Small UI worlds for tests: a headless game with an empty scene, a canvas
// in canvas units of the theme (1920 x 1080 on the 1280 x 720 test screen),
// and touches injected through Input, the path real fingers take.

#include <memory>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace ui_test {

namespace b = eng::ui::build;
using eng::vec2;

inline testing_support::FixtureOptions EmptyWorld() {
  testing_support::FixtureOptions o;
  o.gameScenes = false;
  o.runObjects = false;
  return o;
}

struct UiWorld {
  testing_support::GameFixture fixture{EmptyWorld()};
  b::Node canvas = b::Canvas("TestCanvas");

  void Step(int frames = 1) { fixture.StepFrames(frames); }
  // A tap: down in one frame, up in the next.
  void Tap(vec2 p, int finger = 0) {
    eng::Input::InjectPointerDown(finger, p);
    Step();
    eng::Input::InjectPointerUp(finger, p);
    Step();
  }
  void Down(vec2 p, int finger = 0) {
    eng::Input::InjectPointerDown(finger, p);
    Step();
  }
  void Move(vec2 p, int finger = 0) {
    eng::Input::InjectPointerMove(finger, p);
    Step();
  }
  void Up(vec2 p, int finger = 0) {
    eng::Input::InjectPointerUp(finger, p);
    Step();
  }
  static vec2 Centre(const b::Node& n) {
    eng::Rect r = n.rect->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
};

// Records what the event system delivers to its object.
class PointerRecorder final : public eng::Component,
                              public eng::ui::IPointerDownHandler,
                              public eng::ui::IPointerUpHandler,
                              public eng::ui::IPointerClickHandler,
                              public eng::ui::IBeginDragHandler,
                              public eng::ui::IDragHandler,
                              public eng::ui::IEndDragHandler {
 public:
  int downs = 0, ups = 0, clicks = 0, beginDrags = 0, drags = 0, endDrags = 0;
  bool held = false;
  vec2 dragged{0.f};
  int lastPointer = -99;
  void OnPointerDown(eng::ui::PointerEventData& e) override {
    ++downs;
    held = true;
    lastPointer = e.pointerId;
  }
  void OnPointerUp(eng::ui::PointerEventData& e) override {
    ++ups;
    held = false;
    lastPointer = e.pointerId;
  }
  void OnPointerClick(eng::ui::PointerEventData&) override { ++clicks; }
  void OnBeginDrag(eng::ui::PointerEventData&) override { ++beginDrags; }
  void OnDrag(eng::ui::PointerEventData& e) override {
    ++drags;
    dragged += e.delta;
  }
  void OnEndDrag(eng::ui::PointerEventData&) override { ++endDrags; }
};

// A panel that takes taps and records them.
inline PointerRecorder* Pad(b::Node parent, const char* name, b::Anchor at, vec2 offset, vec2 size) {
  b::Node n = b::Fill(parent, name, {1, 1, 1, 0.2f}).At(at, offset).Size(size.x, size.y);
  return n.go->AddComponent<PointerRecorder>();
}

}  // namespace ui_test
