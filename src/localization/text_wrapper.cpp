/*
 * Each enable corrects the stored `text` afresh, never the label's already corrected string;
 * without a label nothing happens.
 */
#include "localization/text_wrapper.h"

#include "platform/core/game_object.h"
#include "platform/text/devanagari_corrector.h"
#include "platform/ui/text.h"

namespace game {

void TextWrapper::OnEnable() {
  if (auto* label = gameObject()->GetComponent<eng::ui::Text>()) {
    label->text = eng::DevanagariCorrector::Correct(text);
    label->SetVerticesDirty();
  }
}

}  // namespace game
