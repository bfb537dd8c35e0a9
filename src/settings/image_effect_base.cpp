/*
 * Start decides whether the effect can run, material() builds the material on demand, and
 * OnDisable drops it, so an effect enabled again gets a fresh one at the next request.
 */
#include "settings/image_effect_base.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/material.h"

namespace game {

void ImageEffectBase::Start() {
  if (!shader || !shader->isSupported()) {
    eng::Log::Info("Image effect on '" + gameObject()->name() + "': its shader is missing or unsupported, effect off");
    SetEnabled(false);
  }
}

void ImageEffectBase::OnDisable() { m_Material.reset(); }

eng::Material* ImageEffectBase::material() {
  // With no shader the result is null, which callers must handle.
  if (!m_Material && shader) m_Material = std::make_shared<eng::Material>(shader);
  return m_Material.get();
}

}  // namespace game
