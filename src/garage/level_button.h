#pragma once
// One mission level of the garage's level grid: its number, the reward a
// perfect run pays, the stars earned so far and a lock while the level is
// closed. The template's children are "Lock", "Level", "Reward", "Stars".

#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/template.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace game {

class LevelButton final : public eng::Component {
 public:
  eng::Ref<eng::GameObject> lockGo;
  eng::Ref<eng::ui::Text> levelCount;
  eng::Ref<eng::ui::Text> rewardText;
  eng::Ref<eng::Transform> starsParent;
  eng::Ref<eng::ui::Button> button;
  std::shared_ptr<eng::Template> star;  // one star sign

  void Init();
  void SetData(const std::string& levelTitle, const std::string& reward, int starsEarned, bool isUnlocked,
               std::function<void()> clickAction);
};

}  // namespace game
