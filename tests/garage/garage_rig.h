/*
 * Builds a small garage scene around a real MenuManager and gives tests the means to drive it.
 * Constructing a Rig makes the part lists and tractor templates; Load then registers the scene,
 * whose build step calls Build to create the objects and fill the controller's fields, and steps
 * one frame so the controller starts. Anything that should affect the start, such as stored
 * balances, options or list changes, has to be in place before Load. The tap and card helpers go
 * through the menu pointer that Load sets, so they work only after it.
 */
#pragma once
// A bare garage for MenuManager's tests: every screen as a plain object,
// the labels, buttons and sliders the controller looks up, both card
// templates, and a tractor list made from the profile tests' small C++
// tractor (with prices and lists the tests may change before the scene
// starts). No layout and no pictures: what is tested is the controller.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driving/character_manager.h"
#include "garage/customization_card.h"
#include "garage/customization_filter_card.h"
#include "garage/menu_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/template.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "support/game_fixture.h"
#include "vehicle/tractor_fixture.h"

namespace garage_rig {

using game::MenuManager;

inline constexpr int kRigScene = 210;

struct RigOptions {
  int tractors = 4;
  // Prices by tractor; the first is owned from the start.
  std::vector<int> prices = {0, 20000, 60000, 150000};
  int cardPoolSize = 24;
  int cardFilterPoolSize = 10;
  bool floor = false;  // a static floor for tractors with physics
  // More of the garage, built into the rig's canvas before the scene starts.
  std::function<void(MenuManager&, eng::Transform& canvas)> extra = nullptr;
};

// Creates a UI object; with no parent it becomes a root of the scene. The call to Of is made for
// its effect, giving the object a RectTransform, and its result is dropped.
inline eng::GameObject* Obj(const std::string& name, eng::Transform* parent = nullptr) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  eng::ui::RectTransform::Of(go);
  return go;
}

inline eng::ui::Text* Label(const std::string& name, eng::Transform* parent) {
  return Obj(name, parent)->AddComponent<eng::ui::Text>();
}

inline eng::ui::Button* ButtonObj(const std::string& name, eng::Transform* parent) {
  eng::GameObject* go = Obj(name, parent);
  go->AddComponent<eng::ui::Image>();
  return go->AddComponent<eng::ui::Button>();
}

// An engine and a horn list with silent clips that the tests can tell apart.
inline std::shared_ptr<eng::AudioClip> Clip(const std::string& name) {
  // The samples are all zero, so a test has to tell clips apart by name or by pointer.
  return eng::AudioClip::FromSamples(name, 1, 8000, std::vector<float>(800, 0.f));
}

struct Rig {
  tractor_fixture::Content content;
  std::shared_ptr<game::EngineModificationProfile> engines;
  std::shared_ptr<game::HornModificationProfile> horns;
  std::shared_ptr<game::VehicleListSO> list;
  RigOptions options;
  // Empty until Load; the helpers at the end of the struct dereference it without a check.
  eng::Ref<MenuManager> menu;

  explicit Rig(RigOptions o = {}) : options(std::move(o)) {
    // Made first because every tractor below is built from it.
    content = tractor_fixture::MakeContent();
    engines = std::make_shared<game::EngineModificationProfile>();
    horns = std::make_shared<game::HornModificationProfile>();
    for (int i = 0; i < 4; ++i) {
      game::EngineModificationItem e;
      e.name = "engine " + std::to_string(i);
      // Prices rise with the index, so a balance shows which item was bought: engines cost 0, 500,
      // 1000 and 1500, horns 0, 300, 600 and 900. The first of each is free.
      e.price = 500 * i;
      e.idleClip = Clip("engine_idle_" + std::to_string(i));
      e.highClip = Clip("engine_high_" + std::to_string(i));
      engines->items.push_back(e);
      game::HornModificationItem h;
      h.name = "horn " + std::to_string(i);
      h.price = 300 * i;
      h.clip = Clip("horn_" + std::to_string(i));
      horns->items.push_back(h);
    }
    list = std::make_shared<game::VehicleListSO>();
    for (int i = 0; i < options.tractors; ++i) {
      tractor_fixture::TractorOptions t;
      // The name also begins the tractor's keys in the store, such as Rig1_UNLOCKED or
      // Rig0_BUMPER, so tests that check saved values depend on it.
      t.vehicleName = "Rig" + std::to_string(i);
      t.isUnlocked = i == 0;
      auto base = tractor_fixture::MakeTractor(content, t);
      // Tractors beyond the price list get 1000 times their index: with six tractors and the
      // default four prices, the last two cost 4000 and 5000.
      const int price = i < static_cast<int>(options.prices.size()) ? options.prices[i] : 1000 * i;
      // Local copies let the template below capture the lists themselves instead of the rig. The
      // tractors share one engine list and one horn list, so a change to an item shows on all of
      // them.
      auto engines_ = engines;
      auto horns_ = horns;
      list->vehicleTemplates.push_back(std::make_shared<eng::FunctionTemplate>(
          t.vehicleName, [base, price, engines_, horns_](eng::Transform* parent) {
            // The plain tractor is built first and the garage's own values are set on top, anew
            // for each instance. The seat is a new child each time, since it belongs to that
            // instance.
            eng::GameObject* go = base->Build(parent);
            auto* p = go->GetComponent<game::VehicleProfile>();
            p->vehicleCost = price;
            p->engineSoundList = engines_;
            p->hornSoundList = horns_;
            p->playerRoot = tractor_fixture::Child(go->transform(), "Seat", {0, 1.4f, -0.2f})->transform();
            return go;
          }));
    }
  }

