#pragma once
// Plays an automation script (--script FILE) against the running game,
// through the same input path as the player: taps, holds and drags become
// injected touches, keys and text become injected key presses and typing.
// One command per line; blank lines and lines starting with '#' are skipped:
//
//   tap PLAY                     a widget by its visible text ...
//   tap GarageHome/PlayButton    ... or by (the end of) its object path
//   hold ThrottlePedal 2.5       press for 2.5 seconds
//   drag MusicSlider -200 0      press, move by (dx, dy) canvas units, release
//   press GasPedal               a finger of its own goes down on the widget and stays
//   press SteeringWheel 0 90     (optionally this far from its centre, canvas units),
//   move SteeringWheel 80 -40    ... moves by (dx, dy) canvas units, still down,
//   release GasPedal             ... and lifts: several fingers at once, like a player's
//   key Escape                   Escape (the back key), Return, Backspace, Tab, Space, arrows, A-Z, 0-9, F1-F12
//   hold-key W 3.5               hold keys down for 3.5 seconds ...
//   hold-key W D 1.2             ... several at once; a key held on consecutive
//                                hold-key lines stays down between them
//   type Ramesh                  text for the focused text field
//   wait 1.5                     seconds
//   frames 10                    frames
//   screenshot /tmp/garage.png
//   dump-ui                      prints the shown widgets, their texts and states
//   quit
//
// Commands that name a widget wait up to 5 seconds for it to appear (a
// screen fading in, a scene loading). An unknown command is reported with
// its line before the game starts; a widget that never appears, or a
// screenshot that cannot be saved, ends the game with exit code 1.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

namespace eng {

class GameObject;
class Host;

struct ScriptCommand {
  enum class Verb { Tap, Hold, Drag, Press, Move, Release, Key, HoldKey, Type, Wait, Frames, Screenshot, DumpUi, Quit };
  Verb verb = Verb::Wait;
  int line = 0;
  std::string target;  // widget, key name, text or file
  float seconds = 0;
  int frames = 0;
  vec2 delta{0.f};
  int key = 0;            // KeyCode for Key
  std::vector<int> keys;  // KeyCodes for HoldKey
};

struct Script {
  std::string name;  // file name, for messages
  std::vector<ScriptCommand> commands;
};

// Parses script text; on a bad line returns nullopt with "file:line: why".
std::optional<Script> ParseScript(const std::string& text, const std::string& name, std::string& error);
std::optional<Script> LoadScript(const std::string& path, std::string& error);

class ScriptPlayer final : public EngineSystem {
 public:
  ScriptPlayer(Script script, Host* host);

  void InputPhase() override;
  void EndFrame() override;

  bool finished() const { return index_ >= script_.commands.size() || failed_; }
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }
  static constexpr float kWidgetTimeout = 5.f;  // seconds to wait for a widget
  static constexpr int kPointerId = 7;          // the script's finger
  static constexpr int kFirstHeldFinger = 20;   // fingers of press / move / release

 private:
  void Step();
  void StepFinger(const ScriptCommand& c);
  void Fail(const std::string& why);
  void Next();
  GameObject* Resolve(const ScriptCommand& c);  // null while waiting; fails after the timeout

  Script script_;
  Host* host_ = nullptr;
  size_t index_ = 0;
  int phase_ = 0;      // progress within the current command
  float elapsed_ = 0;  // seconds in the current command (or phase)
  int framesLeft_ = 0;
  vec2 from_{0.f}, to_{0.f};
  bool screenshotDue_ = false;
  bool failed_ = false;
  bool announcedEnd_ = false;
  std::string failure_;
  Ref<GameObject> target_;
  struct Finger {
    int id = 0;
    vec2 position{0.f};
  };
  std::map<std::string, Finger> fingers_;  // held by press, by widget name
  std::vector<int> heldKeys_;              // down since a hold-key line
  void ReleaseKeysNotIn(const std::vector<int>& keep);
};

}  // namespace eng
