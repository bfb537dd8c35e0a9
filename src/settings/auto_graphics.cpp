/*
 * A single pass at scene start turns the stored quality into two shader keywords and, at the
 * lowest level, switches off the effect on its own object.
 */
#include "settings/auto_graphics.h"

#include "platform/core/game_object.h"
#include "platform/core/prefs_store.h"
#include "platform/render/material.h"
#include "playerdata/constants.h"
#include "settings/post_effects_mobile.h"

namespace game {

void AutoGraphics::Start() { SetupQuality(); }

void AutoGraphics::SetupQuality() {
  const int quality = eng::PrefsStore::GetInt(Constants::graphicsQualityKey, 0);
  if (quality < 0 || quality > 2) return;
  const bool cheap = quality < 2;
  if (quality == 0)
    if (auto* effect = gameObject()->GetComponent<PostEffectsMobile>()) effect->SetEnabled(false);
  // The keywords name what is off, so enabling them is the cheap case. Quality 2 disables them
  // explicitly, since an earlier scene may have left them on.
  for (const char* keyword : {"_NORMAL_OFF", "_GLOSSYREFLECTIONS_OFF"}) {
    if (cheap)
      eng::Shader::EnableKeyword(keyword);
    else
      eng::Shader::DisableKeyword(keyword);
  }
}

}  // namespace game
