// The consent check at the menu's start: its log line with a hashed device
// id, the form only where consent is required, the choice kept beside the
// preference store, reset, and failures logged.

#include "gameflow/gdpr_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ads/consent_sdk.h"
#include "platform/app/device_info.h"
#include "platform/app/sha256.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/selectable.h"
#include "support/game_fixture.h"

namespace {

using eng::ads::ConsentGeography;
using eng::ads::ConsentSdk;
using eng::ads::ConsentStatus;

// Runs the consent check against a simulated consent service with a chosen region. The constructor
// configures the service, Start adds a GdprManager and lets time pass for the answer, and Tap
// presses a button on the form if one is up. The service keeps status and choice between calls, so
// a second Start on the same Consent acts as a later start of the game. The fixture is declared
// before sdk so that it is set up by the time Current is called.
struct Consent {
  testing_support::GameFixture f;
  ConsentSdk* sdk = ConsentSdk::Current();

  explicit Consent(ConsentGeography where, bool failUpdates = false) {
    eng::ads::ConsentSettings s;
    s.geography = where;
    s.latencySeconds = 0.1f;
    s.failUpdates = failUpdates;
    sdk->Configure(s);
  }
  void Start() {
    eng::GameObject::Create("GdprManager")->AddComponent<game::GdprManager>();
    // Half a second covers the 0.1 second latency several times, enough for the update and then
    // the form.
    f.StepSeconds(0.5f);
  }
  void Tap(const char* button) {
    // A failed ASSERT leaves Tap only; the test that called it goes on.
    ASSERT_TRUE(sdk->formView());
    eng::Transform* t = sdk->formView()->transform()->Find(std::string("Card/") + button);
    ASSERT_TRUE(t) << button;
    t->gameObject()->GetComponent<eng::ui::Button>()->onClick.Invoke();
    // The click is handled at once, but the form is checked as gone only after this frame.
    f.StepFrames(1);
  }
};

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(eng::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(eng::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 1000 bytes span several 64-byte blocks, while the two inputs above fit into one.
  EXPECT_EQ(eng::Sha256Hex(std::string(1000, 'a')).substr(0, 16), "41edece42d63e8d9");
}

TEST(GdprManager, LogsTheStatusWithAHashedDeviceId) {
  Consent c(ConsentGeography::Other);
  c.Start();
  const std::string id = eng::DeviceInfo::deviceUniqueIdentifier();
  const std::string hash = game::GdprManager::HashedDeviceId(id);
  EXPECT_EQ(hash.size(), 12u);
  // The line says Unknown although the status ends as NotRequired, so it is written before the
  // update has answered.
  EXPECT_TRUE(c.f.log().Contains("GDPR Consent Status: Unknown device id: " + hash, eng::LogLevel::Info));
  // The full id must not turn up in any line, whichever part of the game logged it.
  for (const auto& line : c.f.log().lines()) EXPECT_EQ(line.text.find(id), std::string::npos) << line.text;
  // Outside the EEA no form is needed and ads may be requested.
  EXPECT_FALSE(c.sdk->formView());
  EXPECT_EQ(c.sdk->consentStatus(), ConsentStatus::NotRequired);
  EXPECT_TRUE(c.f.log().Contains("GDPR Consent has been gathered", eng::LogLevel::Info));
}

TEST(GdprManager, InTheEeaTheFormAsksOnceAndTheChoiceIsKept) {
  // Both answers have to close the form and count as gathered, so refusing must not bring the
  // question back.
  for (const char* button : {"ConsentButton", "DoNotConsentButton"}) {
    SCOPED_TRACE(button);
    Consent c(ConsentGeography::EEA);
    c.Start();
    EXPECT_EQ(c.sdk->consentStatus(), ConsentStatus::Required);
    ASSERT_TRUE(c.sdk->formView());
    // While the form waits for an answer, nothing may be reported as gathered.
    EXPECT_FALSE(c.f.log().ContainsText("GDPR Consent has been gathered"));
    c.Tap(button);
    EXPECT_FALSE(c.sdk->formView());
    EXPECT_EQ(c.sdk->consentStatus(), ConsentStatus::Obtained);
    // The status is Obtained for either button, so only the choice tells them apart.
    EXPECT_EQ(c.sdk->choice(), std::string(button) == "ConsentButton" ? "consent" : "no consent");
    EXPECT_TRUE(c.f.log().Contains("GDPR Consent has been gathered", eng::LogLevel::Info));
    EXPECT_TRUE(std::filesystem::exists(c.f.dataDir() + "/consent_state.json"));

    // The next start reads the choice back and shows no form.
    c.f.log().Clear();
    // The log was cleared first, so the Obtained line below can only come from this start.
    c.Start();
    EXPECT_TRUE(c.f.log().ContainsText("GDPR Consent Status: Obtained device id: "));
    EXPECT_FALSE(c.sdk->formView());

    // Reset forgets it: the form comes again.
    game::GdprManager().ResetGdprConsent();
    // Reset removes the file as well as the status in memory; with the file left, a later start
    // could read the old choice back.
    EXPECT_FALSE(std::filesystem::exists(c.f.dataDir() + "/consent_state.json"));
    EXPECT_EQ(c.sdk->consentStatus(), ConsentStatus::Unknown);
    c.Start();
    EXPECT_TRUE(c.sdk->formView());
  }
}

TEST(GdprManager, UsersTaggedUnderTheAgeOfConsentGetNoForm) {
  Consent c(ConsentGeography::EEA);
  // Calls the service directly, since the under-age tag is a parameter of the request.
  eng::ads::ConsentRequestParameters params;
  params.tagForUnderAgeOfConsent = true;
  bool updated = false;
  // Becomes true only if the callback comes and carries no error, so a callback that never comes
  // fails the test too.
  c.sdk->RequestConsentInfoUpdate(params, [&](std::optional<eng::ads::FormError> e) { updated = !e; });
  c.f.StepSeconds(0.3f);
  ASSERT_TRUE(updated);
  EXPECT_EQ(c.sdk->consentStatus(), ConsentStatus::NotRequired);
  bool formDone = false;
  // With no form required this still has to call back without an error, or a caller waiting for it
  // would never go on.
  c.sdk->LoadAndShowConsentFormIfRequired([&](std::optional<eng::ads::FormError> e) { formDone = !e; });
  c.f.StepSeconds(0.3f);
  EXPECT_TRUE(formDone);
  EXPECT_FALSE(c.sdk->formView());
  EXPECT_TRUE(c.sdk->CanRequestAds());
}

TEST(GdprManager, AFailedUpdateIsLoggedAndShowsNoForm) {
  // The region is one that would require a form, so the missing form below is due to the failed
  // update and not to the place.
  Consent c(ConsentGeography::EEA, /*failUpdates=*/true);
  c.Start();
  EXPECT_TRUE(c.f.log().Contains("Network error: the consent information could not be updated.", eng::LogLevel::Error));
  EXPECT_FALSE(c.sdk->formView());
  EXPECT_FALSE(c.f.log().ContainsText("GDPR Consent has been gathered"));
}

}  // namespace
