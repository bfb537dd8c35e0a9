#pragma once
// The look of a mission's end screen: the title, the stars popping in one
// by one with a chime, the coins counted up and a line under them. Game
// time is stopped while an end screen shows, so all of it runs on real time.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng
namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace game {

class MissionResultPanel final : public eng::Component {
 public:
  eng::Ref<eng::ui::Text> titleText;
  eng::Ref<eng::ui::Image> header;  // the title's ribbon: gold for a delivery, red for a failure
  eng::vec4 completeColor{1.f, 0.72f, 0.12f, 1.f}, failedColor{0.86f, 0.24f, 0.18f, 1.f};
  eng::Ref<eng::ui::Text> rewardText;     // the coins, counted up
  eng::Ref<eng::ui::Text> subtitleText;   // "PERFECT DELIVERY", "THE CARGO FELL" ...
  eng::Ref<eng::GameObject> rewardRow;    // hidden on a failure
  eng::Ref<eng::GameObject> starsParent;  // where the HUD put the earned stars
  eng::Ref<eng::AudioSource> audio;
  std::shared_ptr<eng::AudioClip> starClip, coinClip, failClip;
  float starInterval = 0.35f;  // seconds between two stars
  float countTime = 1.1f;      // seconds to count the coins up

  void ShowComplete(int starsEarned, int reward);
  void ShowFailed();
  // The reason a mission failed, shown under the title (set before the end).
  void SetFailReason(std::string reason) { failReason_ = std::move(reason); }

  void Update() override;

  // Coins shown at `t` seconds into the count (eased, ends at `reward`).
  static int CoinsShownAt(float t, float countTime, int reward);
  int starsShown() const { return starsShown_; }
  int coinsShown() const { return coinsShown_; }

 private:
  void Play(const std::shared_ptr<eng::AudioClip>& clip, float volume = 1.f);
  void SetStarScale(int index, float scale);

  bool animating_ = false;
  float clock_ = 0;
  int starsTotal_ = 0, starsShown_ = 0;
  int reward_ = 0, coinsShown_ = 0;
  std::string failReason_;
};

}  // namespace game