  // Registers the rig's scene on the fixture and loads it; Start runs on the first frame.
  MenuManager* Load(testing_support::GameFixture& game) {
    // The scene keeps a pointer to this rig, so the rig must stay alive and in place for as long
    // as the scene may be built.
    game.runtime().scenes().Register(kRigScene, "GarageRig", [this](eng::Scene&) -> eng::SceneBuild {
      Build();
      co_return;
    });
    game.LoadScene(kRigScene);
    game.StepFrames(1);
    menu = game.Find<MenuManager>(true);
    return menu.get();
  }

  void Build() {
    if (options.floor) {
      auto* ground = eng::GameObject::Create("Floor");
      auto* box = ground->AddComponent<eng::BoxCollider>();
      // One unit thick and centred half a unit down, which puts the top of the floor at y = 0.
      box->SetSize({60.f, 1.f, 60.f});
      box->SetCenter({0.f, -0.5f, 0.f});
    }
    eng::GameObject* canvas = Obj("Canvas");
    eng::Transform* c = canvas->transform();
    eng::GameObject* host = Obj("MenuManager");
    auto* m = host->AddComponent<MenuManager>();
    m->testAudioS = host->AddComponent<eng::AudioSource>();
    // Keeps the source quiet until the controller plays something on it.
    m->testAudioS->SetPlayOnAwake(false);

    // Makes an empty object under the canvas, enough for a test to see which screen is active.
    auto screen = [&](const char* name) { return eng::Ref<eng::GameObject>(Obj(name, c)); };
    m->garageScreen = screen("garageScreen");
    m->settingsScreen = screen("settingsScreen");
    m->customizeSceen = screen("customizeSceen");
    m->paintScreen = screen("paintScreen");
    // This label is not put in a field, so the controller can reach it only by its name and place
    // under the screen. The same holds for the other Cost labels, the stat bars and the quantity
    // buttons; renaming or moving one breaks the lookup.
    Label("Cost", m->paintScreen->transform());
    m->upgradeScreen = screen("upgradeScreen");
    m->shopScreen = screen("shopScreen");
    m->playmodeSelectionScreen = screen("playmodeSelectionScreen");
    m->missionSelectionScreen = screen("missionSelectionScreen");
    m->weatherSelectionScreen = screen("weatherSelectionScreen");
    m->tuningScreen = screen("tuningScreen");
    Label("Cost", m->tuningScreen->transform());
    m->tochanSelectionScreen = screen("tochanSelectionScreen");
    m->exitScreen = screen("exitScreen");
    m->decalScreen = screen("decalScreen");
    // The one screen that is built inactive; the others are left active for the controller to sort
    // out when it starts.
    m->decalScreen->SetActive(false);
    m->listViewPurchaseRoot = screen("listViewPurchaseRoot");
    Label("Cost", m->listViewPurchaseRoot->transform());
    m->listViewFilterPanel = screen("listViewFilterPanel");
    m->listViewFilterContentRoot = Obj("Content", m->listViewFilterPanel->transform())->transform();
    m->tireSizeWidthPanel = screen("tireSizeWidthPanel");
    m->bottomCardViewRoot = Obj("Cards", m->customizeSceen->transform())->transform();
    m->garageTopIconsRoot = screen("garageTopIconsRoot");
    m->backBtnGo = screen("Back");
    m->backBtnGo->AddComponent<eng::ui::Image>();
    m->backBtnGo->AddComponent<eng::ui::Button>();

    m->vehicleStates = screen("vehicleStates");
    m->vehicleStateRoot = Obj("Stats", m->vehicleStates->transform());
    for (const char* stat : {"Speed", "Handling", "Braking"}) {
      eng::GameObject* row = Obj(stat, m->vehicleStateRoot->transform());
      Obj("Bar", row->transform())->AddComponent<eng::ui::Slider>();
    }
    m->levelCardQuantityGo = screen("Quantity");
    ButtonObj("INC_Button", m->levelCardQuantityGo->transform());
    ButtonObj("DEC_Button", m->levelCardQuantityGo->transform());
    Label("Text", m->levelCardQuantityGo->transform());

    m->currencyText = Label("Coins", c);
    m->diamondText = Label("Diamonds", c);
    m->vehicleNameText = Label("Name", m->garageScreen->transform());
    m->lockVehicleButtons = Obj("Locked", m->garageScreen->transform());
    // Placed inside the locked group, so the price is hidden together with it once the tractor is
    // owned.
    m->vehicleCostText = Label("Price", m->lockVehicleButtons->transform());
    m->unlockVehicleButtons = Obj("Owned", m->garageScreen->transform());
    eng::GameObject* msg = Obj("Message", c);
    m->msgBgImg = msg->AddComponent<eng::ui::Image>();
    // The message colours have distinct alphas, 0.8 for the background and 1 for the text, so a
    // fade can be checked against each.
    m->msgBgImg->color = {0.1f, 0.1f, 0.1f, 0.8f};
    m->msgText = Label("MessageText", msg->transform());
    m->msgText->color = {1.f, 0.9f, 0.2f, 1.f};

    m->cardTemplate = std::make_shared<eng::FunctionTemplate>("Card", [](eng::Transform* parent) {
      eng::GameObject* card = Obj("Card", parent);
      card->AddComponent<eng::ui::Image>();
      card->AddComponent<eng::ui::Button>();
      Obj("Icon", card->transform())->AddComponent<eng::ui::RawImage>();
      Label("Title", card->transform());
      // Added last, when the image, button, icon and title it works with are already on the card.
      // The tab template below keeps the same order.
      card->AddComponent<game::CustomizationCard>();
      return card;
    });
    m->cardFilterTemplate = std::make_shared<eng::FunctionTemplate>("Tab", [](eng::Transform* parent) {
      eng::GameObject* tab = Obj("Tab", parent);
      tab->AddComponent<eng::ui::Image>();
      tab->AddComponent<eng::ui::Button>();
      Label("Title", tab->transform());
      tab->AddComponent<game::CustomizationFilterCard>();
      return tab;
    });
    m->driverTemplate = std::make_shared<eng::FunctionTemplate>("Driver", [](eng::Transform* parent) {
      // Created without Obj because the driver stands in the world and needs no RectTransform.
      eng::GameObject* d = eng::GameObject::Create("Driver", parent);
      d->AddComponent<game::CharacterManager>();
      return d;
    });
    m->cardPoolSize = options.cardPoolSize;
    m->cardFilterPoolSize = options.cardFilterPoolSize;
    // Entries are numbered from 0, so this list runs from menu 0 to menu 20 and a test can match
    // an entry by its index.
    for (int i = 0; i < 21; ++i) m->customizationMenu.push_back({"menu " + std::to_string(i), nullptr});
    for (int i = 0; i < 6; ++i) m->paintMenu.push_back({"paint " + std::to_string(i), nullptr});
    m->decalSelectionMenu = {{"woofer", nullptr}, {"bumper", nullptr}};
    m->vehicleList = list;
    // Runs last, so a test can use or replace anything set above, and still before the controller
    // starts.
    if (options.extra) options.extra(*m, *c);
  }

  // The cards of the pool that show, in pool order.
  std::vector<game::CustomizationCard*> VisibleCards() const {
    // Positions in the result count only the cards that show. TapCard counts hidden ones as well,
    // so the two indexes differ once a card earlier in the pool is hidden.
    std::vector<game::CustomizationCard*> out;
    for (auto& card : menu->cardPool)
      if (card && card->gameObject()->activeSelf()) out.push_back(card.get());
    return out;
  }
  std::vector<game::CustomizationFilterCard*> VisibleTabs() const {
    std::vector<game::CustomizationFilterCard*> out;
    for (auto& tab : menu->cardFilterPool)
      if (tab && tab->gameObject()->activeSelf()) out.push_back(tab.get());
    return out;
  }
  // Taps card `i` of the pool through its button, as the player would.
  void TapCard(int i) const { menu->cardPool.at(i)->button->onClick.Invoke(); }
  // Like TapCard, it throws on an index outside the pool, and it invokes the click directly, so a
  // hidden tab would respond too.
  void TapTab(int i) const { menu->cardFilterPool.at(i)->button->onClick.Invoke(); }
  void Back() const { menu->backButton->onClick.Invoke(); }
};

}  // namespace garage_rig
