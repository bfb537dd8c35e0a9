/*
 * Runs a chain of consent calls: Start requests an update, its callback reaches
 * OnConsentInfoUpdated, and that asks for the form to be loaded and shown if required. An error at
 * either step is logged and ends the chain there.
 */
#include "gameflow/gdpr_manager.h"

#include "platform/ads/consent_sdk.h"
#include "platform/app/device_info.h"
#include "platform/app/sha256.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace game {

using eng::Log;
using namespace eng::ads;

std::string GdprManager::HashedDeviceId(const std::string& deviceId) {
  // Salted with the game's name, so the hash matches no other program's.
  return eng::Sha256Hex("tractor device id:" + deviceId).substr(0, 12);
}

void GdprManager::Start() {
  ConsentRequestParameters params;
  params.tagForUnderAgeOfConsent = false;
  Log::Info(std::string("GDPR Consent Status: ") + ToString(ConsentInformation::GetConsentStatus()) +
            " device id: " + HashedDeviceId(eng::DeviceInfo::deviceUniqueIdentifier()));
  // The callback holds a Ref and tests it before use, so a reply that comes after this component
  // is gone does not call into it.
  eng::Ref<GdprManager> self = this;
  ConsentInformation::Update(params, [self](std::optional<FormError> error) {
    if (self) self->OnConsentInfoUpdated(error);
  });
}

void GdprManager::OnConsentInfoUpdated(const std::optional<FormError>& error) {
  if (error) {
    Log::Error(error->message);
    return;
  }
  // This callback captures nothing and touches no member, so it needs no such test.
  ConsentForm::LoadAndShowConsentFormIfRequired([](std::optional<FormError> formError) {
    if (formError) {
      Log::Error(formError->message);
      return;
    }
    if (ConsentInformation::CanRequestAds()) Log::Info("GDPR Consent has been gathered");
  });
}

void GdprManager::ResetGdprConsent() { ConsentInformation::Reset(); }

}  // namespace game
