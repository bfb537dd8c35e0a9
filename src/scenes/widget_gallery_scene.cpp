/*
 * Builds a demonstration screen with the game's controls on it, in three panels side by side, and
 * keeps parts of it moving. The scene function creates the widgets, then hands the moving ones to
 * a GalleryAnimator on the canvas, which updates them each frame from the clock. Taps and changed
 * values mostly end in that animator's Say, which writes them to a status line. Handlers and
 * animator hold their targets through Ref and test them before use.
 */
#include "scenes/widget_gallery_scene.h"

#include <cmath>
#include <cstdio>

#include "platform/core/time.h"
#include "platform/render/texture.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_sprites.h"
#include "settings/tab_a.h"

namespace game {
namespace {
namespace b = eng::ui::build;
using eng::TextAnchor;
using eng::vec2;
using eng::vec4;

// Keeps the gallery alive: a gauge that fills and empties, a bar that
// loads, a speedometer that moves, and a line that says what was tapped.
class GalleryAnimator final : public eng::Component {
 public:
  // The scene function fills these in one by one after adding the component. Update tests each
  // before use, so an unset one just stays still.
  eng::Ref<eng::ui::Image> gauge;
  eng::Ref<eng::ui::Slider> progress;
  eng::Ref<eng::ui::Text> speed, progressLabel, status;
  eng::Ref<eng::ui::Image> spinner;

