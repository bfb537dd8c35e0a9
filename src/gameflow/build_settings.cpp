/*
 * Turns the settings text into a checked BuildSettings and makes it the one the process uses.
 * Load() reads the file and hands its text to Parse(), which collects every problem its Readers
 * find and returns a value only if none was added. LoadForRun() stores that value first and then
 * configures whichever ad and consent SDKs are present. Current() returns a reference to the
 * single stored object, so SetCurrent() or a process reset changes what its holders see.
 */
#include "gameflow/build_settings.h"

#include <fstream>
#include <functional>
#include <limits>
#include <regex>
#include <set>
#include <sstream>

#include "platform/ads/ads_sdk.h"
#include "platform/ads/consent_sdk.h"
#include "platform/app/app.h"
#include "platform/content/content_library.h"
#include "platform/content/fields.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"

namespace game {

using eng::content::ContentErrors;
using eng::content::Json;

namespace {

// A function-local static is built on first use, so it does not depend on the initialization order
// of other source files.
BuildSettings& Stored() {
  static BuildSettings settings;
  return settings;
}
// The variable exists for its initializer, which registers the reset to default settings at
// program start.
[[maybe_unused]] const bool kResetRegistered =
    eng::ProcessState::AddReset("build settings", [] { Stored() = BuildSettings{}; });

// An https address with a host and no blanks or control characters.
bool IsWebAddress(const std::string& s) {
  static const std::regex re(R"(https://[A-Za-z0-9.-]+\.[A-Za-z]{2,}(:[0-9]+)?(/[!-~]*)?)");
  return s.size() <= 2048 && std::regex_match(s, re);
}

// Reads one object's keys, reporting what is missing, mistyped or unknown.
class Reader {
 public:
  // The object and the error list are held by reference and must outlive the Reader.
  Reader(const Json& object, std::string path, std::string file, ContentErrors& errors)
      : object_(object), path_(std::move(path)), file_(std::move(file)), errors_(errors) {}
  // Unknown keys can be told only after all reads are done, so they are reported when the Reader
  // goes out of scope. A key that is never asked for counts as unknown, so a new setting has to be
  // read in Parse() before files may contain it.
  ~Reader() {
    if (!object_.is_object()) return;
    for (const auto& [key, value] : object_.items())
      if (!read_.count(key)) Problem(key, "unknown key (a misspelling?)");
  }

  // On a missing, mistyped or invalid value `out` keeps what it held and the problem is recorded.
  void String(const char* key, std::string& out, const std::function<bool(const std::string&)>& valid,
              const char* what) {
    const Json* v = Take(key);
    if (!v) return;
    if (!v->is_string()) return Problem(key, std::string("must be a string: ") + what);
    const std::string s = v->get<std::string>();
    if (!valid(s)) return Problem(key, "'" + s + "' is not " + what);
    out = s;
  }
  void Number(const char* key, float& out, float min, float max) {
    const Json* v = Take(key);
    if (!v) return;
    if (!v->is_number()) return Problem(key, "must be a number");
    const double d = v->get<double>();
    // Both limits are allowed. The negated test also rejects NaN, for which every comparison is
    // false.
    if (!(d >= min && d <= max))
      return Problem(key, "must lie between " + Format(min) + " and " + Format(max) + ", not " + Format(d));
    out = static_cast<float>(d);
  }
  // Null means missing or not an object, already reported either way, so the caller just skips the
  // section and its inner keys add no further messages.
  const Json* Object(const char* key) {
    const Json* v = Take(key);
    if (v && !v->is_object()) {
      Problem(key, "must be an object");
      return nullptr;
    }
    return v;
  }
  std::string PathOf(const char* key) const { return eng::content::JoinPath(path_, key); }

 private:
  const Json* Take(const char* key) {
    // Marked before the checks, so a key with a wrong value is not reported a second time as
    // unknown.
    read_.insert(key);
    if (!object_.is_object() || !object_.contains(key)) {
      Problem(key, "is missing");
      return nullptr;
    }
    return &object_[key];
  }
  void Problem(const std::string& key, const std::string& message) {
    errors_.Add(file_, eng::content::JoinPath(path_, key), message);
  }
  // Stream output keeps limits short: 86400 prints as 86400, where std::to_string would give
  // 86400.000000.
  static std::string Format(double d) {
    std::ostringstream os;
    os << d;
    return os.str();
  }

