// The game's additions to the vehicle package: drive tables, the range
// lever and the other on-screen control handlers, horn and sound routing,
// wheel-model placement, the trolley's one-time set-up, Tochan smoke and
// the adaptive chase camera.

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/touch_joystick.h"
#include "platform/input/virtual_axes.h"
#include "platform/render/particle_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehiclephysics/drive_button.h"
#include "platform/vehiclephysics/drive_world.h"
#include "platform/vehiclephysics/exhaust_effect.h"
#include "platform/vehiclephysics/mobile_drive_buttons.h"
#include "platform/vehiclephysics/vehicle_camera.h"
#include "platform/vehiclephysics/vehicle_drivetrain.h"
#include "platform/vehiclephysics/vehicle_scene_manager.h"

namespace {

using drive_test::DriveWorld;
using eng::vec3;
using eng::WheelCorner;
using eng::WheelType;

// The right-only column is the left-only one mirrored within each axle. For RWD, "-BDB" swaps FL
// with FR and RL with RR to give "B-BD". A change to one column therefore needs the matching
// change in the other.
TEST(DriveTables, OneSideDriveDrivesAndBrakesTheRightCorners) {
  // Corners in the order FL, FR, RL, RR; D driven, B braked, - neither.
  struct Case {
    WheelType type;
    const char* leftOnly;
    const char* rightOnly;
  };
  const Case cases[] = {
      {WheelType::FWD, "DB-B", "BDB-"},
      {WheelType::RWD, "-BDB", "B-BD"},
      {WheelType::AWD, "DBDB", "BDBD"},
      {WheelType::BIASED, "-B-B", "B-B-"},
  };
  // Driven is tested first, so a corner with both flags set would read D.
  auto code = [](eng::OneSideDrive d) { return d.driven ? 'D' : d.braked ? 'B' : '-'; };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    // The cast ties the string index to the enum value, so reordering WheelCorner would shift
    // every row of the table.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(code(eng::LeftOnlyDrive(c.type, WheelCorner(i))), c.leftOnly[i]) << "corner " << i;
      EXPECT_EQ(code(eng::RightOnlyDrive(c.type, WheelCorner(i))), c.rightOnly[i]) << "corner " << i;
    }
  }
}

// Shares are fractions of the whole torque, so the four wheels add up to 1. The bias is the rear
// axle's percentage: 70 leaves 30 for the front, hence 0.15 on each front wheel and 0.35 on each
// rear one.
TEST(DriveTables, NormalDriveSplitsTheTorqueByLayout) {
  struct Case {
    WheelType type;
    float bias;
    float front, rear;  // per wheel
  };
  const Case cases[] = {{WheelType::FWD, 0, 0.5f, 0.f},
                        {WheelType::RWD, 0, 0.f, 0.5f},
                        {WheelType::AWD, 0, 0.25f, 0.25f},
                        {WheelType::BIASED, 70, 0.15f, 0.35f}};
  for (const Case& c : cases) {
    // One wheel per axle is sampled, each from a different side, since normal drive has no left or
    // right preference.
    EXPECT_FLOAT_EQ(eng::NormalDriveShare(c.type, WheelCorner::FrontLeft, c.bias), c.front);
    EXPECT_FLOAT_EQ(eng::NormalDriveShare(c.type, WheelCorner::RearRight, c.bias), c.rear);
  }
}

// Takes the "-B-B" row of the table above through the real controller, down to the torques that
// reach the wheel colliders.
TEST(DriveTables, BiasedLeftOnlyDrivesNothingAndHoldsTheRightSide) {
  DriveWorld w;
  w.Flat();
  w.Tractor();
  w.car->wheelType = WheelType::BIASED;
  w.car->gasInput = 1;
  w.car->leftWheelOnly = true;
  w.Seconds(0.5f);
  for (eng::VehicleWheel* vw : w.car->AllWheels()) {
    eng::WheelCollider* wc = vw->wheelCollider();
    // Gas is fully on, so zero here means the torque is withheld and not merely unasked for.
    EXPECT_EQ(wc->motorTorque, 0.f) << vw->gameObject()->name();
    // The right wheels get the full brakeTorque although the test never touches brakeInput: the
    // hold comes from leftWheelOnly alone.
    EXPECT_EQ(wc->brakeTorque, eng::IsLeft(vw->corner) ? 0.f : w.car->brakeTorque) << vw->gameObject()->name();
  }
}

// --- on-screen controls ---

