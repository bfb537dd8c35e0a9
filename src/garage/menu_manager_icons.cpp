// Card pictures, made once when the menu scene starts: every item of every
// spawned tractor's lists that has no authored picture gets a photograph of
// its template (or a drawn pictogram when it places nothing), and the fixed
// menu entries borrow the picture of a representative part.

#include <map>

#include "garage/card_icon_renderer.h"
#include "garage/menu_manager.h"
#include "platform/core/process_state.h"
#include "vehicle/vehicle_profile.h"

namespace game {
namespace {

constexpr eng::vec4 kAccent{1.f, 0.72f, 0.12f, 1.f};

// Drawn once per run; every card that needs the pictogram shares it.
std::map<IconGlyph, std::shared_ptr<eng::Texture>>& GlyphCache() {
  static std::map<IconGlyph, std::shared_ptr<eng::Texture>> cache;
  return cache;
}
[[maybe_unused]] const bool kResetRegistered =
    eng::ProcessState::AddReset("card pictograms", [] { GlyphCache().clear(); });

std::shared_ptr<eng::Texture> Glyph(IconGlyph glyph) {
  auto& tex = GlyphCache()[glyph];
  if (!tex) tex = CardIconRenderer::DrawIcon(glyph, kAccent);
  return tex;
}

// The slot lists of a tractor, in the order of the customise menu's entries
// that show them (null where an entry is not a list).
std::vector<VehicleModificationProfile*> SlotLists(VehicleProfile& t) {
  return {t.bumperProfile.get(),
          t.roofProfile.get(),
          t.wooferProfile.get(),
          t.tireList.get(),
          t.rimList.get(),
          t.wheelSpinnerList.get(),
          t.wheelLedList.get(),
          t.steeringProfile.get(),
          t.silencerProfile.get(),
          t.silencerAccessoriesList.get(),
          t.bumperAccessoriesList.get(),
          t.bumperAccessoriesFlagsList.get(),
          t.bumperChainsList.get(),
          t.mudguardRodList.get(),
          t.frontIndicatorLightList.get(),
          t.rearIndicatorLightList.get()};
}

// The picture of the first item of `list` that places something.
std::shared_ptr<eng::Texture> Representative(const VehicleModificationProfile* list) {
  if (!list) return nullptr;
  for (const auto& item : list->items)
    if (item.itemTemplate && item.icon) return item.icon;
  return nullptr;
}

}  // namespace

void MenuManager::PrepareCardIcons() {
  CardIconRenderer photographer;
  for (auto& ref : vehicleProfile) {
    VehicleProfile* t = ref.get();
    if (!t) continue;
    for (VehicleModificationProfile* list : SlotLists(*t)) {
      if (!list) continue;
      for (auto& item : list->items) {
        if (item.icon) continue;
        if (item.itemTemplate)
          photographer.Add(item.itemTemplate, &item.icon);
        else
          item.icon = Glyph(IconGlyph::None);
      }
    }
    if (t->engineSoundList)
      for (auto& item : t->engineSoundList->items)
        if (!item.icon) item.icon = Glyph(IconGlyph::Speaker);
    if (t->hornSoundList)
      for (auto& item : t->hornSoundList->items)
        if (!item.icon) item.icon = Glyph(IconGlyph::Horn);
  }
  photographer.RenderAll();
  cardIconsPhotographed = photographer.photographedCount();

  // Fixed menus: a part of the first tractor stands for its entry.
  VehicleProfile* t = vehicleProfile.empty() ? nullptr : vehicleProfile.front().get();
  auto part = [t](ModificationList VehicleProfile::*list) { return t ? Representative((t->*list).get()) : nullptr; };
  const std::shared_ptr<eng::Texture> customize[] = {
      Glyph(IconGlyph::Paint),
      part(&VehicleProfile::bumperProfile),
      part(&VehicleProfile::roofProfile),
      part(&VehicleProfile::wooferProfile),
      part(&VehicleProfile::tireList),
      part(&VehicleProfile::rimList),
      Glyph(IconGlyph::Tuning),
      part(&VehicleProfile::wheelSpinnerList),
      part(&VehicleProfile::wheelLedList),
      Glyph(IconGlyph::Decal),
      part(&VehicleProfile::steeringProfile),
      part(&VehicleProfile::silencerProfile),
      part(&VehicleProfile::silencerAccessoriesList),
      part(&VehicleProfile::bumperAccessoriesList),
      part(&VehicleProfile::bumperAccessoriesFlagsList),
      part(&VehicleProfile::bumperChainsList),
      part(&VehicleProfile::mudguardRodList),
      part(&VehicleProfile::frontIndicatorLightList),
      part(&VehicleProfile::rearIndicatorLightList),
      Glyph(IconGlyph::Speaker),
      Glyph(IconGlyph::Horn),
  };
  for (size_t i = 0; i < customizationMenu.size(); ++i)
    if (!customizationMenu[i].icon)
      customizationMenu[i].icon = i < std::size(customize) && customize[i] ? customize[i] : Glyph(IconGlyph::Wrench);

  const std::shared_ptr<eng::Texture> paint[] = {
      part(&VehicleProfile::tireList),    part(&VehicleProfile::rimList),       part(&VehicleProfile::bumperProfile),
      part(&VehicleProfile::roofProfile), part(&VehicleProfile::wooferProfile), part(&VehicleProfile::silencerProfile),
  };
  for (size_t i = 0; i < paintMenu.size(); ++i)
    if (!paintMenu[i].icon) paintMenu[i].icon = i < std::size(paint) && paint[i] ? paint[i] : Glyph(IconGlyph::Paint);

  const std::shared_ptr<eng::Texture> decal[] = {part(&VehicleProfile::wooferProfile),
                                                 part(&VehicleProfile::bumperProfile)};
  for (size_t i = 0; i < decalSelectionMenu.size(); ++i)
    if (!decalSelectionMenu[i].icon)
      decalSelectionMenu[i].icon = i < std::size(decal) && decal[i] ? decal[i] : Glyph(IconGlyph::Decal);
}

}  // namespace game
