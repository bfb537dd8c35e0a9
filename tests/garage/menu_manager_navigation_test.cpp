// The garage's screen machine: which objects each screen shows, where the
// shared back button leads and what it undoes, the device back key and the
// fading message line.

#include <gtest/gtest.h>

#include "garage/garage_rig.h"
#include "platform/core/prefs_store.h"
#include "platform/input/input.h"
#include "vehicle/vehicle_profile.h"

namespace {

using garage_rig::Rig;
using testing_support::GameFixture;

// The tests move a MenuManager between screens with ChangeScreen and the back button, then compare
// currentScreenIndex and the list of visible objects with what is expected. ShownScreens gathers
// that list with the help of Shown, which counts a missing reference as hidden. The screens share
// one back button whose action is replaced when a known screen opens, so where back leads depends
// on the last known screen. Key presses and the message fade advance only when the test steps
// frames.
bool Shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }

// Every object DisableScreens owns, by name, with whether it shows.
std::vector<std::string> ShownScreens(const game::MenuManager& m) {
  std::vector<std::string> out;
  // The order here is the order of the result, and the tests compare whole vectors, so expected
  // lists must follow it: screen 9 gives upgrade before stats. The exit, decal and purchase panels
  // are left out because DisableScreens does not touch them.
  const std::pair<const char*, const eng::Ref<eng::GameObject>*> all[] = {{"garage", &m.garageScreen},
                                                                          {"settings", &m.settingsScreen},
                                                                          {"list", &m.customizeSceen},
                                                                          {"paint", &m.paintScreen},
                                                                          {"upgrade", &m.upgradeScreen},
                                                                          {"shop", &m.shopScreen},
                                                                          {"playmode", &m.playmodeSelectionScreen},
                                                                          {"missions", &m.missionSelectionScreen},
                                                                          {"weather", &m.weatherSelectionScreen},
                                                                          {"tuning", &m.tuningScreen},
                                                                          {"stats", &m.vehicleStates},
                                                                          {"quantity", &m.levelCardQuantityGo},
                                                                          {"filters", &m.listViewFilterPanel},
                                                                          {"tyreSize", &m.tireSizeWidthPanel},
                                                                          {"tochan", &m.tochanSelectionScreen}};
  for (const auto& [name, ref] : all)
    if (Shown(*ref)) out.push_back(name);
  return out;
}

TEST(GarageNavigation, StartsOnTheHomeScreenWithTheTopIcons) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  EXPECT_EQ(m->currentScreenIndex, 0);
  EXPECT_EQ(ShownScreens(*m), (std::vector<std::string>{"garage", "stats"}));
  EXPECT_FALSE(Shown(m->backBtnGo));
  EXPECT_TRUE(Shown(m->garageTopIconsRoot));
  EXPECT_FALSE(Shown(m->exitScreen));
}

TEST(GarageNavigation, EachScreenShowsItsObjectsAndTheBackButtonLeadsToItsParent) {
  struct Case {
    int screen;
    std::vector<std::string> shown;
    int back;
  };
  using V = std::vector<std::string>;
  // Screen 0 is missing because home hides the back button, and 33 because it is an unknown screen
  // with a test of its own. The last column is the parent, so a chain such as 5 to 2 to 1 to 0 can
  // be read from the rows.
  const Case cases[] = {
      {1, V{"list"}, 0},
      {2, V{"list"}, 1},
      {3, V{"list"}, 1},
      {4, V{"list"}, 1},
      {5, V{"paint"}, 2},
      {6, V{"paint"}, 2},
      {7, V{"paint"}, 2},
      {8, V{"paint"}, 2},
      {9, V{"upgrade", "stats"}, 0},
      {10, V{"shop"}, 0},
      {11, V{"settings"}, 0},
      {12, V{"playmode"}, 0},
      {13, V{"missions"}, 12},
      {14, V{"list"}, 1},
      {15, V{"paint"}, 2},
      {16, V{"list", "filters", "tyreSize"}, 1},
      {17, V{"list"}, 1},
      {18, V{"list"}, 1},
      {19, V{"list"}, 1},
      {20, V{"paint"}, 2},
      {21, V{"list", "filters"}, 1},
      {22, V{"tuning", "filters"}, 1},
      {23, V{"list", "filters"}, 1},
      {24, V{"list", "filters"}, 1},
      {25, V{"list", "filters"}, 1},
      {26, V{"list", "filters"}, 1},
      {27, V{"list", "filters"}, 1},
      {28, V{"tochan"}, 12},
      {29, V{"list"}, 1},
      {30, V{"list"}, 1},
      {31, V{"list"}, 1},
      {32, V{"list"}, 1},
      {34, V{"weather"}, 12},
      {40, V{"list"}, 1},
      {41, V{"list"}, 1},
  };
  GameFixture game({.gameScenes = false});
  eng::PrefsStore::SetInt("Rig0_BUMPER", 1);  // the accessory and flag lists need a bumper with mounts
  Rig rig;
  auto* m = rig.Load(game);
  for (const Case& k : cases) {
    SCOPED_TRACE("screen " + std::to_string(k.screen));
    // The loop jumps straight from the previous row's parent, so back cannot be relying on the
    // path taken. Screen 5, for example, is opened from 1 here and still has to lead back to 2.
    m->ChangeScreen(k.screen);
    EXPECT_EQ(m->currentScreenIndex, k.screen);
    EXPECT_EQ(ShownScreens(*m), k.shown);
    EXPECT_TRUE(Shown(m->backBtnGo));
    EXPECT_FALSE(Shown(m->garageTopIconsRoot));
    EXPECT_EQ(m->backButton->onClick.listenerCount(), 1) << "the back action replaces, never adds";
    // Checking the first name is enough, since the list object comes before the filters and the
    // tyre size panel in the table of ShownScreens.
    if (k.shown[0] == "list") {
      EXPECT_FALSE(Shown(m->listViewPurchaseRoot)) << "a list opens without the purchase panel";
    }
    rig.Back();
    EXPECT_EQ(m->currentScreenIndex, k.back);
  }
}

