#pragma once
// The game's sounds by name. Recipes live in the content folder under
// sounds/ (one or more JSON files, see content/sounds/README.md); a sound is
// synthesised the first time it is asked for and then shared through the
// asset registry:
//
//   auto idle = eng::Assets::Load<eng::AudioClip>("engine_diesel_idle");
//   auto mixer = eng::Assets::Load<eng::AudioMixer>("Mixers/mainAudioMixer");
//
// A name with no recipe is looked up as a sound file in the same folder
// (name, or name plus .wav/.ogg/.flac/.mp3), so a recording can replace a
// recipe later without touching the content that refers to it.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_synth.h"

namespace eng {

class AudioClip;

class SoundLibrary {
 public:
  // Every recipe name, sorted.
  static std::vector<std::string> RecipeNames();
  static const SoundRecipe* FindRecipe(const std::string& name);
  // Errors met while reading the recipe files (one line each).
  static const std::vector<std::string>& problems();
  // Synthesises (uncached) one recipe; null and `error` if there is none.
  static std::shared_ptr<AudioClip> Make(const std::string& name, std::string& error);
  // The recipe's clip, synthesised once per run and shared (clips are never
  // changed after synthesis). Waits for a prewarm already making it.
  static std::shared_ptr<AudioClip> Get(const std::string& name, std::string& error);
  // Starts synthesising every recipe on worker threads, so the first scene
  // finds its sounds ready (about 0.2 s of work in all), as jobs of the job
  // system. The audio system calls it once the output device is open.
  static void Prewarm();
  // Forgets the recipes and the made clips so the next call reads the folder again.
  static void Rescan();
};

// Teaches eng::Assets to load AudioClip (recipes, then files) and
// AudioMixer ("Mixers/<name>" from sounds/mixers/<name>.json). Safe to call
// more than once.
void RegisterAudioAssetLoaders();

// Writes every synthesised sound to DIR/<name>.wav and prints a line per
// sound (length, peak, level); the exit code of the --write-sounds tool.
int WriteSynthesisedSounds(const std::string& folder);

}  // namespace eng