struct Controls {
  // The constructor fills this world with a floor, a tractor and the buttons. The raw pointers
  // below only refer to objects created in it and are never deleted here.
  DriveWorld w;
  eng::MobileDriveButtons* buttons = nullptr;
  eng::DriveButton *gas, *gradual, *brake, *left, *right, *leftOnly, *rightOnly;
  Controls() {
    w.Flat();
    w.Tractor();
    auto* go = eng::GameObject::Create("Controls");
    // Each button is a child of the controls object and gets its RectTransform before its
    // DriveButton. Only x and y of the position are used.
    auto button = [&](const char* name, vec3 pos) {
      auto* b = eng::GameObject::Create(name, go->transform());
      b->AddComponent<eng::ui::RectTransform>()->SetAnchoredPosition(eng::vec2(pos.x, pos.y));
      return b->AddComponent<eng::DriveButton>();
    };
    // Both gas buttons share one spot because a gas mode shows one and hides the other.
    gas = button("Gas", {900, 100, 0});
    gradual = button("GradualGas", {900, 100, 0});
    brake = button("Brake", {700, 100, 0});
    left = button("Left", {100, 100, 0});
    right = button("Right", {250, 100, 0});
    leftOnly = button("LeftOnly", {100, 300, 0});
    rightOnly = button("RightOnly", {250, 300, 0});
    // The handler comes last and is fully wired before the first step, so it starts with all its
    // buttons known.
    buttons = go->AddComponent<eng::MobileDriveButtons>();
    buttons->gasButton = gas;
    buttons->gradualGasButton = gradual;
    buttons->brakeButton = brake;
    buttons->leftButton = left;
    buttons->rightButton = right;
    buttons->leftGasOnlyButton = leftOnly;
    buttons->rightGasOnlyButton = rightOnly;
    // Keys stay out of it by default, so a test sees button input alone unless it switches the
    // keyboard on.
    buttons->readKeyboard = false;
    w.Step();  // the tractor registers itself, the controls start
  }
};

// LOW is a quarter of the base top speed: 40 gives 10. Zero and below select HIGH, anything above
// zero up to 1 selects LOW.
TEST(DriveControls, RangeLeverPicksHighOrLowFromTheBaseTopSpeed) {
  struct Case {
    float value;
    eng::HighLowGear gear;
    float topSpeed;
  };
  // Base top speed 40; every case starts from a limit of 30 set elsewhere.
  const Case cases[] = {
      {0.f, eng::HighLowGear::HIGH, 40.f},   {0.01f, eng::HighLowGear::LOW, 10.f}, {1.f, eng::HighLowGear::LOW, 10.f},
      {-0.4f, eng::HighLowGear::HIGH, 40.f}, {1.5f, eng::HighLowGear::HIGH, 30.f},  // beyond the lever: no change
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Controls k;
    // The lever acts on the active player vehicle, so the rows mean nothing unless that is this
    // tractor.
    ASSERT_EQ(eng::VehicleSceneManager::Instance()->activePlayerVehicle.get(), k.w.car);
    // Set after the controls have started and recorded 40. Were the lever to work from the current
    // limit, LOW would give 7.5 instead of 10.
    k.w.car->maxspeed = 30.f;
    k.buttons->OnHighLowGear(c.value);
    EXPECT_EQ(k.buttons->orgMaxSpeed, 40.f);
    EXPECT_EQ(k.buttons->highLowGear, c.gear);
    EXPECT_FLOAT_EQ(k.w.car->maxspeed, c.topSpeed);
  }
}

