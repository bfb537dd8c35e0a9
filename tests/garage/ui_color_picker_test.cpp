// The colour picker under a real canvas and real pointer events: edges and
// heights of the hue area, the grey strip keeping the hue, the marker's
// size while held, the bounds following a window resize, the pictures
// matching the picks, and presets that leave the marker alone.

#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include "../platform/ui/ui_test_helpers.h"
#include "garage/color_picker_swatch_card.h"
#include "garage/ui_color_picker.h"
#include "garage/ui_color_picker_swatches.h"
#include "platform/core/template.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace {

using namespace ui_test;
using eng::vec4;
using game::UIColorPicker;

// All four channels, alpha included, must differ by strictly less than tol. The default only
// absorbs float rounding, so tests that read picture pixels or pick slightly off the edge pass a
// wider one.
bool Near(vec4 a, vec4 b, float tol = 1e-3f) { return glm::all(glm::lessThan(glm::abs(a - b), vec4(tol))); }

struct PickerWorld : UiWorld {
  // 600 by 300 canvas units come to 400 by 200 screen pixels at the 720/1080 scale used below.
  b::Node picker = b::Empty(canvas, "Picker").At(b::Anchor::Center, {100, 0}).Size(600, 300);
  b::Node grey, marker, preview;
  UIColorPicker* p = nullptr;
  int events = 0;

