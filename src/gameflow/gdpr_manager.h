#pragma once
// The consent check at the menu's start: asks the consent SDK to update the
// user's consent information and, when the SDK says a form is required,
// to show it. The outcome is only logged; the ads do not wait for it.
//
// The device's identifier is logged as a short one-way hash: enough to
// tell two devices' logs apart, never the identifier itself.

#include <memory>
#include <optional>
#include <string>

#include "platform/core/component.h"

namespace eng::ads {
struct FormError;
}

namespace game {

class GdprManager final : public eng::Component {
 public:
  std::shared_ptr<void> _consentForm;  // the SDK's form; the steps below do not use it

  void Start() override;
  // Clears the consent SDK's stored consent (a control may call it).
  void ResetGdprConsent();
  void OnConsentInfoUpdated(const std::optional<eng::ads::FormError>& error);

  // The first 12 hex digits of a salted SHA-256 of the device identifier.
  static std::string HashedDeviceId(const std::string& deviceId);
};

}  // namespace game
