#pragma once
// A drop-down choice: shows the chosen option's text; a tap opens a list of
// every option over the rest of the screen (a tap outside closes it, a tap
// on an option chooses it). Setting the value clamps it to the options and
// raises onValueChanged only when it changes; ClearOptions resets the value
// to 0 silently, as the garage refills the opponent list at start-up.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/selectable.h"

namespace eng::ui {

struct Sprite;
class Text;
class Image;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };

  Ref<Text> captionText;
  Ref<Image> captionImage;
  std::vector<OptionData> options;
  Event<int> onValueChanged;
  float itemHeight = 84;  // list rows, canvas units
  int visibleItems = 6;   // rows shown before the list scrolls

  int value() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& more);
  void ClearOptions();
  // Shows the chosen option's text (after editing `options` directly).
  void RefreshShownValue();

  void Show();
  void Hide();
  bool isExpanded() const { return static_cast<bool>(list_); }
  // The open list (for tests and the automation player), or null.
  GameObject* listObject() const { return list_.get(); }

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void Set(int v, bool notify);
  int value_ = 0;
  Ref<GameObject> list_, blocker_;
};

}  // namespace eng::ui
