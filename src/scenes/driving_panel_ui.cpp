#include "scenes/driving_panel_ui.h"

#include <cmath>
#include <string>

#include "driving/cam_touch_pad.h"
#include "driving/camera_controller_car.h"
#include "driving/controls_manager.h"
#include "driving/controls_mode_view.h"
#include "driving/dashboard_lamps.h"
#include "driving/driving_shortcuts.h"
#include "driving/driving_texts.h"
#include "driving/frame_rate_label.h"
#include "driving/game_ui_manager.h"
#include "driving/keyboard_hint.h"
#include "driving/panel_tractor_link.h"
#include "driving/press_relay.h"
#include "driving/steering_input.h"
#include "platform/core/game_object.h"
#include "platform/input/touch_joystick.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"
#include "platform/vehiclephysics/drive_button.h"
#include "platform/vehiclephysics/mobile_drive_buttons.h"
#include "platform/vehiclephysics/vehicle_camera.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "scenes/driving_panel_parts.h"
#include "scenes/driving_panel_sprites.h"
#include "scenes/localized_ui.h"
#include "settings/adaptive_canvas.h"

namespace game {

namespace driving_panel {

using eng::vec2;
using eng::vec4;

const DrivingPanelSprites& Art() { return DrivingPanelSprites::Get(); }

Node RoundFace(Node parent, std::string name, std::shared_ptr<eng::ui::Sprite> icon, float size, vec4 face,
               vec4 iconColour) {
  Node n = b::Picture(parent, std::move(name), Art().roundButton, face).Size(size, size).Raycast(true);
  b::Picture(n, "Icon", std::move(icon), iconColour).At(Anchor::Center).Size(size * 0.56f, size * 0.56f);
  return n;
}

Node RoundButton(Node parent, std::string name, std::shared_ptr<eng::ui::Sprite> icon, float size, vec4 face,
                 vec4 iconColour) {
  Node n = RoundFace(parent, std::move(name), std::move(icon), size, face, iconColour);
  auto* button = n.go->AddComponent<eng::ui::Button>();
  button->targetGraphic = n.image();
  button->pressedScale = 0.9f;
  return n;
}

Node Caption(Node parent, std::string name, std::string text, float size) {
  return b::Label(parent, std::move(name), std::move(text),
                  b::Style::Small().Size(size).Bold().Align(eng::TextAnchor::MiddleCenter).NoWrap());
}

void SetButtonIcon(Node button, std::shared_ptr<eng::ui::Sprite> icon) {
  for (eng::ui::Image* img : button.go->GetComponentsInChildren<eng::ui::Image>(true))
    if (img->gameObject()->name() == "Icon") img->sprite = icon;
}

namespace {

// A pedal-like control: a picture that takes the finger and rises towards
// full input while held.
eng::DriveButton* Pedal(Node parent, const char* name, std::shared_ptr<eng::ui::Sprite> sprite, Anchor anchor, vec2 at,
                        vec2 size, vec4 colour = vec4(1.f)) {
  Node n = b::Picture(parent, name, std::move(sprite), colour).At(anchor, at).Size(size.x, size.y).Raycast(true);
  return n.go->AddComponent<eng::DriveButton>();
}

// A round control held down for its input (arrows, one-side drive, handbrake).
eng::DriveButton* HoldButton(Node parent, const char* name, const char* icon, Anchor anchor, vec2 at, float size) {
  Node n = RoundFace(parent, name, Art().Icon(icon), size, kGlass, kIconWhite);
  n.At(anchor, at);
  return n.go->AddComponent<eng::DriveButton>();
}

// Steering wheel, arrows, joystick, tilt note and the handbrake beside
// the wheel. The wheel's place and size come from the stored steering size
// (GameUIManager applies it); the handbrake frame follows the wheel.
struct Steering {
  SteeringInput* wheel = nullptr;
  eng::DriveButton *left = nullptr, *right = nullptr, *handbrake = nullptr, *leftOnly = nullptr, *rightOnly = nullptr;
  eng::TouchJoystick* joystick = nullptr;
  eng::ui::RectTransform* sideBrake = nullptr;
};

Steering BuildSteering(Node safe) {
  Steering s;
  Node wheel = b::Picture(safe, "SteeringWheel", Art().steeringWheel).Raycast(true);
  wheel.Anchors({0, 0}, {0, 0}).Pivot({0.5f, 0.5f}).Offset({250, 250}).Size(250, 250);
  s.wheel = wheel.go->AddComponent<SteeringInput>();

  s.left = HoldButton(safe, "SteerLeft", "arrowLeft", Anchor::BottomLeft, {50, 50}, 190);
  s.right = HoldButton(safe, "SteerRight", "arrowRight", Anchor::BottomLeft, {270, 50}, 190);

  Node base = b::Picture(safe, "Joystick", Art().joystickBase).Raycast(true);
  base.Anchors({0, 0}, {0, 0}).Pivot({0.5f, 0.5f}).Offset({250, 250}).Size(260, 260);
  Node knob = b::Picture(base, "Knob", Art().joystickKnob).At(Anchor::Center).Size(116, 116);
  s.joystick = base.go->AddComponent<eng::TouchJoystick>();
  s.joystick->handle = knob.transform();
  s.joystick->radius = 84.f;

  // In tilt mode the brake takes the left arrow's place; the note sits beside it.
  Node tilt = b::Panel(safe, "TiltNote", vec4(0.04f, 0.05f, 0.07f, 0.6f), false)
                  .At(Anchor::BottomLeft, {290, 40})
                  .Size(440, 140);
  b::Picture(tilt, "Icon", Art().Icon("modeTilt")).At(Anchor::Left, {18, 0}).Size(84, 84);
  Localized(b::Label(tilt, "Text", driving_texts::kTiltNote.english, b::Style::Small().Size(28).Bold().NoWrap().Fit())
                .Fill(116, 8, 12, 8),
            driving_texts::kTiltNote.key, driving_texts::kTiltNote.english);
  auto* view = safe.go->AddComponent<ControlsModeView>();
  view->target = tilt.go;

  Node frame = b::Empty(safe, "SideBrake");
  frame.Anchors({0, 0}, {0, 0}).Pivot({0.5f, 0.5f}).Offset({250, 250}).Size(250, 250);
  s.sideBrake = frame.rect;
  s.handbrake = HoldButton(frame, "Handbrake", "handbrake", Anchor::TopRight, {0, 0}, 130);
  s.handbrake->gameObject()->GetComponent<eng::ui::RectTransform>()->SetPivot({0.f, 0.5f});
  s.handbrake->gameObject()->GetComponent<eng::ui::RectTransform>()->SetAnchoredPosition({16, 0});

  // The one-side drive pair on the left edge, clear of the wheel at every size.
  s.leftOnly = HoldButton(safe, "LeftDrive", "leftDrive", Anchor::BottomLeft, {36, 452}, 100);
  s.rightOnly = HoldButton(safe, "RightDrive", "rightDrive", Anchor::BottomLeft, {36, 340}, 100);
  return s;
}

// The speedometer, upper left beside the menu column: the top right
// belongs to a mission's minimap, the top centre to its countdown, the
// top left beside pause to its timers, and the bottom centre to the free
// roam banner. Dial, scale numbers, needle, speed and gear read-outs.
void BuildSpeedometer(Node safe, GameUIManager* m) {
  const float size = 270;
  Node dial = b::Picture(safe, "Speedometer", Art().dial).At(Anchor::TopLeft, {176, -232}).Size(size, size);
  for (int v = 0; v <= 200; v += 40) {
    float a = glm::radians(-100.f + v);
    vec2 at = vec2(std::sin(a), std::cos(a)) * (size * 0.5f * 0.6f);
    Caption(dial, "Mark" + std::to_string(v), std::to_string(v), 22).At(Anchor::Center, at).Size(70, 30);
  }
  // The needle's holder points at 0; the needle turns clockwise from it.
  Node holder = b::Empty(dial, "NeedleHolder").At(Anchor::Center).Size(10, 10);
  holder.transform()->SetLocalEulerAngles({0, 0, 100.f});
  float len = size * 0.5f * 0.92f;
  Node needle = b::Picture(holder, "Needle", Art().needle).At(Anchor::Center).Size(len * 32.f / 176.f, len);
  needle.rect->SetPivot({0.5f, 36.f / 176.f});
  needle.rect->SetAnchoredPosition({0, 0});
  b::Picture(dial, "NeedleCap", Art().needleCap).At(Anchor::Center).Size(44, 44);
  Node speed = b::Label(dial, "SpeedText", "0\n<size=70%>KM/H",
                        b::Style::Heading().Size(42).Bold().Align(eng::TextAnchor::MiddleCenter).NoWrap())
                   .At(Anchor::Center, {0, -46})
                   .Size(180, 90);
  speed.text()->lineSpacing = 0.85f;
  Node gearBox = b::Panel(dial, "Gear", vec4(0, 0, 0, 0.55f), false).At(Anchor::Center, {0, -102}).Size(58, 42);
  Node gear =
      b::Label(gearBox, "GearText", "N",
               b::Style::Heading().Size(32).Bold().Colour({1.f, 0.78f, 0.2f, 1}).Align(eng::TextAnchor::MiddleCenter))
          .Fill();
  m->KMHNeedle = needle.transform();
  m->speedText = speed.text();
  m->gearText = gear.text();
}

// Wheelie (press and hold, with its energy ring), horn, engine start and
// the gear controls, above the pedals.
void BuildRightCluster(Node safe, GameUIManager* m, DrivingPanel& panel, DashboardLamps* lamps) {
  // Wheelie with the gauge around it.
  Node wheelie = b::Empty(safe, "Wheelie").At(Anchor::BottomRight, {-262, 232}).Size(150, 150);
  Node ring = b::Picture(wheelie, "Gauge", Art().gaugeRing, vec4(1.f, 0.62f, 0.12f, 0.95f)).Fill();
  ring.image()->type = eng::ui::Image::Type::Filled;
  ring.image()->fillMethod = eng::ui::Image::FillMethod::Radial360;
  ring.image()->fillOrigin = 2;
  Node press = b::Picture(wheelie, "Button", Art().roundButton, kGlass).At(Anchor::Center).Size(112, 112).Raycast(true);
  Node icon = b::Icon(press, "Icon", "tractor", kIconWhite).At(Anchor::Center).Size(66, 66);
  icon.transform()->SetLocalEulerAngles({0, 0, 24.f});  // nose up
  auto* relay = press.go->AddComponent<PressRelay>();
  relay->onPress.AddListener([m] { m->StartWheelie(); });
  relay->onRelease.AddListener([m] { m->StopWheelie(); });
  m->wheelieRadialImg = ring.image();

  RoundButton(safe, "Horn", Art().Icon("horn"), 116).At(Anchor::BottomRight, {-68, 308}).OnClick([m] { m->DoHorn(); });

  // The start button carries its own panel instance: StartEngine hides it.
  Node start = RoundButton(safe, "StartEngine", Art().Icon("power"), 156, vec4(1.f));
  start.At(Anchor::BottomRight, {-48, 442});
  start.Child("Icon").Offset({0, 12}).Size(76, 76);
  Localized(Caption(start, "Caption", driving_texts::kStart.english, 22).At(Anchor::Bottom, {0, 20}).Size(130, 28),
            driving_texts::kStart.key, driving_texts::kStart.english);
  auto* own = start.go->AddComponent<GameUIManager>();
  own->startEngineImage = start.image();
  start.OnClick([own] { own->StartEngine(); });
  panel.startButton = own;

  // Semi-automatic: gear up and down beside the brake.
  Node semi = b::Empty(safe, "GearSemiAuto").At(Anchor::BottomRight, {-490, 40}).Size(110, 250);
  RoundButton(semi, "GearUp", Art().Icon("gearUp"), 106).At(Anchor::Top).OnClick([m] { m->GearUp(); });
  RoundButton(semi, "GearDown", Art().Icon("gearDown"), 106).At(Anchor::Bottom).OnClick([m] { m->GearDown(); });
  m->gearSemiAuto = semi.go;

  // Manual: the lever, reverse at the top, neutral in the middle, first at the bottom.
  Node manual = b::Panel(safe, "GearManual", vec4(0.04f, 0.05f, 0.07f, 0.6f), false)
                    .At(Anchor::BottomRight, {-480, 36})
                    .Size(120, 330);
  Node lever = b::Scrollbar(manual, "GearLever", true).At(Anchor::Center, {14, 0}).Size(40, 290);
  auto* bar = lever.Get<eng::ui::Scrollbar>();
  bar->SetSize(0.22f);
  bar->handleRect->gameObject()->GetComponent<eng::ui::Image>()->color = vec4(1.f, 0.78f, 0.2f, 1);
  const char* bands[] = {"1", "N", "R"};
  for (int i = 0; i < 3; ++i)
    Caption(manual, std::string("Band") + bands[i], bands[i], 30)
        .At(Anchor::Left, {12, -115.f + i * 115.f})
        .Size(34, 40);
  bar->onValueChanged.AddListener([m](float) { m->ChangeGear(); });
  m->gearSlider = bar;
  m->gearManual = manual.go;

  (void)lamps;
}

// Lights and indicators, top centre, like a dashboard's row of switches.
void BuildLamps(Node safe, GameUIManager* m, DashboardLamps* lamps) {
  // Under the top centre, which a mission's countdown takes.
  Node row = b::Empty(safe, "Lamps").At(Anchor::Top, {0, -132}).Size(520, 110);
  Node left = RoundButton(row, "IndicatorLeft", Art().Icon("indicatorLeft"), 104).At(Anchor::Left);
  left.OnClick([m] { m->LeftIndicator(); });
  Node hazard = RoundButton(row, "Hazard", Art().Icon("hazard"), 104).At(Anchor::Center, {-66, 0});
  hazard.OnClick([m] { m->HazardLights(); });
  Node lights = RoundButton(row, "Headlights", Art().Icon("lowBeam"), 104).At(Anchor::Center, {66, 0});
  lights.OnClick([m] { m->Headlights(); });
  Node high = b::Picture(lights, "HighBeam", Art().Icon("highBeam")).At(Anchor::Center).Size(58, 58);
  high.Active(false);
  Node right = RoundButton(row, "IndicatorRight", Art().Icon("indicatorRight"), 104).At(Anchor::Right);
  right.OnClick([m] { m->RightIndicator(); });
  lamps->leftIndicator = left.Child("Icon").image();
  lamps->rightIndicator = right.Child("Icon").image();
  lamps->hazard = hazard.Child("Icon").image();
  lamps->lowBeam = lights.Child("Icon").image();
  lamps->highBeam = high.image();
}

// Pause in the top left corner, with camera, controls layout and the
// modify panel in a column under it (a mission's HUD sits beside pause).
void BuildTopLeft(Node safe, GameUIManager* m) {
  Node column = b::Empty(safe, "Menu").At(Anchor::TopLeft, {40, -30}).Size(110, 460);
  float y = 0;
  auto add = [&](const char* name, std::shared_ptr<eng::ui::Sprite> icon, std::function<void()> click) {
    float size = y == 0 ? 110.f : 100.f;
    RoundButton(column, name, std::move(icon), size).At(Anchor::Top, {0, y}).OnClick(std::move(click));
    y -= size + 12;
  };
  const eng::ui::UiSprites& ui = eng::ui::UiSprites::Get();
  add("Pause", ui.Icon("pause"), [m] { m->PauseState(true); });
  add("Camera", ui.Icon("camera"), [m] { m->ChangeCamera(); });
  add("SwitchControls", Art().Icon("modeWheel"), [m] { m->SwitchControls(); });
  add("Modify", ui.Icon("wrench"), [m] { m->OnModifyState(); });
}

void BuildKeyboardHint(Node safe) {
  Node hint =
      b::Panel(safe, "KeyboardHint", vec4(0.04f, 0.05f, 0.07f, 0.8f)).At(Anchor::Top, {110, -256}).Size(1100, 150);
  Localized(b::Label(hint, "Keys", driving_texts::kKeys.english,
                     b::Style::Small().Size(26).Align(eng::TextAnchor::MiddleCenter).NoWrap().Fit())
                .Fill(20, 10, 90, 10),
            driving_texts::kKeys.key, driving_texts::kKeys.english);
  auto* h = hint.go->AddComponent<KeyboardHint>();
  h->panel = hint.go;
  // The component sits on the hint itself; a closed hint stops updating, which is all it needs.
  b::IconButton(hint, "Close", "close", b::Kind::Ghost).At(Anchor::Right, {-14, 0}).Size(70, 70).OnClick([h] {
    h->Close();
  });
}

}  // namespace
}  // namespace driving_panel

DrivingPanel BuildDrivingPanel(eng::VehicleController* tractor, eng::VehicleCamera* camera,
                               const DrivingPanelOptions& options) {
  using namespace driving_panel;
  DrivingPanel panel;
  // Three layers: the touch pad under every canvas of the scene (a HUD's
  // buttons and the scene's own controls take their taps first), the
  // driving controls, and the overlays (modify, pause, the key note) above
  // everything.
  Node padCanvas = b::Canvas("DrivingTouchPad", options.touchPadOrder);
  Node canvas = b::Canvas("DrivingCanvas", options.sortingOrder);
  Node overlay = b::Canvas("DrivingOverlay", options.overlayOrder);
  panel.canvas = canvas.go;
  canvas.go->AddComponent<ControlsManager>();

  Node padNode = b::Fill(padCanvas, "CamTouchPad", vec4(0.f)).Raycast(true);
  auto* pad = padNode.go->AddComponent<CamTouchPad>();
  panel.touchPad = pad;
  if (camera) {
    auto* orbit = camera->gameObject()->AddComponent<CameraControllerCar>();
    orbit->SetEnabled(false);
    orbit->offset = {0.f, 2.2f, 7.f};
    camera->orbitCamera = orbit;
    pad->cameraController = orbit;
    pad->chaseCamera = camera;
    panel.orbit = orbit;
  }

  Node safe = b::Empty(canvas, "SafeArea").Fill();
  safe.go->AddComponent<AdaptiveCanvas>();
  Node overlaySafe = b::Empty(overlay, "SafeArea").Fill();
  overlaySafe.go->AddComponent<AdaptiveCanvas>();
  auto* m = canvas.go->AddComponent<GameUIManager>();
  panel.manager = m;
  auto* lamps = canvas.go->AddComponent<DashboardLamps>();

  Steering steer = BuildSteering(safe);
  eng::DriveButton* brake = Pedal(safe, "BrakePedal", Art().brakePedal, Anchor::BottomRight, {-226, 36}, {215, 182});
  eng::DriveButton* gas = Pedal(safe, "GasPedal", Art().gasPedal, Anchor::BottomRight, {-48, 36}, {156, 260});
  eng::DriveButton* gradual =
      Pedal(safe, "GradualGas", Art().gasPedal, Anchor::BottomRight, {-48, 36}, {156, 260}, {0.7f, 0.95f, 1.f, 1});
  gradual->sensitivity = 1.2f;  // the throttle opens slowly: gentle starts with a heavy trolley
  gradual->gameObject()->SetActive(false);
  BuildRightCluster(safe, m, panel, lamps);
  BuildSpeedometer(safe, m);
  BuildLamps(safe, m, lamps);
  BuildTopLeft(safe, m);
  Node fps = Caption(safe, "FpsCounter", "", 22).At(Anchor::TopLeft, {231, -508}).Size(160, 28);
  fps.go->AddComponent<FrameRateLabel>();
  m->fpsCounterText = fps.text();
  BuildModifyPanel(overlaySafe, m);
  BuildKeyboardHint(overlaySafe);

  // The driving buttons come after the wheel and the pedals, so in every
  // frame they read what those controls made of this frame's touches.
  Node host = b::Empty(canvas, "DriveButtons");
  auto* buttons = host.go->AddComponent<eng::MobileDriveButtons>();
  buttons->gasButton = gas;
  buttons->gradualGasButton = gradual;
  buttons->brakeButton = brake;
  buttons->leftButton = steer.left;
  buttons->rightButton = steer.right;
  buttons->handbrakeButton = steer.handbrake;
  buttons->leftGasOnlyButton = steer.leftOnly;
  buttons->rightGasOnlyButton = steer.rightOnly;
  buttons->steeringWheel = steer.wheel;
  buttons->joystick = steer.joystick;
  buttons->startEngineButtonGo = panel.startButton ? panel.startButton->gameObject() : nullptr;
  buttons->gameUIManager = m;
  buttons->readActionKeys = false;  // the panel's shortcuts take H, L and C
  panel.buttons = buttons;
  panel.wheel = steer.wheel;
  lamps->pedals = {gas, gradual, brake};

  m->steeringWheelRect = steer.wheel->gameObject()->GetComponent<eng::ui::RectTransform>();
  m->sideBrakeRect = steer.sideBrake;

  if (m->highLowScroll) m->highLowScroll->onValueChanged.AddListener([buttons](float v) { buttons->OnHighLowGear(v); });
  TractorSettingsView settings = BuildPauseScreen(overlay, m, buttons);

  auto* keys = host.go->AddComponent<DrivingShortcuts>();
  keys->panel = m;
  keys->startButton = panel.startButton;
  // The tractor may come later (a mission runner spawns it when the scene
  // starts): the link does the rest once the registry has it.
  auto* link = host.go->AddComponent<PanelTractorLink>();
  link->orbit = panel.orbit;
  link->engineOffAtStart = options.engineOffAtStart;
  link->onLinked = [m, settings](eng::VehicleController& car) {
    settings.Show(car);
    m->TransmissionMode(m->transmissionIndex);  // the new tractor's gearbox flag follows the chosen mode
  };
  m->TransmissionMode(0);
  if (tractor) {
    // Known already: the orbit and the pause panel show it from the first frame.
    if (panel.orbit) panel.orbit->target = tractor->transform();
    settings.Show(*tractor);
  }
  return panel;
}

}  // namespace game
