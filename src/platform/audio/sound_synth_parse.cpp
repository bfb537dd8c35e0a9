// Reading sound recipes from JSON. Every field is checked for kind and
// range, and an unknown key is an error, so a typo in a recipe names the
// file, the sound and the field instead of silently changing the sound.

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/audio/sound_synth.h"

namespace eng {
namespace {

using nlohmann::json;

// Reads typed, range-checked fields from one JSON value and writes the first problem into an error
// string the caller owns. That string doubles as the state: while it is empty the getters work,
// and once it is set they return fallbacks or lower bounds, so callers can read a run of fields
// and test ok() once. Both the JSON value and the string are held by reference and must outlive
// the Reader.
class Reader {
 public:
  Reader(const json& j, std::string where, std::string& error) : j_(j), where_(std::move(where)), error_(error) {}

  bool ok() const { return error_.empty(); }
  const std::string& where() const { return where_; }

  void Allow(std::initializer_list<const char*> keys) {
    if (!ok()) return;
    if (!j_.is_object()) {
      Fail("", "must be an object");
      return;
    }
    // A set gives one lookup per key found in the file. The search stops at the first unknown key,
    // since only one error is kept.
    std::set<std::string> allowed(keys.begin(), keys.end());
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!allowed.count(it.key())) {
        Fail(it.key(), "is not a known field here");
        return;
      }
  }
  // False for a value that is not an object, so the getters then give their fallbacks rather than
  // throw.
  bool Has(const char* key) const { return j_.is_object() && j_.contains(key); }
  // Throws if the key is absent, so call Has first.
  const json& At(const char* key) const { return j_.at(key); }

  // The fallback is returned as it is, without the range check. Callers use this to tell an absent
  // field from a written one, by passing a fallback outside lo to hi.
  float Num(const char* key, float fallback, float lo, float hi) {
    if (!ok() || !Has(key)) return fallback;
    return Number(j_.at(key), key, lo, hi);
  }
  // Checks a value already in hand, such as a list element, with key serving only as its name in
  // the error. A failure returns lo, so the result is within range even when it will be thrown
  // away.
  float Number(const json& v, const std::string& key, float lo, float hi) {
    if (!ok()) return lo;
    if (!v.is_number()) {
      Fail(key, "must be a number");
      return lo;
    }
    float f = v.get<float>();
    // NaN compares false with both bounds, so isfinite has to catch it.
    if (!std::isfinite(f) || f < lo || f > hi) {
      Fail(key, "must be between " + Format(lo) + " and " + Format(hi) + " (is " + Format(f) + ")");
      return lo;
    }
    return f;
  }
  bool Bool(const char* key, bool fallback) {
    if (!ok() || !Has(key)) return fallback;
    if (!j_.at(key).is_boolean()) {
      Fail(key, "must be true or false");
      return fallback;
    }
    return j_.at(key).get<bool>();
  }
  std::string Text(const char* key, const std::string& fallback, std::initializer_list<const char*> choices) {
    if (!ok() || !Has(key)) return fallback;
    const json& v = j_.at(key);
    // The list of choices is built while searching, so by the time nothing has matched it holds
    // all of them for the message. A value that is not a string ends there too.
    std::string list;
    for (const char* c : choices) {
      if (v.is_string() && v.get<std::string>() == c) return c;
      list += (list.empty() ? "" : ", ") + std::string(c);
    }
    Fail(key, "must be one of " + list);
    return fallback;
  }
  // A list of numbers.
  std::vector<float> Numbers(const char* key, float lo, float hi, size_t maxCount) {
    std::vector<float> out;
    if (!ok() || !Has(key)) return out;
    const json& v = j_.at(key);
    // An empty list passes and gives an empty result, the same as an absent key. Callers that need
    // at least one entry supply their own default.
    if (!v.is_array() || v.size() > maxCount) {
      Fail(key, "must be a list of at most " + std::to_string(maxCount) + " numbers");
      return out;
    }
    for (size_t i = 0; i < v.size() && ok(); ++i)
      out.push_back(Number(v[i], std::string(key) + "[" + std::to_string(i) + "]", lo, hi));
    return out;
  }
  // A list of [a, b] pairs.
  std::vector<std::pair<float, float>> Pairs(const char* key, float loA, float hiA, float loB, float hiB,
                                             size_t maxCount) {
    std::vector<std::pair<float, float>> out;
    if (!ok() || !Has(key)) return out;
    const json& v = j_.at(key);
    if (!v.is_array() || v.size() > maxCount) {
      Fail(key, "must be a list of at most " + std::to_string(maxCount) + " [a, b] pairs");
      return out;
    }
    for (size_t i = 0; i < v.size() && ok(); ++i) {
      std::string k = std::string(key) + "[" + std::to_string(i) + "]";
      if (!v[i].is_array() || v[i].size() != 2) {
        Fail(k, "must be a pair [a, b]");
        break;
      }
      // Both halves report under the same name, such as bend[3], so the message points at the pair
      // and its range tells which half is meant.
      float a = Number(v[i][0], k, loA, hiA);
      float b = Number(v[i][1], k, loB, hiB);
      out.emplace_back(a, b);
    }
    return out;
  }
  void Fail(const std::string& key, const std::string& what) {
    // Only the first error is kept, as later ones may merely follow from it. For a peak of 2 in a
    // recipe, the text is where_, then : "peak" must be between 0 and 1 (is 2).
    if (error_.empty()) error_ = where_ + (key.empty() ? "" : ": \"" + key + "\"") + " " + what;
  }

