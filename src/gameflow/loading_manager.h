#pragma once
// The loading screen (scene 1): loads the gameplay scene named by the run
// state asynchronously, shows the progress as a bar and a "57%" label,
// turns a spinner and shows a tip.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace eng::ui {
class Image;
class Slider;
class Text;
}  // namespace eng::ui

namespace game {

class LoadingManager final : public eng::Component {
 public:
  eng::Ref<eng::ui::Slider> loadingSlider;  // 0..100
  eng::Ref<eng::ui::Text> loadingText;      // "57%"
  eng::Ref<eng::ui::Text> tipText;
  eng::Ref<eng::ui::Image> SpinnerImg;
  float spinSpeed = 1;  // degrees per second; the scene sets the working value
  float t = 0;          // spinner angle, degrees
  std::vector<std::string> tips;
  std::vector<std::string> localizedTipKeys;

  void Start() override;
  void Update() override;

  // Starts the load of the run state's gameplay scene and follows its progress.
  eng::Routine LoadLevel();
  // In free roam and Tochan (gameplayMode 0) the loading screen shows the banner.
  void LoadAd();

  // Label for a load progress of 0..1: the truncated percentage and "%".
  static std::string PercentLabel(float progress);

 private:
  void ShowTip();
};

}  // namespace game
