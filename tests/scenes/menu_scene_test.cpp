// The menu scene as the player meets it: the real garage UI built around
// small C++ tractors (known prices), driven by taps at the widgets' screen
// positions; the shipped scene 0 with its content; and the garage camera.

#include <gtest/gtest.h>

#include <string>

#include "garage/customization_card.h"
#include "garage/customization_filter_card.h"
#include "garage/garage_camera.h"
#include "garage/menu_manager.h"
#include "platform/core/prefs_store.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "scenes/menu_scene.h"
#include "support/game_fixture.h"
#include "vehicle/tractor_fixture.h"
#include "vehicle/vehicle_profile.h"

namespace {

using eng::PrefsStore;
using testing_support::GameFixture;

// The number under which Garage registers its own scene and then loads it. It must differ from 0,
// the real menu scene that the last list test loads.
constexpr int kGarageScene = 230;

// Builds the real garage UI around three small tractors and turns widgets into taps. The
// constructor registers a scene whose builder fills objects, then loads it, so menu() is usable as
// soon as construction ends. The builder captures this, so a Garage must stay where it was made,
// and the GameFixture must outlive it; each test therefore declares the fixture first.
struct Garage {
  tractor_fixture::Content content = tractor_fixture::MakeContent();
  game::GarageContent garage;
  game::GarageObjects objects;
  GameFixture& game;

  explicit Garage(GameFixture& g) : game(g) {
    garage.vehicleList = std::make_shared<game::VehicleListSO>();
    // Only Yard0 starts owned; Yard1 and Yard2 are for sale. The names matter beyond the display,
    // because they prefix the stored keys the tests read and write, such as Yard0_BUMPER.
    for (int i = 0; i < 3; ++i)
      garage.vehicleList->vehicleTemplates.push_back(
          tractor_fixture::MakeTractor(content, {.vehicleName = "Yard" + std::to_string(i), .isUnlocked = i == 0}));
    // Registering only stores the builder; objects stays empty until the scene is loaded below.
    // The co_return makes the lambda a coroutine, as the SceneBuild return type needs, though
    // nothing is awaited.
    game.runtime().scenes().Register(kGarageScene, "Garage", [this](eng::Scene&) -> eng::SceneBuild {
      objects = game::BuildGarage(garage);
      co_return;
    });
    game.LoadScene(kGarageScene);
    game.StepFrames(2);  // start, then a laid-out frame
  }
  game::MenuManager* menu() const { return objects.menu; }

  // Middle of the widget's screen rectangle: with x 100 and width 40 it gives 120. The object
  // needs a RectTransform, and its layout must be current, so step a frame after changing screens
  // before measuring.
  eng::vec2 Centre(eng::GameObject* go) const {
    auto* rt = go->GetComponent<eng::ui::RectTransform>();
    eng::Rect r = rt->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  // Press and release are injected in separate frames, so the UI meets the finger down before it
  // lifts. The two frames afterwards let the click take effect before the caller checks results or
  // measures the next widget.
  void TapAt(eng::vec2 p) {
    eng::Input::InjectPointerDown(0, p);
    game.StepFrames(1);
    eng::Input::InjectPointerUp(0, p);
    game.StepFrames(2);
  }
  // A failed ASSERT here leaves only this helper, not the calling test, which carries on with its
  // next line. The hidden check matters because a tap goes to a position, whatever widget is shown
  // there.
  void Tap(const std::string& name) {
    eng::GameObject* go = game.FindObject(name);
    ASSERT_NE(go, nullptr) << name;
    ASSERT_TRUE(go->activeInHierarchy()) << name << " is hidden";
    TapAt(Centre(go));
  }
  // The index is the place in the card pool, counted from 0. Unlike Tap, this does not check that
  // the card is shown.
  void TapCard(int i) { TapAt(Centre(menu()->cardPool.at(i)->gameObject())); }
};

TEST(MenuScene, TapsThroughTheRealWidgetsBuyAPart) {
  GameFixture game;
  Garage g(game);
  game::MenuManager* m = g.menu();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->vehicleProfile.size(), 3u);
  EXPECT_EQ(m->currencyText->text, "100000");
  EXPECT_EQ(m->vehicleNameText->text, "Yard0");
  EXPECT_FALSE(m->listViewPurchaseRoot->activeSelf());

