#pragma once
// Finding widgets the way a person names them, and describing what is on
// screen: used by the automation script player (tap "PLAY") and by tests.
// A widget is named by its object path ("GarageHome/PlayButton", matched
// against the end of the full path), its object name ("PlayButton"), or
// its visible text ("PLAY", tags stripped, case ignored as a fallback).
// Only objects that are shown count: active, on an enabled canvas and
// inside the screen.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

// Slash-separated path of names from the root object.
std::string WidgetPath(const GameObject* go);

// The widget a script or test means by `name`, or null. For a text match the
// result is the control the text belongs to (its nearest ancestor that takes
// taps), so tapping a button's label taps the button.
GameObject* FindWidget(std::string_view name);
// Every shown widget matching `name` (for error messages and ambiguity).
std::vector<GameObject*> FindWidgets(std::string_view name);
// Centre of a widget's rectangle on screen, pixels.
vec2 WidgetCenter(const GameObject* go);
// True when the widget is shown (active, on an enabled canvas, on screen).
bool IsShown(const GameObject* go);
// A few names of shown controls and texts, for "did you mean" messages.
std::vector<std::string> ShownControlNames(size_t max = 12);

// The visible UI tree, one object per line, indented, with texts, control
// states and screen rectangles.
std::string DumpUi();

}  // namespace eng::ui
