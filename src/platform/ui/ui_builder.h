#pragma once
// Short-hand for building screens in scene set-up code. Every function makes
// a themed widget under a parent and returns a Node, a handle with chainable
// placement and set-up:
//
//   namespace b = eng::ui::build;
//   b::Node canvas = b::Canvas("MenuCanvas");
//   b::Node home = b::Panel(canvas, "GarageHome").Fill(40);
//   b::Button(home, "PlayButton", "PLAY", b::Kind::Accent, "play")
//       .At(b::Anchor::BottomRight, {-60, 60}).Size(420, 130)
//       .OnClick([menu] { menu->PlayButton(); });
//   b::Label(home, "Title", "GARAGE", b::Style::Title()).At(b::Anchor::Top, {0, -40}).Size(900, 100);
//
// Placement is in canvas units at the theme's reference resolution; At()
// puts the node's pivot on the anchor, so offsets read naturally (negative x
// from the right edge, negative y from the top).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/text/text_layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/theme.h"

namespace eng::ui {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace eng::ui

namespace eng::ui::build {

enum class Anchor {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
  Stretch,  // fill the parent
  StretchTop,
  StretchMiddle,
  StretchBottom,  // full width, at one height
  StretchLeft,
  StretchCenter,
  StretchRight,  // full height, at one side
};

class Node {
 public:
  Node() = default;
  Node(GameObject* go);  // NOLINT: a node is just a handle
  Node(Transform* t);    // NOLINT

  GameObject* go = nullptr;
  RectTransform* rect = nullptr;
  explicit operator bool() const { return go != nullptr; }
  Transform* transform() const { return go ? go->transform() : nullptr; }

  // Placement.
  Node& At(Anchor anchor, vec2 offset = vec2(0.f));
  Node& Size(float width, float height);
  Node& Width(float width);
  Node& Height(float height);
  Node& Offset(vec2 offset);  // the anchored position
  Node& Pivot(vec2 pivot);
  // Stretches over the parent with an inset on every side (or per side).
  Node& Fill(float inset = 0);
  Node& Fill(float left, float bottom, float right, float top);
  Node& Anchors(vec2 min, vec2 max);

  // Set-up.
  Node& Name(std::string name);
  Node& Active(bool active);
  Node& Color(vec4 color);                      // the node's graphic
  Node& Raycast(bool on);                       // the node's graphic takes taps
  Node& OnClick(std::function<void()> action);  // the node's Button
  Node& Interactable(bool on);                  // the node's Selectable
  Node& SetText(std::string text);              // the first Text at or below the node
  // Size wishes for a parent layout group (negative: leave to the content).
  Node& Layout(float preferredWidth, float preferredHeight, float flexibleWidth = -1, float flexibleHeight = -1);
  Node& DropShadow(vec2 offset = {0, -3}, vec4 color = {0, 0, 0, 0.55f});

  template <class T>
  T* Get() const {
    return go ? go->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* Find() const {
    return go ? go->GetComponentInChildren<T>(true) : nullptr;
  }
  Text* text() const;    // first Text at or below
  Image* image() const;  // the node's own Image
  Node Child(std::string_view path) const;
};

struct Style {
  float size = 34;
  FontStyle fontStyle = FontStyle::Normal;
  vec4 color{1.f};
  TextAnchor alignment = TextAnchor::MiddleLeft;
  bool shadow = true;
  bool wrap = true;
  bool bestFit = false;  // shrink to fit (long translations)

  static Style Title();
  static Style Heading();
  static Style Body();
  static Style Small();
  static Style Muted();
  static Style ButtonLabel(vec4 color);
  Style& Align(TextAnchor a) {
    alignment = a;
    return *this;
  }
  Style& Size(float s) {
    size = s;
    return *this;
  }
  Style& Colour(vec4 c) {
    color = c;
    return *this;
  }
  Style& Bold(bool b = true) {
    fontStyle = b ? FontStyle::Bold : FontStyle::Normal;
    return *this;
  }
  Style& NoWrap() {
    wrap = false;
    return *this;
  }
  Style& Fit() {
    bestFit = true;
    return *this;
  }
};

enum class Kind { Primary, Accent, Secondary, Danger, Ghost };
vec4 KindColor(Kind kind);
vec4 KindTextColor(Kind kind);

// A root canvas covering the screen, scaled from the theme's reference size.
Node Canvas(std::string name, int sortingOrder = 0);
Node Empty(Node parent, std::string name);
// A rounded, lightly shaded panel with a soft shadow behind it.
Node Panel(Node parent, std::string name, vec4 color = Theme::Get().panel, bool shadow = true);
// A plain full-rectangle colour (backgrounds, dimmers).
Node Fill(Node parent, std::string name, vec4 color);
Node Picture(Node parent, std::string name, std::shared_ptr<Sprite> sprite, vec4 color = vec4(1.f));
Node Icon(Node parent, std::string name, std::string_view icon, vec4 color = vec4(1.f));
Node Label(Node parent, std::string name, std::string text, Style style = Style::Body());
// A button with a label and an optional icon before it.
Node Button(Node parent, std::string name, std::string text, Kind kind = Kind::Primary, std::string_view icon = {});
// A square button with an icon only.
Node IconButton(Node parent, std::string name, std::string_view icon, Kind kind = Kind::Secondary);
Node Toggle(Node parent, std::string name, std::string label, bool on = false);
Node Slider(Node parent, std::string name, float min = 0, float max = 1, float value = 0, bool wholeNumbers = false);
// A slider without a handle that the player cannot move (loading, stats).
Node ProgressBar(Node parent, std::string name, float max = 100, vec4 fill = Theme::Get().accent);
Node Scrollbar(Node parent, std::string name, bool vertical = true);
Node Dropdown(Node parent, std::string name, const std::vector<std::string>& options = {});
Node InputField(Node parent, std::string name, std::string placeholder = "");

struct ScrollView {
  Node root;      // carries the ScrollRect
  Node viewport;  // clips
  Node content;   // add items here; grows with them
};
enum class ListLayout { Vertical, Horizontal, Grid };
ScrollView ScrollList(Node parent, std::string name, ListLayout layout = ListLayout::Vertical,
                      vec2 gridCell = {220, 220});

Node Row(Node parent, std::string name, float spacing = Theme::Get().spacing);
Node Column(Node parent, std::string name, float spacing = Theme::Get().spacing);
Node Grid(Node parent, std::string name, vec2 cell, vec2 spacing = vec2(Theme::Get().spacing));
// A pill with a coin and an amount: the balance display.
Node CoinCounter(Node parent, std::string name, std::string amount);

}  // namespace eng::ui::build