  const Json& object_;
  std::string path_, file_;
  ContentErrors& errors_;
  std::set<std::string> read_;
};

}  // namespace

std::optional<BuildSettings> BuildSettings::Parse(const std::string& text, const std::string& displayName,
                                                  ContentErrors& errors) {
  // The list may already hold problems from other files, so only an increase during this call
  // makes the result fail.
  const size_t before = errors.size();
  std::unique_ptr<Json> doc = eng::content::ParseContentJson(text, displayName, errors);
  if (!doc) return std::nullopt;
  if (!doc->is_object()) {
    errors.Add(displayName, "", "must be an object of settings");
    return std::nullopt;
  }
  // At least two parts joined by dots, each starting with a letter: com.maker.game passes, game
  // and com.2fast do not.
  static const std::regex appId(R"([A-Za-z][A-Za-z0-9_]*(\.[A-Za-z][A-Za-z0-9_]*)+)");
  static const std::regex userName(R"([A-Za-z0-9._]{1,30})");
  static const std::regex adUnit(R"([A-Za-z0-9_./:~-]{1,200})");
  // The returned check refers to the regex without copying it, which works because the three
  // patterns are static.
  auto matches = [](const std::regex& re) { return [&re](const std::string& s) { return std::regex_match(s, re); }; };
  auto printable = [](const std::string& s) {
    if (s.empty() || s.size() > 100 || s.front() == ' ' || s.back() == ' ') return false;
    // unsigned char lets UTF-8 bytes from 0x80 up pass; as signed values they would be negative
    // and fail the test. The limit of 100 counts bytes, so accented letters use more than one.
    for (unsigned char c : s)
      if (c < 0x20 || c == 0x7f) return false;
    return true;
  };

  BuildSettings out;
  {
    // The enclosing block destroys root before the error count is compared; otherwise its unknown
    // keys would be reported too late to reject the file.
    Reader root(*doc, "", displayName, errors);
    root.String("applicationIdentifier", out.applicationIdentifier, matches(appId),
                "an application identifier such as com.maker.game");
    root.String("publisherName", out.publisherName, printable, "a publisher name (1 to 100 printable characters)");
    root.String("privacyPolicyUrl", out.privacyPolicyUrl, IsWebAddress, "an https address");
    if (const Json* social = root.Object("social")) {
      Reader r(*social, root.PathOf("social"), displayName, errors);
      r.String("instagramUserName", out.instagramUserName, matches(userName),
               "an Instagram user name (letters, digits, '.' and '_', up to 30)");
      r.String("facebookPageUrl", out.facebookPageUrl, IsWebAddress, "an https address");
      r.String("youtubeChannelUrl", out.youtubeChannelUrl, IsWebAddress, "an https address");
    }
    if (const Json* ads = root.Object("ads")) {
      Reader r(*ads, root.PathOf("ads"), displayName, errors);
      r.String("bannerAdUnitId", out.bannerAdUnitId, matches(adUnit), "an ad unit identifier");
      r.String("interstitialAdUnitId", out.interstitialAdUnitId, matches(adUnit), "an ad unit identifier");
      r.Number("adRepeatTimeSeconds", out.adRepeatTimeSeconds, 1, 86400);
    }
    if (const Json* sim = root.Object("simulatedAds")) {
      Reader r(*sim, root.PathOf("simulatedAds"), displayName, errors);
      r.Number("latencySeconds", out.adLatencySeconds, 0, 30);
      r.Number("fillRate", out.adFillRate, 0, 1);
      r.Number("closeButtonDelaySeconds", out.adCloseButtonDelaySeconds, 0, 30);
      std::string geography;
      r.String(
          "consentGeography", geography, [](const std::string& s) { return s == "EEA" || s == "Other"; },
          "\"EEA\" or \"Other\"");
      // A bad or missing value leaves geography empty and this false, but the recorded error then
      // discards the whole result.
      out.consentInEea = geography == "EEA";
    }
  }
  if (errors.size() != before) return std::nullopt;
  return out;
}

std::optional<BuildSettings> BuildSettings::Load(const std::string& contentFolder, ContentErrors& errors) {
  std::ifstream in(eng::Paths::Join(contentFolder, kFileName), std::ios::binary);
  if (!in) {
    errors.Add(kFileName, "", "cannot read the file (every build needs its settings)");
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), kFileName, errors);
}

const BuildSettings& BuildSettings::Current() { return Stored(); }

void BuildSettings::SetCurrent(const BuildSettings& settings) { Stored() = settings; }

// On failure the problems are logged, the application is told to quit with code 1 and the stored
// settings stay unchanged; the caller gets false.
bool BuildSettings::LoadForRun() {
  ContentErrors errors;
  std::optional<BuildSettings> settings = Load(eng::Paths::contentPath(), errors);
  if (!settings) {
    for (const auto& e : errors.all()) eng::Log::Error(e.ToString());
    eng::Log::Error("the game cannot start without its build settings; tractor --check-content lists the problems");
    eng::Application::Quit(1);
    return false;
  }
  SetCurrent(*settings);
  if (auto* sdk = eng::ads::AdsSdk::Current()) {
    eng::ads::SimulatedAdsSettings ads;
    ads.latencySeconds = settings->adLatencySeconds;
    ads.fillRate = settings->adFillRate;
    ads.closeButtonDelaySeconds = settings->adCloseButtonDelaySeconds;
    // From the game's random numbers, so a seeded run (--seed, the tests)
    // meets the same fills every time.
    ads.seed = static_cast<uint32_t>(eng::Random::Range(1, std::numeric_limits<int>::max()));
    sdk->Configure(ads);
  }
  if (auto* consent = eng::ads::ConsentSdk::Current()) {
    // Starts from the SDK's present settings so that fields not set here keep their values.
    eng::ads::ConsentSettings c = consent->settings();
    c.geography = settings->consentInEea ? eng::ads::ConsentGeography::EEA : eng::ads::ConsentGeography::Other;
    // Consent answers take half the ad latency: 2 seconds for ads gives 1 second here.
    c.latencySeconds = settings->adLatencySeconds * 0.5f;
    consent->Configure(c);
  }
  return true;
}

}  // namespace game