  g.Tap("CustomizeButton");
  EXPECT_EQ(m->currentScreenIndex, 1);
  g.TapCard(1);  // bumpers
  EXPECT_EQ(m->currentScreenIndex, 3);
  // Choosing a card only opens the purchase panel with its price; the money goes when BuyButton is
  // tapped.
  g.TapCard(2);
  EXPECT_TRUE(m->listViewPurchaseRoot->activeSelf());
  EXPECT_EQ(m->listViewCostText->text, "COST: 200");
  g.Tap("BuyButton");
  // 100000 - 200 = 99800. The stored balance and the text are checked separately, since one could
  // change without the other.
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY"), 99800);
  EXPECT_EQ(m->currencyText->text, "99800");
  // The value stored for a part is the index of the card tapped, here 2.
  EXPECT_EQ(PrefsStore::GetInt("Yard0_BUMPER"), 2);
  // Each tap on Back climbs one level: from the bumper list 3 to the categories 1, then to the
  // home screen 0.
  g.Tap("BackButton");
  EXPECT_EQ(m->currentScreenIndex, 1);
  g.Tap("BackButton");
  EXPECT_EQ(m->currentScreenIndex, 0);
  EXPECT_TRUE(game.FindObject("SettingsButton")->activeInHierarchy());
}

TEST(MenuScene, HomeShowsThePriceOrTheOwnedControls) {
  GameFixture game;
  Garage g(game);
  game::MenuManager* m = g.menu();
  EXPECT_TRUE(m->unlockVehicleButtons->activeSelf());
  EXPECT_FALSE(m->lockVehicleButtons->activeSelf());
  g.Tap("NextTractor");
  EXPECT_EQ(m->vehicleNameText->text, "Yard1");
  EXPECT_FALSE(m->unlockVehicleButtons->activeSelf());
  EXPECT_TRUE(m->lockVehicleButtons->activeSelf());
  EXPECT_EQ(m->vehicleCostText->text, "COST: 50000");
  // Buying leaves Yard1 selected, so the owned controls must replace the price at once: 100000 -
  // 50000 = 50000 is left.
  g.Tap("BuyTractorButton");
  EXPECT_EQ(m->currencyText->text, "50000");
  EXPECT_TRUE(m->unlockVehicleButtons->activeSelf());
  g.Tap("PreviousTractor");
  EXPECT_EQ(m->vehicleNameText->text, "Yard0");
}

TEST(MenuScene, FilterTabsAndTheTyreSlidersAreWired) {
  GameFixture game;
  Garage g(game);
  game::MenuManager* m = g.menu();
  m->ChangeScreen(16);
  // The tabs need a laid-out frame before Centre can tell where to tap.
  game.StepFrames(1);
  ASSERT_TRUE(m->cardFilterPool[2]->gameObject()->activeInHierarchy());
  g.TapAt(g.Centre(m->cardFilterPool[2]->gameObject()));
  EXPECT_EQ(m->listViewFilterIndex, 2);
  EXPECT_TRUE(game.FindObject("TireSizeWidth")->activeInHierarchy());
  // Dragging the size slider to its right end grows the rear tyres only.
  game::VehicleProfile* t = m->CurrentVehicle();
  // Kept as the baseline, to show that the slider leaves the other axle alone while the rear tab
  // is picked.
  const float front = t->wheelScaleFront;
  eng::GameObject* slider = game.FindObject("SizeSlider");
  eng::Rect r = slider->GetComponent<eng::ui::RectTransform>()->screenRect();
  // Two pixels inside the right edge, so the tap still hits the slider. The value can then fall
  // slightly short of the end, hence the tolerance of 0.02.
  g.TapAt({r.x + r.width - 2, r.y + r.height * 0.5f});
  EXPECT_NEAR(t->wheelScaleRear, 0.9f, 0.02f);
  EXPECT_FLOAT_EQ(t->wheelScaleFront, front);
  // Choosing the front tab moves the slider to the front tyres' size.
  g.TapAt(g.Centre(m->cardFilterPool[1]->gameObject()));
  // One slider serves both axles, so picking a tab has to reload its value from the tractor.
  // Otherwise it would still show the rear size of about 0.9.
  EXPECT_FLOAT_EQ(slider->GetComponent<eng::ui::Slider>()->value(), front);
}

TEST(MenuScene, TheSilencerQuantityShowsOnItsNumber) {
  GameFixture game;
  Garage g(game);
  game::MenuManager* m = g.menu();
  m->ChangeScreen(19);
  game.StepFrames(1);
  g.TapCard(1);
  ASSERT_TRUE(game.FindObject("SilencerQuantity")->activeInHierarchy());
  g.Tap("INC_Button");
  EXPECT_EQ(m->levelCardQtity, 2);
  // Text and Caption are looked up beneath SilencerQuantity, so widgets of the same name elsewhere
  // cannot be picked by mistake.
  EXPECT_EQ(
      game.FindObject("SilencerQuantity")->transform()->Find("Text")->gameObject()->GetComponent<eng::ui::Text>()->text,
      "2");
  EXPECT_EQ(game.FindObject("SilencerQuantity")
                ->transform()
                ->Find("Caption")
                ->gameObject()
                ->GetComponent<eng::ui::Text>()
                ->text,
            "SILENCERS")
      << "the caption keeps its label";
  EXPECT_EQ(m->listViewCostText->text, "COST: 200");
}

TEST(MenuScene, EveryCardHasAPictureAndEveryListFitsThePool) {
  GameFixture game;
  Garage g(game);
  game::MenuManager* m = g.menu();
  // (The small tractors carry no sound lists; the shipped scene's test covers 40 and 41.)
  m->CurrentVehicle()->PreviewBumper(1);  // accessories, flags and chains need a bumper
  for (int screen : {1, 2, 3, 4, 14, 16, 17, 18, 19, 21, 23, 24, 25, 26, 27, 29, 30, 31, 32}) {
    m->ChangeScreen(screen);
    int shown = 0;
    for (auto& card : m->cardPool) {
      // The pool is shared by the lists, so cards the current screen does not need are inactive
      // and are passed over.
      if (!card->gameObject()->activeSelf()) continue;
      ++shown;
      EXPECT_TRUE(card->iconImage && card->iconImage->texture) << "screen " << screen << " card " << shown;
      EXPECT_FALSE(card->titleText->text.empty());
    }
    // Without this, a screen that shows no cards would pass, as the checks above would never run.
    EXPECT_GT(shown, 0) << "screen " << screen;
  }
  // The loop sees only cards that exist, so items beyond the end of the pool show up only as this
  // message in the log.
  EXPECT_FALSE(game.log().ContainsText("longer than the card pool"));
}

TEST(MenuScene, DraggingEmptySpaceTurnsTheViewButNeverThroughTheFloor) {
  GameFixture game;
  Garage g(game);
  game::GarageCamera* orbit = g.objects.orbit;
  const float yaw = orbit->yaw;
  const eng::vec2 start{640, 420};  // open yard between the controls
  eng::Input::InjectPointerDown(0, start);
  game.StepFrames(1);
  // Positions are absolute, so each step is computed from start; after ten steps the finger is 300
  // right and 600 up.
  for (int i = 1; i <= 10; ++i) {
    eng::Input::InjectPointerMove(0, start + eng::vec2(30.f * i, 60.f * i));  // right and up: turn and tip down
    game.StepFrames(1);
  }
  eng::Input::InjectPointerUp(0, start + eng::vec2(300, 600));
  // Lets the view come to rest, because the yaw read below becomes the baseline for the button
  // drag and the pinch.
  game.StepFrames(60);
  EXPECT_GT(orbit->yaw, yaw + 20.f);
  // The lowest pitch allowed depends on the distance, so the limit is asked for at the current
  // one. The camera's real height is checked as well.
  EXPECT_GE(orbit->pitch, orbit->LowestPitch(orbit->distance) - 1e-3f);
  EXPECT_GT(g.objects.camera->transform()->position().y, orbit->floorY + orbit->minHeightAboveFloor - 1e-3f);

  // A drag that starts on a button belongs to the button.
  const float settled = orbit->yaw;
  eng::vec2 play = g.Centre(game.FindObject("PlayButton"));
  eng::Input::InjectPointerDown(0, play);
  game.StepFrames(1);
  eng::Input::InjectPointerMove(0, play + eng::vec2(-200, 0));
  game.StepFrames(1);
  eng::Input::InjectPointerUp(0, play + eng::vec2(-200, 0));
  game.StepFrames(5);
  EXPECT_NEAR(orbit->yaw, settled, 0.5f);

  // Two fingers spreading apart on empty space zoom in.
  const float before = orbit->distance;
  // The fingers start 160 pixels apart and each moves out 12 a frame for eight frames, ending 352
  // apart. Moving them equally keeps their midpoint still.
  const eng::vec2 a{560, 420}, c{720, 420};
  eng::Input::InjectPointerDown(1, a);
  eng::Input::InjectPointerDown(2, c);
  game.StepFrames(1);
  for (int i = 1; i <= 8; ++i) {
    eng::Input::InjectPointerMove(1, a - eng::vec2(12.f * i, 0));
    eng::Input::InjectPointerMove(2, c + eng::vec2(12.f * i, 0));
    game.StepFrames(1);
  }
  eng::Input::InjectPointerUp(1, a - eng::vec2(96, 0));
  eng::Input::InjectPointerUp(2, c + eng::vec2(96, 0));
  game.StepFrames(2);
  EXPECT_LT(orbit->distance, before * 0.8f) << "a pinch outwards brings the camera closer";
  EXPECT_NEAR(orbit->yaw, settled, 0.5f) << "a pinch does not turn the view";

  // The wheel zooms, within its limits.
  for (int i = 0; i < 30; ++i) {
    eng::Input::InjectScroll(1.f);
    game.StepFrames(1);
  }
  EXPECT_FLOAT_EQ(orbit->distance, orbit->minDistance);
}

TEST(MenuScene, TheShippedMenuSceneStartsWithEveryTractor) {
  GameFixture game;
  game.LoadScene(0);
  game.StepFrames(2);
  auto* m = game.Find<game::MenuManager>(true);
  ASSERT_NE(m, nullptr);
  // With no tractors in the content there is nothing to compare, so the test reports itself
  // skipped instead of failed.
  if (!m->vehicleList || m->vehicleList->vehicleTemplates.empty()) GTEST_SKIP() << "no shipped tractors yet";
  EXPECT_EQ(m->vehicleProfile.size(), m->vehicleList->vehicleTemplates.size());
  for (auto& p : m->vehicleProfile) EXPECT_TRUE(p) << "every template spawns a tractor";
  EXPECT_TRUE(m->driverMotor) << "the driver figure sits on the tractor";
  EXPECT_EQ(m->currencyText->text, "100000");
  EXPECT_EQ(game.log().Count(eng::LogLevel::Error), 0);
  m->CurrentVehicle()->PreviewBumper(1);  // accessories, flags and chains need a bumper
  // The same screens as for the small tractors, plus 40 and 41, the sound lists those lack.
  for (int screen : {1, 2, 3, 4, 14, 16, 17, 18, 19, 21, 23, 24, 25, 26, 27, 29, 30, 31, 32, 40, 41}) {
    m->ChangeScreen(screen);
    int shown = 0;
    for (auto& card : m->cardPool)
      if (card->gameObject()->activeSelf()) {
        ++shown;
        EXPECT_TRUE(card->iconImage->texture) << "screen " << screen << " card " << shown;
      }
    EXPECT_GT(shown, 0) << "screen " << screen;
  }
  EXPECT_FALSE(game.log().ContainsText("longer than the card pool"));
}

}  // namespace