TEST(DriveControls, GasModeControlsModeAndTilt) {
  Controls k;
  k.buttons->GasMode(0);
  EXPECT_FALSE(k.gas->activeState());
  EXPECT_TRUE(k.gradual->activeState());
  k.buttons->GasMode(1);
  EXPECT_TRUE(k.gas->activeState());
  EXPECT_FALSE(k.gradual->activeState());
  // An index outside the two modes is stored as it is, and the plain gas button stays shown.
  k.buttons->GasMode(7);
  EXPECT_EQ(k.buttons->gasModeIndex, 7);
  EXPECT_TRUE(k.gas->activeState());

  using MC = eng::VehicleSettings::MobileController;
  // Five switches for four modes: the last entry checks that TouchScreen wraps round to
  // SteeringWheel.
  const MC order[] = {MC::SteeringWheel, MC::Gyro, MC::Joystick, MC::TouchScreen, MC::SteeringWheel};
  for (MC expected : order) {
    k.buttons->SwitchControls();
    EXPECT_EQ(eng::VehicleSettings::Instance().mobileController, expected);
  }
  // Tilt hides the steering buttons and puts the brake where the left one was.
  eng::VehicleSettings::Instance().mobileController = MC::Gyro;
  // The setting is picked up during a frame, so the layout changes only after a step.
  k.w.Step();
  EXPECT_FALSE(k.left->activeState());
  auto* brakeRect = k.brake->gameObject()->GetComponent<eng::ui::RectTransform>();
  EXPECT_EQ(brakeRect->anchoredPosition(), eng::vec2(100, 100));
  eng::VehicleSettings::Instance().mobileController = MC::TouchScreen;
  k.w.Step();
  EXPECT_TRUE(k.left->activeState());
  // The brake returns to its own place, so its original position has to survive the time spent in
  // tilt mode.
  EXPECT_EQ(brakeRect->anchoredPosition(), eng::vec2(700, 100));
}

TEST(DriveControls, ButtonsDriveTheRegisteredTractorUnlessItIsDrivenElsewhere) {
  Controls k;
  k.gas->input = 0.4f;
  k.gradual->input = 0.3f;
  k.right->input = 1.f;
  k.leftOnly->input = 0.2f;
  k.rightOnly->input = 0.05f;
  for (eng::DriveButton* b : {k.gas, k.gradual, k.right, k.leftOnly, k.rightOnly}) b->gravity = 0;  // hold still
  k.w.Step();
  // The two gas buttons add up: 0.4 + 0.3 = 0.7.
  EXPECT_NEAR(k.w.car->gasInput, 0.7f, 1e-5f);
  EXPECT_EQ(k.w.car->steerInput, 1.f);
  // The one-side buttons act as switches with a threshold: 0.2 counts as pressed, 0.05 does not.
  EXPECT_TRUE(k.w.car->leftWheelOnly);
  EXPECT_FALSE(k.w.car->rightWheelOnly);

  k.w.car->externalController = true;
  k.w.car->gasInput = 0.f;
  // The buttons still hold their 0.7 of gas, so any write from the controls would show up here.
  k.w.Step();
  EXPECT_EQ(k.w.car->gasInput, 0.f) << "an externally driven tractor keeps its own inputs";
}

// Analogue axes take the value of larger magnitude and keep its sign, while a one-side flag set by
// either driver stays set.
TEST(DriveControls, TwoDriversMergeWithTheLargerInputWinningPerAxis) {
  eng::VehicleInputs touch, keys;
  touch.gasInput = 0.4f;
  touch.steerInput = -0.3f;
  touch.leftWheelOnly = true;
  keys.gasInput = 0.9f;
  keys.brakeInput = 0.2f;
  keys.steerInput = 0.8f;
  keys.handbrakeInput = 1.f;
  // Both argument orders must give the same result, so neither driver has priority.
  for (bool swapped : {false, true}) {
    eng::VehicleInputs m = swapped ? eng::MergeLargest(keys, touch) : eng::MergeLargest(touch, keys);
    EXPECT_EQ(m.gasInput, 0.9f);
    EXPECT_EQ(m.brakeInput, 0.2f);
    EXPECT_EQ(m.steerInput, 0.8f) << "the larger steer, its own sign: no fighting, no sum past full lock";
    EXPECT_EQ(m.handbrakeInput, 1.f);
    EXPECT_TRUE(m.leftWheelOnly);
  }
  // A plain maximum would pick 0.5 here. Comparing magnitudes picks -0.9, a case the steering
  // values above cannot tell apart.
  keys.steerInput = -0.9f;
  touch.steerInput = 0.5f;
  EXPECT_EQ(eng::MergeLargest(touch, keys).steerInput, -0.9f);
}

TEST(DriveControls, KeyboardAndTouchTogetherNeverAddUp) {
  Controls k;
  k.buttons->readKeyboard = true;
  k.right->input = 1.f;
  k.right->gravity = 0;
  eng::Input::InjectKeyDown(eng::KeyCode::D);
  // A full second gives the key axis time to reach its end. A sum with the button would then ask
  // for 2.
  k.w.Seconds(1.f);
  EXPECT_EQ(k.w.car->steerInput, 1.f);
  // Opposite directions: the larger wins instead of cancelling out.
  k.right->input = 0.3f;
  eng::Input::InjectKeyUp(eng::KeyCode::D);
  eng::Input::InjectKeyDown(eng::KeyCode::A);
  k.w.Seconds(1.f);
  // Adding 0.3 and -1 would give -0.7, so an exact -1 shows that the button's share is dropped.
  EXPECT_EQ(k.w.car->steerInput, -1.f);
  // Injected keys live in the static Input state and A is still down, so it is cleared before the
  // next test.
  eng::Input::Reset();
}

