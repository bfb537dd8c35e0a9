// The driving panel's handlers and read-outs on a real tractor: lights and
// indicators, the stored settings it starts from, volumes, the speedometer
// and gear read-outs, the manual lever's bands, transmission modes, the
// controls modes, the modify panel's speed limit and weight shift, pause,
// and the start button that hides itself.

#include "driving/game_ui_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ads/ads_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/prefs_store.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/vehiclephysics/drive_world.h"
#include "platform/vehiclephysics/vehicle_scene_manager.h"
#include "platform/vehiclephysics/vehicle_settings.h"
#include "scenes/scene_ids.h"
#include "support/game_fixture.h"

namespace {

using game::GameUIManager;
namespace b = eng::ui::build;
using eng::IndicatorsOn;

// Assembles a GameUIManager with hand-made widgets on a real tractor, so tests can call its
// handlers directly and read the outcome. Effects land in several places: the car, the
// VehicleSettings instance, the saved preferences, the audio mixer and the time scale. Settings
// have to be stored and widgets assigned before the first step, because that frame is when the
// manager starts up and applies them. Later changes go through the handlers, and some only show
// after an Update or some simulated time.
struct Panel {
  drive_test::DriveWorld w;
  b::Node canvas;
  GameUIManager* m = nullptr;
  // Stored settings are written before the panel starts.
  explicit Panel(std::function<void()> before = {}) {
    w.Flat();
    w.Tractor();
    // The callback is optional, and calling an empty std::function would throw.
    if (before) before();
    canvas = b::Canvas("Panel");
    // Adding the component before its fields are filled works because nothing steps a frame until
    // the end of the constructor. The gearbox mode objects are left unset, so TransmissionMode
    // also has to cope without them.
    m = canvas.go->AddComponent<GameUIManager>();
    m->speedText = b::Label(canvas, "Speed", "").text();
    m->gearText = b::Label(canvas, "Gear", "").text();
    m->KMHNeedle = b::Empty(canvas, "Needle").transform();
    m->fpsCounterText = b::Label(canvas, "Fps", "").text();
    m->pauseScreen = b::Empty(canvas, "Pause").go;
    m->modifyPanel = b::Empty(canvas, "Modify").go;
    m->speedLimitText = b::Label(canvas, "Limit", "").text();
    m->comText = b::Label(canvas, "Com", "").text();
    m->comSlider = b::Slider(canvas, "ComSlider", -0.5f, 0.5f, 0).Get<eng::ui::Slider>();
    // The handler captures this Panel, so the Panel must stay in place while the slider can fire.
    // The weight-shift reset depends on this connection.
    m->comSlider->onValueChanged.AddListener([this](float v) { m->ChangeCOMPos(v); });
    m->adaptiveCameraToggle = b::Toggle(canvas, "Adaptive", "", true).Get<eng::ui::Toggle>();
    m->highLowScroll = b::Scrollbar(canvas, "Range").Get<eng::ui::Scrollbar>();
    m->gearSlider = b::Scrollbar(canvas, "Lever").Get<eng::ui::Scrollbar>();
    m->steeringWheelRect = b::Empty(canvas, "Wheel").rect;
    m->sideBrakeRect = b::Empty(canvas, "SideBrake").rect;
    m->musicSlider = b::Slider(canvas, "Music", 0, 1, 0).Get<eng::ui::Slider>();
    m->sfxSlider = b::Slider(canvas, "Sfx", 0, 1, 0).Get<eng::ui::Slider>();
    w.Step();
  }
  eng::VehicleController& car() { return *w.car; }
};

TEST(GameUIManager, HeadlightsCycleOffLowHighOff) {
  Panel p;
  // High beam is lit together with low beam, not instead of it. The fourth press shows that the
  // cycle starts over.
  const struct { bool low, high; } steps[] = {{true, false}, {true, true}, {false, false}, {true, false}};
  for (const auto& s : steps) {
    p.m->Headlights();
    EXPECT_EQ(p.car().lowBeamHeadLightsOn, s.low);
    EXPECT_EQ(p.car().highBeamHeadLightsOn, s.high);
  }
}

TEST(GameUIManager, IndicatorsTakeTheLastPressAndAPressAgainTurnsThemOff) {
  Panel p;
  p.m->LeftIndicator();
  EXPECT_EQ(p.car().indicatorsOn, IndicatorsOn::Left);
  // The other side replaces the current one directly, without an off step between.
  p.m->RightIndicator();
  EXPECT_EQ(p.car().indicatorsOn, IndicatorsOn::Right);
  p.m->RightIndicator();
  EXPECT_EQ(p.car().indicatorsOn, IndicatorsOn::Off);
  p.m->HazardLights();
  EXPECT_EQ(p.car().indicatorsOn, IndicatorsOn::All);
  p.m->HazardLights();
  EXPECT_EQ(p.car().indicatorsOn, IndicatorsOn::Off);
  p.m->LeftIndicator();
  // Hazard lights pressed over a running indicator switch to all lamps rather than turning it off.
  p.m->HazardLights();
  EXPECT_EQ(p.car().indicatorsOn, IndicatorsOn::All);
}

TEST(GameUIManager, OnlyAStoredOneShowsTheFrameCounter) {
  const struct {
    int stored;
    bool shown;
  } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The value is read at start-up, so each case needs a new panel.
    Panel p([&] { eng::PrefsStore::SetInt("Show_Fps_UI", c.stored); });
    EXPECT_EQ(p.m->fpsCounterText->gameObject()->activeSelf(), c.shown);
  }
}

