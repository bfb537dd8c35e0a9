#pragma once
// The workshop screens' parts for the garage rig: the colour picker with its
// grey strip and marker, the two finish sliders, the three upgrade rows,
// the decal text field with its mode buttons and the decal materials. Plain
// objects, no layout: what is tested is the controller.

#include <memory>

#include "garage/garage_rig.h"
#include "garage/ui_color_picker.h"
#include "garage/vehicle_upgrade_item.h"
#include "platform/render/material.h"
#include "platform/ui/input_field.h"

namespace garage_rig {

struct Workshop {
  std::shared_ptr<eng::Material> wooferMat = eng::Material::Create("Standard");
  std::shared_ptr<eng::Material> bumperMat = eng::Material::Create("Standard");

  RigOptions Options(RigOptions o = {}) {
    auto woofer = wooferMat, bumper = bumperMat;
    o.extra = [woofer, bumper](MenuManager& m, eng::Transform& canvas) {
      eng::GameObject* picker = Obj("Picker", &canvas);
      eng::ui::RectTransform::Of(picker)->SetSizeDelta({600, 300});
      Obj("GreyScaleImg", picker->transform());
      Obj("Marker", picker->transform())->AddComponent<eng::ui::Image>();
      m.colorPicker = picker->AddComponent<game::UIColorPicker>();
      m.colorPicker->onColorChange.AddListener([&m] { m.OnPaintUpdate(); });
      m.metalicSlider = Obj("Metallic", &canvas)->AddComponent<eng::ui::Slider>();
      m.roughnessSlider = Obj("Gloss", &canvas)->AddComponent<eng::ui::Slider>();
      m.metalicSlider->onValueChanged.AddListener([&m](float) { m.OnPaintFactorUpdate(); });
      m.roughnessSlider->onValueChanged.AddListener([&m](float) { m.OnPaintFactorUpdate(); });
      eng::Ref<game::VehicleUpgradeItem>* rows[] = {&m.speedStateTrans, &m.handlingStateTrans, &m.brakingStateTrans};
      for (int i = 0; i < 3; ++i) {
        eng::GameObject* row = Obj("Row" + std::to_string(i), m.upgradeScreen->transform());
        Label("TitleText", row->transform());
        Label("LvlText", row->transform());
        eng::ui::Button* b = ButtonObj("Button", row->transform());
        Label("Label", b->transform());
        *rows[i] = row->AddComponent<game::VehicleUpgradeItem>();
      }
      eng::GameObject* field = Obj("DecalText", m.decalScreen->transform());
      m.decalInputField = field->AddComponent<eng::ui::InputField>();
      m.decalInputField->onValueChanged.AddListener([&m](const std::string& v) { m.DecalTextOnChange(v); });
      for (int i = 0; i < 3; ++i)
        m.decalTypeButtonsImg.push_back(
            Obj("Mode" + std::to_string(i), m.decalScreen->transform())->AddComponent<eng::ui::Image>());
      m.wooferDuoMat = m.wooferQuadMat = m.wooferHexaMat = woofer;
      m.frontBumperMat = bumper;
    };
    return o;
  }
};

}  // namespace garage_rig