TEST(DriveControls, OnADesktopTheArrowKeysStandInForTheTilt) {
  Controls k;
  k.buttons->readKeyboard = true;
  eng::VehicleSettings::Instance().mobileController = eng::VehicleSettings::MobileController::Gyro;
  eng::Input::InjectKeyDown(eng::KeyCode::LeftArrow);
  k.w.Seconds(1.f);
  EXPECT_EQ(k.w.car->steerInput, -1.f);
  EXPECT_FALSE(k.left->activeState()) << "tilt mode has no steering buttons";
  eng::Input::Reset();
}

TEST(DriveControls, JoystickModeSteersFromThePublishedAxis) {
  Controls k;
  auto* stickObj = eng::GameObject::Create("Stick");
  stickObj->AddComponent<eng::ui::RectTransform>();
  k.buttons->joystick = stickObj->AddComponent<eng::TouchJoystick>();
  eng::VehicleSettings::Instance().mobileController = eng::VehicleSettings::MobileController::Joystick;
  // Publishes the axis directly, in place of a finger on the stick.
  eng::VirtualAxes::SetAxis(eng::VirtualAxes::kHorizontal, -0.6f);
  k.w.Step();
  EXPECT_FLOAT_EQ(k.w.car->steerInput, -0.6f);
  eng::VehicleSettings::Instance().mobileController = eng::VehicleSettings::MobileController::TouchScreen;
  // The test leaves the axis at -0.6, so the zero below comes from the change of mode.
  k.w.Step();
  EXPECT_EQ(k.w.car->steerInput, 0.f) << "a hidden joystick does not steer";
  eng::Input::Reset();
}

TEST(DriveControls, KeyboardDrivesThroughTheSamePath) {
  Controls k;
  k.buttons->readKeyboard = true;
  eng::Input::InjectKeyDown(eng::KeyCode::W);
  eng::Input::InjectKeyDown(eng::KeyCode::D);
  k.w.Seconds(1.f);
  EXPECT_GT(k.w.car->gasInput, 0.9f);
  EXPECT_GT(k.w.car->steerInput, 0.9f);
  eng::Input::InjectKeyUp(eng::KeyCode::W);
  eng::Input::InjectKeyUp(eng::KeyCode::D);
  // A single press, not a hold: the lights must still be on a second later.
  eng::Input::InjectKeyPress(eng::KeyCode::L);
  k.w.Seconds(1.f);
  EXPECT_EQ(k.w.car->gasInput, 0.f);
  EXPECT_TRUE(k.w.car->lowBeamHeadLightsOn);
  eng::Input::Reset();
}

// --- sounds ---

TEST(VehicleSounds, SourcesAreMadeOnTheSfxGroupHornFirst) {
  // The sound tests build the tractor themselves because DriveWorld::Tractor switches its sounds
  // off.
  DriveWorld w;
  eng::ReferenceVehicleOptions o;
  o.visuals = false;
  eng::GameObject* t = eng::BuildReferenceTractor(o);
  auto* car = t->GetComponent<eng::VehicleController>();
  ASSERT_TRUE(car->audioMixer);
  eng::Transform* all = t->transform()->Find("All Audio Sources");
  ASSERT_TRUE(all);
  ASSERT_GE(all->childCount(), 4);
  EXPECT_EQ(all->GetChild(0)->gameObject()->name(), "Horn AudioSource");
  eng::AudioSource* horn = car->hornAudioS.get();
  EXPECT_EQ(horn, all->GetChild(0)->gameObject()->GetComponent<eng::AudioSource>());
  EXPECT_EQ(horn->minDistance(), 5.f);
  EXPECT_EQ(horn->maxDistance(), 100.f);
  EXPECT_EQ(horn->volume(), 1.f);
  EXPECT_FALSE(horn->loop());
  EXPECT_FALSE(horn->isPlaying());
  // Walks the whole tractor, not just the container, so a source placed elsewhere must be routed
  // to the group too.
  for (eng::AudioSource* s : t->GetComponentsInChildren<eng::AudioSource>(true)) {
    ASSERT_TRUE(s->outputAudioMixerGroup()) << s->gameObject()->name();
    EXPECT_EQ(s->outputAudioMixerGroup()->name(), "SFX") << s->gameObject()->name();
  }
}

