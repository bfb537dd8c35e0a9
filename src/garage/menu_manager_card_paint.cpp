// The card pictures follow the paint: every tractor shares the item lists,
// so one photograph per item serves them all, and it must show the paint of
// the tractor on display, never the factory colours or another tractor's.
// The pictures are taken again (one pass for all of them) when a list
// opens and the tractor's stored paint differs from what the pictures show.

#include <string>
#include <utility>

#include "garage/card_icon_renderer.h"
#include "garage/menu_manager.h"
#include "playerdata/constants.h"
#include "vehicle/vehicle_profile.h"

namespace game {

std::string MenuManager::ShownPaintKey() const {
  VehicleProfile* t = CurrentVehicle();
  if (!t) return {};
  // Stored paint, or the factory paint of a part never painted.
  const std::pair<const char*, const ColorProfile*> parts[] = {
      {suffix::TireColor, &t->defaultTireColor},     {suffix::RimColor, &t->defaultRimColor},
      {suffix::BumperColor, &t->defaultBumperColor}, {suffix::RoofColor, &t->defaultRoofColor},
      {suffix::WooferColor, &t->defaultWooferColor}, {suffix::SilencerColor, &t->defaultSilencerColor}};
  std::string key;
  for (const auto& [part, factory] : parts)
    key +=
        VehicleProfile::StringToColorProfile(t->GetSavedColor(part, VehicleProfile::StringToColorProfile(*factory))) +
        "|";
  return key;
}

void MenuManager::RefreshPaintedCardIcons() {
  VehicleProfile* t = CurrentVehicle();
  if (!t) return;
  const std::string key = ShownPaintKey();
  if (key == cardPicturesPaint) return;
  // The shared paint materials show the stored paint of the tractor on
  // display (a preview is always put back before a list opens).
  t->ResetColors();
  CardIconRenderer photographer;
  for (auto& ref : vehicleProfile) {
    VehicleProfile* v = ref.get();
    if (!v) continue;
    for (const ModificationList* list :
         {&v->bumperProfile, &v->roofProfile, &v->wooferProfile, &v->tireList, &v->rimList, &v->silencerProfile})
      if (*list)
        for (auto& item : (*list)->items)
          if (item.itemTemplate && dynamic_cast<CardIconTexture*>(item.icon.get()))
            photographer.Add(item.itemTemplate, &item.icon);
  }
  cardPicturesPaint = key;
  ++cardPicturePaintPasses;
  if (photographer.pendingCount() == 0) return;  // nothing photographed (no GL): pictograms carry no paint
  photographer.RenderAll();
}

}  // namespace game
