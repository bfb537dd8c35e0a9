/*
 * Two routines animate the alpha of one cover image: FadeIn lowers it and then disables the image,
 * FadeOut raises it and then loads the requested scene. Without an image the fade is skipped, but
 * the scene change still happens.
 */
#include "gameflow/smooth_scene_transition.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"

namespace game {

void SmoothSceneTransition::Start() {
  // An image on this object replaces one assigned beforehand; otherwise the assigned one stays.
  if (auto* own = gameObject()->GetComponent<eng::ui::Image>()) faderImage = own;
  if (fadeInOnLoad) FadeInScene();
}

void SmoothSceneTransition::FadeInScene() {
  if (!faderImage) return;
  faderImage->SetEnabled(true);
  StartRoutine(FadeIn(kFadeInLength));
}

void SmoothSceneTransition::SmoothLoadScene(int sceneIndex) {
  if (!faderImage) {
    eng::Runtime::Current().scenes().LoadScene(sceneIndex);  // no cover to show: just go
    return;
  }
  faderImage->SetEnabled(true);
  StartRoutine(FadeOut(kFadeOutLength, sceneIndex));
}

eng::Routine SmoothSceneTransition::FadeIn(float length) {
  float elapsed = 0;
  while (elapsed < length) {
    // The fade's own clock stands still until the settle time is over, so the cover is gone about
    // 1.1 s after the scene loads.
    if (eng::Time::timeSinceLevelLoad() > kSettleTime && faderImage) {
      elapsed += eng::Time::deltaTime();
      eng::vec4 c = faderImage->color;
      // Equals 1 - elapsed / length: 0.1 s into a 0.3 s fade the alpha is about 0.67.
      c.a = eng::Clamp01((elapsed - length) / (0 - length));
      faderImage->color = c;
    }
    co_await eng::NextFrame{};
  }
  if (faderImage) faderImage->SetEnabled(false);
}

eng::Routine SmoothSceneTransition::FadeOut(float length, int sceneIndex) {
  if (faderImage) {
    eng::vec4 c = faderImage->color;
    // Starts from clear whatever alpha an earlier fade left behind.
    c.a = 0;
    faderImage->color = c;
  }
  float elapsed = 0;
  while (elapsed < length) {
    elapsed += eng::Time::deltaTime();
    if (faderImage) {
      eng::vec4 c = faderImage->color;
      c.a = eng::Clamp01(elapsed / length);
      faderImage->color = c;
    }
    co_await eng::NextFrame{};
  }
  co_await eng::WaitForSeconds{kHoldTime};
  eng::Runtime::Current().scenes().LoadScene(sceneIndex);
}

}  // namespace game