TEST(VehicleSounds, HornDoesNotRestartOrOverlapWhileSounding) {
  DriveWorld w;
  eng::ReferenceVehicleOptions o;
  o.visuals = false;
  auto* car = eng::BuildReferenceTractor(o)->GetComponent<eng::VehicleController>();
  ASSERT_TRUE(car->hornClip);
  car->Horn();
  w.Seconds(0.2f);
  eng::AudioSource* horn = car->hornAudioS.get();
  ASSERT_TRUE(horn->isPlaying());
  // About 0.2 s into the clip. A restart on each call below would put the time back near 0.02 s,
  // well under this value.
  float t0 = horn->time();
  for (int i = 0; i < 5; ++i) {
    car->Horn();
    w.Step();
  }
  EXPECT_GT(horn->time(), t0) << "not restarted";
  EXPECT_EQ(horn->oneShotCount(), 0) << "not stacked";
  // Waits for the whole clip length although part has already played, so a horn that does not loop
  // must be finished.
  w.Seconds(car->hornClip->length() + 0.1f);
  EXPECT_FALSE(horn->isPlaying());
  car->Horn();
  w.Step();
  EXPECT_TRUE(horn->isPlaying()) << "plays again once it has finished";
}

TEST(VehicleSounds, ClipSwapsReachTheirSources) {
  DriveWorld w;
  eng::ReferenceVehicleOptions o;
  o.visuals = false;
  auto* car = eng::BuildReferenceTractor(o)->GetComponent<eng::VehicleController>();
  auto high = eng::Assets::Load<eng::AudioClip>("engine_heavy_running");
  auto idle = eng::Assets::Load<eng::AudioClip>("engine_heavy_idle");
  auto horn = eng::Assets::Load<eng::AudioClip>("horn_air");
  // One engine clip feeds two sources, and both must be playing after the swap. The horn's source
  // takes its clip without sounding.
  car->ChangeEngineHighClip(high);
  car->ChangeEngineIdleClip(idle);
  car->ChangeHornClip(horn);
  w.Step();
  EXPECT_EQ(car->engineSoundHigh->clip(), high);
  EXPECT_EQ(car->engineSoundHighOff->clip(), high);
  EXPECT_TRUE(car->engineSoundHigh->isPlaying());
  EXPECT_TRUE(car->engineSoundHighOff->isPlaying());
  EXPECT_EQ(car->engineSoundIdle->clip(), idle);
  EXPECT_EQ(car->hornClip, horn);
  EXPECT_EQ(car->hornAudioS->clip(), horn);
  EXPECT_FALSE(car->hornAudioS->isPlaying());
}

// --- wheel models ---

TEST(WheelModels, OffsetYLiftsTheModelAtOnceUnlessItsPositionIsOverridden) {
  DriveWorld w;
  w.Flat();
  w.Tractor();
  // Lets the suspension settle first, so that the later height difference comes from the offset
  // alone.
  w.Seconds(1.f);
  eng::VehicleWheel* fl = w.car->FrontLeftWheelCollider.get();
  eng::VehicleWheel* fr = w.car->FrontRightWheelCollider.get();
  float before = fl->wheelModel->position().y;
  fl->offsetY = 0.3f;
  // Called directly with no step in between, which shows the offset takes effect at once.
  fl->WheelAlignPosOnly();
  EXPECT_NEAR(fl->wheelModel->position().y, before + 0.3f, 0.01f);
  fr->positionOverride = true;
  // An unlikely position that must survive ten steps of wheel alignment, with the new offset
  // ignored as well.
  fr->wheelModel->SetLocalPosition(vec3(9, 9, 9));
  fr->offsetY = 0.3f;
  w.Seconds(0.2f);
  EXPECT_EQ(fr->wheelModel->localPosition(), vec3(9, 9, 9));
}

TEST(WheelModels, AWheelWithoutAModelSaysSoAndDisablesItself) {
  DriveWorld w;
  w.Flat();
  w.Tractor();
  eng::VehicleWheel* rl = w.car->RearLeftWheelCollider.get();
  rl->wheelModel.reset();
  // The missing model is noticed during the next step, not when the reference is cleared.
  w.Step();
  EXPECT_TRUE(w.game.log().Contains("RL wheel of the Reference Tractor is missing wheel model. This wheel is disabled",
                                    eng::LogLevel::Error));
  EXPECT_FALSE(rl->enabled());
}

