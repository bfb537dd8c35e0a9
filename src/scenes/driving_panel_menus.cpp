// The driving panel's two overlays: the pause panel (controls layout,
// wheel size, volumes, gearbox, drive, throttle and assists, resume and the
// way back to the garage) and the modify panel for live tuning (camera,
// speed limit, range, body weight shift).

#include <functional>
#include <string>
#include <vector>

#include "driving/driving_texts.h"
#include "driving/game_ui_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_sprites.h"
#include "platform/vehiclephysics/mobile_drive_buttons.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "scenes/driving_panel_parts.h"
#include "scenes/driving_panel_sprites.h"
#include "scenes/localized_ui.h"
#include "scenes/music_player_ui.h"
#include "settings/tab_a.h"

namespace game::driving_panel {

namespace {

using eng::vec2;
using eng::vec4;

const eng::ui::Theme& T() { return eng::ui::Theme::Get(); }

namespace tx = driving_texts;

// A label in the player's language (and again after every language change).
Node Say(Node n, const tx::Label& label) { return Localized(n, label.key, label.english); }

b::Style Heading() { return b::Style::Small().Size(28).Bold().Colour(T().textMuted).NoWrap(); }

// Captions shrink to fit: some languages need more room.
b::Style CaptionStyle(float size) {
  return b::Style::Small().Size(size).Bold().Align(eng::TextAnchor::MiddleCenter).NoWrap().Fit();
}

// One choice of a tab row: a rounded face with an optional icon over its caption.
void TabChoice(Node row, const std::string& name, const tx::Label& caption, std::shared_ptr<eng::ui::Sprite> icon,
               vec2 size) {
  // The face takes the touches and is also the button's graphic, so the whole rounded area reacts,
  // not just the caption.
  Node n =
      b::Picture(row, name, eng::ui::UiSprites::Get().panelFlat, T().unselected).Size(size.x, size.y).Raycast(true);
  // Repeats the size as a layout size, since the choice is placed by the row it sits in.
  n.Layout(size.x, size.y);
  auto* button = n.go->AddComponent<eng::ui::Button>();
  button->targetGraphic = n.image();
  // The height decides the arrangement: the 70 high gearbox choices put the icon at the left,
  // while the 124 high control choices put it on top at half the height, 62. A null icon falls
  // through to a caption that fills the face.
  if (icon && size.y < 100) {
    // A short choice: the icon before its caption.
    b::Picture(n, "Icon", std::move(icon)).At(Anchor::Left, {14, 0}).Size(44, 44);
    Say(b::Label(n, "Label", caption.english, CaptionStyle(24)).Fill(56, 0, 8, 0), caption);
  } else if (icon) {
    b::Picture(n, "Icon", std::move(icon)).At(Anchor::Top, {0, -12}).Size(size.y * 0.5f, size.y * 0.5f);
    Say(b::Label(n, "Label", caption.english, CaptionStyle(22)).At(Anchor::StretchBottom, {0, 8}).Height(30), caption);
  } else {
    Say(b::Label(n, "Label", caption.english, CaptionStyle(26)).Fill(), caption);
  }
}

// The icon may be null, in which case TabChoice shows the caption alone. The order of choices in
// the vector gives the index the row reports.
struct Choice {
  tx::Label caption;
  std::shared_ptr<eng::ui::Sprite> icon;
};

// A titled row of choices of which one is chosen.
TAB_A* TabRow(Node parent, const std::string& name, const tx::Label& title, const std::vector<Choice>& choices,
              vec2 choiceSize, float y) {
  // Offsets count downwards from the parent's top, so y is 0 or negative. The title is 36 high and
  // the row starts 42 below y, which leaves a gap of 6.
  Say(b::Label(parent, name + "Title", title.english, Heading()).At(Anchor::TopLeft, {0, y}).Size(560, 36), title);
  // The choices and the gaps of 12 have to fit into 560: four of 131 take 524 + 36 = 560, three of
  // 178 take 534 + 24 = 558.
  Node row = b::Row(parent, name, 12).At(Anchor::TopLeft, {0, y - 42}).Size(560, choiceSize.y);
  for (size_t i = 0; i < choices.size(); ++i)
    TabChoice(row, name + std::to_string(i), choices[i].caption, choices[i].icon, choiceSize);
  auto* tab = row.go->AddComponent<TAB_A>();
  tab->selectedImgColor = T().selected;
  tab->unselectedImgColor = T().unselected;
  tab->selectedTextColor = vec4(1.f);
  tab->unselectedTextColor = T().textMuted;
  // Runs once the choices exist and the colours are set. Callers attach their listeners after the
  // return, so nothing raised in here reaches them.
  tab->Init();
  return tab;
}

// An icon, a caption and a slider in one line.
eng::ui::Slider* SliderRow(Node parent, const std::string& name, std::shared_ptr<eng::ui::Sprite> icon,
                           const tx::Label& caption, float min, float max, float value, float y) {
  // The line is split into fixed columns: icon from 0 to 48, caption from 62 to 242, slider from
  // 250 to 560. Captions shrink to their column, as translations differ in length.
  b::Picture(parent, name + "Icon", std::move(icon), vec4(1.f, 1.f, 1.f, 0.9f))
      .At(Anchor::TopLeft, {0, y})
      .Size(48, 48);
  Say(b::Label(parent, name + "Caption", caption.english, Heading().Fit()).At(Anchor::TopLeft, {62, y}).Size(180, 48),
      caption);
  // The slider is 44 high against 48 for the line, so it starts 2 lower to stay centred.
  Node s = b::Slider(parent, name, min, max, value).At(Anchor::TopLeft, {250, y - 2}).Size(310, 44);
  return s.Get<eng::ui::Slider>();
}

}  // namespace

// Copies the vehicle's present state into the controls that BuildPauseScreen made. Pointers that
// were not filled are skipped.
void TractorSettingsView::Show(const eng::VehicleController& car) const {
  // The numbers are positions in the drive row: 0 rear, 1 front, 2 all wheels. A wheel type other
  // than FWD or AWD is shown as rear drive.
  if (drive) drive->SetValue(car.wheelType == eng::WheelType::FWD ? 1 : car.wheelType == eng::WheelType::AWD ? 2 : 0);
  const std::pair<eng::ui::Toggle*, bool> toggles[] = {
      {abs, car.ABS}, {esp, car.ESP}, {tcs, car.TCS}, {steerAssist, car.steeringHelper}};
  // Setting the toggles must stay silent: their listeners ignore the new state and call the
  // assist's flip action, so a notified change here would alter the vehicle instead of just
  // showing it.
  for (auto [t, on] : toggles)
    if (t) t->SetIsOnWithoutNotify(on);
}

// Hands the created controls to m and returns the ones that have to be refreshed from the vehicle.
// The listeners keep the raw pointer m, so it must live as long as the screen. A null buttons is
// accepted.
TractorSettingsView BuildPauseScreen(Node canvas, GameUIManager* m, eng::MobileDriveButtons* buttons) {
  TractorSettingsView view;
  const DrivingPanelSprites& art = DrivingPanelSprites::Get();
  const eng::ui::UiSprites& ui = eng::ui::UiSprites::Get();
  // The dim layer covers the canvas and takes raycasts, so touches beside the panel don't reach
  // the driving controls behind it.
  Node screen = b::Fill(canvas, "PauseScreen", vec4(0.f, 0.f, 0.f, 0.6f)).Raycast(true);
  // The manager gets the dim layer, not the panel, so switching this one object shows or hides
  // both.
  m->pauseScreen = screen.go;
  Node panel = b::Panel(screen, "PausePanel").At(Anchor::Center).Size(1340, 900);
  b::Icon(panel, "Icon", "pause", T().primary).At(Anchor::Top, {-170, -34}).Size(64, 64);
  Say(b::Label(panel, "Title", tx::kPaused.english,
               b::Style::Title().Size(64).Align(eng::TextAnchor::MiddleCenter).NoWrap().Fit())
          .At(Anchor::Top, {40, -26})
          .Size(360, 80),
      tx::kPaused);

  // Left: how to steer, and the sizes and volumes.
  Node left = b::Empty(panel, "Left").At(Anchor::TopLeft, {60, -140}).Size(580, 600);
  // The index of the choice goes to ChangeControls unchanged: 0 wheel, 1 buttons, 2 tilt, 3
  // joystick. Reordering the list would change what each choice does.
  TAB_A* controls = TabRow(left, "ControlsTab", tx::kControls,
                           {{tx::kWheel, art.Icon("modeWheel")},
                            {tx::kButtons, art.Icon("modeArrows")},
                            {tx::kTilt, art.Icon("modeTilt")},
                            {tx::kJoystick, art.Icon("modeJoystick")}},
                           {131, 124}, 0);
  controls->onValueChanged.AddListener([m](int i) { m->ChangeControls(i); });
  m->controlsTab = controls;
  // The limits and the starting value come from the manager's constants, which keeps the slider
  // within the range the manager defines.
  m->steeringScaleSlider =
      SliderRow(left, "SteeringSize", art.Icon("modeWheel"), tx::kWheelSize, GameUIManager::kMinSteeringUIScale,
                GameUIManager::kMaxSteeringUIScale, GameUIManager::kDefaultSteeringUIScale, -210);
  // Attached after the slider has its starting value, so building the screen doesn't report a
  // change to the manager. The other sliders follow the same order.
  m->steeringScaleSlider->onValueChanged.AddListener([m](float v) { m->OnSteeringUIScaleChange(v); });
  // Both volumes run from 0 to 1 and start at full.
  m->musicSlider = SliderRow(left, "MusicSlider", ui.Icon("music"), tx::kMusic, 0, 1, 1, -300);
  m->musicSlider->onValueChanged.AddListener([m](float v) { m->OnMusicVolumeChange(v); });
  m->sfxSlider = SliderRow(left, "SfxSlider", art.Icon("speaker"), tx::kSound, 0, 1, 1, -390);
  m->sfxSlider->onValueChanged.AddListener([m](float v) { m->OnSfxVolumeChange(v); });
  // The player's own songs (hidden when the music folder has none); they go on playing while driving.
  BuildMusicPlayerControls(left).At(Anchor::TopLeft, {0, -470}).Size(580, 96);

  // Right: the tractor's gearbox, drive and assists.
  Node right = b::Empty(panel, "Right").At(Anchor::TopRight, {-60, -140}).Size(560, 600);
  TAB_A* gearbox = TabRow(
      right, "GearboxTab", tx::kGearbox,
      {{tx::kAuto, art.Icon("gearAuto")}, {tx::kSemi, art.Icon("gearSemi")}, {tx::kManual, art.Icon("gearManual")}},
      {178, 70}, 0);
  // Passes the position on as the mode: 0 automatic, 1 semi, 2 manual.
  gearbox->onValueChanged.AddListener([m](int i) { m->TransmissionMode(i); });
  // This order is repeated in TractorSettingsView::Show, which turns the wheel type back into a
  // position. Change both together.
  TAB_A* drive = TabRow(right, "DriveTab", tx::kDrive,
                        {{{"DRIVE_RWD", "RWD"}, art.Icon("driveRear")},
                         {{"DRIVE_FWD", "FWD"}, art.Icon("driveFront")},
                         {{"DRIVE_4WD", "4WD"}, art.Icon("driveAll")}},
                        {178, 70}, -130);
  drive->onValueChanged.AddListener([m](int i) { m->DriveTrainMode(i); });
  view.drive = drive;
  TAB_A* throttle =
      TabRow(right, "ThrottleTab", tx::kThrottle,
             {{tx::kPedal, art.Icon("throttlePedal")}, {tx::kGradual, art.Icon("throttleGradual")}}, {272, 70}, -260);
  // Choice 0 is the plain pedal (gas mode 1), choice 1 the slowly opening throttle (gas mode 0).
  throttle->onValueChanged.AddListener([buttons](int i) {
    // Without the drive buttons the row can still be operated but has no effect.
    if (buttons) buttons->GasMode(i == 0 ? 1 : 0);
  });
  Say(b::Label(right, "AssistsTitle", tx::kAssists.english, Heading()).At(Anchor::TopLeft, {0, -390}).Size(560, 36),
      tx::kAssists);
  // One row of the table below: where to store the finished toggle and what to call when it
  // changes. The out pointers lead into the local view and are used just while this function runs.
  struct Assist {
    const char* name;
    tx::Label label;
    eng::ui::Toggle** out;
    std::function<void()> flip;
  };
  const Assist assists[] = {{"ABS", {"DRIVE_ABS", "ABS"}, &view.abs, [m] { m->ABS_Assist(); }},
                            {"ESP", {"DRIVE_ESP", "ESP"}, &view.esp, [m] { m->ESP_Assist(); }},
                            {"TCS", {"DRIVE_TCS", "TCS"}, &view.tcs, [m] { m->TCS_Assist(); }},
                            {"SteerAssist", tx::kSteerAssist, &view.steerAssist, [m] { m->SH_Assist(); }}};
  // Two columns 280 apart and two rows 78 apart: entry 3 lands at x = 280 and y = -432 - 78 =
  // -510.
  for (int i = 0; i < 4; ++i) {
    const Assist& a = assists[i];
    Node t = b::Toggle(right, std::string(a.name) + "Toggle", a.label.english, false)
                 .At(Anchor::TopLeft, {(i % 2) * 280.f, -432.f - (i / 2) * 78.f})
                 .Size(260, 72);
    // The toggle was created with the English text; its child label is then given the translation.
    Say(t.Child("Label"), a.label);
    *a.out = t.Get<eng::ui::Toggle>();
    // Copied out because the table is gone once the function returns, while the listener lives on
    // with the toggle.
    auto flip = a.flip;
    // The new on or off value is dropped and the flip action has no argument, so toggle and
    // vehicle stay in step just as long as the toggle showed the true state before the tap.
    t.Get<eng::ui::Toggle>()->onValueChanged.AddListener([flip](bool) { flip(); });
  }

  // Resume and garage mirror each other at 200 either side of the middle; at 380 wide they leave
  // 20 between them.
  Node resume = b::Button(panel, "ResumeButton", tx::kResume.english, b::Kind::Accent, "play")
                    .At(Anchor::Bottom, {200, 40})
                    .Size(380, T().buttonHeight)
                    .OnClick([m] { m->PauseState(false); });
  Say(resume, tx::kResume);
  Node garage = b::Button(panel, "GarageButton", tx::kGarage.english, b::Kind::Secondary, "home")
                    .At(Anchor::Bottom, {-200, 40})
                    .Size(380, T().buttonHeight)
                    .OnClick([m] { m->GoToMainMenu(); });
  Say(garage, tx::kGarage);
  return view;
}

// Builds the live tuning panel and stores its sliders and the texts that show values in m. As on
// the pause screen, the listeners hold m as a raw pointer, so it must outlive the panel.
void BuildModifyPanel(Node parent, GameUIManager* m) {
  Node panel =
      b::Panel(parent, "ModifyPanel", vec4(0.06f, 0.08f, 0.11f, 0.9f)).At(Anchor::TopLeft, {166, -150}).Size(640, 700);
  m->modifyPanel = panel.go;
  b::Icon(panel, "Icon", "wrench", T().primary).At(Anchor::TopLeft, {30, -28}).Size(52, 52);
  Say(b::Label(panel, "Title", tx::kModify.english, b::Style::Heading().Size(44).Bold().NoWrap().Fit())
          .At(Anchor::TopLeft, {96, -22})
          .Size(360, 64),
      tx::kModify);
  b::IconButton(panel, "Close", "close", b::Kind::Ghost).At(Anchor::TopRight, {-18, -14}).Size(76, 76).OnClick([m] {
    m->OnModifyState();
  });
  Node body = b::Empty(panel, "Body").At(Anchor::TopLeft, {34, -110}).Size(572, 570);

  // Offsets are measured down from the body's top. A slider goes 40 below its caption, which is 36
  // high, so the two stay clear of each other; keep that step when moving a pair.
  auto labelled = [&](const std::string& name, const std::string& text, float y) {
    return b::Label(body, name, text, Heading()).At(Anchor::TopLeft, {0, y}).Size(572, 36);
  };
  auto slider = [&](const std::string& name, float min, float max, float value, float y) {
    return b::Slider(body, name, min, max, value).At(Anchor::TopLeft, {0, y}).Size(572, 44).Get<eng::ui::Slider>();
  };
  // Created empty because Say supplies the words. The text component is kept in m, which gives the
  // manager access to the caption.
  m->cameraDistanceText = Say(labelled("CameraDistanceText", "", 0), tx::kCameraDistance).text();
  // Distance runs from 4 to 20 and starts at 9; the height below runs from 1.5 to 10 and starts at
  // 3.2.
  m->cameraDistanceSlider = slider("CameraDistance", 4, 20, 9, -40);
  m->cameraDistanceSlider->onValueChanged.AddListener([m](float v) { m->CameraDistance(v); });
  m->cameraHeightText = Say(labelled("CameraHeightText", "", -100), tx::kCameraHeight).text();
  m->cameraHeightSlider = slider("CameraHeight", 1.5f, 10, 3.2f, -140);
  m->cameraHeightSlider->onValueChanged.AddListener([m](float v) { m->CameraHeight(v); });
  Node adaptive =
      b::Toggle(body, "AdaptiveCamera", tx::kFollow.english, true).At(Anchor::TopLeft, {0, -196}).Size(572, 64);
  Say(adaptive.Child("Label"), tx::kFollow);
  m->adaptiveCameraToggle = adaptive.Get<eng::ui::Toggle>();
  // The toggle starts switched on, and as the listener comes afterwards, the manager isn't told of
  // that starting state.
  m->adaptiveCameraToggle->onValueChanged.AddListener([m](bool on) { m->AdaptiveCameraState(on); });

  m->speedLimitText = labelled("SpeedLimitText", "Speed Limit : ", -276).text();
  // The slider ends at 0.2, so ChangeSpeedLimit doesn't get 0 from here. It starts at the top of
  // its range.
  m->speedLimitSlider = slider("SpeedLimit", 0.2f, 1, 1, -316);
  m->speedLimitSlider->onValueChanged.AddListener([m](float v) { m->ChangeSpeedLimit(v); });

  Say(labelled("RangeText", "", -376), tx::kRange);
  Node range = b::Scrollbar(body, "RangeLever", false).At(Anchor::TopLeft, {0, -418}).Size(260, 40);
  auto* lever = range.Get<eng::ui::Scrollbar>();
  // A handle of half the track and two steps turn the scrollbar into a lever with two positions.
  // It gets no listener here; the manager receives the scrollbar itself.
  lever->SetSize(0.5f);
  lever->SetNumberOfSteps(2);
  m->highLowScroll = lever;

  m->comText = labelled("ComText", "Vehicle Body Weight Shift: 0.00", -478).text();
  // The range is symmetric, so the starting value 0 sits in the middle and agrees with the 0.00 in
  // the caption.
  m->comSlider = slider("WeightShift", -0.5f, 0.5f, 0, -518);
  // Narrowed from 572 to 480 to make room for the reset button: that is 70 wide at the right edge
  // and begins at 502, which leaves a gap of 22.
  m->comSlider->gameObject()->GetComponent<eng::ui::RectTransform>()->SetSizeDelta({480, 44});
  m->comSlider->onValueChanged.AddListener([m](float v) { m->ChangeCOMPos(v); });
  RoundButton(body, "ResetWeight", DrivingPanelSprites::Get().Icon("reset"), 70)
      .At(Anchor::TopRight, {0, -505})
      .OnClick([m] { m->ResetCOM_Vehicle(); });
}

}  // namespace game::driving_panel
