#pragma once
// A one-line text entry. A tap focuses it (the platform's text entry opens
// through the event system), typed text is appended at the end, Backspace
// removes the last character, Return or a tap elsewhere ends the edit.
// onValueChanged fires after every change of the text, typed or set;
// onEndEdit when the edit ends.

#include <string>

#include "platform/core/object.h"
#include "platform/ui/selectable.h"

namespace eng::ui {

class Text;
class Image;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IKeyboardHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;    // characters (code points); 0 = no limit
  ContentType contentType = ContentType::Standard;
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const std::string& utf8) override;
  void OnKeyDown(UiKey key) override;

 private:
  std::string Filter(const std::string& typed) const;
  void Apply(std::string value, bool notify);
  void RefreshDisplay();
  std::string text_;
  bool focused_ = false;
  float blink_ = 0;
  Ref<Image> caret_;
};

}  // namespace eng::ui
