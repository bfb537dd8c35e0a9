/*
 * Takes a new player through screens that are switched on and off in turn: policy and age, a
 * refusal if needed, then the driving controls. OnAgeInput keeps the typed text,
 * AcceptPrivacyPolicy judges it, and a good age travels through acceptedAge_ to
 * AcceptedPrivacyPolicy, which stores it with the acceptance. That stored flag decides at the next
 * start whether the screens appear, so once it is saved, quitting on the controls screen does not
 * bring them back.
 */
#include "gameflow/first_play_setup.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "ads/ads_manager.h"
#include "gameflow/build_settings.h"
#include "gameflow/outward_links.h"
#include "localization/localization_manager.h"
#include "platform/app/url_opener.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "playerdata/constants.h"
#include "settings/tab_a.h"

namespace game {

using eng::PrefsStore;

namespace {
void Show(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void Enable(const eng::Ref<eng::ui::Image>& image, bool on) {
  if (image) image->SetEnabled(on);
}
}  // namespace

// The number is built in 64 bits and compared after each digit, so a long string of digits is
// refused before the sum could overflow.
std::optional<int32_t> FirstPlaySetup::ParseAge(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Refuses both an empty text and a lone sign, which would otherwise come out as 0.
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
  const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

std::string FirstPlaySetup::UpperCase(std::string text) {
  // Taking each byte as unsigned char keeps toupper defined for bytes above 127, such as those of
  // UTF-8 text.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

void FirstPlaySetup::Start() {
  // Written before the controls screen is first shown, so the tab picks it
  // up when it is created, without raising its event.
  if (controlsTab) controlsTab->value = PrefsStore::GetInt(Constants::VEHICLE_CONTROLS_MODE, 0);
  // Makes the stored layout the choice when the player accepts without touching the tab.
  selectedControlsIndex = controlsTab ? controlsTab->value : 0;
  const bool accepted = PrefsStore::GetInt(Constants::PRIVACY_POLICY_ACCEPTED, 0) == 1;
  Enable(bgImage, !accepted);
  Show(privacyPolicyScreen, !accepted);
  Show(controlsScreens, false);
  Show(retryPolicyScreen, false);
}

void FirstPlaySetup::OnAgeInput(const std::string& str) {
  inputAgeStr = str;
  // "1 8" therefore counts as 18; other white space stays in and is refused by ParseAge.
  std::erase(inputAgeStr, ' ');
}

void FirstPlaySetup::AcceptPrivacyPolicy() {
  const char* message = kEnterAge;
  const char* key = "FIRST_AGE_EMPTY";
  if (!inputAgeStr.empty()) {
    if (std::optional<int32_t> age = ParseAge(inputAgeStr)) {
      // A negative age parses, so "-5" is answered as too young and not as unsupported; an age
      // equal to minAge passes.
      if (*age >= minAge) {
        acceptedAge_ = *age;
        AcceptedPrivacyPolicy();
        return;
      }
      message = kTooYoung;
      key = "FIRST_AGE_TOO_YOUNG";
    } else {
      message = kUnsupported;
      key = "FIRST_AGE_UNSUPPORTED";
    }
  }
  // In the player's language; the English text when the table has none.
  if (retryPolicyText) retryPolicyText->text = UpperCase(Localize(key, message));
  RetryPolicyScreen(true);
}

void FirstPlaySetup::RetryPolicyScreen(bool state) {
  Show(retryPolicyScreen, state);
  Show(privacyPolicyScreen, !state);
}

void FirstPlaySetup::AcceptedPrivacyPolicy() {
  Show(retryPolicyScreen, false);
  Show(privacyPolicyScreen, false);
  Show(controlsScreens, true);
  // The age and the acceptance are kept together or not at all: a start
  // that finds one without the other would skip the question or lose it.
  eng::PrefsTransaction change;
  // Must come after the transaction is opened, so that the age is part of it. The ads are started
  // here too, before the outcome of the commit is known.
  SetAge(acceptedAge_);
  PrefsStore::SetInt(Constants::PRIVACY_POLICY_ACCEPTED, 1);
  if (!change.Commit()) eng::Log::Error("first start: the acceptance could not be saved; the next start asks again");
}

void FirstPlaySetup::SetAge(int age) {
  PrefsStore::SetInt(Constants::USER_AGE_KEY, age);
  if (AdsManager* ads = AdsManager::Instance()) ads->InitAds(age);
}

void FirstPlaySetup::OnControlsSelected(int index) { selectedControlsIndex = index; }

void FirstPlaySetup::AcceptControls() {
  PrefsStore::SetInt(Constants::VEHICLE_CONTROLS_MODE, selectedControlsIndex);
  Show(controlsScreens, false);
  Enable(bgImage, false);
}

void FirstPlaySetup::OpenPrivacyPolicy() { eng::UrlOpener::Open(links::PrivacyPolicy(BuildSettings::Current())); }

}  // namespace game
