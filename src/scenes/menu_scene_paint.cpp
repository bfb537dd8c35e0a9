// The paint screen: the colour picker (hue area, grey strip, marker and the
// picked colour), the metallic and gloss sliders, the preset row and the
// price with the purchase control. One screen serves all six paint screens;
// its heading names the part being painted.

#include <string>

#include "garage/color_picker_swatch_card.h"
#include "garage/garage_texts.h"
#include "garage/garage_workshop_texts.h"
#include "garage/menu_manager.h"
#include "garage/ui_color_picker.h"
#include "garage/ui_color_picker_swatches.h"
#include "garage/workshop_title.h"
#include "localization/localization_manager.h"
#include "platform/core/template.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_sprites.h"
#include "scenes/menu_scene_workshop.h"

namespace game {
namespace {

namespace b = eng::ui::build;
using b::Anchor;
using b::Node;
using b::Style;
using eng::vec4;
using workshop_ui::Localized;

// The card, its layout size, the insets inside it and the height of the preset row all follow from
// these two numbers.
constexpr float kSwatchWidth = 200, kSwatchHeight = 112;

// One preset: its own background shows the colour, the name on the second child.
std::shared_ptr<eng::Template> SwatchTemplate() {
  return std::make_shared<eng::FunctionTemplate>("ColorPickerSwatchCard", [](eng::Transform* parent) {
    Node card = b::Empty(Node(parent), "Swatch").Size(kSwatchWidth, kSwatchHeight);
    auto* bg = card.go->AddComponent<eng::ui::Image>();
    bg->sprite = eng::ui::UiSprites::Get().panelFlat;
    bg->type = eng::ui::Image::Type::Sliced;
    auto* button = card.go->AddComponent<eng::ui::Button>();
    button->targetGraphic = bg;
    button->pressedScale = 0.94f;
    card.DropShadow({0, -4}, {0, 0, 0, 0.5f});
    // The list's layout group reads this size when it places the cards, so it repeats the one set
    // above.
    card.Layout(kSwatchWidth, kSwatchHeight);
    // A soft shade behind the name keeps white names readable on light paints.
    Node shade = b::Picture(card, "Shade", eng::ui::UiSprites::Get().gradient, vec4(0, 0, 0, 0.6f))
                     .Fill(12, 6, 12, kSwatchHeight * 0.45f)
                     .Raycast(false);
    // The negative Y scale turns the gradient upside down, so its dense end lies at the bottom,
    // behind the name.
    shade.transform()->SetLocalScale({1.f, -1.f, 1.f});
    b::Label(card, "Name", "", Style::Small().Size(24).Bold().Align(eng::TextAnchor::MiddleCenter).Fit())
        .Fill(8, 4, 8, kSwatchHeight - 44);
    card.go->AddComponent<ColorPickerSwatchCard>();
    return card.go;
  });
}

// Picks the heading by the menu's current screen and translates it at the moment of the call. A
// screen that is not in the table gets the general paint title.
std::string PaintTitle(const MenuManager& m) {
  // Entry i here belongs to entry i of kPaintTitles: screen 15 is found at i = 4 and takes
  // kPaintTitles[4]. A new paint screen needs an entry at the same place in both.
  static constexpr int kScreens[] = {5, 6, 7, 8, 15, 20};
  for (size_t i = 0; i < std::size(kScreens); ++i)
    if (m.currentScreenIndex == kScreens[i])
      return Localize(texts::kPaintTitles[i].key, texts::kPaintTitles[i].english);
  return Localize(texts::kTitlePaint.key, texts::kTitlePaint.english);
}

// Puts a label at y and a 0 to 1 slider 44 below it, so a label at -440 has its slider at -484. No
// listener is attached here; the caller does that with the returned slider.
eng::ui::Slider* FinishSlider(Node panel, const char* name, const texts::Label& label, float y, float value) {
  Localized(b::Label(panel, std::string(name) + "Label", label.english, Style::Small().Bold())
                .At(Anchor::TopLeft, {40, y})
                .Size(640, 36),
            label);
  return b::Slider(panel, name, 0.f, 1.f, value)
      .At(Anchor::TopLeft, {40, y - 44})
      .Size(640, eng::ui::Theme::Get().sliderHeight)
      .Get<eng::ui::Slider>();
}

}  // namespace

// The order matters here: the picker and both sliders must exist before the swatches component,
// which is given pointers to all three. The menu is captured as a plain pointer by the callbacks,
// so it has to outlive the screen.
Node BuildPaintScreen(Node canvas, MenuManager* m) {
  Node screen = b::Empty(canvas, "PaintScreen").Fill();

  Node panel = b::Panel(screen, "PickerPanel").At(Anchor::Left, {40, 60}).Size(720, 660);
  Node title = b::Label(panel, "Title", "", Style::Heading()).At(Anchor::TopLeft, {40, -24}).Size(520, 70);
  auto* heading = title.go->AddComponent<WorkshopTitle>();
  heading->label = title.text();
  // The heading gets a function instead of a fixed text, because the same screen is reused and its
  // title depends on the menu's screen index when the function runs.
  heading->textOf = [m] { return PaintTitle(*m); };

  // The picked colour, beside the heading.
  Node preview = b::Picture(panel, "Preview", eng::ui::UiSprites::Get().panelFlat, vec4(1, 0, 0, 1))
                     .At(Anchor::TopRight, {-40, -22})
                     .Size(84, 74);
  preview.image()->type = eng::ui::Image::Type::Sliced;
  preview.Raycast(false);

  // The hue area; the grey strip sits to its left with a small gap.
  constexpr float kStrip = 56, kGap = 14;
  // The picker starts at 40 + 56 + 14 = 110 to leave room for the strip, and ends at 110 + 570 =
  // 680, level with the right end of the sliders at 40 + 640.
  Node picker = b::Empty(panel, "Picker").At(Anchor::TopLeft, {40 + kStrip + kGap, -112}).Size(570, 300);
  auto* hue = picker.go->AddComponent<eng::ui::RawImage>();
  hue->texture = UIColorPicker::MakeHueValueImage(256, 128);
  // The strip is a child of the hue area but lies outside it. Anchored to the left edge with its
  // pivot on its own right side, it covers x from -70 to -14, and the zero height delta makes it
  // as tall as the area.
  Node grey = b::Empty(picker, "GreyScaleImg").Anchors({0, 0}, {0, 1});
  grey.rect->SetPivot({1.f, 0.5f});
  grey.rect->SetSizeDelta({kStrip, 0});
  grey.rect->SetAnchoredPosition({-kGap, 0});
  grey.go->AddComponent<eng::ui::RawImage>()->texture = UIColorPicker::MakeGreyStripImage(128);
  Node marker = b::Picture(picker, "Marker", eng::ui::UiSprites::Get().ring, vec4(1, 1, 1, 1)).Size(46, 46);
  // The marker lies over the hue area, so it must not catch the touches meant for the picker.
  marker.Raycast(false);
  marker.DropShadow({0, -2}, {0, 0, 0, 0.7f});
  auto* colorPicker = picker.go->AddComponent<UIColorPicker>();
  colorPicker->previewImage = preview.image();
  m->colorPicker = colorPicker;
  colorPicker->onColorChange.AddListener([m] { m->OnPaintUpdate(); });

  m->metalicSlider = FinishSlider(panel, "MetallicSlider", texts::kMetallic, -440, 0.f);
  // The field is named for roughness, but the slider is labelled with kSmoothness and passed to
  // the swatches as their smoothnessSlider.
  m->roughnessSlider = FinishSlider(panel, "GlossSlider", texts::kSmoothness, -540, 0.5f);
  // Both listeners are added after the starting values are set, so building the screen does not
  // report a change. The new value is dropped and the menu is told just that something moved.
  m->metalicSlider->onValueChanged.AddListener([m](float) { m->OnPaintFactorUpdate(); });
  m->roughnessSlider->onValueChanged.AddListener([m](float) { m->OnPaintFactorUpdate(); });

  // The presets, along the bottom.
  Node row = b::Empty(screen, "Presets").At(Anchor::BottomLeft, {40, 24}).Size(1300, kSwatchHeight + 70);
  Localized(b::Label(row, "Caption", texts::kPresets.english, Style::Small().Bold()).At(Anchor::StretchTop).Height(40),
            texts::kPresets);
  b::ScrollView strip = b::ScrollList(row, "Swatches", b::ListLayout::Horizontal);
  strip.root.Fill(0, 0, 0, 44);
  strip.root.Color(vec4(0.03f, 0.05f, 0.08f, 0.62f));
  auto* swatches = row.go->AddComponent<UIColorPickerSwatches>();
  swatches->swatchCardTemplate = SwatchTemplate();
  swatches->cardContentRoot = strip.content.transform();
  swatches->colorPicker = colorPicker;
  swatches->metalicSlider = m->metalicSlider;
  swatches->smoothnessSlider = m->roughnessSlider;
  // The presets are read once, while the screen is being built.
  swatches->colorsList = LoadSwatchPresets(SwatchPresetsPath());

  workshop_ui::PurchaseBox(screen, m->paintCost, texts::kApplyPaint, "PaintButton", [m] { m->PaintConfirm(); });
  return screen;
}

}  // namespace game