// --- trolley ---

TEST(TrolleySetUp, RunsOnceAndCouplesOnlyByCode) {
  DriveWorld w;
  w.Flat();
  w.Tractor();
  eng::Trailer* t = w.Trolley(vec3(20, 0.02f, 0));  // far from the tractor
  t->Init();
  EXPECT_TRUE(t->isInit);
  // Taken after the first Init: a repeat that appended the wheels again would show 4 instead of 2.
  size_t wheels = t->trailerWheels.size();
  EXPECT_EQ(wheels, 2u);
  t->Init();
  w.Step();  // its own Start runs Init again: nothing changes
  EXPECT_EQ(t->trailerWheels.size(), wheels);
  EXPECT_TRUE(t->cargoAttachPoint);
  // Hands the tractor's collider straight to the trigger handler: contact alone must not couple
  // the two.
  t->OnTriggerEnter(w.tractor->GetComponentInChildren<eng::BoxCollider>());
  EXPECT_FALSE(t->attached());
  t->AttachTrailer(w.car);
  EXPECT_TRUE(t->attached());
  EXPECT_EQ(w.car->attachedTrailer.get(), t);
  // Spawned far away, it is lined up behind the hitch.
  EXPECT_LT(t->hitchError(), 0.01f);
  w.Seconds(1.f);
  EXPECT_LT(t->hitchError(), 0.02f);
}

// --- Tochan smoke ---

TEST(TochanSmoke, ConstantFullSmoke) {
  DriveWorld w;
  eng::ReferenceVehicleOptions o;
  // Visuals keep their default here, since the test needs the exhaust effect and its particles.
  o.sounds = false;
  eng::GameObject* t = eng::BuildReferenceTractor(o);
  w.Step();
  eng::ExhaustEffect* ex = t->GetComponentInChildren<eng::ExhaustEffect>();
  ASSERT_TRUE(ex);
  eng::ParticleSystem* ps = ex->particle.get();
  // Emission and the effect are both switched off first, so the values checked below can come only
  // from the two Tochan calls, with no step in between.
  ps->emission.enabled = false;
  ex->SetEnabled(false);
  ex->InitTochan();
  ex->SmokeTochan();
  EXPECT_TRUE(ps->emission.enabled);
  EXPECT_EQ(ps->emission.rateOverTime, ex->maxEmission);
  EXPECT_EQ(ps->main.startSpeed, ex->maxSpeed);
  EXPECT_EQ(ps->main.startSize, ex->maxSize);
}

// --- adaptive chase camera ---

TEST(ChaseCamera, AdaptiveFollowsTheHeadingAndForgetsAnIdleOrbit) {
  struct Case {
    bool adaptive;
    bool followsHeading;
    bool orbitCleared;
  };
  for (const Case& c : {Case{true, true, true}, Case{false, false, false}}) {
    SCOPED_TRACE(c.adaptive);
    DriveWorld w;
    w.Flat();
    // Facing +X separates the two modes: with the tractor heading +Z, "behind the tractor" and "on
    // the -Z side" would be the same place.
    w.Tractor(vec3(0, 0.02f, 0), eng::AngleAxis(90.f, eng::kUp));  // facing +X
    auto* camGo = eng::GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<eng::VehicleCamera>();
    cam->adaptiveCamera = c.adaptive;
    w.Step();
    cam->OnDrag(eng::vec2(100, 0));
    ASSERT_NE(cam->orbitX, 0.f);
    w.car->gasInput = 1;
    // Long enough to pass 25 km/h and, with no further drag, for the adaptive camera to drop the
    // orbit.
    w.Seconds(8.f);
    ASSERT_GE(w.car->speed, 25.f);
    // Behind a tractor heading +X the camera sits on the -X side; with a
    // fixed world heading it stays on the -Z side (turned by the orbit).
    vec3 rel = camGo->transform()->position() - w.position();
    // True when the camera is mainly on the -X side: an offset of (-6, -1) in x and z passes, (-1,
    // -6) does not.
    EXPECT_EQ(rel.x < 0 && std::abs(rel.x) > std::abs(rel.z), c.followsHeading) << rel.x << " " << rel.z;
    // The comparison is exact: the adaptive camera must bring the orbit to zero, not merely close
    // to it.
    EXPECT_EQ(cam->orbitX == 0.f, c.orbitCleared);
  }
}

}  // namespace
