#pragma once
// The simulated consent SDK: the user's consent for personalised ads. An
// update asks whether consent is needed (it is in the EEA, unless the user
// is tagged as under the age of consent) and what the user chose before;
// when it is needed and not yet given, LoadAndShowConsentFormIfRequired
// shows a simple form with two choices. The status and the choice are kept
// in "consent_state.json" in the data folder, beside the preference store;
// Reset() forgets them.
//
// Answers come on the main thread at the start of a frame, after the set
// latency (real time). The form is drawn by the game's UI renderer.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/runtime.h"

namespace eng {
class GameObject;
}

namespace eng::ads {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
// "Unknown", "NotRequired", "Required", "Obtained".
const char* ToString(ConsentStatus status);

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

struct FormError {
  int code = 0;
  std::string message;
};

// Where the simulated user is; only the EEA needs consent.
enum class ConsentGeography { EEA, Other };

struct ConsentSettings {
  ConsentGeography geography = ConsentGeography::Other;
  float latencySeconds = 0.3f;
  bool failUpdates = false;  // tests: every update answers with a network error
};

using ConsentCallback = std::function<void(std::optional<FormError> error)>;

class ConsentSdk final : public EngineSystem {
 public:
  static ConsentSdk* Current();  // main thread; null without one

  void Configure(const ConsentSettings& settings) { settings_ = settings; }
  const ConsentSettings& settings() const { return settings_; }

  void RequestConsentInfoUpdate(const ConsentRequestParameters& params, ConsentCallback onDone);
  ConsentStatus consentStatus();
  bool CanRequestAds();
  void LoadAndShowConsentFormIfRequired(ConsentCallback onDone);
  void Reset();

  // The form on screen, or null; its two buttons are "ConsentButton" and "DoNotConsentButton".
  GameObject* formView() const { return form_.get(); }
  // The choice the user made ("consent", "no consent"; empty before).
  std::string choice();

  void InputPhase() override;

 private:
  struct Pending {
    double due;
    std::function<void()> run;
  };
  struct State {
    State() {}  // declared: Clang cannot default-construct it inside std::optional otherwise
    ConsentStatus status = ConsentStatus::Unknown;
    std::string choice;
  };
  void After(float seconds, std::function<void()> run);
  std::string StatePath() const;
  State& state();
  void Save();
  void ShowForm(ConsentCallback onDone);
  void Choose(bool consent, const ConsentCallback& onDone);

  ConsentSettings settings_;
  std::optional<State> state_;  // read from the file on first use
  std::vector<Pending> pending_;
  double clock_ = 0;
  bool updated_ = false;  // an update answered in this run
  Ref<GameObject> form_;
};

// The SDK's static entry points, as the game calls them.
class ConsentInformation {
 public:
  static void Update(const ConsentRequestParameters& params, ConsentCallback onDone);
  static ConsentStatus GetConsentStatus();
  static bool CanRequestAds();
  static void Reset();
};

class ConsentForm {
 public:
  static void LoadAndShowConsentFormIfRequired(ConsentCallback onDone);
};

}  // namespace eng::ads
