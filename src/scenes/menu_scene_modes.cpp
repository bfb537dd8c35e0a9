// The garage's play-mode screen (missions, free roam, Tochan) and weather
// screen (one card per weather preset, in the presets' order). Each choice
// is a large card with a small painted picture: a landscape under the
// preset's own sky for the weather, the mode's emblem for the modes.

#include <algorithm>
#include <cmath>
#include <string>

#include "garage/garage_texts.h"
#include "garage/menu_manager.h"
#include "platform/render/material.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_sprites.h"
#include "scenes/localized_ui.h"
#include "scenes/menu_scene.h"
#include "settings/weather_profile.h"

namespace game {

namespace {

namespace b = eng::ui::build;
using b::Anchor;
using b::Node;
using b::Style;
using eng::vec2;
using eng::vec4;

constexpr float kTopBar = 150, kBottom = 60;

namespace texts_modes {
inline constexpr texts::Label kMissionBlurb{"GARAGE_MODE_MISSION_INFO", "Deliveries against the clock"};
inline constexpr texts::Label kFreeRoamBlurb{"GARAGE_MODE_FREE_ROAM_INFO", "Drive the farmland freely"};
inline constexpr texts::Label kTochanBlurb{"GARAGE_MODE_TOCHAN_INFO", "Tractor tug-of-war"};
}  // namespace texts_modes

// What a picture shows: a sky over a strip of fields, a sun (or moon).
struct Scenery {
  vec4 sky, horizon, ground, sun;
  float sunHeight = 0.6f;  // 0 at the horizon, 1 at the top of the picture
  float sunX = 0.7f;       // 0..1 across
  float haze = 0;          // 0..1 of the picture veiled by fog
  bool stars = false;
};

vec4 Opaque(vec4 c) { return {c.r, c.g, c.b, 1.f}; }

// A painted landscape filling `parent`: made from plain sprites, so each
// weather's card costs a few quads.
void Landscape(Node parent, const Scenery& s) {
  eng::ui::UiSprites& sprites = eng::ui::UiSprites::Get();
  Node pic = b::Empty(parent, "Picture").Fill();
  b::Picture(pic, "Horizon", sprites.white, Opaque(s.horizon)).Fill().Raycast(false);
  b::Picture(pic, "Sky", sprites.gradient, Opaque(s.sky)).Fill(0, 0, 0, 0).Raycast(false);
  if (s.stars)
    for (int i = 0; i < 14; ++i) {
      const float x = std::fmod(i * 0.618f + 0.11f, 1.f), y = 0.55f + 0.4f * std::fmod(i * 0.377f + 0.2f, 1.f);
      b::Picture(pic, "Star", sprites.circle, vec4(1, 1, 0.9f, 0.8f)).Anchors({x, y}, {x, y}).Size(5, 5).Raycast(false);
    }
  const float sy = 0.32f + 0.6f * s.sunHeight;
  b::Picture(pic, "Glow", sprites.circle, vec4(s.sun.r, s.sun.g, s.sun.b, 0.25f))
      .Anchors({s.sunX, sy}, {s.sunX, sy})
      .Size(90, 90)
      .Raycast(false);
  b::Picture(pic, "Sun", sprites.circle, Opaque(s.sun)).Anchors({s.sunX, sy}, {s.sunX, sy}).Size(38, 38).Raycast(false);
  // Rolling hills and two strips of field.
  b::Picture(pic, "Hills", sprites.pill, Opaque(s.ground * vec4(0.8f, 0.85f, 0.9f, 1)))
      .Anchors({0.f, 0.22f}, {0.65f, 0.4f})
      .Raycast(false);
  b::Picture(pic, "Hills2", sprites.pill, Opaque(s.ground * vec4(0.7f, 0.78f, 0.85f, 1)))
      .Anchors({0.4f, 0.2f}, {1.f, 0.36f})
      .Raycast(false);
  b::Picture(pic, "Field", sprites.white, Opaque(s.ground)).Anchors({0, 0}, {1, 0.3f}).Raycast(false);
  b::Picture(pic, "Crop", sprites.white, Opaque(s.ground * vec4(1.25f, 1.1f, 0.55f, 1)))
      .Anchors({0, 0}, {1, 0.12f})
      .Raycast(false);
  if (s.haze > 0)
    b::Picture(pic, "Haze", sprites.white, vec4(s.horizon.r, s.horizon.g, s.horizon.b, s.haze)).Fill().Raycast(false);
}

// A tappable card: the picture on top, the name beneath.
Node Card(Node parent, const std::string& name, const texts::Label& title, const texts::Label& blurb, vec2 size,
          const Scenery& look, std::function<void()> onTap) {
  const eng::ui::Theme& theme = eng::ui::Theme::Get();
  Node card = b::Empty(parent, name).Size(size.x, size.y);
  auto* bg = card.go->AddComponent<eng::ui::Image>();
  bg->sprite = eng::ui::UiSprites::Get().panel;
  bg->type = eng::ui::Image::Type::Sliced;
  bg->color = theme.panel;
  auto* button = card.go->AddComponent<eng::ui::Button>();
  button->targetGraphic = bg;
  button->pressedScale = 0.96f;
  card.DropShadow({0, -5}, {0, 0, 0, 0.5f});
  card.OnClick(std::move(onTap));
  const bool hasBlurb = blurb.english && *blurb.english;
  const float textHeight = hasBlurb ? 140.f : 90.f;
  Node frame = b::Empty(card, "Frame").Fill(14, textHeight, 14, 14);
  Landscape(frame, look);
  Localized(
      b::Label(card, "Title", title.english, Style::Heading().Align(eng::TextAnchor::MiddleCenter).NoWrap().Fit()),
      title)
      .At(Anchor::StretchBottom, {0, hasBlurb ? 52.f : 10.f})
      .Height(76);
  if (hasBlurb)
    Localized(b::Label(card, "Info", blurb.english, Style::Small().Align(eng::TextAnchor::MiddleCenter).NoWrap()),
              blurb)
        .At(Anchor::StretchBottom, {0, 14})
        .Height(46);
  return card;
}

// The screen's title on a plate under the top bar.
void Title(Node screen, const texts::Label& title) {
  Localized(b::Label(screen, "Title", title.english, Style::Title().Align(eng::TextAnchor::MiddleCenter).NoWrap()),
            title)
      .At(Anchor::StretchTop, {0, 0})
      .Height(110);
}

Scenery Daylight() {
  return {{0.22f, 0.46f, 0.86f, 1}, {0.74f, 0.84f, 0.95f, 1}, {0.34f, 0.52f, 0.2f, 1}, {1, 0.96f, 0.8f, 1}};
}

// A weather card's picture from the preset itself: its sky colours, its
// sun colour and height, its fog and, at night, the stars.
Scenery FromPreset(const WeatherProfile& p) {
  Scenery s = Daylight();
  if (p.skyboxMaterial) {
    s.sky = p.skyboxMaterial->GetColor("_SkyColor");
    s.horizon = p.skyboxMaterial->GetColor("_HorizonColor");
  }
  const float light = std::clamp(p.directionalLightIntensity * 0.6f + p.ambientIntensity * 0.4f, 0.12f, 1.2f);
  s.ground = vec4(vec4(0.34f, 0.52f, 0.2f, 1) * light * 0.5f +
                  vec4(p.directionalLightColor) * vec4(0.34f, 0.52f, 0.2f, 1) * light * 0.5f);
  s.ground.a = 1;
  s.sun = p.headlights ? vec4(0.9f, 0.92f, 1.f, 1) : p.directionalLightColor;
  s.sunHeight = std::clamp(p.sunEuler.x / 60.f, 0.05f, 1.f);
  s.sunX = 0.2f + 0.6f * (0.5f + 0.5f * std::sin(glm::radians(p.sunEuler.y)));
  s.haze = std::clamp(1.f - p.fogEndDistance / 700.f, 0.f, 0.5f);
  s.stars = p.headlights;
  if (p.directionalLightIntensity < 0.6f && !p.headlights) s.sun.a = 0.f;  // overcast: no disc
  if (s.sun.a == 0.f) s.sun = s.horizon;
  return s;
}

}  // namespace

Node BuildPlayModeScreen(Node canvas, MenuManager* m) {
  Node screen = b::Empty(canvas, "PlayModeScreen").Fill(0, kBottom, 0, kTopBar);
  Title(screen, texts::kTitlePlayMode);
  Node row = b::Row(screen, "Modes", 44).At(Anchor::Center, {0, -40}).Size(3 * 480 + 2 * 44, 520);
  Scenery mission = Daylight();
  mission.sunX = 0.25f;
  Card(row, "MissionModeButton", texts::kMissionMode, texts_modes::kMissionBlurb, {480, 520}, mission, [m] {
    m->MissionModeButton();
  }).Layout(480, 520);
  Scenery roam = Daylight();
  roam.sunHeight = 0.35f;
  roam.horizon = {0.96f, 0.86f, 0.66f, 1};
  Card(row, "FreeRoamButton", texts::kFreeRoamMode, texts_modes::kFreeRoamBlurb, {480, 520}, roam, [m] {
    m->FreeRoamMode();
  }).Layout(480, 520);
  Scenery arena = Daylight();
  arena.sky = {0.9f, 0.5f, 0.25f, 1};
  arena.horizon = {1.f, 0.78f, 0.5f, 1};
  arena.ground = {0.55f, 0.42f, 0.28f, 1};
  arena.sunHeight = 0.15f;
  Card(row, "TochanModeButton", texts::kTochanMode, texts_modes::kTochanBlurb, {480, 520}, arena, [m] {
    m->TochanSelectionButton();
  }).Layout(480, 520);
  // Each mode's emblem over its picture.
  const char* icons[] = {"star", "tractor", "trophy"};
  for (int i = 0; i < 3; ++i) {
    Node card(row.transform()->GetChild(i));
    b::Icon(card.Child("Frame"), "Emblem", icons[i], vec4(1.f))
        .At(Anchor::Center, {0, 10})
        .Size(150, 150)
        .DropShadow({0, -5}, {0, 0, 0, 0.6f});
  }
  return screen;
}

Node BuildWeatherScreen(Node canvas, MenuManager* m, const std::vector<WeatherProfile>& presets) {
  Node screen = b::Empty(canvas, "WeatherScreen").Fill(0, kBottom, 0, kTopBar);
  Title(screen, texts::kTitleWeather);
  const int n = std::max<int>(1, static_cast<int>(presets.size()));
  const float gap = 30, width = std::min(330.f, (1760.f - gap * (n - 1)) / n), height = 430;
  Node row = b::Row(screen, "Presets", gap).At(Anchor::Center, {0, -30}).Size(n * width + (n - 1) * gap, height);
  for (int i = 0; i < static_cast<int>(presets.size()); ++i)
    Card(row, "Weather" + std::to_string(i), {presets[i].key.c_str(), presets[i].name.c_str()}, {"", ""},
         {width, height}, FromPreset(presets[i]), [m, i] { m->SelectWeather(i); })
        .Layout(width, height);
  return screen;
}

}  // namespace game