 private:
  static std::string Format(float f) {
    char b[32];
    // The %g form prints short bounds such as 0.5, where std::to_string would give 0.500000.
    std::snprintf(b, sizeof b, "%g", f);
    return b;
  }
  const json& j_;
  std::string where_;
  std::string& error_;
};

// Accepts two forms: a list of [seconds, level] pairs fills points and leaves the ADSR fields at
// their defaults, while an object fills the ADSR fields and leaves points empty.
void ReadEnvelope(Reader& r, SynthLayer& L) {
  if (!r.Has("envelope") || !r.ok()) return;
  const json& e = r.At("envelope");
  std::string error;
  if (e.is_array()) {
    // Pairs looks its list up by key, so the array is put back under one. The wrapper has to stay
    // alive as long as the sub-reader that refers to it.
    json wrap = {{"envelope", e}};
    Reader sub(wrap, r.where(), error);
    L.points = sub.Pairs("envelope", 0, 600, 0, 4, 256);
  } else {
    Reader sub(e, r.where() + ": envelope", error);
    sub.Allow({"attack", "decay", "sustain", "release"});
    L.attack = sub.Num("attack", 0, 0, 600);
    L.decay = sub.Num("decay", 0, 0, 600);
    L.sustain = sub.Num("sustain", 1, 0, 4);
    L.release = sub.Num("release", 0, 0, 600);
  }
  // The nested message begins with the outer where, which r.Fail adds again, so that prefix is cut
  // off first.
  if (!error.empty()) r.Fail("", error.substr(r.where().size()));
}

void ReadFilters(Reader& r, SynthLayer& L) {
  if (!r.Has("filters") || !r.ok()) return;
  const json& list = r.At("filters");
  if (!list.is_array() || list.size() > 8) {
    r.Fail("filters", "must be a list of at most 8 filters");
    return;
  }
  // A filter that fails is still appended, but the loop then ends and ReadLayer returns false, so
  // the layer is discarded.
  for (size_t i = 0; i < list.size() && r.ok(); ++i) {
    std::string error;
    Reader f(list[i], r.where() + ": filters[" + std::to_string(i) + "]", error);
    f.Allow({"type", "freq", "q", "gain"});
    SynthFilter out;
    std::string type = f.Text("type", "lowpass", {"lowpass", "highpass", "bandpass", "peak"});
    out.kind = type == "highpass"   ? SynthFilter::Kind::Highpass
               : type == "bandpass" ? SynthFilter::Kind::Bandpass
               : type == "peak"     ? SynthFilter::Kind::Peak
                                    : SynthFilter::Kind::Lowpass;
    out.freq = f.Num("freq", 1000, 10, 20000);
    out.q = f.Num("q", 0.7071f, 0.1f, 40);
    out.gainDb = f.Num("gain", 0, -40, 40);
    if (!error.empty()) r.Fail("", error.substr(r.where().size()));
    L.filters.push_back(out);
  }
}

// Reads a nested object under its own error string and passes a failure up to r. When the key is
// absent the callback never runs, so the layer keeps its struct defaults, which can differ from
// the fallbacks used inside the callback.
void ReadSub(Reader& r, const char* key, std::initializer_list<const char*> allowed,
             const std::function<void(Reader&)>& read) {
  if (!r.Has(key) || !r.ok()) return;
  std::string error;
  Reader sub(r.At(key), r.where() + ": " + key, error);
  sub.Allow(allowed);
  read(sub);
  if (!error.empty()) r.Fail("", error.substr(r.where().size()));
}

// Shared by pulses and crackle layers, which both excite resonators.
void ReadExcitation(Reader& r, SynthLayer& L) {
  L.click = r.Num("click", 1, 0, 10);
  L.ampJitter = r.Num("ampJitter", 0, 0, 1);
  ReadSub(r, "burst", {"gain", "decay"}, [&](Reader& b) {
    // Without a burst object the gain stays 0, while an empty one turns the burst on at gain 0.5
    // and decay 0.005 s.
    L.burstGain = b.Num("gain", 0.5f, 0, 10);
    L.burstDecay = b.Num("decay", 0.005f, 0.0002f, 1);
  });
  if (r.Has("resonators") && r.ok()) {
    const json& list = r.At("resonators");
    if (!list.is_array() || list.size() > 16) {
      r.Fail("resonators", "must be a list of at most 16 [freq, decay, gain] triples");
      return;
    }
    for (size_t i = 0; i < list.size() && r.ok(); ++i) {
      std::string k = "resonators[" + std::to_string(i) + "]";
      if (!list[i].is_array() || list[i].size() != 3) {
        r.Fail(k, "must be [freq Hz, decay seconds, gain]");
        return;
      }
      SynthResonator res;
      res.freq = r.Number(list[i][0], k, 10, 20000);
      // The lower bound keeps the decay time above zero.
      res.decay = r.Number(list[i][1], k, 0.0002f, 5);
      res.gain = r.Number(list[i][2], k, -10, 10);
      L.resonators.push_back(res);
    }
  }
}

bool ReadLayer(const json& j, const std::string& where, SynthLayer& L, std::string& error) {
  Reader r(j, where, error);
  // An absent type becomes an empty string instead of the tone fallback, so the next line can
  // report it as missing.
  std::string type = r.Has("type") ? r.Text("type", "tone", {"tone", "noise", "pulses", "crackle", "crowd"}) : "";
  if (r.ok() && type.empty()) r.Fail("type", "is missing (tone, noise, pulses, crackle or crowd)");
  if (!r.ok()) return false;
  const std::initializer_list<const char*> common = {"type",    "gain",    "start", "length", "envelope",
                                                     "tremolo", "filters", "drive", "comment"};
  // Checks keys against the common fields plus those of the chosen type, so a field valid for one
  // type, such as voices, is refused in a tone layer. It runs after the common fields are read, so
  // a bad value there is reported before an unknown key.
  auto allow = [&](std::initializer_list<const char*> own) {
    std::vector<const char*> keys(common);
    keys.insert(keys.end(), own.begin(), own.end());
    // Reader::Allow takes an initializer list; check by hand for the merged set.
    if (!j.is_object()) return r.Fail("", "must be an object");
    std::set<std::string> allowed(keys.begin(), keys.end());
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!allowed.count(it.key())) return r.Fail(it.key(), "is not a known field of a " + type + " layer");
  };
  L.gain = r.Num("gain", 1, -10, 10);
  L.start = r.Num("start", 0, 0, 600);
  // The -1 fallback means to the end of the sound. A recipe gets it by leaving length out, as a
  // written -1 is below the range and fails.
  L.length = r.Num("length", -1, 0, 600);
  L.drive = r.Num("drive", 0, 0, 50);
  ReadEnvelope(r, L);
  ReadFilters(r, L);
  ReadSub(r, "tremolo", {"rate", "depth", "shape", "phase"}, [&](Reader& t) {
    L.amRate = t.Num("rate", 0, 0, 2000);
    L.amDepth = t.Num("depth", 0.5f, 0, 1);
    L.amPhase = t.Num("phase", 0, 0, 1);
    L.amPulse = t.Text("shape", "sine", {"sine", "pulse"}) == "pulse";
  });
  if (type == "tone") {
    L.kind = SynthLayer::Kind::Tone;
    allow({"wave", "freq", "width", "harmonics", "bend", "vibrato", "detune", "notes"});
    std::string wave = r.Text("wave", "sine", {"sine", "saw", "square", "triangle", "pulse"});
    L.wave = wave == "saw"        ? SynthLayer::Wave::Saw
             : wave == "square"   ? SynthLayer::Wave::Square
             : wave == "triangle" ? SynthLayer::Wave::Triangle
             : wave == "pulse"    ? SynthLayer::Wave::Pulse
                                  : SynthLayer::Wave::Sine;
    L.freq = r.Num("freq", 440, 1, 20000);
    L.width = r.Num("width", 0.5f, 0.01f, 0.99f);
    L.harmonics = r.Numbers("harmonics", -10, 10, 32);
    L.bend = r.Pairs("bend", 0, 600, 0.05f, 20, 64);
    L.detune = r.Numbers("detune", -1200, 1200, 8);
    ReadSub(r, "vibrato", {"rate", "depth"}, [&](Reader& v) {
      L.vibratoRate = v.Num("rate", 5, 0, 100);
      L.vibratoDepth = v.Num("depth", 0.2f, 0, 24);
    });
    if (r.Has("notes") && r.ok()) {
      const json& notes = r.At("notes");
      if (!notes.is_array() || notes.size() > 256) r.Fail("notes", "must be a list of [start, length, freq]");
      for (size_t i = 0; r.ok() && i < notes.size(); ++i) {
        std::string k = "notes[" + std::to_string(i) + "]";
        if (!notes[i].is_array() || notes[i].size() != 3) {
          r.Fail(k, "must be [start seconds, length seconds, freq Hz]");
          break;
        }
        // Braced initialisation evaluates left to right, so the first bad number of the three is
        // the one reported.
        L.notes.push_back({r.Number(notes[i][0], k, 0, 600), r.Number(notes[i][1], k, 0.001f, 600),
                           r.Number(notes[i][2], k, 1, 20000)});
      }
    }
  } else if (type == "noise") {
    L.kind = SynthLayer::Kind::Noise;
    allow({"color"});
    std::string color = r.Text("color", "white", {"white", "pink", "brown"});
    L.color = color == "pink"    ? SynthLayer::Color::Pink
              : color == "brown" ? SynthLayer::Color::Brown
                                 : SynthLayer::Color::White;
  } else if (type == "pulses") {
    L.kind = SynthLayer::Kind::Pulses;
    allow({"rate", "events", "pattern", "jitter", "ampJitter", "click", "burst", "resonators"});
    L.rate = r.Num("rate", 0, 0, 2000);
    L.events = r.Numbers("events", 0, 600, 4096);
    if (r.Has("pattern")) L.pattern = r.Numbers("pattern", 0, 10, 64);
    // An absent pattern keeps the default of a single 1, and an explicitly empty list is given the
    // same, so there is at least one amplitude to cycle through.
    if (L.pattern.empty()) L.pattern = {1};
    L.jitter = r.Num("jitter", 0, 0, 0.5f);
    // Fail puts the key in front, so the message reads "rate" or "events" is needed for pulses.
    if (r.ok() && L.rate <= 0 && L.events.empty()) r.Fail("rate", "or \"events\" is needed for pulses");
    ReadExcitation(r, L);
  } else if (type == "crackle") {
    L.kind = SynthLayer::Kind::Crackle;
    allow({"density", "ampJitter", "click", "burst", "resonators"});
    // The fallback 0 lies below the allowed 0.01, so a zero on the next line can only mean the
    // field was left out.
    L.density = r.Num("density", 0, 0.01f, 20000);
    if (r.ok() && L.density <= 0) r.Fail("density", "is needed for crackle (events per second)");
    ReadExcitation(r, L);
  } else {
    // Text has already limited type to five names, so what remains here is crowd.
    L.kind = SynthLayer::Kind::Crowd;
    allow({"voices", "freqRange", "vibrato", "glide", "onsetSpread", "voiceLength", "formants"});
    L.voices = static_cast<int>(r.Num("voices", 24, 1, 256));
    auto range = r.Numbers("freqRange", 20, 5000, 2);
    // Only a full pair replaces the default range. The max keeps freqMax from falling below
    // freqMin: [200, 600] gives 200 to 600, and [600, 200] gives 600 to 600.
    if (range.size() == 2) L.freqMin = range[0], L.freqMax = std::max(range[0], range[1]);
    auto len = r.Numbers("voiceLength", 0.05f, 600, 2);
    if (len.size() == 2) L.voiceLengthMin = len[0], L.voiceLengthMax = std::max(len[0], len[1]);
    L.glide = r.Num("glide", 0, -24, 24);
    L.onsetSpread = r.Num("onsetSpread", 0.5f, 0, 600);
    ReadSub(r, "vibrato", {"rate", "depth"}, [&](Reader& v) {
      L.vibratoRate = v.Num("rate", 5, 0, 100);
      L.vibratoDepth = v.Num("depth", 0.3f, 0, 24);
    });
    L.formants = r.Pairs("formants", 50, 8000, 50, 8000, 32);
    if (L.formants.empty()) L.formants = {{730, 1090}, {570, 840}, {300, 870}, {660, 1700}};
  }
  return r.ok();
}

}  // namespace

