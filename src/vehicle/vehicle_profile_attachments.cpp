// Body attachments: the single-object slots (bumper, roof, music system,
// steering wheel, mudguard rods, indicator lights, and the accessories,
// flags and chains that hang on the bumper), and the silencers with their
// quantity and per-silencer accessories.

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/core/template.h"
#include "playerdata/constants.h"
#include "vehicle/attachment_profiles.h"
#include "vehicle/silencer_attachment_mod.h"
#include "vehicle/vehicle_profile.h"

namespace game {

namespace {
// Shows parts on the tractor while they are being browsed; the choice is written to
// eng::PrefsStore only by the Confirm methods. A single-object slot describes its state in a
// SingleSlot and goes through PreviewSingle, which swaps the placed object; a negative index there
// means the stored choice, so previewing -1 undoes a preview. The bumper has to come before the
// parts that hang on it, since they find their mounts through currentBumperProfile. Silencers
// differ: BuildSilencerCopies runs first, a model change toggles ready-made copies, and
// SilencerQtty fills further mounts and restores the accessories.
constexpr int kMaxSilencerMounts = 4;
}

// One single-object slot as the shared preview steps see it.
struct VehicleProfile::SingleSlot {
  // These two are references to the profile's own fields, so PreviewSingle updates them although
  // it takes the slot as const. Slots are filled by position, so reordering the fields breaks the
  // initializers below.
  int& index;
  eng::Ref<eng::GameObject>& placed;
  const VehicleModificationProfile* list;
  eng::Ref<eng::Transform> mount;                        // the tractor's mount point (body slots)
  // A pointer to member instead of a mount, because the bumper it applies to keeps changing;
  // PreviewSingle resolves it on currentBumperProfile when it places the part. Null means mount is
  // used.
  eng::Ref<eng::Transform> BumperProfile::*bumperMount;  // set for the slots that hang on the bumper
  int resetFlags;
  const char* suffix;
  // Applies when nothing is stored and when the stored index lies outside the list.
  int defaultIndex;
};

// ---- Shared plumbing -------------------------------------------------------

size_t VehicleProfile::ListSize(const VehicleModificationProfile* list) { return list ? list->items.size() : 0; }

// Null means "show nothing": no list, an index outside it, or an item without a template. Callers
// treat these cases alike. The list keeps ownership of the result.
const eng::Template* VehicleProfile::TemplateAt(const VehicleModificationProfile* list, int index) {
  if (!list || index < 0 || static_cast<size_t>(index) >= list->items.size()) return nullptr;
  return list->items[static_cast<size_t>(index)].itemTemplate.get();
}

// With a list of 5 items and default 0, a stored 4 is returned as it is, while a stored 7 or -2 is
// logged and becomes 0.
int VehicleProfile::StoredIndex(const char* suffixText, int defaultIndex, size_t listSize) const {
  const std::string key = Key(suffixText);
  const int stored = eng::PrefsStore::GetInt(key, defaultIndex);
  // The default skips the range check, so it can come back even for an empty list; callers still
  // need TemplateAt or a size check before using it.
  if (stored == defaultIndex) return stored;
  if (stored < 0 || static_cast<size_t>(stored) >= listSize) {
    // Only possible when a list was shortened after the player stored a
    // choice; showing the slot's default beats indexing past the list.
    eng::Log::Info(vehicleName + ": stored index " + std::to_string(stored) + " under " + key +
                   " is outside its list of " + std::to_string(listSize) + " items; showing item " +
                   std::to_string(defaultIndex));
    return defaultIndex;
  }
  return stored;
}

// A flag that is not set leaves that part of the local transform as Instantiate made it. Callers
// check mount for null beforehand.
eng::GameObject* VehicleProfile::Place(const eng::Template& recipe, eng::Transform* mount, int resetFlags) {
  eng::GameObject* copy = eng::Instantiate(recipe, mount);
  if (!copy) return nullptr;
  eng::Transform* t = copy->transform();
  if (resetFlags & kResetPosition) t->SetLocalPosition(eng::vec3(0.f));
  if (resetFlags & kResetRotation) t->SetLocalRotation(eng::quat(1.f, 0.f, 0.f, 0.f));
  if (resetFlags & kResetScale) t->SetLocalScale(eng::vec3(1.f));
  return copy;
}

// Steps 1 to 6 of a single-object preview; false when the preview stopped
// early (unchanged index, or no bumper to hang on), in which case the
// slot's follow-up does not run either.
bool VehicleProfile::PreviewSingle(int index, const SingleSlot& slot) {
  // Compared before a negative index is resolved. With item 2 placed, asking for 2 stops here, but
  // -1 goes on and rebuilds the slot even if 2 is also the stored index. PreviewBumper needs this
  // to refill a new bumper.
  if (index == slot.index) return false;
  if (slot.bumperMount && !currentBumperProfile) return false;
  if (slot.placed) eng::Destroy(slot.placed.get());
  // Emptied now so that the early returns below leave an empty slot rather than a reference to the
  // destroyed object.
  slot.placed.reset();
  if (index < 0) index = StoredIndex(slot.suffix, slot.defaultIndex, ListSize(slot.list));
  // Recorded before the template lookup: an index that shows nothing still counts as chosen, lets
  // the follow-up run and can be confirmed.
  slot.index = index;
  const eng::Template* recipe = TemplateAt(slot.list, index);
  if (!recipe) return true;
  eng::Transform* mount = slot.bumperMount ? ((*currentBumperProfile).*(slot.bumperMount)).get() : slot.mount.get();
  // A part without this mount simply shows nothing here.
  if (!mount) return true;
  slot.placed = Place(*recipe, mount, slot.resetFlags);
  return true;
}

// ---- Single-object slots ---------------------------------------------------

void VehicleProfile::PreviewBumper(int index) {
  const SingleSlot slot{bumperIndex, current_Bumper_Go, bumperProfile.get(), bumperRoot,
                        nullptr,     kResetPosition,    suffix::Bumper,      0};
  if (!PreviewSingle(index, slot)) return;
  // A bumper without mounts (or none) leaves nothing to hang accessories on.
  currentBumperProfile.reset();
  // The accessory, flag and chain previews below read currentBumperProfile, so it must point at
  // the new bumper before they run. If it stays empty, they return early in PreviewSingle.
  if (current_Bumper_Go) {
    if (auto* attach = current_Bumper_Go->GetComponentInChildren<BumperProfile>(true)) currentBumperProfile = attach;
  }
  // A new bumper always comes with the stored decal, accessories, flags and
  // chains, never with ones previewed on the bumper it replaced.
  ResetDecal(1);
  PreviewBumperAccessoryTop(-1);
  PreviewBumperAccessoryBottom(-1);
  PreviewBumperFlagLeft(-1);
  PreviewBumperFlagRight(-1);
  PreviewBumperChains(-1);
}

// Stores the index last previewed; from then on a preview of -1 leads back to it.
void VehicleProfile::ConfirmBumper() { eng::PrefsStore::SetInt(Key(suffix::Bumper), bumperIndex); }

void VehicleProfile::PreviewRoof(int index) {
  const SingleSlot slot{roofIndex, current_Roof_Go, roofProfile.get(), roofRoot,
                        nullptr,   kResetPosition,  suffix::Roof,      0};
  // Place has put the new roof at local height 0, so it has to be raised again if a music system
  // is fitted.
  if (PreviewSingle(index, slot)) RoofHeightAdjust();
}

void VehicleProfile::ConfirmRoof() { eng::PrefsStore::SetInt(Key(suffix::Roof), roofIndex); }

void VehicleProfile::PreviewWoofer(int index) {
  // Shares roofRoot with the roof, so both local positions are measured from the same point and
  // the music system's offset can be used directly as the roof's height.
  const SingleSlot slot{wooferIndex, current_Woofer_Go, wooferProfile.get(), roofRoot,
                        nullptr,     kResetPosition,    suffix::Woofer,      0};
  if (!PreviewSingle(index, slot)) return;
  // The decal sits on the placed object, so a new music system needs the stored one applied to it.
  // This and the roof adjustment both read current_Woofer_Go and therefore follow the swap.
  ResetDecal(0);
  RoofHeightAdjust();
}

void VehicleProfile::ConfirmWoofer() { eng::PrefsStore::SetInt(Key(suffix::Woofer), wooferIndex); }

void VehicleProfile::PreviewSteering(int index) {
  // Position, rotation and scale are all reset, so the wheel takes its pose from steeringRoot and
  // not from its template.
  const SingleSlot slot{steeringIndex,
                        current_Steering_Go,
                        steeringProfile.get(),
                        steeringRoot,
                        nullptr,
                        kResetPosition | kResetRotation | kResetScale,
                        suffix::Steering,
                        0};
  PreviewSingle(index, slot);
}

void VehicleProfile::ConfirmSteering() { eng::PrefsStore::SetInt(Key(suffix::Steering), steeringIndex); }

void VehicleProfile::PreviewMudguardRod(int index) {
  // The default here is item 1, unlike the other slots: a tractor with nothing stored shows the
  // second item of the list.
  const SingleSlot slot{mudguardRodIndex, current_MudguardRod_Go, mudguardRodList.get(), roofRoot,
                        nullptr,          kResetPosition,         suffix::MudguardRod,   1};
  PreviewSingle(index, slot);
}

void VehicleProfile::ConfirmMudguardRod() { eng::PrefsStore::SetInt(Key(suffix::MudguardRod), mudguardRodIndex); }

void VehicleProfile::PreviewFrontIndicatorLight(int index) {
  const SingleSlot slot{frontIndicatorLightIndex,
                        current_FrontIndicatorLight_Go,
                        frontIndicatorLightList.get(),
                        roofRoot,
                        nullptr,
                        kResetPosition,
                        suffix::FrontIndicatorLight,
                        0};
  PreviewSingle(index, slot);
}

void VehicleProfile::ConfirmFrontIndicatorLight() {
  eng::PrefsStore::SetInt(Key(suffix::FrontIndicatorLight), frontIndicatorLightIndex);
}

void VehicleProfile::PreviewRearIndicatorLight(int index) {
  const SingleSlot slot{rearIndicatorLightIndex,
                        current_RearIndicatorLight_Go,
                        rearIndicatorLightList.get(),
                        roofRoot,
                        nullptr,
                        kResetPosition,
                        suffix::RearIndicatorLight,
                        0};
  PreviewSingle(index, slot);
}

void VehicleProfile::ConfirmRearIndicatorLight() {
  eng::PrefsStore::SetInt(Key(suffix::RearIndicatorLight), rearIndicatorLightIndex);
}

// ---- On the bumper ---------------------------------------------------------

namespace {
constexpr int kResetAll = 7;  // position, rotation and scale
}

void VehicleProfile::PreviewBumperAccessoryTop(int index) {
  // Top and bottom draw on the same list but keep their own index, object and key, so item 2 can
  // be on top while item 3 is below.
  PreviewSingle(index, {bumperAccessories_Top_Index, current_BumperAccessories_Top_Go, bumperAccessoriesList.get(),
                        nullptr, &BumperProfile::topAttachRoot, kResetAll, suffix::BumperAccessoryTop, 0});
}

void VehicleProfile::PreviewBumperAccessoryBottom(int index) {
  PreviewSingle(
      index, {bumperAccessories_Bottom_Index, current_BumperAccessories_Bottom_Go, bumperAccessoriesList.get(), nullptr,
              &BumperProfile::bottomAttachRoot, kResetAll, suffix::BumperAccessoryBottom, 0});
}

void VehicleProfile::ConfirmBumperAccessories() {
  // Both positions are written whichever was changed; the other one simply stores its current
  // index.
  eng::PrefsStore::SetInt(Key(suffix::BumperAccessoryTop), bumperAccessories_Top_Index);
  eng::PrefsStore::SetInt(Key(suffix::BumperAccessoryBottom), bumperAccessories_Bottom_Index);
}

void VehicleProfile::PreviewBumperFlagLeft(int index) {
  PreviewSingle(
      index, {bumperAccessories_TopLeft_Index, current_BumperAccessories_TopLeft_Go, bumperAccessoriesFlagsList.get(),
              nullptr, &BumperProfile::leftFlagRoot, kResetAll, suffix::BumperAccessoryTopLeft, 0});
}

void VehicleProfile::PreviewBumperFlagRight(int index) {
  PreviewSingle(
      index, {bumperAccessories_TopRight_Index, current_BumperAccessories_TopRight_Go, bumperAccessoriesFlagsList.get(),
              nullptr, &BumperProfile::rightFlagRoot, kResetAll, suffix::BumperAccessoryTopRight, 0});
}

void VehicleProfile::ConfirmBumperFlags() {
  eng::PrefsStore::SetInt(Key(suffix::BumperAccessoryTopLeft), bumperAccessories_TopLeft_Index);
  eng::PrefsStore::SetInt(Key(suffix::BumperAccessoryTopRight), bumperAccessories_TopRight_Index);
}

void VehicleProfile::PreviewBumperChains(int index) {
  PreviewSingle(index, {bumperChains_Index, bumperChains_Go, bumperChainsList.get(), nullptr,
                        &BumperProfile::chainsRoot, kResetAll, suffix::BumperChains, 0});
}

void VehicleProfile::ConfirmBumperChains() { eng::PrefsStore::SetInt(Key(suffix::BumperChains), bumperChains_Index); }

void VehicleProfile::PreviewBumperAccessory(int index, int mode) {
  // The mode matches the position in BumperAccessoryFilters: 0 for both, 1 for the top, 2 for the
  // bottom. Reordering either side breaks the match.
  switch (mode) {
    case 0:
      PreviewBumperAccessoryTop(index);
      PreviewBumperAccessoryBottom(index);
      break;
    case 1:
      PreviewBumperAccessoryTop(index);
      break;
    case 2:
      PreviewBumperAccessoryBottom(index);
      break;
    default:
      break;
  }
}

void VehicleProfile::PreviewBumperFlag(int index, int mode) {
  // Modes follow BumperFlagFilters in the same way: 0 both, 1 left, 2 right.
  switch (mode) {
    case 0:
      PreviewBumperFlagLeft(index);
      PreviewBumperFlagRight(index);
      break;
    case 1:
      PreviewBumperFlagLeft(index);
      break;
    case 2:
      PreviewBumperFlagRight(index);
      break;
    default:
      break;
  }
}

std::vector<std::string> VehicleProfile::BumperAccessoryFilters() const { return {"All", "TOP", "BOTTOM"}; }

std::vector<std::string> VehicleProfile::BumperFlagFilters() const { return {"All", "LEFT", "RIGHT"}; }

// A raisable roof sits on top of the music system; without a music system
// it comes back down. A roof index of 0 (no roof) is never touched.
void VehicleProfile::RoofHeightAdjust() {
  if (roofIndex == 0) return;
  if (wooferIndex == 0) {
    if (current_Roof_Go) {
      eng::Transform* t = current_Roof_Go->transform();
      eng::vec3 p = t->localPosition();
      // Height 0 is also where Place puts a new roof, so this takes back an earlier raise while x
      // and z stay.
      t->SetLocalPosition({p.x, 0.f, p.z});
    }
    return;
  }
  if (!current_Woofer_Go || !current_Roof_Go) return;
  auto* music = current_Woofer_Go->GetComponentInChildren<MusicSystemDJProfile>(true);
  auto* roof = current_Roof_Go->GetComponentInChildren<RoofProfile>(true);
  // Without both profiles there is no offset to apply, and the roof keeps its present height.
  if (!music || !roof) return;
  if (!roof->isHeightAdjustable) return;
  eng::Transform* t = current_Roof_Go->transform();
  eng::vec3 p = t->localPosition();
  // The offset replaces y and is not added to it, so repeated calls are harmless: with an offset
  // of 0.3 the second call gives 0.3 again, not 0.6.
  t->SetLocalPosition({p.x, music->roofHeightOffset, p.z});
}

// ---- Silencers -------------------------------------------------------------

// Start-up: one hidden copy of every silencer model on mount 0, so choosing
// a model only switches which copy is shown.
void VehicleProfile::BuildSilencerCopies() {
  const VehicleModificationProfile* list = silencerProfile.get();
  // One entry per list item, empty at first. An item that cannot be placed keeps its empty entry,
  // so an index means the same model here and in the list.
  silencerGo.assign(ListSize(list), {});
  eng::Transform* mount0 = silencerRoot.empty() ? nullptr : silencerRoot[0].get();
  if (mount0) {
    for (size_t i = 0; i < silencerGo.size(); ++i) {
      const eng::Template* recipe = TemplateAt(list, static_cast<int>(i));
      if (!recipe) continue;
      eng::GameObject* copy = Place(*recipe, mount0, 0);
      if (!copy) continue;
      copy->SetActive(false);
      silencerGo[i] = copy;
    }
  }
  silencerIndex = StoredIndex(suffix::Silencer, 0, ListSize(list));
  // StoredIndex gives no negative value with default 0, but it gives 0 for an empty list, hence
  // the size check.
  if (static_cast<size_t>(silencerIndex) < silencerGo.size() && silencerGo[silencerIndex])
    silencerGo[silencerIndex]->SetActive(true);
  // Comes last because it needs silencerIndex for the template of the extra copies and silencerGo
  // for the accessory on mount 0.
  SilencerQtty(eng::PrefsStore::GetInt(Key(suffix::SilencerQuantity), 0));
}

namespace {
// Accepts any index; one that is negative, too large or without a copy does nothing.
void ShowCopy(std::vector<eng::Ref<eng::GameObject>>& copies, int index, bool show) {
  if (index >= 0 && static_cast<size_t>(index) < copies.size() && copies[index]) copies[index]->SetActive(show);
}
}  // namespace

void VehicleProfile::PreviewSilencer(int index, int qtty) {
  // The old copy is hidden before silencerIndex changes, since that index is the record of which
  // copy is showing.
  ShowCopy(silencerGo, silencerIndex, false);
  silencerIndex = index;
  ShowCopy(silencerGo, index, true);
  SilencerQtty(qtty);
}

void VehicleProfile::SilencerQtty(int qtty) {
  // The extra copies are rebuilt from scratch, because the model may have changed even when the
  // quantity has not.
  ClearSilencerQtty();
  const int mounts = std::min(static_cast<int>(silencerRoot.size()), kMaxSilencerMounts);
  // The second condition keeps a quantity of 0 or 1, which needs no extra copy, from being logged
  // on a tractor without mounts.
  if (qtty > mounts && qtty > 1) {
    // The garage's counter never exceeds the mounts; a stored value that
    // does would place copies on mounts that are not there.
    eng::Log::Info(vehicleName + ": silencer quantity " + std::to_string(qtty) + " exceeds its " +
                   std::to_string(mounts) + " mounts; showing " + std::to_string(mounts));
    qtty = mounts;
  }
  if (qtty > 1) {
    const eng::Template* recipe = TemplateAt(silencerProfile.get(), silencerIndex);
    // The quantity includes the silencer on mount 0, which silencerGo supplies, so counting starts
    // at 1. A quantity of 5 on three mounts is cut to 3 and adds copies on mounts 1 and 2.
    for (int k = 1; k < qtty; ++k) {
      eng::Transform* mount = silencerRoot[static_cast<size_t>(k)].get();
      // Stops at an empty mount instead of skipping it, because the accessory code expects
      // silencerQtty[k - 1] to sit on mount k.
      if (!recipe || !mount) break;
      if (eng::GameObject* copy = Place(*recipe, mount, 0)) silencerQtty.push_back(copy);
    }
  }
  // New copies arrive without accessories, so the stored ones are placed again, which also drops
  // accessories that were only previewed.
  ResetSilencerAccessories();
}

void VehicleProfile::ClearSilencerQtty() {
  for (auto& copy : silencerQtty)
    if (copy) eng::Destroy(copy.get());
  silencerQtty.clear();
}

void VehicleProfile::ConfirmSilencer(int index, int qtty) {
  // Unlike the other Confirm methods this stores its arguments, not the current fields. The
  // quantity is not capped here; SilencerQtty does that when it is read back.
  eng::PrefsStore::SetInt(Key(suffix::Silencer), index);
  eng::PrefsStore::SetInt(Key(suffix::SilencerQuantity), qtty);
}

void VehicleProfile::ResetSilencer() {
  ShowCopy(silencerGo, silencerIndex, false);
  // Set before SilencerQtty, which takes the template for the extra copies from this index.
  silencerIndex = StoredIndex(suffix::Silencer, 0, ListSize(silencerProfile.get()));
  ShowCopy(silencerGo, silencerIndex, true);
  SilencerQtty(eng::PrefsStore::GetInt(Key(suffix::SilencerQuantity), 0));
  ResetSilencerAccessories();
}

// Always rebuilds: there is no shortcut for an unchanged index here, so a
// host that changed model gets its accessory placed again.
void VehicleProfile::PreviewSilencerAccessoriesList(int accessoryIndex, int qttyIndex) {
  if (qttyIndex < 0 || qttyIndex >= kMaxSilencerMounts) return;
  const size_t k = static_cast<size_t>(qttyIndex);
  // Needed above all on mount 0: a model change only hides the old silencer, so its accessory
  // would otherwise remain attached to the hidden copy.
  if (current_SilencerAccessories_Go[k]) eng::Destroy(current_SilencerAccessories_Go[k].get());
  current_SilencerAccessories_Go[k].reset();
  // Each mount has its own key: the mount number is appended to the suffix, so mount 2 uses the
  // suffix followed by "2".
  const std::string storedSuffix = std::string(suffix::SilencerAccessories) + std::to_string(qttyIndex);
  if (accessoryIndex < 0)
    accessoryIndex = StoredIndex(storedSuffix.c_str(), 0, ListSize(silencerAccessoriesList.get()));
  // Kept even if no silencer is there to carry the accessory, so the choice is still confirmed.
  silencerAccessoriesIndex[k] = accessoryIndex;
  const eng::Template* recipe = TemplateAt(silencerAccessoriesList.get(), accessoryIndex);
  if (!recipe) return;
  eng::GameObject* host = nullptr;
  // Mount 0 is served by the visible model copy, the others by the extra copies, which are stored
  // one position lower: mount 2 finds its host in silencerQtty[1].
  if (qttyIndex == 0) {
    if (silencerIndex >= 0 && static_cast<size_t>(silencerIndex) < silencerGo.size())
      host = silencerGo[static_cast<size_t>(silencerIndex)].get();
  } else if (k - 1 < silencerQtty.size()) {
    host = silencerQtty[k - 1].get();
  }
  // No silencer mounted there (or a model without a template): nothing to hang it on.
  if (!host) return;
  auto* silencer = host->GetComponentInChildren<SilencerProfile>(true);
  if (!silencer || !silencer->attachmentRoot) return;
  // The scale is not reset, so an accessory keeps the one from its template.
  eng::GameObject* copy = Place(*recipe, silencer->attachmentRoot.get(), kResetPosition | kResetRotation);
  if (!copy) return;
  if (carController)
    if (auto* mod = copy->GetComponentInChildren<SilencerAttachmentMod>(true)) mod->carController = carController;
  current_SilencerAccessories_Go[k] = copy;
}

void VehicleProfile::PreviewSilencerAccessory(int index, int mode) {
  // Mode 0 covers mount 0 plus the extra copies: with two extra copies the loop runs over 0, 1 and
  // 2. Modes 1 to 4 address mounts 0 to 3.
  if (mode == 0) {
    const int last = static_cast<int>(silencerQtty.size());
    for (int k = 0; k <= last; ++k) PreviewSilencerAccessoriesList(index, k);
  } else if (mode >= 1 && mode <= 4) {
    PreviewSilencerAccessoriesList(index, mode - 1);
  }
}

std::vector<std::string> VehicleProfile::SilencerAccessoryFilters() const {
  std::vector<std::string> names{"ALL"};
  // The position in the returned list is the mode PreviewSilencerAccessory expects, "ALL" at 0 and
  // "1" at 1. The list grows and shrinks with the quantity, so it must be fetched again after a
  // change.
  const int mounted = 1 + static_cast<int>(silencerQtty.size());
  for (int n = 1; n <= mounted; ++n) names.push_back(std::to_string(n));
  return names;
}

void VehicleProfile::ResetSilencerAccessories() {
  const int mounted = 1 + static_cast<int>(silencerQtty.size());
  for (int k = 0; k < mounted; ++k) PreviewSilencerAccessoriesList(-1, k);
}

void VehicleProfile::ConfirmSilencerAccessories() {
  // Writes all four mounts, including those without a silencer at the moment.
  for (int k = 0; k < kMaxSilencerMounts; ++k)
    eng::PrefsStore::SetInt(Key(std::string(suffix::SilencerAccessories) + std::to_string(k)),
                            silencerAccessoriesIndex[static_cast<size_t>(k)]);
}

}  // namespace game
