#pragma once
// The row of paint presets under the colour picker. When it starts it makes
// one card per preset under `cardContentRoot`; a tap on card i applies
// preset i: the picker's colour becomes the preset's and the picker raises
// its colour event (the garage previews it on the part), and the two finish
// sliders move to the preset's metalness and smoothness (the garage previews
// those through the sliders' own events). The marker, the picker's hue,
// saturation and value and its preview image are left alone: the player's
// place on the picker is not lost by trying a preset.

#include <memory>
#include <vector>

#include "garage/color_picker_swatch_item.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/template.h"

namespace eng {
class Transform;
}
namespace eng::ui {
class Slider;
}

namespace game {

class ColorPickerSwatchCard;
class UIColorPicker;

class UIColorPickerSwatches final : public eng::Component {
 public:
  std::shared_ptr<eng::Template> swatchCardTemplate;  // one ColorPickerSwatchCard
  eng::Ref<eng::Transform> cardContentRoot;
  eng::Ref<UIColorPicker> colorPicker;
  // For a preset to set the paint job's finish these are the garage's
  // metalicSlider and roughnessSlider.
  eng::Ref<eng::ui::Slider> metalicSlider, smoothnessSlider;
  std::vector<ColorPickerSwatchItem> colorsList;

  void Start() override;
  void OnItemClick(int index);

  const std::vector<eng::Ref<ColorPickerSwatchCard>>& cards() const { return cards_; }

 private:
  static void SetSlider(eng::ui::Slider* slider, float value);
  std::vector<eng::Ref<ColorPickerSwatchCard>> cards_;
};

}  // namespace game
