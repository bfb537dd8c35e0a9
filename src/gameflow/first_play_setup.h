#pragma once
// The first start: over the menu, the privacy-policy screen asks the player
// to accept the policy and give their age; a refused age shows why on the
// retry screen; once accepted, the controls screen offers the four driving
// layouts. Nothing is stored before the age is accepted. On later starts
// the setup stays hidden.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace game {

class TAB_A;

class FirstPlaySetup final : public eng::Component {
 public:
  eng::Ref<eng::GameObject> privacyPolicyScreen;
  eng::Ref<eng::GameObject> retryPolicyScreen;
  eng::Ref<eng::ui::Text> retryPolicyText;  // the refusal, in upper case
  eng::Ref<eng::GameObject> controlsScreens;
  eng::Ref<TAB_A> controlsTab;  // 0 steering wheel, 1 touch buttons, 2 tilt, 3 joystick
  eng::Ref<eng::ui::Image> bgImage;
  int32_t selectedControlsIndex = 0;
  int32_t minAge = 12;
  std::string inputAgeStr;  // the age field without its blanks

  static constexpr const char* kEnterAge = "Please enter your age";
  static constexpr const char* kTooYoung = "You do not meet the age requirement to access the game in your country";
  static constexpr const char* kUnsupported = "Unsupported character entered in age";

  void Start() override;

  void OnAgeInput(const std::string& str);
  void AcceptPrivacyPolicy();
  void RetryPolicyScreen(bool state);
  void AcceptedPrivacyPolicy();
  void SetAge(int age);
  void OnControlsSelected(int index);
  void AcceptControls();
  // The privacy screen's link to the full policy.
  void OpenPrivacyPolicy();

  // An optional sign and decimal digits within the 32-bit range; anything
  // else (letters, symbols, a second sign, too large a number) is none.
  static std::optional<int32_t> ParseAge(std::string_view text);
  static std::string UpperCase(std::string text);

 private:
  int32_t acceptedAge_ = 0;
};

}  // namespace game
