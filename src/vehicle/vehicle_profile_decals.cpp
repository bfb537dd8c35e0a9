// Decals on the placed music system (type 0) and front bumper (type 1): a
// picture plane "Decal" and a world-space text "Text", switched by the
// mode (0 none, 1 picture, 2 text). The picture itself is a texture on the
// decal material that the garage's decal editor loads.

#include <string>

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/render/text_mesh.h"
#include "playerdata/constants.h"
#include "vehicle/vehicle_profile.h"

namespace game {

namespace {

eng::GameObject* Child(eng::GameObject* part, const char* name) {
  if (!part) return nullptr;
  eng::Transform* t = part->transform()->Find(name);
  return t ? t->gameObject() : nullptr;
}

void Show(const eng::Ref<eng::GameObject>& go, bool visible) {
  if (go) go->SetActive(visible);
}

// A stored mode that is none of the three (a damaged or hand-edited store)
// shows no decal rather than whatever the part model was built with.
int ShownMode(int stored, const std::string& key) {
  if (stored >= 0 && stored <= 2) return stored;
  eng::Log::Error(key + ": stored decal mode " + std::to_string(stored) + " is not 0, 1 or 2; showing no decal");
  return 0;
}

}  // namespace

void VehicleProfile::ApplyPreviewDecal(eng::GameObject* part, int index) {
  decalMeshTempGo = Child(part, "Decal");
  decalTextTempGo = Child(part, "Text");
  switch (index) {
    case 2:
      Show(decalTextTempGo, true);
      Show(decalMeshTempGo, false);
      break;
    case 1:
      Show(decalTextTempGo, false);
      Show(decalMeshTempGo, true);
      break;
    case 0:
      Show(decalTextTempGo, false);
      Show(decalMeshTempGo, false);
      break;
    default:
      break;
  }
}

void VehicleProfile::HideDecalChildren(eng::GameObject* part) {
  if (eng::GameObject* d = Child(part, "Decal")) d->SetActive(false);
  if (eng::GameObject* t = Child(part, "Text")) t->SetActive(false);
}

void VehicleProfile::PreviewWooferDecal(int index) {
  if (wooferIndex <= 0) return;
  ApplyPreviewDecal(current_Woofer_Go.get(), index);
}

void VehicleProfile::PreviewFrontBumperDecal(int index) {
  if (bumperIndex <= 0) return;
  ApplyPreviewDecal(current_Bumper_Go.get(), index);
}

void VehicleProfile::PreviewWooferDecalText(const std::string& value) {
  if (wooferIndex > 0) SetPartText(current_Woofer_Go.get(), value);
}

void VehicleProfile::PreviewFrontBumperDecalText(const std::string& value) {
  if (bumperIndex > 0) SetPartText(current_Bumper_Go.get(), value);
}

void VehicleProfile::ResetDecal(int decalType) {
  if (decalType == 1) {
    const int mode =
        ShownMode(eng::PrefsStore::GetInt(Key(suffix::DecalFrontBumper), 0), Key(suffix::DecalFrontBumper));
    const std::string text = eng::PrefsStore::GetString(Key(suffix::DecalTextFrontBumper), "");
    PreviewFrontBumperDecal(mode);
    PreviewFrontBumperDecalText(text);
  } else if (decalType == 0) {
    const int mode =
        ShownMode(eng::PrefsStore::GetInt(Key(suffix::DecalMusicSystem), 0), Key(suffix::DecalMusicSystem));
    const std::string text = eng::PrefsStore::GetString(Key(suffix::DecalTextMusicSystem), "");
    PreviewWooferDecal(mode);
    PreviewWooferDecalText(text);
  }
}

int VehicleProfile::DecalIndex(int decalType) const {
  if (decalType == 1) return eng::PrefsStore::GetInt(Key(suffix::DecalFrontBumper), 0);
  if (decalType == 0) return eng::PrefsStore::GetInt(Key(suffix::DecalMusicSystem), 0);
  return 0;
}

std::string VehicleProfile::DecalText(int decalType) const {
  if (decalType == 1) return eng::PrefsStore::GetString(Key(suffix::DecalTextFrontBumper), "");
  if (decalType == 0) return eng::PrefsStore::GetString(Key(suffix::DecalTextMusicSystem), "");
  return "";
}

void VehicleProfile::ConfirmDecal(int decalType, int decalIndex, const std::string& decalText) {
  if (decalType == 1) {
    eng::PrefsStore::SetInt(Key(suffix::DecalFrontBumper), decalIndex);
    eng::PrefsStore::SetString(Key(suffix::DecalTextFrontBumper), decalText);
    PreviewFrontBumperDecal(decalIndex);
    PreviewFrontBumperDecalText(decalText);
  } else if (decalType == 0) {
    eng::PrefsStore::SetInt(Key(suffix::DecalMusicSystem), decalIndex);
    eng::PrefsStore::SetString(Key(suffix::DecalTextMusicSystem), decalText);
    PreviewWooferDecal(decalIndex);
    PreviewWooferDecalText(decalText);
  }
}

// The "Text" child carries the world-space text; the text is set on it even
// while it is hidden, so switching to text mode later shows it at once.
void VehicleProfile::SetPartText(eng::GameObject* part, const std::string& value) {
  eng::GameObject* text = Child(part, "Text");
  if (!text) return;
  if (auto* mesh = text->GetComponentInChildren<eng::TextMesh>(true)) mesh->SetText(value);
}

}  // namespace game
