#pragma once
// The card that names the mission when it starts ("MISSION 4 - HAY FOR
// SINGH FARM" and what to do), shown for a few seconds and then faded out,
// so the player knows the job without a menu in the way.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng::ui {
class CanvasGroup;
class Text;
}  // namespace eng::ui

namespace game {

class MissionIntro final : public eng::Component {
 public:
  eng::Ref<eng::ui::Text> titleText;
  eng::Ref<eng::ui::Text> briefText;
  eng::Ref<eng::ui::CanvasGroup> group;  // faded out at the end
  float showFor = 4.5f;                  // seconds before the fade
  float fadeFor = 0.6f;

  void Start() override;
  void Update() override;

 private:
  float clock_ = 0;
};

}  // namespace game
