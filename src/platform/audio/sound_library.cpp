/*
 * Finds sounds by name and turns recipes into shared clips. Two stores hold the state: an index of
 * recipes read from JSON files on first use, and a mutex-guarded cache of clips keyed by name. Get
 * looks in the cache and synthesises on a miss, while Prewarm fills the same cache with futures
 * from worker jobs, so a clip may be asked for before its samples exist. Rescan empties both
 * stores. The asset loaders sit on top of Get and fall back to recorded files, and the
 * sound-writing tool calls Make directly, bypassing the cache.
 */
#include "platform/audio/sound_library.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_decoder.h"
#include "platform/audio/audio_mixer.h"
#include "platform/content/json_nesting.h"
#include "platform/core/assets.h"
#include "platform/core/job_system.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/process_state.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Clips made from recipes, shared for the whole run. Guarded by a mutex:
// Get may be called while prewarm jobs are still being queued.
struct ClipCache {
  // Covers both maps. Get lets go of it before calling Make, so a slow synthesis doesn't hold up
  // other names.
  std::mutex m;
  // Holds futures so that one map serves clips still on a worker as well as finished ones, which
  // Get stores as an already fulfilled promise.
  std::map<std::string, std::shared_future<std::shared_ptr<AudioClip>>> clips;
  // Clips handed out before their synthesis finished; once given, always given.
  std::map<std::string, std::shared_ptr<AudioClip>> standIns;
};

ClipCache& TheCache() {
  static ClipCache cache;
  return cache;
}

// The result of one pass over the folder. The path that was read is kept so Ready can tell when
// the content path has changed.
struct Index {
  bool scanned = false;
  std::string folder;
  std::map<std::string, SoundRecipe> recipes;
  std::vector<std::string> problems;
};

Index& TheIndex() {
  static Index index;
  return index;
}

std::string SoundsFolder() { return Paths::Join(Paths::contentPath(), "sounds"); }

// Reads every *.json directly in the sounds folder: {"sounds": {name: recipe}}.
void Scan(Index& index) {
  index = Index{};
  // Set before the folder check, so a missing folder is reported once and not on each lookup.
  index.scanned = true;
  index.folder = SoundsFolder();
  std::error_code ec;
  if (!fs::is_directory(index.folder, ec)) {
    index.problems.push_back(index.folder + ": no sounds folder");
    return;
  }
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(index.folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified; sorting makes the outcome repeatable. If a.json and b.json
  // both hold a good recipe for one name, a.json's is kept and b.json's is reported.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    const std::string file = path.filename().string();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Runs on the raw text, before the parser sees it. A file that fails is skipped whole and the
    // remaining files are still read.
    if (content::JsonNesting deep = content::JsonNestingProblem(text.str())) {
      index.problems.push_back(file + ": " + deep.ToString());
      continue;
    }
    // The false turns parser exceptions off: broken JSON comes back as a discarded value, which
    // the next test catches.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_object()) {
      index.problems.push_back(file + ": not a sound list (expected {\"sounds\": {name: recipe, ...}})");
      continue;
    }
    for (auto it = doc["sounds"].begin(); it != doc["sounds"].end(); ++it) {
      std::string error;
      SoundRecipe recipe;
      if (index.recipes.count(it.key())) {
        index.problems.push_back(file + ": " + it.key() + " is defined twice");
        continue;
      }
      // A recipe that fails here isn't stored, so a later file can still define the name.
      if (!ParseSoundRecipe(it.value(), it.key(), file + ": " + it.key(), recipe, error)) {
        index.problems.push_back(error);
        continue;
      }
      index.recipes.emplace(it.key(), std::move(recipe));
    }
  }
  for (const auto& p : index.problems) Log::Error("sounds: " + p);
}

Index& Ready() {
  Index& index = TheIndex();
  if (!index.scanned || index.folder != SoundsFolder()) Scan(index);
  return index;
}

std::shared_ptr<AudioClip> LoadClipAsset(const std::string& name) {
  std::string error;
  // The error is not logged, since having no recipe is normal for a recorded sound.
  if (auto clip = SoundLibrary::Get(name, error)) return clip;
  // Not a recipe: a recorded file in the sounds folder.
  const std::string base = Paths::Join(SoundsFolder(), name);
  std::error_code ec;
  // The empty extension comes first, so a name that already includes its extension is found as it
  // stands. For "horn" the order is horn, horn.wav, horn.ogg and so on. The first file that exists
  // decides: if it can't be decoded, the later ones are not tried.
  for (const char* ext : {"", ".wav", ".ogg", ".flac", ".mp3"}) {
    const std::string path = base + ext;
    if (!fs::is_regular_file(path, ec)) continue;
    AudioLoadResult r = LoadAudioFile(path);
    if (r.ok()) {
      r.clip->SetName(name);
      return r.clip;
    }
    Log::Error("sounds: " + r.error);
    return nullptr;
  }
  Log::Error("sounds: no sound named \"" + name + "\" (no recipe and no file in " + SoundsFolder() + ")");
  return nullptr;
}

std::shared_ptr<AudioMixer> LoadMixerAsset(const std::string& resource) {
  std::string name = resource;
  const std::string prefix = "Mixers/";
  if (name.compare(0, prefix.size(), prefix) == 0) name = name.substr(prefix.size());
  const std::string path = Paths::Join(Paths::Join(SoundsFolder(), "mixers"), name + ".json");
  std::string error;
  if (auto mixer = AudioMixer::LoadFile(path, error)) return mixer;
  // The game must never run without its mixer: the volume sliders and every
  // routed source rely on it.
  Log::Error("audio: " + error + "; using the built-in mixer (Master, SFX, Music)");
  return AudioMixer::MakeDefault(name);
}

}  // namespace

