#include "garage/workshop_title.h"

#include "platform/ui/text.h"

namespace game {

void WorkshopTitle::LateUpdate() {
  if (!label || !textOf) return;
  std::string text = textOf();
  if (text == shown_) return;
  shown_ = std::move(text);
  label->text = shown_;
}

}  // namespace game