namespace {

// The slow idle turn waits for the player: a finger held on a control (a
// slider being dragged on the paint or tuning screen) is not idle.
TEST(MenuScene, TheViewTurnsByItselfOnlyWhileNoFingerIsDown) {
  GameFixture game;
  Garage g(game);
  game::GarageCamera* orbit = g.objects.orbit;
  const float yaw = orbit->yaw;
  const eng::vec2 upgrade = g.Centre(game.FindObject("UpgradeButton"));
  eng::Input::InjectPointerDown(0, upgrade);
  // Waits well past the idle delay, so a spin that ignored the held finger would have begun.
  game.StepSeconds(orbit->idleSpinDelay + 3.f);
  EXPECT_NEAR(orbit->yaw, yaw, 1e-3f) << "held on a control";
  eng::Input::InjectPointerUp(0, upgrade + eng::vec2(0, 400));  // released off the button: no click
  // The delay must pass again with no finger down; the three extra seconds give the spin time to
  // exceed 5.
  game.StepSeconds(orbit->idleSpinDelay + 3.f);
  EXPECT_GT(orbit->yaw, yaw + 5.f) << "left alone";
}

}  // namespace

namespace {

// After a restart the tuning sliders show the bought tuning of the axle the
// tab picks, so a first touch does not drop the tractor to the slider's
// old place.
TEST(MenuScene, TuningSlidersShowTheTractorsTuning) {
  GameFixture game;
  // Stored before the Garage is built, so the tractors find these values when they spawn, as after
  // a restart. The tractor's name is joined straight to VEHICLE, with no underscore between.
  PrefsStore::SetFloat("Yard0VEHICLE_SUSPENSION_TUNING_FRONT", 0.9f);
  PrefsStore::SetFloat("Yard0VEHICLE_SUSPENSION_TUNING_REAR", 0.2f);
  PrefsStore::SetFloat("Yard0VEHICLE_CAMBER_TUNING_REAR", -4.f);
  Garage g(game);
  g.menu()->ChangeScreen(22);
  game.StepFrames(1);
  eng::GameObject* suspensionGo = game.FindObject("SuspensionSlider");
  eng::GameObject* camberGo = game.FindObject("CamberSlider");
  ASSERT_TRUE(suspensionGo && camberGo);
  auto* suspension = suspensionGo->GetComponent<eng::ui::Slider>();
  auto* camber = camberGo->GetComponent<eng::ui::Slider>();
  EXPECT_FLOAT_EQ(suspension->value(), 0.9f) << "All shows the front axle";
  // No front camber was stored, so the slider shows 0 and not the rear axle's -4.
  EXPECT_FLOAT_EQ(camber->value(), 0.f);
  g.menu()->OnFilterClick(2);  // REAR
  game.StepFrames(1);
  EXPECT_FLOAT_EQ(suspension->value(), 0.2f);
  EXPECT_FLOAT_EQ(camber->value(), -4.f);
  // Switching to the rear moved the slider from 0.9 to 0.2. Had that move counted as the player's,
  // 0.2 could have been written to an axle, so the front must still hold 0.9.
  EXPECT_FLOAT_EQ(g.menu()->CurrentVehicle()->suspensionValueFront, 0.9f) << "moving the sliders changed nothing";
}

}  // namespace
