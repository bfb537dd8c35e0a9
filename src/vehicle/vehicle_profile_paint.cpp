// Paint of the six paintable parts. Paint changes the shared material
// assets the template lists per part, in place: every object drawn with
// them shows it, which is why the tractor in view re-applies its own stored
// paint (ResetColors) whenever it is shown.

#include "platform/core/prefs_store.h"
#include "platform/render/material.h"
#include "playerdata/constants.h"
#include "vehicle/vehicle_profile.h"

namespace game {

// Paints the tires, rims, bumper, roof, music system and silencers through their material lists,
// and stores each part's paint as a string. The Change methods alter the materials without saving,
// and the Confirm methods save without touching the materials. The Reset methods read the stored
// paint back and apply it, so a preview that was not confirmed is undone by the Reset of that
// part. ResetColors does this for all six parts, after refreshing the default strings used when
// nothing readable is stored.
void VehicleProfile::ChangeColor(const MaterialList& mat, eng::vec4 color) {
  for (const auto& m : mat)
    if (m) m->SetColor("_Color", color);
}

// Both values are written together, so a caller that wants to change one has to pass the current
// value of the other as well.
void VehicleProfile::ChangeMatFactor(const MaterialList& mat, float metalic, float smoothness) {
  for (const auto& m : mat) {
    if (!m) continue;
    m->SetFloat("_Metallic", metalic);
    m->SetFloat("_Glossiness", smoothness);
  }
}

// Writes a second colour property next to "_Color". The Reset methods do not touch it or the
// second factors below, so those values stay as last set.
void VehicleProfile::ChangeColor2(const MaterialList& mat, eng::vec4 color) {
  for (const auto& m : mat)
    if (m) m->SetColor("_Color2", color);
}

void VehicleProfile::ChangeMatFactor2(const MaterialList& mat, float metalic, float smoothness) {
  for (const auto& m : mat) {
    if (!m) continue;
    m->SetFloat("_Metallic2", metalic);
    m->SetFloat("_Glossiness2", smoothness);
  }
}

void VehicleProfile::ChangeTireColor(eng::vec4 color) { ChangeColor(tireMaterials, color); }
void VehicleProfile::ChangeTireColorFactor(float metalic, float smoothness) {
  ChangeMatFactor(tireMaterials, metalic, smoothness);
}
// Rim paint goes to wheelMaterials, while its stored value and its defaults carry the name Rim.
void VehicleProfile::ChangeRimColor(eng::vec4 color) { ChangeColor(wheelMaterials, color); }
void VehicleProfile::ChangeRimColorFactor(float metalic, float smoothness) {
  ChangeMatFactor(wheelMaterials, metalic, smoothness);
}
void VehicleProfile::ChangeBumperColor(eng::vec4 color) { ChangeColor(bumperMaterials, color); }
void VehicleProfile::ChangeBumperColorFactor(float metalic, float smoothness) {
  ChangeMatFactor(bumperMaterials, metalic, smoothness);
}
void VehicleProfile::ChangeRoofColor(eng::vec4 color) { ChangeColor(roofMaterials, color); }
void VehicleProfile::ChangeRoofColorFactor(float metalic, float smoothness) {
  ChangeMatFactor(roofMaterials, metalic, smoothness);
}
void VehicleProfile::ChangeWooferColor(eng::vec4 color) { ChangeColor(wooferMaterials, color); }
void VehicleProfile::ChangeWooferColorFactor(float metalic, float smoothness) {
  ChangeMatFactor(wooferMaterials, metalic, smoothness);
}
void VehicleProfile::ChangeSilencerColor(eng::vec4 color) { ChangeColor(silencerMaterials, color); }
void VehicleProfile::ChangeSilencerColorFactor(float metalic, float smoothness) {
  ChangeMatFactor(silencerMaterials, metalic, smoothness);
}

// Two overloads share this name and run in opposite directions: a ColorProfile argument gives a
// string, a string argument gives a ColorProfile.
std::string VehicleProfile::StringToColorProfile(const ColorProfile& profile) { return ColorToString(profile); }

ColorProfile VehicleProfile::StringToColorProfile(const std::string& value) {
  // The game only writes well-formed strings; anything else reads as plain white.
  return ColorFromString(value, "");
}

ColorProfile VehicleProfile::GetSavedColor(const std::string& key, const std::string& defaultProfile) const {
  // The default serves twice: here when the key has no value, and below when the stored string
  // cannot be read.
  const std::string stored = eng::PrefsStore::GetString(Key(key), defaultProfile);
  // A damaged stored string shows the part's factory paint instead.
  return ColorFromString(stored, defaultProfile);
}

void VehicleProfile::SetSavedColor(const std::string& key, const ColorProfile& profile) {
  // The suffix goes through Key just as in GetSavedColor, so what is saved here is found there.
  eng::PrefsStore::SetString(Key(key), StringToColorProfile(profile));
}

// The Confirm methods take the profile from the caller instead of reading it back from the
// materials, so the caller must pass the same values it previewed.
void VehicleProfile::ConfirmTireColor(const ColorProfile& p) { SetSavedColor(suffix::TireColor, p); }
void VehicleProfile::ConfirmRimColor(const ColorProfile& p) { SetSavedColor(suffix::RimColor, p); }
void VehicleProfile::ConfirmBumperColor(const ColorProfile& p) { SetSavedColor(suffix::BumperColor, p); }
void VehicleProfile::ConfirmRoofColor(const ColorProfile& p) { SetSavedColor(suffix::RoofColor, p); }
void VehicleProfile::ConfirmWooferColor(const ColorProfile& p) { SetSavedColor(suffix::WooferColor, p); }
void VehicleProfile::ConfirmSilencerColor(const ColorProfile& p) { SetSavedColor(suffix::SilencerColor, p); }

namespace {
void Apply(const MaterialList& mat, const ColorProfile& p) {
  VehicleProfile::ChangeColor(mat, p.color);
  // The roughness field is handed over as the smoothness argument without conversion: 0.8 in the
  // profile becomes 0.8 in "_Glossiness".
  VehicleProfile::ChangeMatFactor(mat, p.metalic, p.roughness);
}
}  // namespace

// A profile that has not run ResetColors yet has no default strings; its
// factory paint is then read from the default ColorProfile itself rather
// than decoded from an empty string.
namespace {
std::string Factory(const std::string& str, const ColorProfile& profile) {
  // A filled string wins over the profile, so a later change to a default ColorProfile has no
  // effect on the Reset methods until ResetColors runs again.
  return str.empty() ? ColorToString(profile) : str;
}
}  // namespace

// Works on the material list alone, so it needs no placed object and can run before or after parts
// are swapped.
void VehicleProfile::ResetTireColor() {
  Apply(tireMaterials, GetSavedColor(suffix::TireColor, Factory(defaultTireColorStr, defaultTireColor)));
}
void VehicleProfile::ResetRimColor() {
  Apply(wheelMaterials, GetSavedColor(suffix::RimColor, Factory(defaultRimColorStr, defaultRimColor)));
}
void VehicleProfile::ResetBumperColor() {
  Apply(bumperMaterials, GetSavedColor(suffix::BumperColor, Factory(defaultBumperColorStr, defaultBumperColor)));
}
void VehicleProfile::ResetRoofColor() {
  Apply(roofMaterials, GetSavedColor(suffix::RoofColor, Factory(defaultRoofColorStr, defaultRoofColor)));
}
void VehicleProfile::ResetWooferColor() {
  Apply(wooferMaterials, GetSavedColor(suffix::WooferColor, Factory(defaultWooferColorStr, defaultWooferColor)));
}
void VehicleProfile::ResetSilencerColor() {
  Apply(silencerMaterials,
        GetSavedColor(suffix::SilencerColor, Factory(defaultSilencerColorStr, defaultSilencerColor)));
}

void VehicleProfile::ResetColors() {
  // The strings are rebuilt on each call and before the resets below, so those fall back to the
  // present default profiles and not to strings from an earlier call.
  defaultRoofColorStr = StringToColorProfile(defaultRoofColor);
  defaultRimColorStr = StringToColorProfile(defaultRimColor);
  defaultTireColorStr = StringToColorProfile(defaultTireColor);
  defaultBumperColorStr = StringToColorProfile(defaultBumperColor);
  defaultWooferColorStr = StringToColorProfile(defaultWooferColor);
  defaultSilencerColorStr = StringToColorProfile(defaultSilencerColor);
  // The order of these six calls matters only if two parts list the same material; the later call
  // then decides its paint.
  ResetTireColor();
  ResetRimColor();
  ResetBumperColor();
  ResetRoofColor();
  ResetWooferColor();
  ResetSilencerColor();
}

}  // namespace game
