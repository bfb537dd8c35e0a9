/*
 * Keeps the text of an entry field, its focus and its blinking caret. Typed text passes through
 * Filter and Truncate, and a change of the stored text ends in Apply, which updates the display
 * before it tells listeners. Clicks and selection both lead to ActivateInputField, while Return,
 * Escape, deselection and disabling lead to DeactivateInputField. The focus flag makes repeated
 * calls of either harmless, and Update moves the caret only while it is set.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/text/utf8.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"

namespace eng::ui {

// Decodes one code point at a time but copies the original bytes, so accepted characters keep
// their encoding. Only typed text comes through here; SetText can store characters the content
// type would refuse.
std::string InputField::Filter(const std::string& typed) const {
  std::string out;
  for (size_t pos = 0; pos < typed.size();) {
    size_t start = pos;
    char32_t c = Utf8Next(typed, pos);
    if (c < 0x20 || c == 0x7F) continue;  // control characters, newlines
    bool ok = true;
    switch (contentType) {
      case ContentType::Standard:
        break;
      case ContentType::IntegerNumber:
        // A minus counts only as the very first character, so both the stored text and the part
        // accepted so far must be empty. Typing "-5-3" into an empty field gives "-53".
        ok = (c >= '0' && c <= '9') || (c == '-' && text_.empty() && out.empty());
        break;
      case ContentType::DecimalNumber:
        ok = (c >= '0' && c <= '9') || (c == '-' && text_.empty() && out.empty()) ||
             (c == '.' && text_.find('.') == std::string::npos && out.find('.') == std::string::npos);
        break;
      case ContentType::Alphanumeric:
        ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        break;
    }
    if (ok) out.append(typed, start, pos - start);
  }
  return out;
}

// Counts code points, not bytes, so a character is not split: "añb" with a limit of 2 keeps three
// bytes. A limit of zero or less returns the text whole.
static std::string Truncate(const std::string& s, int limit) {
  if (limit <= 0) return s;
  size_t pos = 0;
  for (int n = 0; n < limit && pos < s.size(); ++n) Utf8Next(s, pos);
  return s.substr(0, pos);
}

void InputField::SetText(const std::string& value) { Apply(Truncate(value, characterLimit), true); }
void InputField::SetTextWithoutNotify(const std::string& value) { Apply(Truncate(value, characterLimit), false); }

void InputField::Apply(std::string value, bool notify) {
  // An unchanged value raises no event, which also ends the recursion when a listener sets the
  // same text again. The display is still refreshed.
  if (value == text_) {
    RefreshDisplay();
    return;
  }
  text_ = std::move(value);
  RefreshDisplay();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::RefreshDisplay() {
  if (textComponent) textComponent->text = text_;
  if (placeholder) placeholder->SetEnabled(text_.empty());
}

void InputField::Start() {
  RefreshDisplay();
  // Long text must not spill over the field.
  if (!gameObject()->GetComponent<RectMask2D>()) gameObject()->AddComponent<RectMask2D>();
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  blink_ = 0;
  if (auto* es = EventSystem::Current()) es->SetWantsTextInput(true);
  // The caret is made on first focus and reused afterwards. As a child of the text anchored at its
  // left middle, its x counts from the text's left edge.
  if (!caret_ && textComponent) {
    GameObject* go = GameObject::Create("Caret", textComponent->transform());
    auto* rt = RectTransform::Of(go);
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetPivot({0.f, 0.5f});
    auto* img = go->AddComponent<Image>();
    img->sprite = UiSprites::Get().white;
    img->color = textComponent->color;
    img->raycastTarget = false;
    caret_ = img;
  }
  RefreshDisplay();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the selection is touched, because deselecting can call back into this method;
  // the guard above then stops a second onEndEdit.
  focused_ = false;
  if (auto* es = EventSystem::Current()) {
    es->SetWantsTextInput(false);
    // Clears the selection only if it is still this object, so focus that has already moved
    // elsewhere is kept.
    if (es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
  }
  if (caret_) caret_->SetEnabled(false);
  if (textComponent) textComponent->alignment = TextAnchor::MiddleLeft;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  if (auto* es = EventSystem::Current()) es->SetSelectedGameObject(gameObject());
  ActivateInputField();
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_ || !IsInteractable()) return;
  std::string typed = Filter(utf8);
  if (typed.empty()) return;
  // The limit applies to the joined text: "abcd" plus "xyz" with a limit of 5 becomes "abcdx".
  // Once the field is full, Apply sees no change and stays silent.
  Apply(Truncate(text_ + typed, characterLimit), true);
  blink_ = 0;
}

void InputField::OnKeyDown(UiKey key) {
  if (!focused_) return;
  switch (key) {
    case UiKey::Backspace:
      // Cuts at the start of the last code point, so a multi-byte character goes in one press.
      if (!text_.empty()) Apply(text_.substr(0, Utf8Prev(text_, text_.size())), true);
      blink_ = 0;
      break;
    case UiKey::Return:
    case UiKey::Escape:
      DeactivateInputField();
      break;
    default:
      break;
  }
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_ || !caret_ || !textComponent) return;
  blink_ += Time::unscaledDeltaTime();
  // Lit for the first 0.55 of each second. Typing resets the timer, so the caret shows at once.
  bool visible = std::fmod(blink_, 1.0f) < 0.55f;
  Rect r = textComponent->rectTransform()->rect();
  float w = text_.empty() ? 0.f : textComponent->preferredWidth();
  // Text wider than the field shows its end, where the typing happens.
  textComponent->alignment = w > r.width ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
  // Text 80 wide in a 200 wide rectangle puts the caret at 82; text 250 wide is held to 202.
  float x = std::min(w, r.width) + 2;
  RectTransform* rt = caret_->rectTransform();
  vec2 size(3, textComponent->fontSize * 1.2f);
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  if (rt->anchoredPosition() != vec2(x, 0)) rt->SetAnchoredPosition({x, 0});
  if (caret_->enabled() != visible) caret_->SetEnabled(visible);
}

}  // namespace eng::ui
