#pragma once
// The game's one visual theme: colours, font sizes and metrics used by the
// UI builder, so every screen of the garage, the driving panel and the
// loading screen looks like the same game. Sizes are canvas units at the
// reference resolution (1920 x 1080, matched on height: wider phones get
// more room at the sides, never smaller buttons).

#include "platform/core/math.h"

namespace eng::ui {

struct Theme {
  // Colours (display values, 0..1).
  vec4 background{0.055f, 0.078f, 0.11f, 1.f};  // behind full screens
  vec4 panel{0.09f, 0.13f, 0.19f, 0.94f};       // cards and dialogs
  vec4 panelRaised{0.14f, 0.19f, 0.27f, 1.f};   // rows inside panels
  vec4 panelBorder{0.35f, 0.45f, 0.58f, 1.f};
  vec4 primary{1.f, 0.72f, 0.12f, 1.f};  // harvest yellow: main actions
  vec4 primaryText{0.16f, 0.1f, 0.02f, 1.f};
  vec4 accent{0.33f, 0.76f, 0.27f, 1.f};  // field green: go, buy, on
  vec4 accentText{1.f, 1.f, 1.f, 1.f};
  vec4 secondary{0.24f, 0.33f, 0.46f, 1.f};  // neutral buttons
  vec4 danger{0.89f, 0.27f, 0.2f, 1.f};
  vec4 text{1.f, 1.f, 1.f, 1.f};
  vec4 textMuted{0.68f, 0.75f, 0.84f, 1.f};
  vec4 coin{1.f, 0.84f, 0.25f, 1.f};
  vec4 star{1.f, 0.8f, 0.15f, 1.f};
  vec4 track{0.05f, 0.07f, 0.1f, 0.9f};  // slider and bar troughs
  vec4 shadow{0.f, 0.f, 0.f, 0.45f};
  vec4 selected{0.33f, 0.76f, 0.27f, 1.f};  // tab selector, chosen card
  vec4 unselected{0.18f, 0.24f, 0.33f, 1.f};

  // Font sizes.
  float titleSize = 76;
  float headingSize = 50;
  float buttonSize = 40;
  float bodySize = 34;
  float smallSize = 26;

  // Metrics.
  float buttonHeight = 110;
  float smallButtonHeight = 84;
  float iconButtonSize = 110;
  float padding = 28;
  float spacing = 18;
  float sliderHeight = 44;
  float cornerScale = 1.f;  // multiplier for nine-slice borders (larger = rounder)

  vec2 referenceResolution{1920.f, 1080.f};
  float matchWidthOrHeight = 1.f;

  static const Theme& Get();
};

}  // namespace eng::ui
