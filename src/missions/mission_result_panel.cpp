/*
 * Plays the end screen from a single clock. ShowComplete resets the counters and starts the
 * animation, and Update derives each star's size and the coin figure from the time elapsed, so no
 * step depends on the frame rate. ShowFailed sets its texts at once and stops any animation.
 */
#include "missions/mission_result_panel.h"

#include <algorithm>
#include <cmath>

#include "missions/mission_texts.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {
namespace {

// A star grows past its size and settles: read as a "pop".
float PopScale(float t) {
  if (t <= 0) return 0;
  if (t >= 0.3f) return 1;
  float x = t / 0.3f;
  // The sine term lifts the curve above 1 on the way, about 1.06 at t = 0.15, and its factor (1 -
  // x) brings it to zero at the end, so it meets the fixed size of 1 without a jump.
  return std::sin(x * 2.2f) * 1.25f * (1 - x) + x;
}

}  // namespace

int MissionResultPanel::CoinsShownAt(float t, float countTime, int reward) {
  if (countTime <= 0 || t >= countTime) return reward;
  if (t <= 0) return 0;
  float x = t / countTime;
  // Fast at first, then slowing: halfway through the time the factor is 0.75, so a reward of 2000
  // shows 1500.
  float eased = 1 - (1 - x) * (1 - x);
  return static_cast<int>(std::lround(eased * reward));
}

void MissionResultPanel::ShowComplete(int starsEarned, int reward) {
  if (titleText) titleText->text = mission_texts::Text(mission_texts::kComplete);
  if (header) header->color = completeColor;
  if (subtitleText)
    subtitleText->text = mission_texts::Text(starsEarned >= 3   ? mission_texts::kPerfect
                                             : starsEarned == 2 ? mission_texts::kGood
                                                                : mission_texts::kDelivered);
  if (rewardRow) rewardRow->SetActive(reward > 0);
  starsTotal_ = std::max(0, starsEarned);
  starsShown_ = 0;
  reward_ = reward;
  coinsShown_ = 0;
  if (rewardText) rewardText->text = "+0";
  // The stars must already be under starsParent here, or they would show at full size until the
  // first Update.
  for (int i = 0; i < starsTotal_; ++i) SetStarScale(i, 0.f);
  clock_ = 0;
  animating_ = true;
}

void MissionResultPanel::ShowFailed() {
  if (titleText) titleText->text = mission_texts::Text(mission_texts::kFailed);
  if (header) header->color = failedColor;
  if (titleText) titleText->color = eng::vec4(1.f);
  if (subtitleText)
    subtitleText->text = failReason_.empty() ? mission_texts::Text(mission_texts::kTryAgain) : failReason_;
  if (rewardRow) rewardRow->SetActive(false);
  animating_ = false;
  Play(failClip, 0.8f);
}

void MissionResultPanel::SetStarScale(int index, float scale) {
  if (!starsParent) return;
  const auto& children = starsParent->transform()->children();
  // Stars beyond the children present are ignored, so a larger count does no harm here.
  if (index < 0 || index >= static_cast<int>(children.size())) return;
  children[static_cast<size_t>(index)]->SetLocalScale(eng::vec3(scale, scale, 1.f));
}

void MissionResultPanel::Play(const std::shared_ptr<eng::AudioClip>& clip, float volume) {
  if (audio && clip) audio->PlayOneShot(clip, volume);
}

void MissionResultPanel::Update() {
  if (!animating_) return;
  // Real time: the end screen has stopped game time.
  clock_ += std::min(eng::Time::unscaledDeltaTime(), 0.1f);
  const float firstStar = 0.25f;
  for (int i = 0; i < starsTotal_; ++i) {
    float t = clock_ - firstStar - i * starInterval;
    SetStarScale(i, PopScale(t));
    // starsShown_ remembers which stars have sounded, so each chime plays once although the scale
    // is set every frame.
    if (t >= 0 && i >= starsShown_) {
      starsShown_ = i + 1;
      Play(starClip);
    }
  }
  // Three stars at the default interval start at 0.25, 0.60 and 0.95 s; the coins then count from
  // 1.30 to 2.40 s.
  const float countStart = firstStar + starsTotal_ * starInterval;
  int coins = CoinsShownAt(clock_ - countStart, countTime, reward_);
  if (coins != coinsShown_) {
    // A tick every few hundred coins, not every frame.
    if (coins / 500 != coinsShown_ / 500) Play(coinClip, 0.5f);
    coinsShown_ = coins;
    if (rewardText) rewardText->text = "+" + std::to_string(coins);
  }
  if (clock_ > countStart + countTime + 0.3f) animating_ = false;
}

}  // namespace game
