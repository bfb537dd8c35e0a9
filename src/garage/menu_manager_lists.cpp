// The bottom card list: two pools made once (cards and filter tabs), filled
// again on every screen change, and the dispatch from a tapped card or the
// purchase control to the tractor on display.

#include <string>

#include "garage/customization_card.h"
#include "garage/customization_filter_card.h"
#include "garage/garage_texts.h"
#include "garage/menu_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "vehicle/vehicle_profile.h"

namespace game {
namespace {

// Shows the list of the current screen in a fixed pool of cards, where a card's position is also
// its item's index, and routes taps by screen number. On the menu screens 1, 2 and 17 a tap leads
// to another screen or the decal editor; on an item screen it previews the item and opens the
// purchase panel. ListViewConfirm then charges for the selected item, stores it and refreshes the
// fitted marks. Prices, previews and marks share the current screen, the active filter tab and the
// silencer count, so these have to be set before anything is refreshed.
constexpr eng::vec4 kWhite{1, 1, 1, 1};
constexpr eng::vec4 kRed{1, 0, 0, 1};

// The slot list an item screen shows; null for screens without one.
const VehicleModificationProfile* SlotList(const VehicleProfile& t, int screen) {
  // The pointer is borrowed from the vehicle's profile. It can also be null for a screen listed
  // here, when the vehicle has no such list, so callers test it.
  switch (screen) {
    case 3:
      return t.bumperProfile.get();
    case 4:
      return t.roofProfile.get();
    case 14:
      return t.wooferProfile.get();
    case 16:
      return t.tireList.get();
    case 18:
      return t.steeringProfile.get();
    case 19:
      return t.silencerProfile.get();
    case 21:
      return t.rimList.get();
    case 23:
      return t.wheelSpinnerList.get();
    case 24:
      return t.wheelLedList.get();
    case 25:
      return t.silencerAccessoriesList.get();
    case 26:
      return t.bumperAccessoriesList.get();
    case 27:
      return t.bumperAccessoriesFlagsList.get();
    case 29:
      return t.bumperChainsList.get();
    case 30:
      return t.mudguardRodList.get();
    case 31:
      return t.frontIndicatorLightList.get();
    case 32:
      return t.rearIndicatorLightList.get();
    default:
      return nullptr;
  }
}

// Tells a slot screen whose vehicle has no list from a screen that is no slot screen at all, since
// SlotList returns null for both. The numbers must match the cases in SlotList; a new slot screen
// also needs its case in PreviewItem and ConfirmItem.
bool IsSlotScreen(int screen) {
  switch (screen) {
    case 3:
    case 4:
    case 14:
    case 16:
    case 18:
    case 19:
    case 21:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 29:
    case 30:
    case 31:
    case 32:
      return true;
    default:
      return false;
  }
}

// Gives -1 for an index outside the list, which keeps a missing item apart from one priced at 0.
template <class Item>
int PriceAt(const std::vector<Item>& items, int index) {
  return index >= 0 && index < static_cast<int>(items.size()) ? items[index].price : -1;
}

}  // namespace

// ---- Pools ----------------------------------------------------------------------

void MenuManager::CreateCardPools() {
  cardPool.clear();
  cardFilterPool.clear();
  if (cardTemplate && bottomCardViewRoot) {
    for (int i = 0; i < cardPoolSize; ++i) {
      eng::GameObject* go = eng::Instantiate(*cardTemplate, bottomCardViewRoot.get());
      auto* card = go ? go->GetComponent<CustomizationCard>() : nullptr;
      // Copies of one template all lack the component if the first does, so the loop stops after a
      // single error. Cards made before that stay in the pool.
      if (!card) {
        eng::Log::Error("garage: the card template has no CustomizationCard");
        break;
      }
      card->SetVisibility(false);
      cardPool.push_back(card);
    }
  }
  if (cardFilterTemplate && listViewFilterContentRoot) {
    for (int i = 0; i < cardFilterPoolSize; ++i) {
      eng::GameObject* go = eng::Instantiate(*cardFilterTemplate, listViewFilterContentRoot.get());
      auto* tab = go ? go->GetComponent<CustomizationFilterCard>() : nullptr;
      if (!tab) {
        eng::Log::Error("garage: the filter tab template has no CustomizationFilterCard");
        break;
      }
      tab->SetVisibility(false);
      tab->ChangeColor(decalTypeColor_UnSelected, kWhite);
      cardFilterPool.push_back(tab);
    }
  }
}

// ---- Filling the list -----------------------------------------------------------

namespace {

// Shared filling for the item types; titleOf hides that some call their caption title and others
// name. Hiding the whole pool first matters when a shorter list follows: after 12 items, a list of
// 5 would otherwise leave cards 5 to 11 showing old entries.
template <class Item, class TitleOf>
void FillCards(MenuManager& menu, const std::vector<Item>& items, TitleOf titleOf) {
  menu.HideAllCustomizationCards();
  const size_t shown = std::min(items.size(), menu.cardPool.size());
  if (items.size() > menu.cardPool.size())
    eng::Log::Error("garage: a list of " + std::to_string(items.size()) + " items is longer than the card pool of " +
                    std::to_string(menu.cardPool.size()) + "; the last items are not shown");
  for (size_t i = 0; i < shown; ++i) {
    CustomizationCard* card = menu.cardPool[i].get();
    if (!card) continue;
    const int index = static_cast<int>(i);
    // The index is copied into the callback, but the menu is held by reference, so it must outlive
    // the cards' callbacks.
    card->SetupCard(titleOf(items[i]), items[i].icon, [&menu, index] { menu.OnItemClick(index); });
    card->SetVisibility(true);
  }
}

}  // namespace

void MenuManager::SetupBottomListScreen(const std::vector<CardItem>& items) {
  FillCards(*this, items, [](const CardItem& item) { return item.title; });
}
void MenuManager::SetupBottomListScreen(const std::vector<VehicleModificationItem>& items) {
  FillCards(*this, items, [](const VehicleModificationItem& item) { return item.name; });
}
void MenuManager::SetupBottomListScreen(const std::vector<EngineModificationItem>& items) {
  FillCards(*this, items, [](const EngineModificationItem& item) { return item.name; });
}
void MenuManager::SetupBottomListScreen(const std::vector<HornModificationItem>& items) {
  FillCards(*this, items, [](const HornModificationItem& item) { return item.name; });
}

// Call this after the cards are filled: it ends by selecting the first tab, and that marks fitted
// items on the cards that are visible at that moment.
void MenuManager::SetupBottomFilterListScreen(const std::vector<std::string>& items) {
  if (listViewFilterPanel) listViewFilterPanel->SetActive(true);
  HideAllCustomizationFilterCards();
  const size_t shown = std::min(items.size(), cardFilterPool.size());
  if (items.size() > cardFilterPool.size())
    eng::Log::Error("garage: " + std::to_string(items.size()) + " filter tabs do not fit the pool of " +
                    std::to_string(cardFilterPool.size()));
  for (size_t i = 0; i < shown; ++i) {
    CustomizationFilterCard* tab = cardFilterPool[i].get();
    if (!tab) continue;
    const int index = static_cast<int>(i);
    tab->SetupCard(items[i], [this, index] { OnFilterClick(index); });
    tab->SetVisibility(true);
  }
  listViewFilterIndex = 0;
  // Going through the tap handler gives the first tab its selected colour, refreshes the marks and
  // closes the purchase panel, just as a player's tap would.
  OnFilterClick(0);
}

void MenuManager::HideAllCustomizationCards() {
  for (auto& card : cardPool)
    if (card) card->SetVisibility(false);
}

void MenuManager::HideAllCustomizationFilterCards() {
  for (auto& tab : cardFilterPool)
    if (tab) tab->SetVisibility(false);
}

// The result says whether the screen uses the card list, not whether it has items: a slot screen
// without a vehicle returns true with no cards shown.
bool MenuManager::FillListScreen(int index) {
  VehicleProfile* t = CurrentVehicle();
  // Clears the notice a bumper screen may have left behind; only the missing-part branch below
  // turns it on again.
  ShowListNotice(false);
  switch (index) {
    case 1:
      SetupBottomListScreen(customizationMenu);
      return true;
    case 2:
      SetupBottomListScreen(paintMenu);
      return true;
    case 17:
      SetupBottomListScreen(decalSelectionMenu);
      return true;
    case 40:
      SetupBottomListScreen(t && t->engineSoundList ? t->engineSoundList->items
                                                    : std::vector<EngineModificationItem>{});
      MarkFittedCards();
      return true;
    case 41:
      SetupBottomListScreen(t && t->hornSoundList ? t->hornSoundList->items : std::vector<HornModificationItem>{});
      MarkFittedCards();
      return true;
    default:
      break;
  }
  if (!IsSlotScreen(index)) return false;
  // Comes before the filling because FillCards hands each item's icon to its card there and then.
  RefreshPaintedCardIcons();
  const VehicleModificationProfile* list = t ? SlotList(*t, index) : nullptr;
  // An empty list is still passed on, because filling is what hides the previous screen's cards.
  SetupBottomListScreen(list ? list->items : std::vector<VehicleModificationItem>{});
  if (!t) return true;
  if (HostPartMissing(index)) {
    // Accessories, flags and chains hang on the bumper: without one the list
    // says what to do first and offers nothing to buy.
    HideAllCustomizationCards();
    ShowListNotice(true);
    return true;
  }
  switch (index) {
    case 16:
      SetupBottomFilterListScreen(t->TireFilters());
      if (tireSizeWidthPanel) tireSizeWidthPanel->SetActive(true);
      break;
    case 21:
    case 23:
    case 24:
      SetupBottomFilterListScreen(t->TireFilters());
      break;
    case 25:
      SetupBottomFilterListScreen(t->SilencerAccessoryFilters());
      break;
    case 26:
      SetupBottomFilterListScreen(t->BumperAccessoryFilters());
      break;
    case 27:
      SetupBottomFilterListScreen(t->BumperFlagFilters());
      break;
    default:
      break;
  }
  // Screens with tabs were already marked through OnFilterClick; those without tabs depend on this
  // call.
  MarkFittedCards();
  return true;
}

// No vehicle counts as a missing bumper on these three screens. ItemScreenPrice asks the same
// question, so the items are also unavailable to taps and purchases, not just hidden.
bool MenuManager::HostPartMissing(int screen) const {
  if (screen != 26 && screen != 27 && screen != 29) return false;
  const VehicleProfile* t = CurrentVehicle();
  return !t || !t->currentBumperProfile;
}

void MenuManager::ShowListNotice(bool show) {
  if (!listNoticeText) return;
  if (show) listNoticeText->text = texts::Text(texts::kFitBumperFirst);
  if (listNoticeText->gameObject()->activeSelf() != show) listNoticeText->gameObject()->SetActive(show);
}

// Whether an item is fitted depends on its index, the active tab and the silencer count, so this
// runs again whenever one of them changes. Hidden cards are set to not fitted, so a reused card
// carries no old mark.
void MenuManager::MarkFittedCards() {
  for (size_t i = 0; i < cardPool.size(); ++i)
    if (CustomizationCard* card = cardPool[i].get())
      card->SetFitted(card->gameObject()->activeSelf() &&
                      fittedItems.IsFitted(static_cast<int>(i), listViewFilterIndex, levelCardQtity));
}

void MenuManager::ShowPurchaseFor(int index) {
  const bool fitted = fittedItems.IsFitted(index, listViewFilterIndex, levelCardQtity);
  // The button is switched only when its state is wrong: equal values mean it is visible for a
  // fitted item or hidden for one still on sale.
  if (listViewBuyButton && listViewBuyButton->activeSelf() == fitted) listViewBuyButton->SetActive(!fitted);
  if (fitted) {
    if (listViewCostText) {
      listViewCostText->text = texts::Text(texts::kFitted);
      listViewCostText->color = kWhite;
    }
    return;
  }
  const int amount = ItemScreenPrice(currentScreenIndex, index);
  // A negative amount means there is nothing to sell, and the cost text keeps what it showed.
  if (amount >= 0) SetListViewCost(amount);
}

// ---- Taps ----------------------------------------------------------------------

void MenuManager::OnFilterClick(int index) {
  // Stored before the marks are refreshed below, because MarkFittedCards reads it, as do the later
  // previews.
  listViewFilterIndex = index;
  for (auto& tab : cardFilterPool)
    if (tab) tab->ChangeColor(decalTypeColor_UnSelected, kWhite);
  // The check also covers an empty tab pool, since filling the tabs selects index 0 without
  // looking at the pool's size.
  if (index >= 0 && index < static_cast<int>(cardFilterPool.size()) && cardFilterPool[index])
    cardFilterPool[index]->ChangeColor(decalTypeColor_Selected, kWhite);
  // Another tab is another set of mounts: other cards may be the fitted ones,
  // and the panel waits for a tap on an item for these mounts.
  MarkFittedCards();
  if (listViewPurchaseRoot && listViewPurchaseRoot->activeSelf()) listViewPurchaseRoot->SetActive(false);
}

void MenuManager::OnItemClick(int index) {
  // Recorded for every tap, even on menu screens. The quantity buttons reprice this index, while
  // ListViewConfirm buys selectedListViewItem, which is set further down only for an item that has
  // a price.
  onItemClickIndex = index;
  if (currentScreenIndex == 1) {
    // The position in this table is the card's index in customizationMenu, so both must keep the
    // same order: card 0 opens screen 2 and card 4 opens screen 16.
    static constexpr int kCustomizeTargets[] = {2,  3,  4,  14, 16, 21, 22, 23, 24, 17, 18,
                                                19, 25, 26, 27, 29, 30, 31, 32, 40, 41};
    if (index >= 0 && index < static_cast<int>(std::size(kCustomizeTargets))) ChangeScreen(kCustomizeTargets[index]);
    return;
  }
  if (currentScreenIndex == 2) {
    // Matched by position to paintMenu in the same way: card 4 opens screen 15.
    static constexpr int kPaintTargets[] = {5, 6, 7, 8, 15, 20};
    if (index >= 0 && index < static_cast<int>(std::size(kPaintTargets))) ChangeScreen(kPaintTargets[index]);
    return;
  }
  if (currentScreenIndex == 17) {
    // The decal editor opens over the decal menu; the screen number stays 17.
    OpenDecalEditor(index);
    return;
  }
  const int amount = ItemScreenPrice(currentScreenIndex, index);
  if (amount < 0) return;  // not an item screen, or no such item
  // PreviewItem uses the vehicle without a null check; the price test above has already ruled out
  // a missing one.
  PreviewItem(currentScreenIndex, index);
  selectedListViewItem = index;
  ShowPurchaseFor(index);
  if (listViewPurchaseRoot && !listViewPurchaseRoot->activeSelf()) listViewPurchaseRoot->SetActive(true);
}

// Doubles as the test for whether an item can be previewed or bought: -1 stands for no vehicle, no
// bumper for its accessories, no list or no such index.
int MenuManager::ItemScreenPrice(int screen, int index) const {
  const VehicleProfile* t = CurrentVehicle();
  if (!t || HostPartMissing(screen)) return -1;
  if (screen == 40) return t->engineSoundList ? PriceAt(t->engineSoundList->items, index) : -1;
  if (screen == 41) return t->hornSoundList ? PriceAt(t->hornSoundList->items, index) : -1;
  const VehicleModificationProfile* list = SlotList(*t, screen);
  if (!list) return -1;
  const int price = PriceAt(list->items, index);
  if (price < 0) return -1;
  // Silencers are priced per piece: at 500 each, a quantity of 2 costs 1000.
  return screen == 19 ? price * levelCardQtity : price;
}

// Needs a current vehicle, which callers establish by getting a non-negative price first. The
// filter tab is passed on only for parts whose screens have tabs.
void MenuManager::PreviewItem(int screen, int index) {
  VehicleProfile* t = CurrentVehicle();
  const int f = listViewFilterIndex;
  switch (screen) {
    case 3:
      t->PreviewBumper(index);
      break;
    case 4:
      t->PreviewRoof(index);
      break;
    case 14:
      t->PreviewWoofer(index);
      break;
    case 16:
      t->PreviewTire(index, f);
      break;
    case 18:
      t->PreviewSteering(index);
      break;
    case 19:
      t->PreviewSilencer(index, levelCardQtity);
      if (levelCardQuantityGo) levelCardQuantityGo->SetActive(true);
      break;
    case 21:
      t->PreviewRim(index, f);
      break;
    case 23:
      t->PreviewSpinner(index, f);
      break;
    case 24:
      t->PreviewWheelLed(index, f);
      break;
    case 25:
      t->PreviewSilencerAccessory(index, f);
      break;
    case 26:
      t->PreviewBumperAccessory(index, f);
      break;
    case 27:
      t->PreviewBumperFlag(index, f);
      break;
    case 29:
      t->PreviewBumperChains(index);
      break;
    case 30:
      t->PreviewMudguardRod(index);
      break;
    case 31:
      t->PreviewFrontIndicatorLight(index);
      break;
    case 32:
      t->PreviewRearIndicatorLight(index);
      break;
    case 40:
    case 41: {
      auto clip = screen == 40 ? t->PreviewEngineSound(index) : t->PreviewHornSound(index);
      if (testAudioS) {
        // The old sound stops before the clip is replaced, and a null clip leaves silence instead
        // of replaying the previous one.
        testAudioS->Stop();
        testAudioS->SetClip(clip);
        if (clip) testAudioS->Play();
      }
      break;
    }
    default:
      break;
  }
}

// ---- Purchase ------------------------------------------------------------------

void MenuManager::ListViewConfirm() {
  // The price is worked out afresh from the current screen and silencer count, not taken from the
  // text on display. A non-negative result also guarantees the vehicle that ConfirmItem uses
  // unchecked.
  const int amount = ItemScreenPrice(currentScreenIndex, selectedListViewItem);
  if (amount < 0) return;
  // What is on the tractor already is not sold again.
  if (fittedItems.IsFitted(selectedListViewItem, listViewFilterIndex, levelCardQtity)) return;
  // Payment and the stored choice in one transaction. When it cannot be
  // saved the preview stays on the tractor, as after a refused payment,
  // and leaving the screen drops it.
  eng::PrefsTransaction purchase;
  if (!DeductCurrency(amount, totalCurrency)) return;
  ConfirmItem(currentScreenIndex);
  if (!CommitOrReport(purchase, texts::kCouldNotSavePurchase)) return;
  // Reached only after a successful save, so a failed one never marks the item as fitted. The
  // capture must precede the next two calls, which read fittedItems to mark the card and to
  // replace the price with the fitted text.
  if (const VehicleProfile* t = CurrentVehicle()) fittedItems.Capture(*t, currentScreenIndex);
  MarkFittedCards();
  ShowPurchaseFor(selectedListViewItem);
}

// Apart from the silencer, the confirm calls name no item, so the profile must already hold the
// choice from the preview.
bool MenuManager::ConfirmItem(int screen) {
  VehicleProfile* t = CurrentVehicle();
  switch (screen) {
    case 3:
      t->ConfirmBumper();
      return true;
    case 4:
      t->ConfirmRoof();
      return true;
    case 14:
      t->ConfirmWoofer();
      return true;
    case 16:
      t->ConfirmTire();
      return true;
    case 18:
      t->ConfirmSteering();
      return true;
    case 19:
      t->ConfirmSilencer(selectedListViewItem, levelCardQtity);
      return true;
    case 21:
      t->ConfirmRim();
      return true;
    case 23:
      t->ConfirmWheelSpinner();
      return true;
    case 24:
      t->ConfirmWheelLed();
      return true;
    case 25:
      t->ConfirmSilencerAccessories();
      return true;
    case 26:
      t->ConfirmBumperAccessories();
      return true;
    case 27:
      t->ConfirmBumperFlags();
      return true;
    case 29:
      t->ConfirmBumperChains();
      return true;
    case 30:
      t->ConfirmMudguardRod();
      return true;
    case 31:
      t->ConfirmFrontIndicatorLight();
      return true;
    case 32:
      t->ConfirmRearIndicatorLight();
      return true;
    case 40:
      t->ConfirmEngineSound();
      return true;
    case 41:
      t->ConfirmHornSound();
      return true;
    default:
      return false;
  }
}

void MenuManager::SetListViewCost(int amount) {
  if (!listViewCostText) return;
  listViewCostText->text = texts::CostText(amount);
  ColorCostText(listViewCostText.get(), amount);
}

// An exact balance is enough: 500 coins against a cost of 500 stay white, 499 turn red. The paint
// and tuning screens call this after paying, because the lower balance can change the colour.
void MenuManager::ColorCostText(eng::ui::Text* text, int amount) const {
  if (text) text->color = totalCurrency >= amount ? kWhite : kRed;
}

// ---- Silencer quantity ---------------------------------------------------------

void MenuManager::SetQuantityText() {
  if (levelCardQtity_Text) levelCardQtity_Text->text = std::to_string(levelCardQtity);
}

void MenuManager::incItemQtty() {
  VehicleProfile* t = CurrentVehicle();
  if (currentScreenIndex != 19 || !t) return;
  // The vehicle's silencer mounts set the upper limit: with two entries in silencerRoot the count
  // goes from 1 to 2 and stops.
  if (levelCardQtity >= static_cast<int>(t->silencerRoot.size())) return;
  ++levelCardQtity;
  SetQuantityText();
  t->SilencerQtty(levelCardQtity);
  // Must follow the change of the count, which both the price and the fitted test read. At 500 a
  // piece, going from 1 to 2 raises the shown cost to 1000.
  ShowPurchaseFor(onItemClickIndex);
  MarkFittedCards();
}

void MenuManager::decItemQtty() {
  VehicleProfile* t = CurrentVehicle();
  if (currentScreenIndex != 19 || !t) return;
  // Stops at one silencer, so lowering the count cannot bring the price down to zero.
  if (levelCardQtity < 2) return;
  --levelCardQtity;
  SetQuantityText();
  t->SilencerQtty(levelCardQtity);
  // The new count may be the one already fitted, in which case the buy button gives way to the
  // fitted text.
  ShowPurchaseFor(onItemClickIndex);
  MarkFittedCards();
}

// ---- Tyre size and width ---------------------------------------------------------

void MenuManager::TireSize(float value) {
  // Previews only: no coins are taken here. The active filter tab is passed along to say which
  // tyres the slider applies to.
  if (VehicleProfile* t = CurrentVehicle()) t->PreviewTireSize(value, listViewFilterIndex);
}

void MenuManager::TireWidth(float value) {
  if (VehicleProfile* t = CurrentVehicle()) t->PreviewTireWidth(value, listViewFilterIndex);
}

// ---- Sound preview -----------------------------------------------------------------

void MenuManager::StopPreviewSound() {
  if (testAudioS) testAudioS->Stop();
}

}  // namespace game