bool ParseSoundRecipe(const json& j, const std::string& name, const std::string& where, SoundRecipe& out,
                      std::string& error) {
  // An old message left in error would make the Reader count as failed from the start.
  error.clear();
  try {
    Reader r(j, where, error);
    r.Allow({"duration", "sampleRate", "loop", "crossfade", "seed", "peak", "fadeIn", "fadeOut", "highpass", "layers",
             "comment"});
    SoundRecipe recipe;
    recipe.name = name;
    recipe.duration = r.Num("duration", 1, 0.005f, 600);
    // The cast drops any fraction, so 22050.5 becomes 22050.
    recipe.sampleRate = static_cast<int>(r.Num("sampleRate", 44100, 8000, 96000));
    recipe.loop = r.Bool("loop", false);
    recipe.crossfade = r.Num("crossfade", 0.1f, 0, 10);
    // The upper limit of 4e9 is below 2^32, so the cast to uint32_t stays in range.
    recipe.seed = static_cast<uint32_t>(r.Num("seed", 1, 0, 4e9f));
    recipe.peak = r.Num("peak", 0.89f, 0, 1);
    recipe.fadeIn = r.Num("fadeIn", 0.002f, 0, 60);
    recipe.fadeOut = r.Num("fadeOut", 0.005f, 0, 60);
    recipe.highpass = r.Num("highpass", 20, 0, 2000);
    // The order matters: At throws on a missing key, so Has is tested first.
    if (r.ok() && (!r.Has("layers") || !r.At("layers").is_array() || r.At("layers").empty()))
      r.Fail("layers", "must be a non-empty list");
    if (!r.ok()) return false;
    const json& layers = r.At("layers");
    if (layers.size() > 32) {
      r.Fail("layers", "may hold at most 32 layers");
      return false;
    }
    for (size_t i = 0; i < layers.size(); ++i) {
      SynthLayer layer;
      if (!ReadLayer(layers[i], where + ": layers[" + std::to_string(i) + "]", layer, error)) return false;
      recipe.layers.push_back(std::move(layer));
    }
    // Assigned only once all layers have been read, so a failed parse leaves the caller's recipe
    // as it was.
    out = std::move(recipe);
    return true;
  } catch (const nlohmann::json::exception& e) {
    // JSON library exceptions become an ordinary error with the recipe's name in front, replacing
    // whatever error held.
    error = where + ": " + e.what();
    return false;
  }
}

}  // namespace eng
