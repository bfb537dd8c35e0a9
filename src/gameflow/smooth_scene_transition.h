#pragma once
// The fade cover of a scene: a full-screen image whose opacity is animated.
// FadeInScene uncovers the scene (0.3 s, once the scene has been up for
// 0.8 s); SmoothLoadScene covers it (0.2 s), holds for a second and loads
// another scene. While the cover is up it also swallows taps.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace eng::ui {
class Image;
}

namespace game {

class SmoothSceneTransition final : public eng::Component {
 public:
  eng::Ref<eng::ui::Image> faderImage;  // taken from this object when the scene starts
  bool fadeInOnLoad = false;

  void Start() override;
  void FadeInScene();
  void SmoothLoadScene(int sceneIndex);

  eng::Routine FadeIn(float length);
  eng::Routine FadeOut(float length, int sceneIndex);

  static constexpr float kFadeInLength = 0.3f;
  static constexpr float kFadeOutLength = 0.2f;
  static constexpr float kSettleTime = 0.8f;  // the scene's first moments stay covered
  static constexpr float kHoldTime = 1.f;
};

}  // namespace game
