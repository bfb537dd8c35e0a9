#pragma once
// A label on a canvas: shaped with HarfBuzz (Hindi included), wrapped,
// aligned and drawn from the shared glyph atlas at the exact pixel size the
// canvas shows it at. Rich-text tags are understood when supportRichText is
// set: "{0}\n<size=70%>KM/H" draws the unit at 70% of the size.

#include <memory>
#include <string>

#include "platform/text/text_layout.h"
#include "platform/ui/graphic.h"

namespace eng::ui {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels let taps through to their button

  std::string text;
  float fontSize = 28;  // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.f;
  bool resizeTextForBestFit = false;
  float resizeTextMinSize = 10, resizeTextMaxSize = 40;
  // The face of the label's language (set by the localised-text component):
  // lines keep at least its height. Letters still take the face that has them.
  const FontFace* font = nullptr;

  // What a reader sees: the text without its rich-text tags.
  std::string visibleText() const;
  // Size the text wants: unwrapped width, and height at the current width.
  vec2 preferredSize() const;
  float preferredWidth() const { return preferredSize().x; }
  float preferredHeight() const { return preferredSize().y; }
  // The last layout (after the widget was drawn or measured).
  const TextLayoutResult& lastLayout() const { return layout_; }

  std::shared_ptr<Texture> mainTexture() const override;
  bool snapToPixels() const override { return true; }

 protected:
  void OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) override;
  void AppendState(std::string& key) const override;

 private:
  TextSettings Settings(vec2 extents, float pixelsPerUnit) const;
  float PixelsPerUnit() const;
  TextLayoutResult layout_;
  float drawnPpu_ = 0;
  mutable std::string prefKey_;
  mutable vec2 prefSize_{0.f};
};

}  // namespace eng::ui
