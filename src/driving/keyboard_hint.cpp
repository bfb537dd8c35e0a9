/*
 * Decides once in Start() whether the panel appears; Update() then counts time and watches the
 * keys only while the panel is active.
 */
#include "driving/keyboard_hint.h"

#include "platform/core/game_object.h"
#include "platform/core/prefs_store.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace game {

void KeyboardHint::Start() {
  bool first = eng::PrefsStore::GetInt(kShownKey, 0) != 1;
  if (panel) panel->SetActive(first);
  // Stored on showing, not on closing, so a note left open still counts as seen.
  if (first) eng::PrefsStore::SetInt(kShownKey, 1);
}

void KeyboardHint::Close() {
  if (panel) panel->SetActive(false);
}

void KeyboardHint::Update() {
  if (!panel || !panel->activeSelf()) return;
  // Unscaled time keeps counting while the game's time scale is 0.
  shownFor_ += eng::Time::unscaledDeltaTime();
  using eng::KeyCode;
  bool driving = false;
  for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::UpArrow, KeyCode::DownArrow,
                    KeyCode::LeftArrow, KeyCode::RightArrow})
    driving = driving || eng::Input::GetKeyDown(k);
  if (driving || shownFor_ >= seconds) Close();
}

}  // namespace game
