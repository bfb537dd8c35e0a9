/*
 * Turns the text of an automation script into a list of commands, then plays them against the
 * running game as injected input. Parsing is strict: the first bad line stops it, and no script is
 * returned. Playback does at most one step per frame in `InputPhase`, and `index_`, `phase_`,
 * `elapsed_` and `framesLeft_` carry a command's progress from frame to frame. `Next` clears that
 * progress, while held fingers and keys outlive the command that put them down. Screenshots are
 * the exception to the stepping: they are requested in `Step` and completed in `EndFrame`. Any
 * failure goes through `Fail`, which lets go of all input and ends the game.
 */
#include "platform/app/script_player.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/app/app.h"
#include "platform/app/host.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_query.h"

namespace eng {
namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Removes one matching pair of quotes and keeps the blanks inside it. A lone or mismatched quote
// stays part of the text.
std::string Unquote(std::string s) {
  s = Trim(s);
  if (s.size() >= 2 && ((s.front() == '"' && s.back() == '"') || (s.front() == '\'' && s.back() == '\'')))
    return s.substr(1, s.size() - 2);
  return s;
}

// Succeeds only if the whole string is a number: "2.5" passes, "2.5s" and "" do not. `out` may be
// overwritten even on failure.
bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end == s.c_str() + s.size();
}

// Splits off the last whitespace-separated token of `rest`.
std::string PopLast(std::string& rest) {
  // Numbers are taken from the right so that widget names may hold spaces: "Music Slider -200 0"
  // gives "0", then "-200", and leaves "Music Slider". With a single token `rest` ends up empty,
  // which callers check to detect a missing name.
  rest = Trim(rest);
  size_t sp = rest.find_last_of(" \t");
  std::string last = sp == std::string::npos ? rest : rest.substr(sp + 1);
  rest = sp == std::string::npos ? std::string() : Trim(rest.substr(0, sp));
  return last;
}

