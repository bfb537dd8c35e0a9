#pragma once
// Pictures for the garage's cards, made once when the menu scene starts.
//
// Item templates are photographed: every template that needs an icon is
// built at a staging spot far below the garage, scaled into its own cell of
// a grid that faces an orthographic camera at a three-quarter angle, and the
// whole grid is drawn in one pass into one render texture. Each item's icon
// is then a CardIconTexture: a window onto its cell of that image, drawn by
// the card straight from the GPU. One draw for every item, and no read-back,
// is what keeps the garage's start inside its budget: one camera render per
// item cost a shadow pass and a target switch each, and reading the image
// back to cut it into small textures cost more than drawing it.
//
// Items without a template (the empty choice, engine and horn sounds) and
// the fixed menu entries get drawn pictograms instead (DrawIcon).
//
// Without a GL context nothing can be photographed: the icons are then the
// drawn fall-back pictograms, so headless runs still see every card filled.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"

namespace eng {
class Template;
}  // namespace eng

namespace game {

enum class IconGlyph {
  None,     // the empty choice: a crossed circle
  Speaker,  // engine sounds
  Horn,     // horns
  Paint,    // the paint menu and paint entries
  Tuning,   // camber and suspension
  Decal,    // the decal menu
  Wrench,   // a generic part
};

// One photographed icon: its cell of the shared render texture. Anything
// that draws a texture with a region (the card's raw image) shows just the
// cell; drawn whole, it would show the whole sheet.
class CardIconTexture final : public eng::Texture {
 public:
  CardIconTexture(std::shared_ptr<eng::RenderTexture> sheet, eng::Rect uvRect)
      : eng::Texture(1, 1), sheet_(std::move(sheet)), uvRect_(uvRect) {}
  const eng::Rect& uvRect() const { return uvRect_; }
  const std::shared_ptr<eng::RenderTexture>& sheet() const { return sheet_; }
  unsigned nativeHandle() override { return sheet_ ? sheet_->nativeHandle() : 0; }

 private:
  std::shared_ptr<eng::RenderTexture> sheet_;
  eng::Rect uvRect_;
};

class CardIconRenderer {
 public:
  static constexpr int kIconSize = 96;     // pixels of a drawn pictogram
  static constexpr int kCellPixels = 128;  // pixels of a photographed cell

  // Queues a template whose picture goes into `*target` (which must stay
  // valid until RenderAll). A template queued twice is photographed once.
  void Add(const std::shared_ptr<eng::Template>& recipe, std::shared_ptr<eng::Texture>* target);
  // Photographs every queued template (or draws the fall-back under the null
  // renderer), fills the targets and forgets the queue.
  void RenderAll();
  size_t pendingCount() const { return jobs_.size(); }
  // Templates photographed by the last RenderAll (0 under the null renderer).
  int photographedCount() const { return photographed_; }

  // A drawn pictogram in the garage's style, `accent` the glyph colour.
  static std::shared_ptr<eng::Texture> DrawIcon(IconGlyph glyph, eng::vec4 accent);

 private:
  struct Job {
    std::shared_ptr<eng::Template> recipe;
    std::vector<std::shared_ptr<eng::Texture>*> targets;
  };
  bool Photograph(std::vector<std::shared_ptr<eng::Texture>>& out);
  std::vector<Job> jobs_;
  int photographed_ = 0;
};

}  // namespace game
