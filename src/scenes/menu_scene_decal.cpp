// The decal editor, opened over the decal menu: one button per mode (none,
// picture, text), the text field, the price with the purchase control, and
// a line saying where the player's pictures go on this machine.

#include <string>

#include "garage/garage_texts.h"
#include "garage/garage_workshop_texts.h"
#include "garage/menu_manager.h"
#include "garage/workshop_title.h"
#include "localization/localization_manager.h"
#include "platform/core/assets.h"
#include "platform/render/material.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "scenes/menu_scene_workshop.h"

namespace game {
namespace {

namespace b = eng::ui::build;
using b::Anchor;
using b::Kind;
using b::Node;
using b::Style;
using workshop_ui::Localized;

// Room for a name or a short slogan on the smallest decal plate.
constexpr int kDecalTextLimit = 16;

}  // namespace

Node BuildDecalScreen(Node canvas, MenuManager* m) {
  const auto& theme = eng::ui::Theme::Get();
  Node screen = b::Empty(canvas, "DecalScreen").Fill();
  Node panel = b::Panel(screen, "DecalPanel").At(Anchor::Left, {40, 20}).Size(760, 560);

  Node title = b::Label(panel, "Title", "", Style::Heading()).At(Anchor::TopLeft, {40, -24}).Size(680, 70);
  auto* heading = title.go->AddComponent<WorkshopTitle>();
  heading->label = title.text();
  heading->textOf = [m] {
    const texts::Label& label = texts::kDecalTitles[m->decalType == 1 ? 1 : 0];
    return Localize(label.key, label.english);
  };

  m->decalTypeButtonsImg.clear();
  for (int mode = 0; mode < 3; ++mode) {
    Node button = b::Button(panel, std::string("DecalMode") + std::to_string(mode), texts::kDecalModes[mode].english,
                            Kind::Secondary)
                      .At(Anchor::TopLeft, {40.f + 232.f * static_cast<float>(mode), -120})
                      .Size(216, theme.buttonHeight)
                      .OnClick([m, mode] { m->DecalMode(mode); });
    // The themed button draws its face on the child "Face": that is what the tint colours.
    Localized(button, texts::kDecalModes[mode]);
    m->decalTypeButtonsImg.push_back(button.Child("Face").image());
  }

  Node field = b::InputField(panel, "DecalText", texts::kDecalTextHint.english)
                   .At(Anchor::TopLeft, {40, -262})
                   .Size(680, theme.buttonHeight);
  Localized(field.Child("Placeholder"), texts::kDecalTextHint);
  auto* input = field.Get<eng::ui::InputField>();
  input->characterLimit = kDecalTextLimit;
  input->onValueChanged.AddListener([m](const std::string& value) { m->DecalTextOnChange(value); });
  m->decalInputField = input;

  Node folder =
      b::Label(panel, "FolderHint", "", Style::Muted().Size(24)).At(Anchor::TopLeft, {40, -400}).Size(680, 120);
  m->decalFolderText = folder.text();

  // The picture decals of every music system and front bumper model are
  // drawn with these two content materials; all three woofer sizes share one.
  m->wooferDuoMat = m->wooferQuadMat = m->wooferHexaMat = eng::Assets::Load<eng::Material>("DecalWoofer");
  m->frontBumperMat = eng::Assets::Load<eng::Material>("DecalBumper");

  workshop_ui::PurchaseBox(screen, m->decalCost, texts::kDecalApply, "DecalApplyButton", [m] { m->DecalConfirm(); });
  return screen;
}

}  // namespace game