TEST(GarageNavigation, BackFromTheWeatherChoiceAlwaysLeadsToThePlayModes) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  m->PlayButton();
  m->MissionModeButton();
  EXPECT_EQ(m->currentScreenIndex, 13);
  m->ChangeScreen(34);  // a level was chosen
  rig.Back();
  EXPECT_EQ(m->currentScreenIndex, 12) << "not back to the level grid";
  rig.Back();
  EXPECT_EQ(m->currentScreenIndex, 0);
  EXPECT_FALSE(Shown(m->backBtnGo));
  EXPECT_TRUE(Shown(m->garageTopIconsRoot));
}

TEST(GarageNavigation, AnUnknownScreenHidesEverythingAndKeepsTheBackAction) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  // Opening a known screen first puts a back action with a known target, screen 1, on the button.
  // The unknown screen then has something to leave in place.
  m->ChangeScreen(16);
  m->ChangeScreen(33);
  EXPECT_EQ(m->currentScreenIndex, 33);
  EXPECT_TRUE(ShownScreens(*m).empty());
  rig.Back();  // still the tyre list's action: back to the customise menu
  EXPECT_EQ(m->currentScreenIndex, 1);
}

TEST(GarageNavigation, DisableScreensLeavesTheOverlaysAlone) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  // These three are switched on by hand, so if DisableScreens reached them the checks below would
  // see them go dark.
  m->exitScreen->SetActive(true);
  m->decalScreen->SetActive(true);
  m->listViewPurchaseRoot->SetActive(true);
  m->DisableScreens();
  EXPECT_TRUE(ShownScreens(*m).empty());
  EXPECT_TRUE(Shown(m->exitScreen));
  EXPECT_TRUE(Shown(m->decalScreen));
  EXPECT_TRUE(Shown(m->listViewPurchaseRoot));
}

TEST(GarageNavigation, TheBackKeyTogglesTheExitConfirmationOverAnyScreen) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  // Home is included because it has no back button of its own, and the key has to work there too.
  for (int screen : {0, 1, 16, 34}) {
    SCOPED_TRACE("screen " + std::to_string(screen));
    m->ChangeScreen(screen);
    // Taken before the key press, so that both opening and closing the confirmation can be
    // compared with the same picture of the screen below.
    const auto beneath = ShownScreens(*m);
    // A key press spans frames: down in one, up in the next.
    eng::Input::InjectKeyDown(eng::KeyCode::Escape);
    game.StepFrames(1);
    eng::Input::InjectKeyUp(eng::KeyCode::Escape);
    EXPECT_TRUE(Shown(m->exitScreen));
    EXPECT_EQ(m->currentScreenIndex, screen);
    EXPECT_EQ(ShownScreens(*m), beneath);
    // The key is already released during these frames. A toggle tied to the key being held or
    // released would close the confirmation again here.
    game.StepFrames(3);
    EXPECT_TRUE(Shown(m->exitScreen)) << "only the frame the key goes down toggles";
    eng::Input::InjectKeyDown(eng::KeyCode::Escape);
    game.StepFrames(1);
    eng::Input::InjectKeyUp(eng::KeyCode::Escape);
    // The release needs a frame of its own, or the next round's press would not be seen as a new
    // one.
    game.StepFrames(1);
    EXPECT_FALSE(Shown(m->exitScreen));
    EXPECT_EQ(ShownScreens(*m), beneath);
  }
  // Unlike the key, this call sets the state it is given instead of toggling it.
  m->ExitScreenState(true);
  EXPECT_TRUE(Shown(m->exitScreen));
  m->ExitScreenState(false);
  EXPECT_FALSE(Shown(m->exitScreen));
}

