#include "garage/ui_color_picker_swatches.h"

#include "garage/color_picker_swatch_card.h"
#include "garage/ui_color_picker.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/ui/slider.h"

namespace game {

void UIColorPickerSwatches::Start() {
  if (!swatchCardTemplate || !cardContentRoot) return;
  for (size_t i = 0; i < colorsList.size(); ++i) {
    eng::GameObject* go = eng::Instantiate(*swatchCardTemplate, cardContentRoot.get());
    auto* card = go ? go->GetComponent<ColorPickerSwatchCard>() : nullptr;
    if (!card) {
      eng::Log::Error("paint: the swatch template has no ColorPickerSwatchCard");
      return;
    }
    const int index = static_cast<int>(i);
    card->SetupCard(colorsList[i].colorName, [this, index] { OnItemClick(index); });
    card->ChangeColor(colorsList[i].color, {1.f, 1.f, 1.f, 1.f});
    card->SetVisibility(true);
    cards_.push_back(card);
  }
}

void UIColorPickerSwatches::OnItemClick(int index) {
  if (index < 0 || index >= static_cast<int>(colorsList.size())) return;
  const ColorPickerSwatchItem& preset = colorsList[static_cast<size_t>(index)];
  if (colorPicker) {
    colorPicker->color = preset.color;
    colorPicker->onColorChange.Invoke();
  }
  SetSlider(metalicSlider.get(), preset.metalic);
  SetSlider(smoothnessSlider.get(), preset.smoothness);
}

void UIColorPickerSwatches::SetSlider(eng::ui::Slider* slider, float value) {
  if (!slider) return;
  const float before = slider->value();
  slider->SetValue(value);
  // A slider only reports a change of value; when it already stood at the
  // preset's value (left there on another part), the part still has to get
  // the finish, so the event is raised here.
  if (slider->value() == before) slider->onValueChanged.Invoke(slider->value());
}

}  // namespace game