std::vector<std::string> SoundLibrary::RecipeNames() {
  std::vector<std::string> names;
  for (const auto& [name, r] : Ready().recipes) names.push_back(name);
  return names;
}

// The pointer leads into the index, so it dangles after a rescan, whether from Rescan or from a
// changed content path. Null means no such recipe.
const SoundRecipe* SoundLibrary::FindRecipe(const std::string& name) {
  const Index& index = Ready();
  auto it = index.recipes.find(name);
  return it == index.recipes.end() ? nullptr : &it->second;
}

const std::vector<std::string>& SoundLibrary::problems() { return Ready().problems; }

std::shared_ptr<AudioClip> SoundLibrary::Make(const std::string& name, std::string& error) {
  const SoundRecipe* recipe = FindRecipe(name);
  if (!recipe) {
    error = "no sound recipe named \"" + name + "\"";
    return nullptr;
  }
  return SynthesiseClip(*recipe);
}

std::shared_ptr<AudioClip> SoundLibrary::Get(const std::string& name, std::string& error) {
  std::shared_future<std::shared_ptr<AudioClip>> pending;
  {
    ClipCache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.m);
    auto it = cache.clips.find(name);
    if (it != cache.clips.end()) pending = it->second;
    auto standIn = cache.standIns.find(name);
    if (standIn != cache.standIns.end()) return standIn->second;
  }
  // The zero wait polls the future without blocking.
  if (pending.valid() && pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    try {
      return pending.get();
    } catch (const std::exception&) {
      // Its job was dropped (the job system shut down): made below, here.
      pending = {};
    }
  }
  if (pending.valid()) {
    // Still being made on a worker: hand out one stand-in per name that waits
    // for the samples the first time they are needed.
    ClipCache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.m);
    auto& standIn = cache.standIns[name];
    if (!standIn) standIn = AudioClip::Pending(name, pending);
    return standIn;
  }
  auto clip = Make(name, error);
  if (clip) {
    std::promise<std::shared_ptr<AudioClip>> made;
    made.set_value(clip);
    ClipCache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.m);
    // Assigns instead of emplacing, so the entry of a dropped job is replaced.
    cache.clips[name] = made.get_future().share();
  }
  return clip;
}

void SoundLibrary::Prewarm() {
  // Recipes are read here, on the calling thread; the jobs get copies.
  std::vector<SoundRecipe> todo;
  for (const auto& [name, recipe] : Ready().recipes) todo.push_back(recipe);
  ClipCache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.m);
  for (auto& recipe : todo) {
    // Names already made or queued are left alone, so calling Prewarm again queues just what is
    // missing.
    if (cache.clips.count(recipe.name)) continue;
    // Copied first, because moving the recipe into the job can leave its name empty.
    std::string name = recipe.name;
    cache.clips.emplace(name, JobSystem::Async([r = std::move(recipe)] { return SynthesiseClip(r); }).share());
  }
}

void SoundLibrary::Rescan() {
  TheIndex() = Index{};
  // The futures are taken out under the lock and waited on after it is released, so a slow job
  // doesn't block other users of the cache. Running jobs hold their own recipe copies and don't
  // need the cleared index.
  decltype(ClipCache::clips) old;
  {
    ClipCache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.m);
    old.swap(cache.clips);
    cache.standIns.clear();
  }
  for (auto& [name, f] : old) f.wait();  // a job still making one finishes first
}

namespace {
// Nothing reads this constant; it exists for its initialiser, which registers the reset during
// static initialisation.
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::AddReset("sound recipes and synthesised clips", [] { SoundLibrary::Rescan(); });
}  // namespace

void RegisterAudioAssetLoaders() {
  Assets::SetLoader<AudioClip>(LoadClipAsset);
  Assets::SetLoader<AudioMixer>(LoadMixerAsset);
}

// Returns 2 for an empty folder name, 1 if the directory can't be made or anything failed, and 0
// otherwise. Problems met while reading recipes count as failures from the start, so one bad
// recipe gives 1 even if the rest are written.
int WriteSynthesisedSounds(const std::string& folder) {
  if (folder.empty()) {
    std::fprintf(stderr, "--write-sounds needs a folder to write into\n");
    return 2;
  }
  if (!Paths::EnsureDirectory(folder)) return 1;
  const auto names = SoundLibrary::RecipeNames();
  int failures = static_cast<int>(SoundLibrary::problems().size());
  for (const auto& p : SoundLibrary::problems()) std::fprintf(stderr, "%s\n", p.c_str());
  std::printf("%-28s %8s %8s %8s %8s\n", "sound", "seconds", "peak dB", "rms dB", "ms");
  for (const auto& name : names) {
    auto t0 = std::chrono::steady_clock::now();
    std::string error;
    auto clip = SoundLibrary::Make(name, error);
    // Taken before the file is written, so it times synthesis alone.
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!clip || !WriteWavFile(Paths::Join(folder, name + ".wav"), *clip, error)) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
      ++failures;
      continue;
    }
    double peak = 0, sum = 0;
    for (float s : clip->data()) {
      peak = std::max(peak, double(std::fabs(s)));
      sum += double(s) * s;
    }
    double rms = std::sqrt(sum / std::max<size_t>(1, clip->data().size()));
    // The 1e-12 keeps the logarithm finite: a silent clip prints -240 dB, and a peak of 0.5 prints
    // -6.0.
    std::printf("%-28s %8.3f %8.1f %8.1f %8.1f\n", name.c_str(), clip->length(), 20 * std::log10(peak + 1e-12),
                20 * std::log10(rms + 1e-12), ms);
  }
  std::printf("%zu sounds written to %s\n", names.size() - std::min<size_t>(names.size(), failures), folder.c_str());
  return failures == 0 ? 0 : 1;
}

}  // namespace eng
