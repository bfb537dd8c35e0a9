#pragma once
// The engine's process-wide services, and the one call that puts all of them
// back to how a fresh process finds them. The program never needs it (one run,
// one process); tests call it before each test so the whole suite can run in
// one process, in any order, with nothing leaking from one test to the next.
//
// What ResetProcessState clears, in this order:
//   core     the job system (running jobs finish, queued ones are dropped,
//            workers joined; inline mode off), then every service below in
//            the reverse order of registration:
//   core     log settings (stderr level, log file; sinks belong to live
//            captures and stay), asset registry and loaders, preference store
//            (back to an empty in-memory store), data and content folders,
//            random numbers (a fresh seed), quit request and headless flag
//   input    keys, touches, mouse, gamepad, text input, queued events
//   render   render settings (sun, sky, fog, ambient), quality settings,
//            texture settings, screen size and safe area, shader registry,
//            global shader keywords, the UI batch, world-space text's
//            rasteriser and fonts
//   text     glyph atlas, shaped-text cache
//   ui       UI sprites (the atlas is drawn again on next use)
//   audio    sound recipes and synthesised clips
//   vehicle  vehicle settings, the tilt axis
//   game     the shipped content cache, the garage's card pictograms, the
//            build settings (ad units, addresses)
//
// Kept, because they are the same whatever ran before: the loaded font
// faces (files read from the system), shader property ids (an append-only
// name table), one-time library start-up (mpg123), and the GL context flag
// (it belongs to a live window). `Ref` caches of `Instance` accessors need
// nothing: they empty themselves when their object goes.
//
// A new process-wide service registers its reset where its state lives:
//   [[maybe_unused]] const bool kReset = eng::ProcessState::AddReset("name", [] { ... });
// and gets a line in the list above.

#include <functional>
#include <string>
#include <vector>

namespace eng {

class ProcessState {
 public:
  // Registers a reset; returns true so it can initialise a namespace-scope
  // constant (registration happens when the program starts, for every
  // service linked in).
  static bool AddReset(std::string name, std::function<void()> reset);
  // Names of the registered resets, in registration order.
  static std::vector<std::string> names();
};

// Must be called with no Runtime alive (before a test builds its own).
void ResetProcessState();

}  // namespace eng
