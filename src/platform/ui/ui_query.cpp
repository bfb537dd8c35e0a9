/*
 * Resolves a path, an object name or a visible text to on-screen UI objects, and prints the UI
 * tree as text. Name lookups and the list of control names both start from ShownObjects, which
 * brings the layout up to date, walks the root canvases in draw order and filters with IsShown;
 * that order is what lets FindWidget take the last match as the topmost one. DumpUi makes its own
 * walk without that filter, so it also prints active objects that are off screen or fully
 * transparent. IsShown and WidgetCenter do not call UpdateLayout themselves.
 */
#include "platform/ui/ui_query.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace eng::ui {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A blank string has no first or last character to keep, so it is caught before npos enters the
// length sum and comes back empty.
std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\n"), b = s.find_last_not_of(" \t\n");
  return a == std::string_view::npos ? std::string() : std::string(s.substr(a, b - a + 1));
}

// Every shown UI object, in draw order.
void Collect(Transform* t, std::vector<GameObject*>& out) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  if (go->GetComponent<RectTransform>()) out.push_back(go);
  for (Transform* c : t->children()) Collect(c, out);
}

std::vector<GameObject*> ShownObjects() {
  std::vector<GameObject*> out;
  UiSystem* ui = UiSystem::Current();
  if (!ui) return out;
  // Rectangles must be current before IsShown compares them with the screen.
  ui->UpdateLayout();
  for (Canvas* c : ui->DrawOrder())
    if (c->isRootCanvas()) Collect(c->gameObject()->transform(), out);
  // Nested canvases are part of their root's tree; keep the order unique.
  std::vector<GameObject*> unique;
  // Keeping the first occurrence of each object leaves the draw order intact.
  for (GameObject* g : out)
    if (std::find(unique.begin(), unique.end(), g) == unique.end() && IsShown(g)) unique.push_back(g);
  return unique;
}

// The control a text or picture belongs to: the nearest object up the tree
// that handles a tap.
GameObject* ControlOf(GameObject* go) {
  // A click handler anywhere up the tree wins over a nearer press handler. With neither, the
  // object stands for itself.
  if (GameObject* h = events::GetEventHandler<IPointerClickHandler>(go)) return h;
  if (GameObject* h = events::GetEventHandler<IPointerDownHandler>(go)) return h;
  return go;
}

bool PathMatches(const std::string& full, std::string_view want) {
  if (full == want) return true;
  // The suffix must start right after a slash: "GarageHome/PlayButton" matches
  // "MenuCanvas/GarageHome/PlayButton", but "Home/PlayButton" does not.
  return full.size() > want.size() && full.compare(full.size() - want.size(), want.size(), want) == 0 &&
         full[full.size() - want.size() - 1] == '/';
}

}  // namespace

// Names are gathered from the object up and joined in reverse, root first. A null object gives an
// empty string.
std::string WidgetPath(const GameObject* go) {
  std::vector<std::string> names;
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    names.push_back(t->gameObject()->name());
  std::string out;
  for (size_t i = names.size(); i-- > 0;) {
    out += names[i];
    if (i) out += '/';
  }
  return out;
}

bool IsShown(const GameObject* go) {
  if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
  Canvas* root = Canvas::FindRoot(go);
  if (!root || !root->isActiveAndEnabled()) return false;
  auto* rt = go->GetComponent<RectTransform>();
  if (!rt) return false;
  Rect r = rt->screenRect();
  float w = float(Screen::width()), h = float(Screen::height());
  // Any overlap with the screen is enough: a widget 100 wide at x = -99 still counts, while at x =
  // -100 its right edge is 0 and it does not.
  return r.xMax() > 0 && r.yMax() > 0 && r.x < w && r.y < h && r.width > 0 && r.height > 0 &&
         GroupStateAt(go).alpha > 0;
}