  void Update() override {
    // Everything is worked out from the absolute time, so no state is carried from frame to frame
    // and a slow frame causes no drift.
    float t = eng::Time::time();
    // Swings between 0.05 and 0.95, so the ring is never quite empty or full.
    if (gauge) gauge->fillAmount = 0.5f + 0.45f * std::sin(t * 1.3f);
    // Climbs 18 a second from 35 and wraps at 100: the first wrap comes after about 3.6 seconds,
    // later ones every 5.6. The label below drops the fraction, so it reads 99% at most.
    float p = std::fmod(t * 18.f + 35.f, 100.f);
    if (progress) progress->SetValue(p);
    if (progressLabel) progressLabel->text = std::to_string(static_cast<int>(p)) + "%";
    if (speed) {
      char buf[16];
      // Runs from 24 to 120, so the text fits the small buffer with room to spare.
      std::snprintf(buf, sizeof buf, "%.0f", 72 + 48 * std::sin(t * 0.7f));
      speed->text = std::string(buf) + "\n<size=70%>KM/H";
    }
    // A full turn takes 1.5 seconds; the minus sign sets the direction.
    if (spinner) spinner->transform()->SetLocalEulerAngles({0, 0, -t * 240.f});
  }
  void Say(const std::string& what) {
    if (status) status->text = what;
  }
};

// Makes one of the three columns with its heading and a thin rule. Each is 580 wide and the
// callers place them at -620, 0 and 620, which leaves 40 between neighbours.
b::Node Section(b::Node parent, const char* name, const char* title, float x) {
  b::Node p = b::Panel(parent, name).At(b::Anchor::Top, {x, -170}).Size(580, 860);
  b::Label(p, "Heading", title, b::Style::Heading().Align(TextAnchor::MiddleLeft))
      .At(b::Anchor::TopLeft, {34, -18})
      .Size(500, 70);
  b::Fill(p, "Rule", vec4(1, 1, 1, 0.12f)).At(b::Anchor::Top, {0, -96}).Size(520, 3);
  return p;
}

// A caption on the left of a panel row.
void Caption(b::Node panel, const char* name, const char* text, float y) {
  b::Label(panel, name, text, b::Style::Small().Bold().Colour(eng::ui::Theme::Get().textMuted).NoWrap())
      .At(b::Anchor::TopLeft, {34, y})
      .Size(200, 60);
}

}  // namespace

eng::SceneBuild BuildWidgetGalleryScene(eng::Scene&) {
  const eng::ui::Theme& theme = eng::ui::Theme::Get();
  eng::ui::UiSprites& sprites = eng::ui::UiSprites::Get();

  b::Node canvas = b::Canvas("GalleryCanvas");
  b::Fill(canvas, "Background", theme.background);
  b::Picture(canvas, "Sky", sprites.gradient, vec4(0.14f, 0.24f, 0.38f, 1.f)).Fill();
  b::Picture(canvas, "Vignette", sprites.vignette).Fill();
  // Added before the widgets exist because the handlers below need it; its fields are filled in as
  // the widgets are made.
  auto* anim = canvas.go->AddComponent<GalleryAnimator>();
  eng::Ref<GalleryAnimator> animRef(anim);
  // Makes a click handler for a given message. The handler owns a copy of the text, so callers may
  // pass temporaries, and it does nothing once the animator is gone. The status label is looked up
  // at the tap, so handlers made before that label exists work too.
  auto say = [animRef](std::string what) {
    return [animRef, what] {
      if (animRef) animRef->Say(what);
    };
  };

  // Top bar.
  b::IconButton(canvas, "BackButton", "back", b::Kind::Secondary)
      .At(b::Anchor::TopLeft, {40, -30})
      .OnClick(say("BACK"));
  b::Label(canvas, "Title", "WIDGET GALLERY", b::Style::Title().Align(TextAnchor::MiddleLeft).NoWrap())
      .At(b::Anchor::TopLeft, {180, -28})
      .Size(900, 80);
  b::Label(canvas, "Subtitle", "गैराज  ·  every control of the game", b::Style::Body().Colour(theme.textMuted).NoWrap())
      .At(b::Anchor::TopLeft, {184, -104})
      .Size(900, 50);
  b::CoinCounter(canvas, "Coins", "100000").At(b::Anchor::TopRight, {-180, -42});
  b::IconButton(canvas, "SettingsButton", "settings", b::Kind::Secondary)
      .At(b::Anchor::TopRight, {-40, -30})
      .OnClick(say("SETTINGS"));

  // Buttons and the tab selector.
  b::Node left = Section(canvas, "ButtonsPanel", "BUTTONS", -620);
  struct Entry {
    const char* name;
    const char* text;
    b::Kind kind;
    const char* icon;
  };
  const Entry entries[] = {
      {"PlayButton", "PLAY", b::Kind::Accent, "play"},
      {"BuyButton", "ट्रैक्टर खरीदें", b::Kind::Primary, "cart"},
      {"CustomiseButton", "CUSTOMISE", b::Kind::Secondary, "wrench"},
      {"LockedButton", "LOCKED", b::Kind::Secondary, "lock"},
      {"ExitButton", "EXIT", b::Kind::Danger, "close"},
  };
  // The first button starts below the rule. Each step of 116 is 100 of button and 16 of gap, so
  // after five buttons y stands at -706 and the graphics row is placed from there. Another entry
  // pushes that row down and out of the 860 high panel.
  float y = -126;
  for (const Entry& s : entries) {
    b::Node btn = b::Button(left, s.name, s.text, s.kind, s.icon).At(b::Anchor::Top, {0, y}).Size(500, 100);
    btn.OnClick(say(std::string("Tapped ") + s.text));
    // Chosen by name, so renaming the entry above would leave this button enabled.
    if (std::string(s.name) == "LockedButton") btn.Interactable(false);
    y -= 116;
  }
  Caption(left, "GraphicsCaption", "GRAPHICS", y - 4);
  // Three tabs of 164 and two gaps of 12 take 516 of the 520 width.
  b::Node tabs = b::Row(left, "GraphicsTabs", 12).At(b::Anchor::Top, {0, y - 62}).Size(520, 90);
  for (const char* q : {"LOW", "MEDIUM", "HIGH"})
    b::Button(tabs, std::string(q) + "Tab", q, b::Kind::Secondary).Size(164, 84);
  auto* tabA = tabs.go->AddComponent<TAB_A>();
  tabA->selectedImgColor = theme.selected;
  tabA->unselectedImgColor = theme.unselected;
  tabA->selectedTextColor = vec4(1.f);
  tabA->unselectedTextColor = theme.textMuted;
  // Set before the listener is attached, so the starting choice does not overwrite "Tap anything"
  // in the status line.
  tabA->value = 1;
  tabA->onValueChanged.AddListener([animRef](int v) {
    if (animRef) animRef->Say("Graphics quality " + std::to_string(v));
  });
  b::Node status = b::Label(canvas, "Status", "Tap anything",
                            b::Style::Body().Colour(theme.textMuted).Align(TextAnchor::MiddleRight).NoWrap())
                       .At(b::Anchor::TopRight, {-540, -46})
                       .Size(560, 60);
  anim->status = status.text();

  // Value controls.
  b::Node mid = Section(canvas, "ControlsPanel", "CONTROLS", 0);
  b::Toggle(mid, "FpsToggle", "SHOW FPS", true).At(b::Anchor::TopLeft, {34, -120}).Size(240, 70);
  b::Toggle(mid, "SoundToggle", "SOUND", false).At(b::Anchor::TopLeft, {316, -120}).Size(240, 70);

  Caption(mid, "MusicCaption", "MUSIC", -214);
  // The slider ends 110 from the right edge, just where the 80 wide number begins, 30 from that
  // edge.
  b::Node music = b::Slider(mid, "MusicSlider", 0, 1, 0.7f).At(b::Anchor::TopRight, {-110, -222}).Size(280, 44);
  // The listener is attached after the slider has its value, so this text has to be written to
  // match the starting 0.7.
  b::Node musicValue = b::Label(mid, "MusicValue", "70%", b::Style::Small().Bold().Align(TextAnchor::MiddleRight))
                           .At(b::Anchor::TopRight, {-30, -212})
                           .Size(80, 60);
  eng::Ref<eng::ui::Text> musicText(musicValue.text());
  music.Get<eng::ui::Slider>()->onValueChanged.AddListener([musicText](float v) {
    // Rounded to the nearest percent, as a plain cast would cut 0.756 down to 75% instead of 76%.
    if (musicText) musicText->text = std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
  });

  Caption(mid, "SteeringCaption", "STEERING", -300);
  b::Node steering =
      b::Slider(mid, "SteeringSlider", 150, 350, 250, true).At(b::Anchor::TopRight, {-110, -308}).Size(280, 44);
  // Again the text repeats the slider's starting value, here 250, the middle of 150 to 350.
  b::Node steeringValue = b::Label(mid, "SteeringValue", "250", b::Style::Small().Bold().Align(TextAnchor::MiddleRight))
                              .At(b::Anchor::TopRight, {-30, -298})
                              .Size(80, 60);
  eng::Ref<eng::ui::Text> steeringText(steeringValue.text());
  steering.Get<eng::ui::Slider>()->onValueChanged.AddListener([steeringText](float v) {
    if (steeringText) steeringText->text = std::to_string(static_cast<int>(v));
  });

  Caption(mid, "DifficultyCaption", "DIFFICULTY", -390);
  b::Node difficulty = b::Dropdown(mid, "DifficultyDropdown", {"EASY", "MEDIUM", "HARD"})
                           .At(b::Anchor::TopRight, {-30, -382})
                           .Size(320, 80);
  difficulty.Get<eng::ui::Dropdown>()->onValueChanged.AddListener([animRef](int v) {
    if (animRef) animRef->Say("Difficulty " + std::to_string(v));
  });

  Caption(mid, "DecalCaption", "DECAL TEXT", -486);
  b::Node decal = b::InputField(mid, "DecalInput", "Type a name").At(b::Anchor::TopRight, {-30, -478}).Size(320, 80);
  // Puts in a sample name without raising the field's change event.
  decal.Get<eng::ui::InputField>()->SetTextWithoutNotify("राम किसान");

  Caption(mid, "GearCaption", "GEAR LEVER", -578);
  b::Node gear = b::Scrollbar(mid, "GearLever", false).At(b::Anchor::TopRight, {-30, -590}).Size(320, 40);
  auto* lever = gear.Get<eng::ui::Scrollbar>();
  // With three even steps, 0.5 is the middle one, so the lever starts in the centre. The value is
  // set without raising the change event.
  lever->SetSize(0.3f);
  lever->SetNumberOfSteps(3);
  lever->SetValueWithoutNotify(0.5f);

  Caption(mid, "LoadCaption", "LOADING", -670);
  // The maximum of 100 has to match the range that the animator's Update counts through.
  b::Node bar = b::ProgressBar(mid, "LoadBar", 100, theme.primary).At(b::Anchor::TopRight, {-110, -684}).Size(280, 36);
  b::Node barValue = b::Label(mid, "LoadValue", "0%", b::Style::Small().Bold().Align(TextAnchor::MiddleRight))
                         .At(b::Anchor::TopRight, {-30, -672})
                         .Size(80, 60);
  // From here on Update drives the bar and its label, so the "0%" above is a placeholder.
  anim->progress = bar.Get<eng::ui::Slider>();
  anim->progressLabel = barValue.text();

  b::Label(mid, "HindiLine", "ट्रैक्टर खरीदें  ·  गैराज  ·  कि", b::Style::Body().Align(TextAnchor::MiddleCenter))
      .At(b::Anchor::Bottom, {0, 40})
      .Size(520, 70);

  // Levels, gauges and pictures.
  b::Node right = Section(canvas, "LevelsPanel", "LEVELS", 620);
  b::ScrollView levels = b::ScrollList(right, "LevelList", b::ListLayout::Grid, {148, 176});
  levels.root.At(b::Anchor::Top, {0, -116}).Size(530, 420);
  b::Node vbar = b::Scrollbar(levels.root, "Scrollbar", true).At(b::Anchor::StretchRight, {-4, 0}).Width(16);
  // These offsets settle the bar's place: from -20 to -4 against the right edge is 16 wide, and it
  // stops 14 short of the list's top and bottom.
  vbar.rect->SetOffsetMin({-20, 14});
  vbar.rect->SetOffsetMax({-4, -14});
  // Links the bar to the list; until then it is just another child of it.
  levels.root.Get<eng::ui::ScrollRect>()->verticalScrollbar = vbar.Get<eng::ui::Scrollbar>();
  for (int n = 1; n <= 18; ++n) {
    bool unlocked = n <= 5;
    // Gives a mix of ratings: levels 1 to 4 get 2, 1, 3 and 2 stars. Level 5 is open but has none,
    // like a level not yet played, and 6 to 18 are locked.
    int stars = n < 5 ? 3 - (n % 3) : 0;
    b::Node card = b::Button(levels.content, "Level " + std::to_string(n), "", b::Kind::Secondary);
    card.OnClick(say("Level " + std::to_string(n)));
    // Locked cards get a click handler as well, but are made non-interactable.
    card.Interactable(unlocked);
    // The card's contents go on the button's "Face" child, so that name has to match what the
    // button builder creates.
    b::Node face = card.Child("Face");
    if (!unlocked) face.Color(vec4(0.2f, 0.26f, 0.35f, 1.f));
    b::Label(face, "Level", std::to_string(n), b::Style::Heading().Size(56).Align(TextAnchor::MiddleCenter))
        .At(b::Anchor::Top, {0, -16})
        .Size(140, 70);
    b::Node stars3 = b::Row(face, "Stars", 2).At(b::Anchor::Center, {0, -12}).Size(140, 36);
    // The first stars are filled and the rest are outlines, so a card shows three in any case.
    for (int s = 0; s < 3; ++s)
      b::Icon(stars3, "Star", s < stars ? "star" : "starOutline", s < stars ? theme.star : vec4(1, 1, 1, 0.3f))
          .Size(34, 34);
    b::Node reward = b::Row(face, "RewardRow", 6).At(b::Anchor::Bottom, {0, 18}).Size(140, 36);
    b::Picture(reward, "Coin", sprites.Icon("coin")).Size(30, 30);
    b::Label(reward, "Reward", std::to_string(500 * n), b::Style::Small().Bold().NoWrap().Size(24)).Size(80, 32);
    if (!unlocked) b::Icon(face, "Lock", "lock", vec4(1, 1, 1, 0.85f)).At(b::Anchor::TopRight, {-8, -8}).Size(40, 40);
  }

  // Radial gauge (the wheelie meter), a speedometer and a camera preview.
  b::Node gaugeNode = b::Empty(right, "WheelieGauge").At(b::Anchor::BottomLeft, {40, 60}).Size(180, 180);
  // The faint full ring stays visible where the filled ring on top of it leaves off.
  b::Picture(gaugeNode, "Track", sprites.ring, vec4(1, 1, 1, 0.15f)).Fill();
  b::Node fill = b::Picture(gaugeNode, "Fill", sprites.ring, theme.accent).Fill();
  auto* fillImg = fill.image();
  // The fill amount works as a share of the circle once the image is of the filled, radial kind.
  // Update replaces the 0.6 as soon as it runs.
  fillImg->type = eng::ui::Image::Type::Filled;
  fillImg->fillMethod = eng::ui::Image::FillMethod::Radial360;
  fillImg->fillOrigin = 2;
  fillImg->fillAmount = 0.6f;
  anim->gauge = fillImg;
  b::Label(gaugeNode, "GaugeLabel", "WHEELIE", b::Style::Small().Bold().Size(22).Align(TextAnchor::MiddleCenter))
      .Fill();

  b::Node speed = b::Label(right, "Speed", "0\n<size=70%>KM/H", b::Style::Title().Size(64))
                      .At(b::Anchor::Bottom, {10, 70})
                      .Size(170, 170);
  speed.text()->lineSpacing = 0.85f;
  // Update rewrites the whole text, size tag included, so the markup here and there has to stay
  // alike.
  anim->speed = speed.text();

  // A raw texture (a render target shows the same way): a field at sunset.
  auto preview = eng::Texture::Create(64, 64);
  for (int py = 0; py < 64; ++py)
    for (int px = 0; px < 64; ++px) {
      // Runs from 0 on the first row to 1 on the last, blending orange into blue. The field covers
      // rows 0 to 21, so the visible sky starts at about 0.35, already a third of the way to blue.
      float t = py / 63.f;
      vec4 sky = glm::mix(vec4(1.f, 0.62f, 0.3f, 1), vec4(0.25f, 0.45f, 0.8f, 1), t);
      // Whole-number division makes patches 6 wide and 3 high whose red alternates between 0.32
      // and 0.37. Pixel (7, 4) gives 1 + 1, even, so 0.32; pixel (7, 2) gives 1 + 0, odd, so 0.37.
      vec4 field = vec4(0.32f + 0.05f * ((px / 6 + py / 3) % 2), 0.55f, 0.2f, 1);
      preview->SetPixel(px, py, py < 22 ? field : sky);
    }
  // Called once after the last pixel is set, so the finished picture is handed over in one go.
  preview->Apply();
  b::Node frame =
      b::Panel(right, "PreviewFrame", vec4(1, 1, 1, 0.9f)).At(b::Anchor::BottomRight, {-40, 66}).Size(170, 170);
  b::Node raw = b::Empty(frame, "Preview").Fill(10);
  auto* rawImg = raw.go->AddComponent<eng::ui::RawImage>();
  rawImg->texture = preview;
  rawImg->raycastTarget = false;

  // Update turns this picture about its pivot, so the pivot has to be the centre for it to spin in
  // place.
  b::Node spin = b::Picture(right, "Spinner", sprites.spinner, theme.primary)
                     .At(b::Anchor::TopRight, {-40, -24})
                     .Size(56, 56)
                     .Pivot({0.5f, 0.5f});
  anim->spinner = spin.image();
  // Makes the function a coroutine, which its SceneBuild result goes with. Nothing in the body
  // waits, so once started the scene is built in one go.
  co_return;
}

}  // namespace game