TEST(GameUIManager, StartUpReadsTheStoredSettings) {
  Panel p([] {
    eng::PrefsStore::SetInt("VEHICLE_CONTROLS_MODE", 3);
    eng::PrefsStore::SetFloat("Music_Volume", 0.25f);
    eng::PrefsStore::SetFloat("SFX_Volume", 0.5f);
    // This one number serves as both the size and the distance from the corner, for the wheel and
    // the side brake alike.
    eng::PrefsStore::SetFloat("SteeringUIScale", 320.f);
  });
  EXPECT_EQ(p.m->controlsModeIndex, 3);
  EXPECT_EQ(eng::VehicleSettings::Instance().mobileController, eng::VehicleSettings::MobileController::Joystick);
  EXPECT_FLOAT_EQ(p.m->musicSlider->value(), 0.25f);
  EXPECT_FLOAT_EQ(p.m->sfxSlider->value(), 0.5f);
  float db = 0;
  ASSERT_TRUE(p.m->audioMixer);
  ASSERT_TRUE(p.m->audioMixer->GetFloat("MusicVolume", db));
  // The mixer value is 80 * volume - 80, so 0.25 gives -60 and 0.5 gives -40.
  EXPECT_FLOAT_EQ(db, -60.f);
  ASSERT_TRUE(p.m->audioMixer->GetFloat("SfxVolume", db));
  EXPECT_FLOAT_EQ(db, -40.f);
  EXPECT_EQ(p.m->steeringWheelRect->anchoredPosition(), eng::vec2(320, 320));
  EXPECT_EQ(p.m->steeringWheelRect->sizeDelta(), eng::vec2(320, 320));
  EXPECT_EQ(p.m->sideBrakeRect->anchoredPosition(), eng::vec2(320, 320));
  EXPECT_EQ(p.m->sideBrakeRect->sizeDelta(), eng::vec2(320, 320));
  EXPECT_FALSE(p.m->pauseScreen->activeSelf());
  EXPECT_FALSE(p.m->modifyPanel->activeSelf());
}