vec2 WidgetCenter(const GameObject* go) {
  auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
  if (!rt) return vec2(0.f);
  Rect r = rt->screenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

std::vector<GameObject*> FindWidgets(std::string_view rawName) {
  std::string name = Trim(rawName);
  std::vector<GameObject*> shown = ShownObjects();
  std::vector<GameObject*> byPath, byText, byTextFolded;
  bool isPath = name.find('/') != std::string::npos;
  std::string folded = Lower(name);
  for (GameObject* go : shown) {
    // A slash in the name switches off matching by bare object name; both forms are
    // case-sensitive. Texts are compared either way, so a label such as "ON/OFF" can still be
    // found.
    if (isPath ? PathMatches(WidgetPath(go), name) : go->name() == name) byPath.push_back(go);
    if (auto* t = go->GetComponent<Text>(); t && t->isActiveAndEnabled()) {
      std::string visible = Trim(t->visibleText());
      if (visible == name)
        byText.push_back(ControlOf(go));
      else if (Lower(visible) == folded)
        byTextFolded.push_back(ControlOf(go));
    }
    // A field found by its content is returned itself, without the climb through ControlOf.
    if (auto* f = go->GetComponent<InputField>(); f && Trim(f->text()) == name) byText.push_back(go);
  }
  // The groups are ranked, not merged: one path or name hit hides all text hits, and a
  // case-insensitive hit counts only when nothing else matched.
  std::vector<GameObject*>& best = !byPath.empty() ? byPath : !byText.empty() ? byText : byTextFolded;
  std::vector<GameObject*> out;
  // Two texts inside one button both resolve to that button, so repeats are dropped here.
  for (GameObject* g : best)
    if (std::find(out.begin(), out.end(), g) == out.end()) out.push_back(g);
  return out;
}

GameObject* FindWidget(std::string_view name) {
  std::vector<GameObject*> all = FindWidgets(name);
  if (all.empty()) return nullptr;
  // Several matches (a label repeated on two screens): the one drawn on top.
  return all.back();
}

std::vector<std::string> ShownControlNames(size_t max) {
  std::vector<std::string> out;
  for (GameObject* go : ShownObjects()) {
    if (out.size() >= max) break;
    std::string entry;
    if (go->GetComponent<Selectable>()) {
      entry = go->name();
      if (auto* t = go->GetComponentInChildren<Text>(); t && !t->visibleText().empty())
        entry += " \"" + t->visibleText() + "\"";
    }
    if (!entry.empty()) out.push_back(entry);
  }
  return out;
}

namespace {

std::string State(GameObject* go) {
  std::ostringstream s;
  char buf[64];
  if (auto* d = go->GetComponent<Dropdown>()) {
    s << "dropdown " << d->value();
    // With no options, or an index past the last one, only the number is printed.
    if (d->value() < static_cast<int>(d->options.size())) s << " \"" << d->options[size_t(d->value())].text << "\"";
    s << " of " << d->options.size();
    if (d->isExpanded()) s << ", open";
  } else if (auto* f = go->GetComponent<InputField>()) {
    s << "input \"" << f->text() << "\"" << (f->isFocused() ? ", focused" : "");
  } else if (auto* sl = go->GetComponent<Slider>()) {
    std::snprintf(buf, sizeof buf, "slider %g in %g..%g", sl->value(), sl->minValue(), sl->maxValue());
    s << buf;
  } else if (auto* sb = go->GetComponent<Scrollbar>()) {
    std::snprintf(buf, sizeof buf, "scrollbar %.2f", sb->value());
    s << buf;
  } else if (auto* tg = go->GetComponent<Toggle>()) {
    s << "toggle " << (tg->isOn() ? "on" : "off");
  } else if (go->GetComponent<Button>()) {
    s << "button";
  }
  // The comma is needed only after an earlier description; a Selectable of no kind listed above
  // reads just "disabled".
  if (auto* sel = go->GetComponent<Selectable>(); sel && !sel->IsInteractable())
    s << (s.tellp() > 0 ? ", " : "") << "disabled";
  return s.str();
}

// An inactive object hides its whole subtree. An active one without a RectTransform prints
// nothing, but its children are still visited and indented one level deeper.
void Dump(Transform* t, int depth, std::ostringstream& out) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  auto* rt = go->GetComponent<RectTransform>();
  if (rt) {
    Rect r = rt->screenRect();
    out << std::string(size_t(depth) * 2, ' ') << go->name();
    std::string st = State(go);
    if (!st.empty()) out << " [" << st << "]";
    if (auto* txt = go->GetComponent<Text>(); txt && txt->isActiveAndEnabled() && !txt->text.empty()) {
      std::string v = txt->visibleText();
      // Line breaks inside a text would split the entry, and the dump keeps one object per line.
      std::replace(v.begin(), v.end(), '\n', ' ');
      out << " \"" << v << "\"";
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "  (%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
    out << buf << "\n";
  }
  for (Transform* c : t->children()) Dump(c, depth + 1, out);
}

}  // namespace

std::string DumpUi() {
  std::ostringstream out;
  UiSystem* ui = UiSystem::Current();
  if (!ui) return "(no UI system)\n";
  ui->UpdateLayout();
  for (Canvas* c : ui->DrawOrder()) {
    if (!c->isRootCanvas()) continue;
    out << "canvas " << c->gameObject()->name() << " (sorting " << c->sortingOrder << ")\n";
    for (Transform* child : c->gameObject()->transform()->children()) Dump(child, 1, out);
  }
  return out.str();
}

}  // namespace eng::ui
