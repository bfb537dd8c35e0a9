/*
 * Keeps a chosen index in step with a caption and builds the pop-up list from scratch each time it
 * opens. A click on an interactable control toggles between Show and Hide. Show puts a blocker
 * under the root canvas and a list under the control, and list_ doubles as the open flag. A row's
 * click runs SetValue, which refreshes the caption before it notifies, and then Hide. Disabling or
 * destroying the control also runs Hide, because the blocker hangs from the root canvas and would
 * otherwise stay behind.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_sprites.h"

namespace eng::ui {
namespace b = build;

// The list and the blocker sit above every normal canvas.
constexpr int kBlockerOrder = 29999;
constexpr int kListOrder = 30000;

void Dropdown::Set(int v, bool notify) {
  // With no options the upper bound below would be -1, under the lower bound, which std::clamp
  // does not allow.
  if (options.empty()) return;
  int clamped = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  if (clamped == value_) {
    // The index is the same but its text or image may have been edited, so the caption is
    // refreshed without an event.
    RefreshShownValue();
    return;
  }
  value_ = clamped;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back(OptionData{t, nullptr});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  const OptionData* shown = nullptr;
  // Clamped again because `options` is public and may have been shortened since value_ was set;
  // value_ itself is left alone here.
  if (!options.empty()) shown = &options[static_cast<size_t>(std::clamp(value_, 0, int(options.size()) - 1))];
  if (captionText) captionText->text = shown ? shown->text : "";
  if (captionImage) {
    captionImage->sprite = shown ? shown->image : nullptr;
    captionImage->SetEnabled(captionImage->sprite != nullptr);
  }
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

void Dropdown::OnDestroy() { Hide(); }

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  if (isExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Hide() {
  if (list_) Destroy(list_.get());
  if (blocker_) Destroy(blocker_.get());
  // Emptying the refs makes isExpanded() false at once, so Show can build a new list whenever
  // Destroy gets round to the old one.
  list_.reset();
  blocker_.reset();
}

void Dropdown::Show() {
  if (isExpanded() || !isActiveAndEnabled()) return;
  Canvas* root = Canvas::FindRoot(gameObject());
  if (!root) return;
  const Theme& theme = Theme::Get();
  Ref<Dropdown> self(this);

  // A transparent cover over everything: a tap outside the list closes it.
  b::Node blocker = b::Fill(root->gameObject(), "Dropdown Blocker", vec4(0.f));
  auto* bc = blocker.go->AddComponent<Canvas>();
  bc->overrideSorting = true;
  bc->sortingOrder = kBlockerOrder;
  blocker.go->AddComponent<Button>()->onClick.AddListener([self] {
    if (self) self->Hide();
  });
  blocker_ = blocker.go;

  const float pad = 10;
  // At least one row, so an empty option list still opens a panel of sensible height.
  int rows = std::max(1, std::min<int>(visibleItems, static_cast<int>(options.size())));
  // Rows, the gaps of 4 between them, the padding and 20 extra units: 10 options with the defaults
  // give 6 * 84 + 5 * 4 + 20 + 20 = 564.
  float height = rows * itemHeight + (rows - 1) * 4 + 2 * pad + 20;
  b::Node list = b::Panel(gameObject(), "Dropdown List", theme.panelRaised);
  auto* lc = list.go->AddComponent<Canvas>();
  lc->overrideSorting = true;
  lc->sortingOrder = kListOrder;
  // Below the control, or above it when the screen has no room below.
  Rect own = RectTransform::Of(gameObject())->screenRect();
  float scale = root->scaleFactor();
  // Canvas units are scaled to pixels before comparing with the screen. The list goes above only
  // if it fits there and not below; when neither side has room it stays below.
  bool above = own.y - height * scale < 0 && own.yMax() + height * scale <= root->pixelRect().height;
  if (above) {
    list.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 0}).Height(height).Offset({0, 10});
  } else {
    list.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 1}).Height(height).Offset({0, -10});
  }
  // The anchors span the control's width, so a zero x delta makes the list exactly as wide as the
  // control.
  list.rect->SetSizeDelta({0, height});
  list_ = list.go;

  b::ScrollView sv = b::ScrollList(list, "Scroll", b::ListLayout::Vertical);
  sv.root.Fill(pad).Color(vec4(0.f));
  sv.viewport.Fill(0);
  if (auto* col = sv.content.Get<VerticalLayoutGroup>()) {
    col->spacing = 4;
    col->padding = RectOffset{0, 0, 0, 0};
  }
  for (size_t i = 0; i < options.size(); ++i) {
    bool chosen = static_cast<int>(i) == value_;
    b::Node item = b::Empty(sv.content, "Item " + std::to_string(i) + ": " + options[i].text);
    auto* img = item.go->AddComponent<Image>();
    img->sprite = UiSprites::Get().panelFlat;
    img->type = Image::Type::Sliced;
    img->pixelsPerUnitMultiplier = 2.f;
    img->color = chosen ? vec4(vec3(theme.selected), 0.35f) : vec4(1, 1, 1, 0.04f);
    auto* btn = item.go->AddComponent<Button>();
    btn->targetGraphic = img;
    btn->colors.highlightedColor = vec4(1.4f, 1.4f, 1.4f, 2.f);
    // Copied per row because the listener runs long after the loop variable is gone.
    int index = static_cast<int>(i);
    btn->onClick.AddListener([self, index] {
      if (!self) return;
      self->SetValue(index);
      self->Hide();
    });
    item.Layout(-1, itemHeight);
    b::Label(item, "Label", options[i].text, b::Style::Body().NoWrap()).Fill(28, 0, 80, 0);
    if (chosen) b::Icon(item, "Check", "check", theme.accent).At(b::Anchor::Right, {-24, 0}).Size(40, 40);
  }
  // Show the chosen option: scroll it into the middle of the view.
  float step = itemHeight + 4;
  float total = options.size() * step;
  float view = height - 2 * pad - 20;
  // With 10 options and the sizes above, view is 524 and total 880. Option 5 gives 440 - 220 =
  // 220, which centres it; option 9 gives 572 and is held at 356, the end of the list. A list
  // shorter than the view stays at 0.
  float y = std::clamp(value_ * step - (view - itemHeight) / 2, 0.f, std::max(0.f, total - view));
  sv.content.rect->SetAnchoredPosition({0, y});
}

}  // namespace eng::ui