TEST(GarageNavigation, TheMessageStaysOneAndAHalfSecondsThenFades) {
  GameFixture game({.gameScenes = false, .frameTime = 0.05f});
  Rig rig;
  auto* m = rig.Load(game);
  EXPECT_FLOAT_EQ(m->msgText->color.a, 0.f) << "the first frame makes the line transparent";
  EXPECT_FLOAT_EQ(m->msgBgImg->color.a, 0.f);

  m->ShowMsg("HELLO");
  EXPECT_EQ(m->msgText->text, "HELLO");
  // At 0.05 s per frame this is 28 frames, just short of the 1.5 s at which the fade begins.
  game.StepSeconds(1.4f);
  EXPECT_FLOAT_EQ(m->msgText->color.a, 1.f);
  EXPECT_FLOAT_EQ(m->msgBgImg->color.a, 0.8f) << "full strength is the scene's own colour";
  // The fade lasts 0.5 s, so 0.25 s into it the text is at 0.5 and the background at 0.8 * 0.5 =
  // 0.4. One frame is worth 0.1 of the text's opacity, so the tolerance of 0.01 would catch a fade
  // that is a frame early or late.
  game.StepSeconds(0.35f);  // 1.75 s: half way through the fade
  EXPECT_NEAR(m->msgText->color.a, 0.5f, 0.01f);
  EXPECT_NEAR(m->msgBgImg->color.a, 0.4f, 0.01f);
  EXPECT_FLOAT_EQ(m->msgText->color.r, 1.f) << "only the opacity fades";

  // A second message during the fade restarts the full 1.5 seconds.
  m->ShowMsg("AGAIN");
  // Without the restart the line would by now be 1.75 + 1.4 = 3.15 s old and long gone.
  game.StepSeconds(1.4f);
  EXPECT_FLOAT_EQ(m->msgText->color.a, 1.f);
  // 2.1 s after the second message, past the 2.0 s at which the fade ends, so the opacity has to
  // rest at exactly 0 and not go below it.
  game.StepSeconds(0.7f);
  EXPECT_FLOAT_EQ(m->msgText->color.a, 0.f);
  // Remembered after the fade has ended. A timer that kept counting would be a full second lower
  // at the next check.
  const float settled = m->mgsTimer;
  game.StepSeconds(1.f);
  EXPECT_FLOAT_EQ(m->mgsTimer, settled) << "the timer stops once it is below zero";
}

TEST(GarageNavigation, BackDropsThePreviewOfTheScreenBeingLeft) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  game::VehicleProfile* t = m->CurrentVehicle();
  ASSERT_NE(t, nullptr);
  m->ChangeScreen(1);
  rig.TapCard(1);  // bumpers
  ASSERT_EQ(m->currentScreenIndex, 3);
  // In the bumper list a tap only previews: the profile's index changes to 2 and the purchase
  // panel opens, but nothing is bought. Back therefore has the stored index 0 to return to.
  rig.TapCard(2);
  EXPECT_EQ(t->bumperIndex, 2);
  EXPECT_TRUE(Shown(m->listViewPurchaseRoot));
  rig.Back();
  EXPECT_EQ(m->currentScreenIndex, 1);
  EXPECT_EQ(t->bumperIndex, 0) << "the stored bumper is back";
  EXPECT_FALSE(Shown(m->listViewPurchaseRoot));
}

TEST(GarageNavigation, LeavingTheSilencerListResetsTheQuantity) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  m->ChangeScreen(19);
  rig.TapCard(1);
  // The quantity starts at 1, so two increments make 3. Both the number and its label have to
  // return to 1 on leaving, or the next visit would begin with the old count.
  m->incItemQtty();
  m->incItemQtty();
  EXPECT_EQ(m->levelCardQtity, 3);
  EXPECT_EQ(m->levelCardQtity_Text->text, "3");
  rig.Back();
  EXPECT_EQ(m->levelCardQtity, 1);
  EXPECT_EQ(m->levelCardQtity_Text->text, "1");
  EXPECT_FALSE(Shown(m->levelCardQuantityGo));
}

TEST(GarageNavigation, EveryBackMoveStopsTheSoundSample) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  // Screen 3 is the bumper list, which shows that the stop belongs to the back move in general and
  // not to a particular screen.
  for (int screen : {40, 41, 3}) {
    SCOPED_TRACE("screen " + std::to_string(screen));
    m->ChangeScreen(screen);
    // The sample is started by hand, so the test does not depend on which card of a screen would
    // play one.
    m->testAudioS->SetClip(garage_rig::Clip("sample"));
    m->testAudioS->Play();
    // Without this the final check would also pass for a source that had never started.
    ASSERT_TRUE(m->testAudioS->isPlaying());
    rig.Back();
    EXPECT_FALSE(m->testAudioS->isPlaying());
  }
}

}  // namespace