  PickerWorld() {
    picker.go->AddComponent<eng::ui::RawImage>();
    // Pinned to the picker's left edge with its pivot on its own right side, the strip is 60 wide
    // and sits 15 further left. It spans 15 to 75 units outside the hue area, and that 75 is what
    // greyImgOffset is checked against.
    grey = b::Empty(picker, "GreyScaleImg").Anchors({0, 0}, {0, 1});
    grey.rect->SetPivot({1, 0.5f});
    grey.rect->SetSizeDelta({60, 0});
    grey.rect->SetAnchoredPosition({-15, 0});
    grey.go->AddComponent<eng::ui::RawImage>();
    marker = b::Picture(picker, "Marker", nullptr).Size(40, 40);
    marker.Raycast(false);
    preview = b::Picture(canvas, "Preview", nullptr).At(b::Anchor::TopLeft).Size(50, 50);
    // The strip and marker exist before the picker component is added, and neither is handed to it
    // here. Only the preview picture is wired by hand.
    p = picker.go->AddComponent<UIColorPicker>();
    p->previewImage = preview.image();
    p->onColorChange.AddListener([this] { ++events; });
    // Tests read the limits straight after construction, so a frame has to run here first.
    Step();
  }
  // A screen point in the hue area: fraction fx across, fy up.
  vec2 Hue(float fx, float fy) const {
    // The limits hold (left, right) and (bottom, top) in screen pixels, so fractions outside 0 to
    // 1 give points beyond the area, which the drag cases rely on. They are read on each call and
    // stay right after a resize.
    return {p->markerLimitX.x + fx * p->hsvImgSize.x, p->marketLimitY.x + fy * p->hsvImgSize.y};
  }
  vec2 MarkerScreen() const {
    eng::Rect r = marker.rect->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
};

TEST(ColorPicker, BoundsAreThePickersScreenRectangle) {
  PickerWorld w;
  const eng::Rect r = w.picker.rect->screenRect();
  EXPECT_NEAR(w.p->markerLimitX.x, r.x, 0.5f);
  EXPECT_NEAR(w.p->markerLimitX.y, r.xMax(), 0.5f);
  EXPECT_NEAR(w.p->marketLimitY.x, r.y, 0.5f);
  EXPECT_NEAR(w.p->marketLimitY.y, r.yMax(), 0.5f);
  const float scale = 720.f / 1080.f;
  EXPECT_NEAR(w.p->greyImgOffset, 75.f * scale, 0.01f) << "strip width and gap, in screen pixels";
}

TEST(ColorPicker, PressesPickByPlace) {
  struct Case {
    const char* what;
    float fx, fy;
    vec4 want;
  };
  // The wanted colours follow from height: up to the middle the value rises as 2 * fy at full
  // saturation, above it saturation falls as 2 * (1 - fy) at full value. So 0.25 gives value 0.5,
  // half-dark red, and 0.75 gives saturation 0.5, pastel red.
  const Case cases[] = {
      {"left edge, half height: hue 0 at full strength", 0.f, 0.5f, {1, 0, 0, 1}},
      {"a third across, half height: green", 1.f / 3.f, 0.5f, {0, 1, 0, 1}},
      {"bottom: black", 0.4f, 0.f, {0, 0, 0, 1}},
      {"top: white", 0.7f, 1.f, {1, 1, 1, 1}},
      {"quarter height: half-dark red", 0.f, 0.25f, {0.5f, 0, 0, 1}},
      {"three quarters: pastel red", 0.f, 0.75f, {1, 0.5f, 0.5f, 1}},
      {"dragged above and right of the area: clamped to white", 1.5f, 1.4f, {1, 1, 1, 1}},
      {"dragged below: clamped to black", 0.5f, -0.3f, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, so a colour left by the case before cannot satisfy this one.
    PickerWorld w;
    const bool inside = c.fx >= 0 && c.fx <= 1 && c.fy >= 0 && c.fy <= 1;
    if (inside) {
      w.Tap(w.Hue(c.fx, c.fy));
    } else {  // a press only lands on the picker; a drag may leave it
      w.Down(w.Hue(0.5f, 0.5f));
      w.Move(w.Hue(c.fx, c.fy));
      w.Up(w.Hue(c.fx, c.fy));
    }
    EXPECT_TRUE(Near(w.p->color, c.want)) << glm::to_string(w.p->color);
    EXPECT_EQ(w.preview.image()->color, w.p->color);
    // A lower bound, because a drag may report several changes where a tap reports fewer.
    EXPECT_GE(w.events, 1);
  }
}

TEST(ColorPicker, TheGreyStripKeepsTheHueAndADragBackStartsFromTheFinger) {
  PickerWorld w;
  w.Down(w.Hue(0.5f, 0.5f));  // cyan
  EXPECT_NEAR(w.p->h, 0.5f, 1e-3f);
  // Half the offset is 37.5 units left of the hue area, inside the strip's 15 to 75, and a quarter
  // of the way up.
  const vec2 strip = {w.p->markerLimitX.x - w.p->greyImgOffset * 0.5f, w.Hue(0, 0.25f).y};
  w.Move(strip);
  // A grey has no hue of its own, so working h back from the colour would lose the cyan. It has to
  // be carried over from the last pick.
  EXPECT_NEAR(w.p->h, 0.5f, 1e-3f) << "hue kept";
  EXPECT_FLOAT_EQ(w.p->s, 0.f);
  // Unlike the hue area, the strip runs from black to white over its whole height, so a quarter up
  // is value 0.25 and not 0.5.
  EXPECT_NEAR(w.p->v, 0.25f, 1e-3f);
  EXPECT_TRUE(Near(w.p->color, {0.25f, 0.25f, 0.25f, 1}));
  w.Move({w.p->markerLimitX.x - 500.f, strip.y});  // far left: clamped to the strip's edge
  EXPECT_NEAR(w.MarkerScreen().x, w.p->markerLimitX.x - w.p->greyImgOffset, 1.f);
  w.Move(w.Hue(0.2f, 0.5f));
  EXPECT_NEAR(w.p->h, 0.2f, 1e-3f) << "the new place, not the old hue";
  EXPECT_FLOAT_EQ(w.p->s, 1.f);
  w.Up(w.Hue(0.2f, 0.5f));
}

TEST(ColorPicker, MarkerFollowsAndIsLargerWhileHeld) {
  PickerWorld w;
  const vec2 size = w.marker.rect->sizeDelta();
  w.Down(w.Hue(0.3f, 0.6f));
  // 40 units become 48 while held. The size was read before the press, so the release must restore
  // it exactly, without growth building up over presses.
  EXPECT_EQ(w.marker.rect->sizeDelta(), size * 1.2f);
  EXPECT_NEAR(glm::distance(w.MarkerScreen(), w.Hue(0.3f, 0.6f)), 0.f, 1.f);
  w.Move(w.Hue(0.8f, 0.2f));
  EXPECT_NEAR(glm::distance(w.MarkerScreen(), w.Hue(0.8f, 0.2f)), 0.f, 1.f);
  EXPECT_EQ(w.marker.rect->sizeDelta(), size * 1.2f);
  w.Up(w.Hue(0.8f, 0.2f));
  EXPECT_EQ(w.marker.rect->sizeDelta(), size);
}

// The window can change size (or go full screen) with the paint screen
// open: picks must still land under the finger.
TEST(ColorPicker, BoundsFollowAWindowResize) {
  PickerWorld w;
  const float oldLeft = w.p->markerLimitX.x;
  eng::Screen::SetSize(1920, 1080);
  w.Step(2);
  const eng::Rect r = w.picker.rect->screenRect();
  // Without a real move the checks below would also pass with stale bounds, so the test stops here
  // if the rectangle stayed put.
  ASSERT_GT(std::abs(r.x - oldLeft), 10.f) << "the picker moved on screen";
  EXPECT_NEAR(w.p->markerLimitX.x, r.x, 0.5f);
  EXPECT_NEAR(w.p->hsvImgSize.x, r.width, 0.5f);
  // One pixel inside the left edge of a 600 pixel wide area is hue 1/600, which adds about 0.01 of
  // green to the red. That is why the colour check below allows 0.02.
  w.Tap({r.x + 1.f, r.y + r.height / 2});
  EXPECT_TRUE(Near(w.p->color, {1, 0, 0, 1}, 0.02f)) << glm::to_string(w.p->color);
  EXPECT_NEAR(glm::distance(w.MarkerScreen(), vec2(r.x + 1.f, r.y + r.height / 2)), 0.f, 1.5f);
  // The screen size is static state, so it is put back for the tests that run after this one.
  eng::Screen::SetSize(1280, 720);
}

TEST(ColorPicker, ThePicturesShowTheColoursPicked) {
  auto hue = UIColorPicker::MakeHueValueImage(64, 32);
  auto grey = UIColorPicker::MakeGreyStripImage(32);
  for (int y : {0, 8, 16, 31})
    for (int x : {0, 21, 40, 63}) {
      // Dividing by size minus one puts the first and last pixels exactly on the edges: x = 21 is
      // 21/63, a third across, and y = 31 is the top. The tolerance allows one step of an 8-bit
      // channel.
      const vec4 want = UIColorPicker::HueAreaColor(x / 63.f, y / 31.f);
      EXPECT_TRUE(Near(hue->GetPixel(x, y), want, 1.f / 255.f + 1e-4f)) << x << "," << y;
    }
  EXPECT_TRUE(Near(hue->GetPixel(10, 0), {0, 0, 0, 1}, 0.01f)) << "black at the bottom";
  EXPECT_TRUE(Near(hue->GetPixel(10, 31), {1, 1, 1, 1}, 0.01f)) << "white at the top";
  EXPECT_TRUE(Near(grey->GetPixel(0, 0), {0, 0, 0, 1}, 0.01f));
  EXPECT_TRUE(Near(grey->GetPixel(1, 31), {1, 1, 1, 1}, 0.01f));
}

TEST(ColorPickerSwatches, APresetPreviewsColourAndFinishAndLeavesTheMarker) {
  PickerWorld w;
  b::Node metal = b::Slider(w.canvas, "Metal", 0, 1, 0.3f);
  b::Node gloss = b::Slider(w.canvas, "Gloss", 0, 1, 0.5f);
  b::Node row = b::Row(w.canvas, "Swatches").At(b::Anchor::Bottom).Size(1200, 120);
  auto* swatches = row.go->AddComponent<game::UIColorPickerSwatches>();
  // Called once per card with the parent to build under. The card component goes on last, when the
  // button and label it works with are already there.
  swatches->swatchCardTemplate = std::make_shared<eng::FunctionTemplate>("Swatch", [](eng::Transform* parent) {
    b::Node card = b::Picture(b::Node(parent), "Swatch", nullptr).Size(100, 100);
    card.go->AddComponent<eng::ui::Button>();
    b::Empty(card, "Spacer");
    b::Label(card, "Name", "");
    card.go->AddComponent<game::ColorPickerSwatchCard>();
    return card.go;
  });
  swatches->cardContentRoot = row.transform();
  swatches->colorPicker = w.p;
  swatches->metalicSlider = metal.Get<eng::ui::Slider>();
  swatches->smoothnessSlider = gloss.Get<eng::ui::Slider>();
  // Sliders, picker and presets must be set before the Step below, which is when the cards get
  // built.
  swatches->colorsList = {{"CHROME", {0.9f, 0.9f, 0.92f, 1}, 1.f, 0.95f}, {"MATTE", {0.1f, 0.1f, 0.1f, 1}, 0.f, 0.5f}};
  std::vector<float> metalEvents, glossEvents;
  metal.Get<eng::ui::Slider>()->onValueChanged.AddListener([&](float v) { metalEvents.push_back(v); });
  gloss.Get<eng::ui::Slider>()->onValueChanged.AddListener([&](float v) { glossEvents.push_back(v); });
  w.Step();
  ASSERT_EQ(swatches->cards().size(), 2u);
  EXPECT_EQ(swatches->cards()[0]->titleText->text, "CHROME");
  EXPECT_EQ(swatches->cards()[0]->image->color, vec4(0.9f, 0.9f, 0.92f, 1));

  // Picking first moves the marker and gives h, s and v values that differ from the preset's, so
  // any change the preset made to them would show.
  w.Tap(w.Hue(0.6f, 0.4f));
  const vec2 markerAt = w.marker.rect->anchoredPosition();
  const float h = w.p->h, s = w.p->s, v = w.p->v;
  const vec4 previewed = w.preview.image()->color;
  const int events = w.events;
  swatches->cards()[0]->button->onClick.Invoke();
  EXPECT_EQ(w.p->color, vec4(0.9f, 0.9f, 0.92f, 1));
  EXPECT_EQ(w.events, events + 1) << "the garage hears of the colour";
  // The whole list is compared, so the slider reports exactly once, and building the cards must
  // not have reported anything either.
  EXPECT_EQ(metalEvents, std::vector<float>{1.f});
  EXPECT_EQ(glossEvents, std::vector<float>{0.95f});
  EXPECT_EQ(w.marker.rect->anchoredPosition(), markerAt);
  EXPECT_EQ(w.p->h, h);
  EXPECT_EQ(w.p->s, s);
  EXPECT_EQ(w.p->v, v);
  EXPECT_EQ(w.preview.image()->color, previewed);

  // A preset whose finish the sliders already show still sets the part's finish.
  gloss.Get<eng::ui::Slider>()->SetValue(0.5f);
  // Drops the event from moving the slider back to 0.5, leaving just what the click itself sends.
  glossEvents.clear();
  // MATTE's smoothness equals the slider's current 0.5, so a report sent only on change would stay
  // silent and the part would keep its old finish.
  swatches->OnItemClick(1);
  EXPECT_EQ(glossEvents, std::vector<float>{0.5f});
}

TEST(ColorPickerSwatches, ShippedPresetsHaveMetallicChromeAndMatteFinishes) {
  testing_support::GameFixture game({.gameScenes = false});
  const auto presets = game::LoadSwatchPresets(game::SwatchPresetsPath());
  ASSERT_GE(presets.size(), 12u);
  int metallic = 0, chrome = 0, matte = 0;
  for (const auto& p : presets) {
    if (p.metalic >= 0.5f) ++metallic;
    // A preset counted here also counts as metallic, since 0.95 is above 0.5, so the totals may
    // overlap.
    if (p.metalic >= 0.95f && p.smoothness >= 0.85f) ++chrome;
    if (p.metalic == 0.f && p.smoothness <= 0.15f) ++matte;
  }
  EXPECT_GE(metallic, 2);
  EXPECT_GE(chrome, 1);
  EXPECT_GE(matte, 1);
}

TEST(ColorPickerSwatches, BadPresetEntriesAreLeftOutWithALogLine) {
  testing_support::GameFixture game({.gameScenes = false});
  const auto presets = game::ParseSwatchPresets(R"({"swatches": [
      {"colorName": "OK", "color": [1, 0, 0]},
      {"colorName": "NO COLOUR"},
      {"color": [1, 1, 1, 1]},
      {"colorName": "BAD FINISH", "color": [0, 0, 1, 1], "metalic": "shiny"},
      {"colorName": "LOUD", "color": [2, -1, 0.5, 1], "smoothness": 7}]})",
                                                "test presets");
  // OK and LOUD remain. The others lack a colour, lack a name, or give a finish that is not a
  // number.
  ASSERT_EQ(presets.size(), 2u);
  // Three numbers are enough for a colour: alpha is filled in as 1.
  EXPECT_EQ(presets[0].color, vec4(1, 0, 0, 1));
  EXPECT_EQ(presets[1].color, vec4(1, 0, 0.5f, 1)) << "clamped";
  EXPECT_EQ(presets[1].smoothness, 1.f);
  // Given another source name, so whatever this logs is not counted among the "test presets"
  // lines.
  EXPECT_TRUE(game::ParseSwatchPresets("not json", "junk").empty());
  int lines = 0;
  for (const auto& line : game.log().lines())
    if (line.text.find("test presets") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 3) << "one line per entry left out";
}

}  // namespace