TEST(GameUIManager, AStoredSteeringSizeOutsideTheUsableRangeIsClamped) {
  const struct {
    float stored, applied;
  } cases[] = {{0, 150}, {-40, 150}, {100000, 450}, {250, 250}, {std::nanf(""), 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Panel p([&] { eng::PrefsStore::SetFloat("SteeringUIScale", c.stored); });
    EXPECT_EQ(p.m->steeringWheelRect->sizeDelta(), eng::vec2(c.applied, c.applied));
  }
}

TEST(GameUIManager, VolumesMapToDecibels) {
  // The scale is linear in decibels, and input outside 0 to 1 is clamped first: -0.2 counts as 0
  // and 1.7 as 1.
  const struct { float value, db; } cases[] = {{0.5f, -40}, {0, -80}, {-0.2f, -80}, {1, 0}, {1.7f, 0}, {0.25f, -60}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(GameUIManager::SetMixerVolume(c.value), c.db) << c.value;
  Panel p;
  p.m->OnMusicVolumeChange(0.5f);
  p.m->OnSfxVolumeChange(0.75f);
  // The handlers also save the raw slider value, not the decibels, so the next start can read it
  // back.
  EXPECT_FLOAT_EQ(eng::PrefsStore::GetFloat("Music_Volume", -1), 0.5f);
  EXPECT_FLOAT_EQ(eng::PrefsStore::GetFloat("SFX_Volume", -1), 0.75f);
  float db = 0;
  p.m->audioMixer->GetFloat("SfxVolume", db);
  EXPECT_FLOAT_EQ(db, -20.f);
}

TEST(GameUIManager, SpeedometerShowsKmhWithTheFakeFactorOrMphWithout) {
  const struct {
    game::DistanceUnit unit;
    const char* text;
    float needle;
  } cases[] = {{game::DistanceUnit::KMPH, "120\n<size=70%>KM/H", 120},
               {game::DistanceUnit::MPH, "62\n<size=70%>M/H", 62}};
  for (const auto& c : cases) {
    Panel p;
    p.m->speedUnitMode = c.unit;
    // The speed is read from the body every frame; hold it still by pinning the tractor's reading.
    p.car().speed = 100.f;
    // Called by hand, because a world step would compute the car's speed again and overwrite the
    // 100.
    p.m->Update();
    EXPECT_EQ(p.m->speedText->text, c.text);
    EXPECT_NEAR(p.m->KMHNeedleRotation, c.needle, 1e-3f);
    float z = p.m->KMHNeedle->localEulerAngles().z;
    // The needle turns by the negative angle, which reads back in the 0 to 360 range: -120 becomes
    // 240.
    EXPECT_NEAR(z, 360.f - c.needle, 1e-2f) << "turned clockwise";
  }
}

TEST(GameUIManager, GearReadOut) {
  Panel p;
  const struct {
    bool neutral, changing;
    int direction, gear;
    const char* text;
  } cases[] = {{false, false, 1, 0, "1"},
               {false, false, 1, 3, "4"},
               {false, true, 1, 2, "N"},
               {true, false, 1, 0, "N"},
               {false, false, -1, 0, "R"}};
  for (const auto& c : cases) {
    p.car().NGear = c.neutral;
    p.car().changingGear = c.changing;
    p.car().direction = c.direction;
    p.car().currentGear = c.gear;
    p.m->Update();
    EXPECT_EQ(p.m->gearText->text, c.text);
  }
}

TEST(GameUIManager, ManualLeverActsOnlyWhenItChangesBand) {
  Panel p;
  p.m->TransmissionMode(2);
  // Sets the lever silently and then calls the handler, so each move runs ChangeGear exactly once.
  auto lever = [&](float v) {
    p.m->gearSlider->SetValueWithoutNotify(v);
    p.m->ChangeGear();
  };
  // The bands are not equal thirds: 0.3 already belongs to the middle one.
  lever(0.3f);  // band 1: neutral
  EXPECT_EQ(p.m->gearDirection, 1);
  EXPECT_TRUE(p.car().NGear);
  EXPECT_TRUE(p.car().semiAutomaticGear);
  // Neutral is cleared by hand so that a handler acting again within the same band would be
  // noticed.
  p.car().NGear = false;
  lever(0.45f);  // the same band: nothing
  EXPECT_FALSE(p.car().NGear);
  lever(0.8f);  // band 2: reverse after the shifting delay
  EXPECT_EQ(p.m->gearDirection, 2);
  EXPECT_TRUE(p.car().changingGear);
  // The shift takes time: changingGear is set at once, while the direction changes only after the
  // delay.
  p.w.Seconds(1.f);
  EXPECT_EQ(p.car().direction, -1);
  lever(0.f);  // band 0: first
  p.w.Seconds(1.f);
  EXPECT_EQ(p.car().direction, 1);
  EXPECT_EQ(p.car().currentGear, 0);
  EXPECT_FALSE(p.car().NGear);
}

TEST(GameUIManager, TransmissionModesSetTheGearboxAndShowTheirControls) {
  Panel p;
  auto* semi = b::Empty(p.canvas, "Semi").go;
  auto* manual = b::Empty(p.canvas, "Manual").go;
  p.m->gearSemiAuto = semi;
  p.m->gearManual = manual;
  const struct {
    int index;
    bool automatic, reverse, semiFlag, semiShown, manualShown;
  } cases[] = {{1, false, false, true, true, false},
               {2, false, false, false, false, true},
               {0, true, true, false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    p.m->TransmissionMode(c.index);
    EXPECT_EQ(eng::VehicleSettings::Instance().automaticGear, c.automatic);
    EXPECT_EQ(eng::VehicleSettings::Instance().autoReverse, c.reverse);
    EXPECT_EQ(p.car().semiAutomaticGear, c.semiFlag);
    EXPECT_EQ(semi->activeSelf(), c.semiShown);
    EXPECT_EQ(manual->activeSelf(), c.manualShown);
  }
  // The index itself is stored even when no mode matches it.
  p.m->TransmissionMode(7);
  EXPECT_EQ(p.m->transmissionIndex, 7);
  EXPECT_TRUE(eng::VehicleSettings::Instance().automaticGear) << "an unknown mode changes nothing else";
}

TEST(GameUIManager, ControlsModesFollowThePanelsTableAndSwitchWrapsToTheWheel) {
  using MC = eng::VehicleSettings::MobileController;
  Panel p;
  const MC table[] = {MC::SteeringWheel, MC::TouchScreen, MC::Gyro, MC::Joystick};
  for (int i = 0; i < 4; ++i) {
    p.m->ChangeControls(i);
    EXPECT_EQ(eng::VehicleSettings::Instance().mobileController, table[i]);
  }
  // The loop ended on mode 3, the last one, so the next switch wraps to 0.
  p.m->SwitchControls();
  EXPECT_EQ(p.m->controlsModeIndex, 0);
  EXPECT_EQ(eng::VehicleSettings::Instance().mobileController, MC::SteeringWheel);
  p.m->ChangeControls(9);
  EXPECT_EQ(eng::VehicleSettings::Instance().mobileController, MC::SteeringWheel) << "unknown mode";
  // The default of -5 is not a valid mode, so getting it back proves that the key was not written.
  EXPECT_EQ(eng::PrefsStore::GetInt("VEHICLE_CONTROLS_MODE", -5), -5) << "switching in play stores nothing";
}

TEST(GameUIManager, SpeedLimitIsAFractionOfTheBaseTopSpeed) {
  Panel p;
  p.car().orgMaxSpeed = 60.f;
  p.car().maxspeed = 60.f;
  p.m->OnModifyState();
  EXPECT_TRUE(p.m->modifyPanel->activeSelf());
  EXPECT_EQ(p.m->baseMaxSpeed, 60.f);
  // The text uses the same 1.2 factor as the speedometer: 60 shows as 72, and the halved limit of
  // 30 as 36.
  EXPECT_EQ(p.m->speedLimitText->text, "Speed Limit : 72KM/H");
  // Moved away from high so that the change of limit has something to put back.
  p.m->highLowScroll->SetValue(1.f);
  p.m->ChangeSpeedLimit(0.5f);
  EXPECT_FLOAT_EQ(p.car().maxspeed, 30.f);
  EXPECT_EQ(p.m->speedLimitText->text, "Speed Limit : 36KM/H");
  EXPECT_EQ(p.m->highLowScroll->value(), 0.f) << "the range lever goes back to high";
  // Closing and opening again keeps the base: later limits stay fractions of it.
  p.m->OnModifyState();
  p.m->OnModifyState();
  EXPECT_EQ(p.m->baseMaxSpeed, 60.f);
  EXPECT_EQ(p.m->speedLimitText->text, "Speed Limit : 36KM/H");
}

TEST(GameUIManager, WeightShiftMovesTheCentreOfMassAndResetPutsItBack) {
  Panel p;
  ASSERT_TRUE(p.car().COM);
  p.m->ChangeCOMPos(0.25f);
  // The shift is subtracted from the resting z of 0.119, so 0.25 puts the centre of mass at
  // -0.131.
  EXPECT_NEAR(p.car().COM->localPosition().z, 0.119f - 0.25f, 1e-6f);
  EXPECT_EQ(p.m->comText->text, "Vehicle Body Weight Shift: 0.25");
  EXPECT_FALSE(p.m->adaptiveCameraToggle->isOn());
  // ChangeCOMPos was called directly, so the slider still stands at 0. Moving it silently gives
  // the reset a real change to make, which then runs the listener.
  p.m->comSlider->SetValueWithoutNotify(0.25f);
  p.m->ResetCOM_Vehicle();
  EXPECT_EQ(p.m->comSlider->value(), 0.f);
  EXPECT_NEAR(p.car().COM->localPosition().z, 0.119f, 1e-6f) << "the slider's handler moved it back";
  EXPECT_EQ(p.m->comText->text, "Vehicle Body Weight Shift: 0.00");
  EXPECT_TRUE(p.m->adaptiveCameraToggle->isOn());
}

TEST(GameUIManager, PauseIsTheTimeScale) {
  Panel p;
  p.m->PauseState(true);
  EXPECT_TRUE(p.m->pauseScreen->activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  p.m->PauseState(false);
  EXPECT_FALSE(p.m->pauseScreen->activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST(GameUIManager, StartEngineTogglesTheEngineAndHidesOnlyItsOwnObject) {
  Panel p;
  b::Node button = b::Empty(p.canvas, "StartButton");
  // A second manager sits on the button itself, with no widgets assigned. StartEngine hides the
  // object that carries the component, so calling it on the main panel's manager would hide the
  // whole canvas.
  auto* own = button.go->AddComponent<GameUIManager>();
  p.w.Step();
  // StartEngine is a toggle, so the engine has to be off for the call to start it.
  p.car().KillEngine();
  own->StartEngine();
  EXPECT_TRUE(p.car().engineRunning);
  EXPECT_FALSE(button.go->activeSelf());
  EXPECT_TRUE(p.canvas.go->activeSelf());
}

TEST(GameUIManager, AssistsAndDrivetrainAndNoTractorIsHarmless) {
  Panel p;
  // Compared with the values before the calls, so the test does not depend on the car's defaults.
  bool abs = p.car().ABS, esp = p.car().ESP, tcs = p.car().TCS, sh = p.car().steeringHelper;
  p.m->ABS_Assist();
  p.m->ESP_Assist();
  p.m->TCS_Assist();
  p.m->SH_Assist();
  EXPECT_EQ(p.car().ABS, !abs);
  EXPECT_EQ(p.car().ESP, !esp);
  EXPECT_EQ(p.car().TCS, !tcs);
  EXPECT_EQ(p.car().steeringHelper, !sh);
  const eng::WheelType types[] = {eng::WheelType::RWD, eng::WheelType::FWD, eng::WheelType::AWD};
  for (int i = 0; i < 3; ++i) {
    p.m->DriveTrainMode(i);
    EXPECT_EQ(p.car().wheelType, types[i]);
  }
  // An index outside the table is stored but leaves the drive type from the last valid call.
  p.m->DriveTrainMode(5);
  EXPECT_EQ(p.m->driveTrainIndex, 5);
  EXPECT_EQ(p.car().wheelType, eng::WheelType::AWD);

  // From here on no player vehicle is registered. The handlers must return without touching a car,
  // and reaching the end is the whole check.
  eng::VehicleSceneManager::Instance()->DeRegisterPlayer();
  p.m->Headlights();
  p.m->ChangeGear();
  p.m->DoHorn();
  p.m->OnModifyState();
  p.w.Step();  // the frame update stops after the pulse
  SUCCEED();
}

TEST(GameUIManager, GoingBackToTheMenuRestoresTimeAndHandsTheAdsBackToTheMenu) {
  for (bool withAds : {true, false}) {
    SCOPED_TRACE(withAds);
    // A full fixture is used instead of Panel, because the test really loads the menu scene.
    testing_support::GameFixture game;
    game::AdsManager* ads = nullptr;
    if (withAds) {
      ads = eng::GameObject::Create("AdsManager")->AddComponent<game::AdsManager>();
      game.StepFrames(1);
      // Each value is set to the opposite of what the menu needs, so the checks below can tell
      // that leaving the drive restored it.
      ads->isShowTimedAd = false;
      ads->adTimer = 42;
      ads->LoadBannerAd();
    }
    // This manager has neither widgets nor a tractor, so pausing and leaving have to work without
    // them.
    auto* m = eng::GameObject::Create("Panel")->AddComponent<GameUIManager>();
    game.StepFrames(1);
    m->PauseState(true);
    m->GoToMainMenu();
    // Checked before any frame is stepped: time has to run again by the time the call returns, not
    // only once the menu has loaded.
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    if (ads) {
      EXPECT_TRUE(ads->isShowTimedAd);
      EXPECT_EQ(ads->adTimer, 0.f);
      EXPECT_EQ(ads->_bannerView, nullptr);
    }
    game.StepFrames(2);
    EXPECT_EQ(game.runtime().scenes().activeScene()->buildIndex(), game::kMenuScene);
  }
}

}  // namespace
