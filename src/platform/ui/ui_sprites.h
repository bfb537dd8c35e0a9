#pragma once
// The UI's pictures, drawn in code into one atlas texture when first used:
// rounded panels and buttons (nine-sliced, with a soft shading and a darker
// lip so buttons look pressable), their soft drop shadow, pills for slider
// tracks, circles, a spinner arc, a vignette, and icons (back, play,
// settings, lock, star, coin, close, check, plus, minus, chevrons, caret,
// home, cart, wrench, trophy, arrow, music, pause, tractor). Everything is
// white (tinted by the Image colour) except the coin. One atlas means a
// whole screen of buttons and panels is one draw call.
//
// Shapes are signed-distance functions evaluated per pixel, so edges are
// anti-aliased at any size. The atlas has no mip levels: the texture
// quality setting drops mip levels, and the UI must stay sharp at every
// setting; icons are drawn at 96 pixels, close to their size on screen.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/image.h"

namespace eng::ui {

class UiSprites {
 public:
  static UiSprites& Get();

  std::shared_ptr<Texture> atlas;

  std::shared_ptr<Sprite> white;         // a solid square (plain colour fills)
  std::shared_ptr<Sprite> panel;         // rounded, lightly shaded (sliced)
  std::shared_ptr<Sprite> panelFlat;     // rounded, flat (sliced)
  std::shared_ptr<Sprite> panelOutline;  // rounded outline only (sliced): focus and selection rings
  std::shared_ptr<Sprite> button;        // rounded with shading and a bottom lip (sliced)
  std::shared_ptr<Sprite> shadow;        // soft blurred rounded rectangle (sliced)
  std::shared_ptr<Sprite> pill;          // fully rounded ends (sliced)
  std::shared_ptr<Sprite> circle;
  std::shared_ptr<Sprite> ring;
  std::shared_ptr<Sprite> spinner;   // arc with a fading tail
  std::shared_ptr<Sprite> vignette;  // transparent centre, dark edges
  std::shared_ptr<Sprite> gradient;  // vertical: transparent at the bottom, opaque at the top

  // Icons by name: "back", "play", "settings", "lock", "star", "coin", ...
  std::shared_ptr<Sprite> Icon(std::string_view name) const;
  const std::map<std::string, std::shared_ptr<Sprite>>& icons() const { return icons_; }

 private:
  UiSprites();
  std::map<std::string, std::shared_ptr<Sprite>> icons_;
};

}  // namespace eng::ui
