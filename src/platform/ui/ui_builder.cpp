/*
 * Builds the game's widgets in code, as small trees of objects with images, labels and components.
 * A builder makes its root under the given parent, gives it a default size, adds the parts and
 * returns a Node, whose setters return the Node itself so a caller can chain changes. Shared sizes
 * and colours come from the theme through T(), and sprites through S(). Order matters in these
 * chains and trees: At works from the size the element has at that moment, shadows are added
 * before the shapes they lie behind, and a control gets its parts before its values.
 */
#include "platform/ui/ui_builder.h"

#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"

namespace eng::ui::build {
namespace {

const Theme& T() { return Theme::Get(); }
UiSprites& S() { return UiSprites::Get(); }

Node Make(Node parent, std::string name) {
  GameObject* go = GameObject::Create(std::move(name), parent.transform());
  RectTransform::Of(go);
  return Node(go);
}

Image* AddImage(Node n, std::shared_ptr<Sprite> sprite, vec4 color, bool sliced) {
  auto* img = n.go->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->color = color;
  img->type = sliced ? Image::Type::Sliced : Image::Type::Simple;
  return img;
}

// Keeps a decorative child out of the parent's layout group. Without it, a row or column put on
// the same object would place the background as if it were one more item.
void IgnoreLayout(Node n) { n.go->AddComponent<LayoutElement>()->ignoreLayout = true; }

// A soft shadow behind a rounded shape, as the first child of `n`.
void AddShadowChild(Node n, float spread, float drop, float strength = 1.f) {
  // Call this before adding other children, because the shadow gets its place only from being
  // created first.
  Node sh = Make(n, "Shadow");
  Image* img = AddImage(sh, S().shadow, vec4(0, 0, 0, T().shadow.a * strength), true);
  img->raycastTarget = false;
  // Negative insets reach outside the parent. With a spread of 22 and a drop of 10 the shadow
  // sticks out 22 at the sides, 32 below and 12 above, so it looks shifted down.
  sh.Fill(-spread, -spread - drop, -spread, -spread + drop);
  IgnoreLayout(sh);
}

void ApplyStyle(Text* t, const Style& s) {
  t->fontSize = s.size;
  t->fontStyle = s.fontStyle;
  t->color = s.color;
  t->alignment = s.alignment;
  t->horizontalOverflow = s.wrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
  t->verticalOverflow = VerticalWrapMode::Overflow;
  if (s.bestFit) {
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = s.size;
    // Best fit shrinks to 40% of the style's size but not under 10: size 40 may go down to 16,
    // while size 20 stops at 10 and not at 8.
    t->resizeTextMinSize = std::max(10.f, s.size * 0.4f);
    t->verticalOverflow = VerticalWrapMode::Truncate;
  }
}

void AddTextShadow(GameObject* go, float size) {
  auto* sh = go->AddComponent<Shadow>();
  sh->effectColor = vec4(0, 0, 0, 0.55f);
  // The shadow distance grows with the letters: a title of 76 gets 4.56 units. Small text keeps at
  // least 1.5, or the shadow would hardly show. The y axis points up, so the offset is negative.
  float d = std::max(1.5f, size * 0.06f);
  sh->effectDistance = vec2(0, -d);
}

// Gives the point as a fraction of the parent, with y = 1 at the top. At uses the same point as
// the pivot, so an element placed at TopRight touches that corner with its own top right corner.
vec2 AnchorPoint(Anchor a) {
  switch (a) {
    case Anchor::TopLeft:
      return {0, 1};
    case Anchor::Top:
      return {0.5f, 1};
    case Anchor::TopRight:
      return {1, 1};
    case Anchor::Left:
      return {0, 0.5f};
    case Anchor::Center:
      return {0.5f, 0.5f};
    case Anchor::Right:
      return {1, 0.5f};
    case Anchor::BottomLeft:
      return {0, 0};
    case Anchor::Bottom:
      return {0.5f, 0};
    case Anchor::BottomRight:
      return {1, 0};
    default:
      return {0.5f, 0.5f};
  }
}

}  // namespace

// Node -----------------------------------------------------------------------

Node::Node(GameObject* g) : go(g), rect(g ? RectTransform::Of(g) : nullptr) {}
// A null transform gives a Node with null go and rect, on which the placing methods do nothing.
Node::Node(Transform* t) : Node(t ? t->gameObject() : nullptr) {}

// Sets anchors and pivot together, so the offset runs from the parent's edge to the element's
// matching edge: Left with {6, 0} leaves 6 units free on the left. On a stretched axis a size set
// earlier is dropped, so call Size, Width or Height after At when that axis needs one.
Node& Node::At(Anchor a, vec2 offset) {
  if (!rect) return *this;
  // Read the size before the anchors change, since it depends on them.
  vec2 size = rect->size();
  vec2 min, max, pivot;
  switch (a) {
    case Anchor::Stretch:
      min = {0, 0};
      max = {1, 1};
      pivot = {0.5f, 0.5f};
      break;
    case Anchor::StretchTop:
      min = {0, 1};
      max = {1, 1};
      pivot = {0.5f, 1};
      break;
    case Anchor::StretchMiddle:
      min = {0, 0.5f};
      max = {1, 0.5f};
      pivot = {0.5f, 0.5f};
      break;
    case Anchor::StretchBottom:
      min = {0, 0};
      max = {1, 0};
      pivot = {0.5f, 0};
      break;
    case Anchor::StretchLeft:
      min = {0, 0};
      max = {0, 1};
      pivot = {0, 0.5f};
      break;
    case Anchor::StretchCenter:
      min = {0.5f, 0};
      max = {0.5f, 1};
      pivot = {0.5f, 0.5f};
      break;
    case Anchor::StretchRight:
      min = {1, 0};
      max = {1, 1};
      pivot = {1, 0.5f};
      break;
    default:
      min = max = pivot = AnchorPoint(a);
      break;
  }
  // Stretched axes follow the parent; fixed axes keep the current size.
  vec2 sizeDelta = size;
  // sizeDelta is the size beyond the span of the anchors. For a 600 x 400 element, StretchTop
  // gives {0, 400}: as wide as the parent and still 400 high.
  for (int i = 0; i < 2; ++i)
    if (max[i] != min[i]) sizeDelta[i] = 0;
  rect->SetPivot(pivot);
  rect->SetAnchors(min, max);
  rect->SetSizeDelta(sizeDelta);
  rect->SetAnchoredPosition(offset);
  return *this;
}

Node& Node::Size(float w, float h) {
  if (!rect) return *this;
  rect->SetSizeWithCurrentAnchors(Axis::Horizontal, w);
  rect->SetSizeWithCurrentAnchors(Axis::Vertical, h);
  return *this;
}
Node& Node::Width(float w) {
  if (rect) rect->SetSizeWithCurrentAnchors(Axis::Horizontal, w);
  return *this;
}
Node& Node::Height(float h) {
  if (rect) rect->SetSizeWithCurrentAnchors(Axis::Vertical, h);
  return *this;
}
Node& Node::Offset(vec2 o) {
  if (rect) rect->SetAnchoredPosition(o);
  return *this;
}
Node& Node::Pivot(vec2 p) {
  if (rect) rect->SetPivot(p);
  return *this;
}
Node& Node::Fill(float inset) { return Fill(inset, inset, inset, inset); }
// Insets count inwards from each edge, and negative ones reach outside. The right and top signs
// are turned because offsetMax is measured from the upper right anchor. In a 380 x 110 parent,
// Fill(24, 6, 24, 0) leaves 332 x 104.
Node& Node::Fill(float left, float bottom, float right, float top) {
  if (!rect) return *this;
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetOffsetMin({left, bottom});
  rect->SetOffsetMax({-right, -top});
  return *this;
}
Node& Node::Anchors(vec2 min, vec2 max) {
  if (rect) rect->SetAnchors(min, max);
  return *this;
}

Node& Node::Name(std::string n) {
  if (go) go->SetName(std::move(n));
  return *this;
}
Node& Node::Active(bool a) {
  if (go) go->SetActive(a);
  return *this;
}

// Finds the graphic that stands for the whole widget: its own first, then the one on a direct
// part. Button keeps its image on "Face" and Panel on "Background", so renaming those children
// would make Color, Raycast and DropShadow do nothing there.
static Graphic* MainGraphic(const Node& n) {
  if (!n.go) return nullptr;
  if (auto* g = n.go->GetComponent<Graphic>()) return g;
  for (const char* child : {"Face", "Background"})
    if (Transform* t = n.go->transform()->Find(child))
      if (auto* g = t->gameObject()->GetComponent<Graphic>()) return g;
  return nullptr;
}

Node& Node::Color(vec4 c) {
  if (Graphic* g = MainGraphic(*this)) g->color = c;
  return *this;
}
Node& Node::Raycast(bool on) {
  if (Graphic* g = MainGraphic(*this)) g->raycastTarget = on;
  return *this;
}
Node& Node::OnClick(std::function<void()> action) {
  // Listeners add up: a second call keeps the first action and runs both.
  if (auto* b = Get<ui::Button>()) b->onClick.AddListener(std::move(action));
  return *this;
}
Node& Node::Interactable(bool on) {
  if (auto* s = Get<Selectable>()) s->interactable = on;
  return *this;
}
Node& Node::SetText(std::string t) {
  if (Text* label = text()) label->text = std::move(t);
  return *this;
}
Node& Node::Layout(float pw, float ph, float fw, float fh) {
  if (!go) return *this;
  auto* le = go->GetComponent<LayoutElement>();
  // Reuse the element that is already there, so a second call replaces the numbers and does not
  // add a competing component.
  if (!le) le = go->AddComponent<LayoutElement>();
  le->preferredWidth = pw;
  le->preferredHeight = ph;
  le->flexibleWidth = fw;
  le->flexibleHeight = fh;
  return *this;
}
Node& Node::DropShadow(vec2 offset, vec4 color) {
  if (Graphic* g = MainGraphic(*this)) {
    // The shadow goes on the object that holds the graphic, which may be the "Face" or
    // "Background" child. Each call adds another one.
    auto* sh = g->gameObject()->AddComponent<Shadow>();
    sh->effectDistance = offset;
    sh->effectColor = color;
  }
  return *this;
}
Text* Node::text() const { return Find<Text>(); }
Image* Node::image() const { return Get<Image>(); }
Node Node::Child(std::string_view path) const {
  Transform* t = go ? go->transform()->Find(path) : nullptr;
  // A path that leads nowhere gives an empty Node, so look at go before using it directly.
  return Node(t);
}

// Styles -----------------------------------------------------------------------

Style Style::Title() {
  Style s;
  s.size = T().titleSize;
  s.fontStyle = FontStyle::Bold;
  s.alignment = TextAnchor::MiddleCenter;
  return s;
}
Style Style::Heading() {
  Style s;
  s.size = T().headingSize;
  s.fontStyle = FontStyle::Bold;
  return s;
}
Style Style::Body() {
  Style s;
  s.size = T().bodySize;
  return s;
}
Style Style::Small() {
  Style s;
  s.size = T().smallSize;
  return s;
}
Style Style::Muted() {
  Style s;
  s.size = T().smallSize;
  s.color = T().textMuted;
  s.shadow = false;
  return s;
}
Style Style::ButtonLabel(vec4 color) {
  Style s;
  s.size = T().buttonSize;
  s.fontStyle = FontStyle::Bold;
  s.color = color;
  s.alignment = TextAnchor::MiddleCenter;
  s.wrap = false;
  s.bestFit = true;                               // a long translation shrinks instead of spilling out
  // The sum of the channels tells light from dark: white gives 3 and gets a shadow, while the
  // brown primaryText gives 0.28 and gets none.
  s.shadow = color.r + color.g + color.b > 1.5f;  // light text on a coloured button
  return s;
}

vec4 KindColor(Kind k) {
  switch (k) {
    case Kind::Primary:
      return T().primary;
    case Kind::Accent:
      return T().accent;
    case Kind::Secondary:
      return T().secondary;
    case Kind::Danger:
      return T().danger;
    case Kind::Ghost:
      // Only a faint white film, so whatever lies behind the button shows through.
      return vec4(1, 1, 1, 0.1f);
  }
  return T().primary;
}
// Yellow is the one bright button colour, so it alone takes dark text.
vec4 KindTextColor(Kind k) { return k == Kind::Primary ? T().primaryText : T().text; }

// Widgets ----------------------------------------------------------------------

Node Canvas(std::string name, int sortingOrder) {
  GameObject* go = GameObject::Create(std::move(name));
  RectTransform::Of(go);
  auto* scaler = go->AddComponent<CanvasScaler>();
  // The theme matches on height, so a 2400 x 1080 screen keeps scale 1 and is 2400 units wide.
  scaler->referenceResolution = T().referenceResolution;
  scaler->matchWidthOrHeight = T().matchWidthOrHeight;
  auto* canvas = go->AddComponent<ui::Canvas>();
  canvas->sortingOrder = sortingOrder;
  // Comes after the scaler and canvas are set up, so the root transform is worked out from their
  // final settings.
  canvas->ApplyRootTransform();
  return Node(go);
}

Node Empty(Node parent, std::string name) { return Make(parent, std::move(name)).Size(100, 100); }

// The root has no image of its own. Shadow and background are children that ignore layout, created
// in that order, so a caller can put a layout group on the returned Node and what it adds later
// lies on top of both.
Node Panel(Node parent, std::string name, vec4 color, bool shadow) {
  Node n = Make(parent, std::move(name)).Size(600, 400);
  if (shadow) AddShadowChild(n, 22, 10);
  Node bg = Make(n, "Background").Fill();
  AddImage(bg, S().panel, color, true);
  IgnoreLayout(bg);
  return n;
}

Node Fill(Node parent, std::string name, vec4 color) {
  Node n = Make(parent, std::move(name)).Fill();
  AddImage(n, S().white, color, false);
  return n;
}

Node Picture(Node parent, std::string name, std::shared_ptr<Sprite> sprite, vec4 color) {
  Node n = Make(parent, std::move(name));
  // Without a sprite there is no natural size to take, so the picture becomes 100 x 100.
  vec2 size = sprite ? sprite->size() : vec2(100.f);
  n.Size(size.x, size.y);
  // Read the border before the next line moves the sprite away. A sprite with a border is drawn
  // sliced, so its corners keep their shape when it is stretched.
  bool sliced = sprite && sprite->border != vec4(0.f);
  Image* img = AddImage(n, std::move(sprite), color, sliced);
  // Pictures sit on buttons and rows, and must leave the tap to them.
  img->raycastTarget = false;
  return n;
}

Node Icon(Node parent, std::string name, std::string_view icon, vec4 color) {
  Node n = Picture(parent, std::move(name), S().Icon(icon), color);
  // The 64 x 64 box replaces the sprite's own size, so a tall or wide icon has to keep its
  // proportions inside it.
  n.image()->preserveAspect = true;
  return n.Size(64, 64);
}

Node Label(Node parent, std::string name, std::string text, Style style) {
  // The box is 1.6 times the letter size, which for body text of 34 makes 54.4 units of height.
  // Callers often replace it with Fill or Height.
  Node n = Make(parent, std::move(name)).Size(400, style.size * 1.6f);
  auto* t = n.go->AddComponent<Text>();
  t->text = std::move(text);
  ApplyStyle(t, style);
  if (style.shadow) AddTextShadow(n.go, style.size);
  return n;
}

// The Button component sits on the root, while the visible shape is "Face" and icon and text lie
// in a row inside it. An empty icon or text leaves that child out, and the row centres what
// remains.
Node Button(Node parent, std::string name, std::string text, Kind kind, std::string_view icon) {
  Node n = Make(parent, std::move(name)).Size(380, T().buttonHeight);
  AddShadowChild(n, 14, 8, 0.8f);
  Node face = Make(n, "Face").Fill();
  Image* img = AddImage(face, S().button, KindColor(kind), true);
  IgnoreLayout(face);
  auto* b = n.go->AddComponent<ui::Button>();
  b->targetGraphic = img;
  b->pressedScale = 0.95f;
  // The bottom inset of 6 with none at the top moves the content's centre up by 3, the same lift
  // IconButton gives its icon.
  Node content = Make(face, "Content").Fill(24, 6, 24, 0);
  auto* row = content.go->AddComponent<HorizontalLayoutGroup>();
  row->childAlignment = TextAnchor::MiddleCenter;
  row->spacing = 16;
  // The row sets widths but not heights, so the heights given to icon and label below stay as they
  // are.
  row->childControlWidth = true;
  row->childControlHeight = false;
  row->childForceExpandWidth = false;
  row->childForceExpandHeight = false;
  float iconSize = T().buttonHeight * 0.5f;
  if (!icon.empty()) {
    Node ic = Icon(content, "Icon", icon, KindTextColor(kind)).Size(iconSize, iconSize);
    // Because the row controls width, the icon has to state its preferred width as well as its
    // size; both are 110 * 0.5 = 55.
    ic.Layout(iconSize, iconSize);
    if (kind != Kind::Primary) ic.DropShadow({0, -2}, {0, 0, 0, 0.45f});
  }
  if (!text.empty()) {
    Node label = Label(content, "Label", std::move(text), Style::ButtonLabel(KindTextColor(kind)));
    // A label of this style starts 40 * 1.6 = 64 high; this raises it to 110 * 0.8 = 88.
    label.Height(T().buttonHeight * 0.8f);
  }
  return n;
}

Node IconButton(Node parent, std::string name, std::string_view icon, Kind kind) {
  float s = T().iconButtonSize;
  Node n = Make(parent, std::move(name)).Size(s, s);
  AddShadowChild(n, 12, 7, 0.8f);
  Node face = Make(n, "Face").Fill();
  Image* img = AddImage(face, S().button, KindColor(kind), true);
  IgnoreLayout(face);
  auto* b = n.go->AddComponent<ui::Button>();
  b->targetGraphic = img;
  b->pressedScale = 0.92f;
  // There is a single item here, so no layout group is needed: the icon is anchored to the centre,
  // raised by 3, and takes half the button, 55 of 110.
  Node ic = Icon(face, "Icon", icon, KindTextColor(kind)).At(Anchor::Center, {0, 3}).Size(s * 0.5f, s * 0.5f);
  if (kind != Kind::Primary) ic.DropShadow({0, -2}, {0, 0, 0, 0.45f});
  return n;
}

Node Toggle(Node parent, std::string name, std::string label, bool on) {
  Node n = Make(parent, std::move(name)).Size(440, 80);
  AddImage(n, S().white, vec4(0.f), false);  // the whole row takes the tap
  float box = 64;
  Node bg = Make(n, "Background").At(Anchor::Left, {0, 0}).Size(box, box);
  Image* bgImg = AddImage(bg, S().panelFlat, T().track, true);
  bgImg->pixelsPerUnitMultiplier = 2.f;
  // The mark is a child of the box and 64 * 0.72 = 46.08 wide, so the box frames it on each side.
  Node check = Icon(bg, "Checkmark", "check", T().accent).At(Anchor::Center).Size(box * 0.72f, box * 0.72f);
  // The label starts after the box of 64 and a gap of 20.
  Label(n, "Label", std::move(label), Style::Body().NoWrap()).Fill(box + 20, 0, 0, 0);
  auto* t = n.go->AddComponent<ui::Toggle>();
  // State colours go to the visible box, not to the transparent image on the row.
  t->targetGraphic = bgImg;
  t->graphic = check.image();
  t->SetIsOnWithoutNotify(on);
  // Show or hide the mark here, so that it agrees with `on` from the start.
  check.image()->SetEnabled(on);
  return n;
}

Node Slider(Node parent, std::string name, float min, float max, float value, bool whole) {
  float h = T().sliderHeight;
  // With a slider height of 44 the knob is 63.8 across, larger than the bar it runs on.
  float handle = h * 1.45f;
  Node n = Make(parent, std::move(name)).Size(480, h);
  Node bg = Make(n, "Background").Fill();
  AddImage(bg, S().pill, T().track, true);
  // Fill and knob areas are both inset by half a knob, 31.9, so a value maps to the same x in each
  // and the knob's edge stops level with the end of the bar.
  Node fillArea = Make(n, "Fill Area").Fill(handle / 2, 5, handle / 2, 5);
  Node fill = Make(fillArea, "Fill");
  AddImage(fill, S().pill, T().accent, true)->raycastTarget = false;
  // The fill starts with no anchor width; Slider::UpdateVisuals moves its right anchor to the
  // value.
  fill.Anchors({0, 0}, {0, 1});
  fill.rect->SetPivot({0.5f, 0.5f});
  // Extends the fill back to the left, past its area: 31.9 - 26.9 leaves 5 units to the end of the
  // bar, the same margin as above and below. On the right it ends under the knob's centre.
  fill.rect->SetOffsetMin({-handle / 2 + 5, 0});
  fill.rect->SetOffsetMax({0, 0});
  // Created after the fill, so the knob is drawn over it.
  Node slide = Make(n, "Handle Slide Area").Fill(handle / 2, 0, handle / 2, 0);
  Node knob = Make(slide, "Handle").Anchors({0, 0.5f}, {0, 0.5f});
  // Both anchors are one point, so sizeDelta is the full size. UpdateVisuals changes only the x
  // anchors and leaves the knob centred in height.
  knob.rect->SetSizeDelta({handle, handle});
  Image* knobImg = AddImage(knob, S().circle, vec4(1.f), false);
  knob.DropShadow({0, -3}, {0, 0, 0, 0.5f});
  auto* s = n.go->AddComponent<ui::Slider>();
  s->fillRect = fill.rect;
  s->handleRect = knob.rect;
  s->targetGraphic = knobImg;
  // Range and rounding go before the value, which is clamped as it is set: 50 would become 1 in
  // the default range of 0..1.
  s->SetMaxValue(max);
  s->SetMinValue(min);
  s->SetWholeNumbers(whole);
  s->SetValueWithoutNotify(value);
  s->UpdateVisuals();
  return n;
}

// A slider without a handle, used only for display. With interactable off, Slider ignores presses
// and drags, so the bar moves only when code sets the value, from 0 up to max.
Node ProgressBar(Node parent, std::string name, float max, vec4 fillColor) {
  float h = T().sliderHeight;
  Node n = Make(parent, std::move(name)).Size(900, h);
  Node bg = Make(n, "Background").Fill();
  AddImage(bg, S().pill, T().track, true)->raycastTarget = false;
  Node fillArea = Make(n, "Fill Area").Fill(6, 6, 6, 6);
  Node fill = Make(fillArea, "Fill");
  AddImage(fill, S().pill, fillColor, true)->raycastTarget = false;
  fill.Anchors({0, 0}, {0, 1});
  // No extra size, so the fill is exactly as wide as its anchors: 25 of 100 covers a quarter of
  // the 888 units inside the margins, 222.
  fill.rect->SetSizeDelta({0, 0});
  auto* s = n.go->AddComponent<ui::Slider>();
  s->fillRect = fill.rect;
  s->interactable = false;
  // The bar is not interactable, and it should not take on a disabled look for that.
  s->transition = Selectable::Transition::None;
  s->SetMaxValue(max);
  s->SetValueWithoutNotify(0);
  return n;
}

Node Scrollbar(Node parent, std::string name, bool vertical) {
  Node n = Make(parent, std::move(name)).Size(vertical ? 22 : 400, vertical ? 400 : 22);
  AddImage(n, S().pill, vec4(0, 0, 0, 0.35f), true)->pixelsPerUnitMultiplier = 3.f;
  Node area = Make(n, "Sliding Area").Fill(3);
  // Zero offsets make the handle cover just its anchors. Scrollbar::UpdateVisuals then sets them
  // along the sliding axis, and across it the handle keeps filling the area.
  Node handle = Make(area, "Handle").Fill();
  Image* img = AddImage(handle, S().pill, T().textMuted, true);
  img->pixelsPerUnitMultiplier = 3.f;
  auto* sb = n.go->AddComponent<ui::Scrollbar>();
  sb->handleRect = handle.rect;
  sb->targetGraphic = img;
  // A vertical bar counts upwards, so value 1 puts the handle at the top.
  sb->direction = vertical ? SliderDirection::BottomToTop : SliderDirection::LeftToRight;
  // The handle was assigned after the component was added, so place it now; until then it covers
  // the whole area.
  sb->UpdateVisuals();
  return n;
}

Node Dropdown(Node parent, std::string name, const std::vector<std::string>& options) {
  Node n = Make(parent, std::move(name)).Size(440, T().smallButtonHeight);
  Image* img = AddImage(n, S().button, T().secondary, true);
  img->pixelsPerUnitMultiplier = 1.3f;
  // The right inset of 80 keeps long captions off the arrow, which takes up the last 26 + 38 = 64
  // units.
  Node label = Label(n, "Label", "", Style::Body().Bold().NoWrap()).Fill(30, 6, 80, 0);
  Icon(n, "Arrow", "caretDown", T().text).At(Anchor::Right, {-26, 2}).Size(38, 38);
  auto* d = n.go->AddComponent<ui::Dropdown>();
  d->targetGraphic = img;
  // Set the caption before the options, so the dropdown already knows its label when they arrive.
  d->captionText = label.text();
  d->AddOptions(options);
  return n;
}

Node InputField(Node parent, std::string name, std::string placeholderText) {
  Node n = Make(parent, std::move(name)).Size(520, T().smallButtonHeight);
  Image* img = AddImage(n, S().panelFlat, vec4(0.93f, 0.95f, 0.98f, 1.f), true);
  img->pixelsPerUnitMultiplier = 1.6f;
  Node ph =
      Label(n, "Placeholder", std::move(placeholderText), Style::Body().Colour({0.45f, 0.5f, 0.58f, 1.f}).NoWrap())
          .Fill(26, 0, 26, 0);
  // Label adds a shadow when the style asks for one. Grey hint text on this light field should
  // have none, so it is taken off again.
  if (auto* sh = ph.go->GetComponent<Shadow>()) Destroy(sh);
  Style ts = Style::Body().Colour({0.1f, 0.12f, 0.16f, 1.f}).NoWrap();
  ts.shadow = false;
  // Same insets as the placeholder, so typed text begins where the hint stood.
  Node text = Label(n, "Text", "", ts).Fill(26, 0, 26, 0);
  // Typed characters such as "<b>" must show as they are and not act as formatting.
  text.text()->supportRichText = false;
  auto* f = n.go->AddComponent<ui::InputField>();
  f->targetGraphic = img;
  f->textComponent = text.text();
  f->placeholder = ph.text();
  f->colors.highlightedColor = vec4(1.f);
  return n;
}

// Builds three levels: the root holds the background and the ScrollRect, the viewport clips, and
// the content carries the layout group and grows with its items. Callers add items to v.content,
// not to v.root.
ScrollView ScrollList(Node parent, std::string name, ListLayout layout, vec2 gridCell) {
  ScrollView v;
  v.root = Make(parent, std::move(name)).Size(800, 600);
  AddImage(v.root, S().panelFlat, vec4(0, 0, 0, 0.25f), true);
  v.viewport = Make(v.root, "Viewport").Fill(10);
  v.viewport.go->AddComponent<RectMask2D>();
  // An invisible image, so that a touch landing between two items still hits the viewport.
  AddImage(v.viewport, S().white, vec4(0.f), false);
  v.content = Make(v.viewport, "Content");
  auto* fitter = v.content.go->AddComponent<ContentSizeFitter>();
  const float pad = 12;
  if (layout == ListLayout::Horizontal) {
    // The content is as high as the viewport and held at its left edge, so added items extend it
    // to the right. The width of 100 is only a start; the fitter replaces it with the preferred
    // width.
    v.content.At(Anchor::StretchLeft).Width(100);
    auto* row = v.content.go->AddComponent<HorizontalLayoutGroup>();
    row->spacing = T().spacing;
    row->padding = RectOffset{pad, pad, pad, pad};
    row->childControlWidth = true;
    row->childControlHeight = true;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = true;
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  } else if (layout == ListLayout::Grid) {
    // Held at the top edge, the content grows downwards. Its width follows the viewport: a list
    // 800 wide leaves 800 - 20 - 24 = 756, enough for three cells of 240 with two gaps of 18.
    v.content.At(Anchor::StretchTop).Height(100);
    auto* grid = v.content.go->AddComponent<GridLayoutGroup>();
    grid->cellSize = gridCell;
    grid->spacing = vec2(T().spacing);
    grid->padding = RectOffset{pad, pad, pad, pad};
    grid->childAlignment = TextAnchor::UpperCenter;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  } else {
    v.content.At(Anchor::StretchTop).Height(100);
    auto* col = v.content.go->AddComponent<VerticalLayoutGroup>();
    col->spacing = T().spacing * 0.6f;
    col->padding = RectOffset{pad, pad, pad, pad};
    col->childControlWidth = true;
    col->childControlHeight = true;
    // Rows take the full width but only their own preferred height, so a short list does not
    // spread its rows apart.
    col->childForceExpandWidth = true;
    col->childForceExpandHeight = false;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  }
  auto* sr = v.root.go->AddComponent<ScrollRect>();
  sr->content = v.content.rect;
  sr->viewport = v.viewport.rect;
  // Scrolling is limited to the one axis on which the fitter lets the content grow.
  sr->horizontal = layout == ListLayout::Horizontal;
  sr->vertical = layout != ListLayout::Horizontal;
  return v;
}

Node Row(Node parent, std::string name, float spacing) {
  Node n = Make(parent, std::move(name)).Size(600, 120);
  auto* g = n.go->AddComponent<HorizontalLayoutGroup>();
  g->spacing = spacing;
  g->childAlignment = TextAnchor::MiddleCenter;
  // Without forced expansion the children stay together in the middle, and spare room is left at
  // the ends.
  g->childForceExpandWidth = g->childForceExpandHeight = false;
  return n;
}

Node Column(Node parent, std::string name, float spacing) {
  Node n = Make(parent, std::move(name)).Size(400, 600);
  auto* g = n.go->AddComponent<VerticalLayoutGroup>();
  g->spacing = spacing;
  g->childAlignment = TextAnchor::UpperCenter;
  // As in Row, but spare room stays at the bottom because the children are held at the top.
  g->childForceExpandWidth = g->childForceExpandHeight = false;
  return n;
}

Node Grid(Node parent, std::string name, vec2 cell, vec2 spacing) {
  Node n = Make(parent, std::move(name)).Size(600, 600);
  auto* g = n.go->AddComponent<GridLayoutGroup>();
  g->cellSize = cell;
  g->spacing = spacing;
  g->childAlignment = TextAnchor::UpperCenter;
  return n;
}

Node CoinCounter(Node parent, std::string name, std::string amount) {
  Node n = Make(parent, std::move(name)).Size(320, 84);
  AddImage(n, S().pill, vec4(0, 0, 0, 0.45f), true);
  Picture(n, "Coin", S().Icon("coin")).At(Anchor::Left, {6, 0}).Size(72, 72);
  Label(n, "Amount", std::move(amount), Style::Body().Bold().NoWrap().Align(TextAnchor::MiddleRight))
      .Fill(84, 0, 28, 0);
  return n;
}

}  // namespace eng::ui::build