// Keys are lower case, so look-ups must go through `Lower` first. The map is built once, on first
// use.
const std::map<std::string, KeyCode>& KeyNames() {
  static const std::map<std::string, KeyCode> names = [] {
    std::map<std::string, KeyCode> m = {
        {"escape", KeyCode::Escape},
        {"esc", KeyCode::Escape},
        {"back", KeyCode::Escape},
        {"return", KeyCode::Return},
        {"enter", KeyCode::Return},
        {"backspace", KeyCode::Backspace},
        {"tab", KeyCode::Tab},
        {"space", KeyCode::Space},
        {"delete", KeyCode::Delete},
        {"insert", KeyCode::Insert},
        {"home", KeyCode::Home},
        {"end", KeyCode::End},
        {"pageup", KeyCode::PageUp},
        {"pagedown", KeyCode::PageDown},
        {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},
        {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow},
        {"leftarrow", KeyCode::LeftArrow},
        {"rightarrow", KeyCode::RightArrow},
        {"uparrow", KeyCode::UpArrow},
        {"downarrow", KeyCode::DownArrow},
        {"shift", KeyCode::LeftShift},
        {"ctrl", KeyCode::LeftControl},
        {"alt", KeyCode::LeftAlt},
        {"minus", KeyCode::Minus},
        {"equals", KeyCode::Equals},
        {"comma", KeyCode::Comma},
        {"period", KeyCode::Period},
        {"slash", KeyCode::Slash},
    };
    // The three loops count up from the first enumerator, so they rely on A-Z, Alpha0-Alpha9 and
    // F1-F12 each being consecutive in `KeyCode`. For example "c" is A + 2, and "f1" is F1 + 0.
    for (int i = 0; i < 26; ++i)
      m[std::string(1, char('a' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
    for (int i = 0; i < 10; ++i)
      m[std::string(1, char('0' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
    for (int i = 1; i <= 12; ++i)
      m["f" + std::to_string(i)] = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i - 1);
    return m;
  }();
  return names;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::optional<Script> ParseScript(const std::string& text, const std::string& name, std::string& error) {
  Script script;
  script.name = name;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto bad = [&](const std::string& why) {
    error = name + ":" + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = Trim(raw);
    // '#' starts a comment only as the first character of a line; later on it belongs to the
    // argument.
    if (line.empty() || line[0] == '#') continue;
    size_t sp = line.find_first_of(" \t");
    // Without a blank in the line `sp` is npos, and substr then takes the whole line as the verb.
    std::string verb = Lower(line.substr(0, sp));
    std::string rest = sp == std::string::npos ? std::string() : Trim(line.substr(sp + 1));
    ScriptCommand c;
    c.line = lineNo;
    using V = ScriptCommand::Verb;
    if (verb == "tap") {
      c.verb = V::Tap;
      c.target = Unquote(rest);
      if (c.target.empty()) return bad("tap needs a widget (its path or its visible text)");
    } else if (verb == "hold") {
      c.verb = V::Hold;
      std::string secs = PopLast(rest);
      if (!ParseFloat(secs, c.seconds) || c.seconds < 0 || rest.empty())
        return bad("hold needs a widget and a number of seconds, e.g. 'hold ThrottlePedal 2'");
      c.target = Unquote(rest);
    } else if (verb == "drag") {
      c.verb = V::Drag;
      // The order of these declarations matters: the last number on the line is dy, so it has to
      // be popped before dx.
      std::string dy = PopLast(rest), dx = PopLast(rest);
      if (!ParseFloat(dx, c.delta.x) || !ParseFloat(dy, c.delta.y) || rest.empty())
        return bad("drag needs a widget and a distance, e.g. 'drag MusicSlider -200 0'");
      c.target = Unquote(rest);
    } else if (verb == "press" || verb == "release") {
      c.verb = verb == "press" ? V::Press : V::Release;
      if (c.verb == V::Press) {
        // An optional offset from the widget's centre: 'press SteeringWheel 0 100' grabs the rim.
        std::string probe = rest, dy = PopLast(probe), dx = PopLast(probe);
        vec2 at;
        // The offset is used only if two numbers follow a non-empty name; otherwise `rest` is left
        // whole. "Gear 2" stays a name because nothing is left for the widget once two tokens are
        // popped. A name ending in two numbers needs quotes: the last token of "Level 3 2" in
        // quotes is then 2", which is no number.
        if (!probe.empty() && ParseFloat(dx, at.x) && ParseFloat(dy, at.y)) {
          c.delta = at;
          rest = probe;
        }
      }
      c.target = Unquote(rest);
      if (c.target.empty()) return bad(verb + " needs a widget (its path or its visible text)");
    } else if (verb == "move") {
      c.verb = V::Move;
      std::string dy = PopLast(rest), dx = PopLast(rest);
      if (!ParseFloat(dx, c.delta.x) || !ParseFloat(dy, c.delta.y) || rest.empty())
        return bad("move needs a pressed widget and a distance, e.g. 'move SteeringWheel 80 0'");
      c.target = Unquote(rest);
    } else if (verb == "key") {
      c.verb = V::Key;
      c.target = rest;
      auto it = KeyNames().find(Lower(rest));
      if (it == KeyNames().end())
        return bad("unknown key '" + rest + "' (try Escape, Return, Backspace, Tab, Space, Left, A, 1, F1)");
      c.key = static_cast<int>(it->second);
    } else if (verb == "hold-key") {
      c.verb = V::HoldKey;
      std::string secs = PopLast(rest);
      if (!ParseFloat(secs, c.seconds) || c.seconds < 0 || rest.empty())
        return bad("hold-key needs keys and a number of seconds, e.g. 'hold-key W 3.5' or 'hold-key W D 1'");
      std::istringstream names(rest);
      // Every name left after the seconds must be a known key, so one misspelling rejects the
      // whole line.
      for (std::string k; names >> k;) {
        auto it = KeyNames().find(Lower(k));
        if (it == KeyNames().end()) return bad("unknown key '" + k + "' (try W, A, S, D, Space, Up, Left)");
        c.keys.push_back(static_cast<int>(it->second));
      }
      c.target = rest;
    } else if (verb == "type") {
      c.verb = V::Type;
      c.target = Unquote(rest);
      if (c.target.empty()) return bad("type needs some text");
    } else if (verb == "wait") {
      c.verb = V::Wait;
      if (!ParseFloat(rest, c.seconds) || c.seconds < 0) return bad("wait needs a number of seconds, e.g. 'wait 1.5'");
    } else if (verb == "frames") {
      c.verb = V::Frames;
      float n = 0;
      // The number is read as a float, so the comparison with its integer part is what turns away
      // 2.5.
      if (!ParseFloat(rest, n) || n < 0 || n != static_cast<int>(n)) return bad("frames needs a whole number");
      c.frames = static_cast<int>(n);
    } else if (verb == "screenshot") {
      c.verb = V::Screenshot;
      c.target = Unquote(rest);
      if (c.target.empty()) return bad("screenshot needs a file name");
    } else if (verb == "dump-ui") {
      c.verb = V::DumpUi;
    } else if (verb == "quit") {
      c.verb = V::Quit;
    } else {
      return bad("unknown command '" + verb +
                 "' (commands: tap, hold, drag, press, move, release, key, hold-key, type, wait, frames, screenshot, "
                 "dump-ui, quit)");
    }
    script.commands.push_back(std::move(c));
  }
  return script;
}

std::optional<Script> LoadScript(const std::string& path, std::string& error) {
  // Read as raw bytes; the '\r' of Windows line ends is removed later by `Trim`.
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot read the script " + path;
    return std::nullopt;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return ParseScript(ss.str(), path, error);
}

// The host is borrowed and has to outlive the player. It may be null, in which case a screenshot
// command fails.
ScriptPlayer::ScriptPlayer(Script script, Host* host) : script_(std::move(script)), host_(host) {}

// Lifts the held keys missing from `keep` and remembers the rest as still down. An empty `keep`
// lifts them all.
void ScriptPlayer::ReleaseKeysNotIn(const std::vector<int>& keep) {
  std::vector<int> still;
  for (int k : heldKeys_) {
    if (std::find(keep.begin(), keep.end(), k) != keep.end())
      still.push_back(k);
    else
      Input::InjectKeyUp(static_cast<KeyCode>(k));
  }
  heldKeys_ = std::move(still);
}

// Reads the current command for its line number, so call it before `Next` and only while `index_`
// is in range. It empties `fingers_`, which invalidates iterators into it, so callers must return
// straight away.
void ScriptPlayer::Fail(const std::string& why) {
  const ScriptCommand& c = script_.commands[index_];
  failure_ = script_.name + ":" + std::to_string(c.line) + ": " + why;
  Log::Error("script: " + failure_);
  // From here on `InputPhase` and `EndFrame` do nothing, so the first failure is the one kept.
  failed_ = true;
  Input::InjectPointerCancel(kPointerId);
  for (const auto& [name, finger] : fingers_) Input::InjectPointerCancel(finger.id);
  fingers_.clear();
  ReleaseKeysNotIn({});
  Application::Quit(1);
}

// The following command expects to start at phase 0 with no time counted. Its first step comes in
// a later frame, as `InputPhase` steps once per call.
void ScriptPlayer::Next() {
  ++index_;
  phase_ = 0;
  elapsed_ = 0;
  framesLeft_ = 0;
  target_.reset();
}

GameObject* ScriptPlayer::Resolve(const ScriptCommand& c) {
  if (GameObject* go = ui::FindWidget(c.target)) return go;
  // Only frames in which the widget is missing add to the wait. Unscaled time keeps the timeout
  // running while game time is slowed or paused.
  elapsed_ += Time::unscaledDeltaTime();
  if (elapsed_ >= kWidgetTimeout) {
    std::string shown;
    for (const std::string& n : ui::ShownControlNames()) shown += (shown.empty() ? "" : ", ") + n;
    Fail("no widget '" + c.target + "' is on screen after " + std::to_string(int(kWidgetTimeout)) +
         " s (shown controls: " + (shown.empty() ? "none" : shown) + ")");
  }
  return nullptr;
}

void ScriptPlayer::InputPhase() {
  if (failed_) return;
  if (index_ >= script_.commands.size()) {
    // Reaching the end logs once and leaves the game running; a script needs `quit` to end it.
    if (!announcedEnd_) {
      announcedEnd_ = true;
      Log::Info("script: " + script_.name + " finished");
    }
    return;
  }
  Step();
}

void ScriptPlayer::Step() {
  using V = ScriptCommand::Verb;
  const ScriptCommand& c = script_.commands[index_];
  const float dt = Time::unscaledDeltaTime();
  switch (c.verb) {
    case V::Tap:
    case V::Hold:
    case V::Drag: {
      // A tap spans three steps: finger down, finger up, then `Next`. The last one gives the game
      // a frame to react before another command begins.
      if (phase_ == 0) {
        GameObject* go = Resolve(c);
        if (!go) return;
        target_ = go;
        // The position is taken once, so the finger does not follow a widget that moves while
        // pressed.
        from_ = ui::WidgetCenter(go);
        ui::Canvas* canvas = ui::Canvas::FindRoot(go);
        // Script distances are in canvas units: -200 at a scale factor of 1.5 moves the finger by
        // -300.
        to_ = from_ + c.delta * (canvas ? canvas->scaleFactor() : 1.f);
        Input::InjectPointerDown(kPointerId, from_);
        phase_ = 1;
        // `Resolve` may have counted waiting time here; without the reset it would shorten a hold.
        elapsed_ = 0;
        framesLeft_ = 12;
        return;
      }
      if (phase_ == 1) {
        if (c.verb == V::Hold) {
          elapsed_ += dt;
          if (elapsed_ < c.seconds) return;
        } else if (c.verb == V::Drag) {
          // Move in steps, as a finger does, so drags and inertia see motion.
          --framesLeft_;
          // `framesLeft_` falls from 11 to 0, so t runs from 1/12 to exactly 1, and the finger
          // lifts in the same step that reaches `to_`.
          float t = 1.f - framesLeft_ / 12.f;
          Input::InjectPointerMove(kPointerId, glm::mix(from_, to_, t));
          if (framesLeft_ > 0) return;
        }
        Input::InjectPointerUp(kPointerId, c.verb == V::Drag ? to_ : from_);
        phase_ = 2;
        return;
      }
      Next();
      return;
    }
    case V::Press:
    case V::Move:
    case V::Release:
      StepFinger(c);
      return;
    case V::Key:
      if (phase_ == 0) {
        Input::InjectKeyPress(static_cast<KeyCode>(c.key));
        phase_ = 1;
        return;
      }
      Next();
      return;
    case V::HoldKey: {
      if (phase_ == 0) {
        // A key still down from the previous hold-key line, or named twice on this one, gets no
        // second key-down.
        for (int k : c.keys)
          if (std::find(heldKeys_.begin(), heldKeys_.end(), k) == heldKeys_.end()) {
            Input::InjectKeyDown(static_cast<KeyCode>(k));
            heldKeys_.push_back(k);
          }
        phase_ = 1;
        elapsed_ = 0;
        return;
      }
      elapsed_ += dt;
      if (elapsed_ < c.seconds) return;
      // Keys the next line holds too stay down, so a turn can be taken
      // without lifting the throttle.
      const bool nextHolds = index_ + 1 < script_.commands.size() && script_.commands[index_ + 1].verb == V::HoldKey;
      // After 'hold-key W 3.5' followed by 'hold-key W D 1.2', W stays down and only D is pressed
      // anew. Any other command in between lifts W. This has to run before `Next`, which moves
      // `index_`.
      ReleaseKeysNotIn(nextHolds ? script_.commands[index_ + 1].keys : std::vector<int>{});
      Next();
      return;
    }
    case V::Type:
      if (phase_ == 0) {
        Input::InjectText(c.target);
        phase_ = 1;
        return;
      }
      Next();
      return;
    case V::Wait:
      // 'wait 0' is over in its first step.
      elapsed_ += dt;
      if (elapsed_ >= c.seconds) Next();
      return;
    case V::Frames:
      if (phase_ == 0) {
        framesLeft_ = c.frames;
        phase_ = 1;
      }
      // The value is tested before it is lowered: 'frames 2' sees 2, 1, then 0 and moves on in its
      // third step, while 'frames 0' moves on in its first.
      if (framesLeft_-- <= 0) Next();
      return;
    case V::Screenshot:
      // There is no `Next` here, because `EndFrame` still needs this command for the file name and
      // moves on itself.
      screenshotDue_ = true;  // taken at the end of this frame, once it is drawn
      return;
    case V::DumpUi: {
      std::string dump = ui::DumpUi();
      std::fputs(dump.c_str(), stdout);
      std::fflush(stdout);
      Next();
      return;
    }
    case V::Quit:
      Log::Info("script: quit at line " + std::to_string(c.line));
      Application::Quit(0);
      // Moves past the command so that a further frame does not ask to quit again.
      Next();
      return;
  }
}

// A finger that stays down between commands: press puts it on a widget,
// move slides it, release lifts it. Each widget pressed gets its own finger.
void ScriptPlayer::StepFinger(const ScriptCommand& c) {
  using V = ScriptCommand::Verb;
  // Fingers are found by the exact text of the press, so move and release must spell the widget
  // the same way, even where its path and its visible text name the same one.
  auto held = fingers_.find(c.target);
  if (phase_ == 0) {
    if (c.verb == V::Press) {
      if (held != fingers_.end()) return Fail("'" + c.target + "' is already pressed");
      GameObject* go = Resolve(c);
      if (!go) return;
      // Takes the lowest free id from `kFirstHeldFinger` up: with 20 and 22 in use, the new finger
      // is 21.
      int id = kFirstHeldFinger;
      while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second.id == id; })) ++id;
      ui::Canvas* canvas = ui::Canvas::FindRoot(go);
      Finger f{id, ui::WidgetCenter(go) + c.delta * (canvas ? canvas->scaleFactor() : 1.f)};
      fingers_[c.target] = f;
      Input::InjectPointerDown(f.id, f.position);
      phase_ = 2;
      return;
    }
    if (held == fingers_.end()) return Fail("no finger is on '" + c.target + "' (press it first)");
    if (c.verb == V::Release) {
      // Lifts where the finger last was, not at the widget's present centre.
      Input::InjectPointerUp(held->second.id, held->second.position);
      fingers_.erase(held);
      phase_ = 2;
      return;
    }
    // The widget is needed only for its canvas scale, so there is no waiting and no failure if it
    // has gone; the scale is then 1.
    GameObject* go = ui::FindWidget(c.target);
    ui::Canvas* canvas = go ? ui::Canvas::FindRoot(go) : nullptr;
    // Moves add up from the finger's current place: two moves of 80 end 160 from the press. Phase
    // 0 runs on into phase 1, so the first of the 12 steps happens in this frame.
    from_ = held->second.position;
    to_ = from_ + c.delta * (canvas ? canvas->scaleFactor() : 1.f);
    framesLeft_ = 12;
    phase_ = 1;
  }
  if (phase_ == 1) {
    --framesLeft_;
    // Stored at each step, so a later move or release starts from where this one ended.
    held->second.position = glm::mix(from_, to_, 1.f - framesLeft_ / 12.f);
    Input::InjectPointerMove(held->second.id, held->second.position);
    if (framesLeft_ > 0) return;
    phase_ = 2;
    return;
  }
  Next();
}

void ScriptPlayer::EndFrame() {
  if (!screenshotDue_ || failed_) return;
  screenshotDue_ = false;
  const ScriptCommand& c = script_.commands[index_];
  // A missing host counts as a failed save. `index_` still points at the screenshot command, so
  // `Fail` reports the right line.
  if (!host_ || !host_->SaveScreenshot(c.target)) {
    Fail("could not save the screenshot " + c.target +
         (Application::isHeadless() ? " (screenshots need a window; drop --headless)" : ""));
    return;
  }
  Log::Info("script: screenshot saved to " + c.target);
  Next();
}

}  // namespace eng
