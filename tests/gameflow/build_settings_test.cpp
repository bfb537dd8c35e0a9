// The build settings file: the shipped one is complete, and every missing,
// mistyped, unknown or malformed entry is an error naming its place.

#include "gameflow/build_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/content/content_error.h"

namespace {

using game::BuildSettings;
using Json = nlohmann::ordered_json;

// Returns the shipped settings file as raw text, comments included, for the bad-entry test to
// parse and alter. Working from the real file means each altered copy differs from a valid one in
// a single place, so the error found comes from that change. A file that can't be opened gives an
// empty string here, and the parse in the test then throws.
std::string ShippedText() {
  std::ifstream in(std::string(TRACTOR_SOURCE_CONTENT_DIR) + "/" + BuildSettings::kFileName);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(BuildSettings, ShippedFileIsComplete) {
  eng::content::ContentErrors errors;
  auto s = BuildSettings::Load(TRACTOR_SOURCE_CONTENT_DIR, errors);
  // Stops the test on failure, since the lines below dereference s; the collected errors say why
  // it did not load.
  ASSERT_TRUE(s) << errors.ToString();
  EXPECT_FALSE(s->applicationIdentifier.empty());
  EXPECT_FALSE(s->publisherName.empty());
  // Searching backwards from position 0 can only match at the start, so a result of 0 means the
  // address begins with https.
  EXPECT_EQ(s->privacyPolicyUrl.rfind("https://", 0), 0u);
  EXPECT_FALSE(s->bannerAdUnitId.empty());
  EXPECT_NE(s->bannerAdUnitId, s->interstitialAdUnitId);
  EXPECT_GT(s->adRepeatTimeSeconds, 0);
}

TEST(BuildSettings, EveryBadEntryIsNamed) {
  // The arguments mean no callback, exceptions on bad input and comments skipped.
  const Json shipped = Json::parse(ShippedText(), nullptr, true, /*ignore_comments=*/true);
  struct Case {
    const char* what;
    // Edits the copy in place, and may remove a key, change its type or add a new one.
    std::function<void(Json&)> change;
    const char* expected;  // part of the error text
  };
  // Errors name an entry by its path from the root, such as /ads/bannerAdUnitId. Rows that expect
  // only a path leave the wording of the reason open. The misspelt key is added beside the correct
  // one, so it tests the unknown key alone and not a missing entry.
  const Case cases[] = {
      {"missing id", [](Json& j) { j.erase("applicationIdentifier"); }, "/applicationIdentifier: is missing"},
      {"id not reverse-domain", [](Json& j) { j["applicationIdentifier"] = "tractor"; },
       "not an application identifier"},
      {"id with a blank", [](Json& j) { j["applicationIdentifier"] = "com.maker. game"; }, "/applicationIdentifier"},
      {"empty publisher", [](Json& j) { j["publisherName"] = ""; }, "/publisherName: '' is not a publisher name"},
      {"publisher not a string", [](Json& j) { j["publisherName"] = 3; }, "/publisherName: must be a string"},
      {"plain http policy", [](Json& j) { j["privacyPolicyUrl"] = "http://maker.example.com/p"; }, "/privacyPolicyUrl"},
      {"script address", [](Json& j) { j["social"]["facebookPageUrl"] = "javascript:alert(1)"; },
       "/social/facebookPageUrl: 'javascript:alert(1)' is not an https address"},
      {"address with a blank", [](Json& j) { j["social"]["youtubeChannelUrl"] = "https://www.youtube.com/a b"; },
       "/social/youtubeChannelUrl"},
      {"user name with a slash", [](Json& j) { j["social"]["instagramUserName"] = "a/b"; },
       "/social/instagramUserName"},
      {"social missing", [](Json& j) { j.erase("social"); }, "/social: is missing"},
      {"ads not an object", [](Json& j) { j["ads"] = 1; }, "/ads: must be an object"},
      {"empty ad unit", [](Json& j) { j["ads"]["bannerAdUnitId"] = ""; }, "/ads/bannerAdUnitId"},
      {"repeat time zero", [](Json& j) { j["ads"]["adRepeatTimeSeconds"] = 0; },
       "/ads/adRepeatTimeSeconds: must lie between 1 and 86400, not 0"},
      {"fill rate above one", [](Json& j) { j["simulatedAds"]["fillRate"] = 1.5; }, "/simulatedAds/fillRate"},
      {"latency a string", [](Json& j) { j["simulatedAds"]["latencySeconds"] = "1"; },
       "/simulatedAds/latencySeconds: must be a number"},
      {"unknown geography", [](Json& j) { j["simulatedAds"]["consentGeography"] = "Mars"; },
       "/simulatedAds/consentGeography"},
      {"misspelt key", [](Json& j) { j["publisherNmae"] = "x"; }, "/publisherNmae: unknown key"},
  };
  for (const Case& c : cases) {
    // A new copy and a new error list for each row, so neither a change nor a message carries over
    // to the next.
    Json j = shipped;
    c.change(j);
    eng::content::ContentErrors errors;
    // The altered object goes back to text, so it takes the same path through Parse as a file's
    // contents.
    EXPECT_FALSE(BuildSettings::Parse(j.dump(), "build_settings.json", errors)) << c.what;
    // Looks for a part of the text, so further errors from the same change do no harm.
    EXPECT_TRUE(errors.Contains(c.expected)) << c.what << ":\n" << errors.ToString();
  }
  eng::content::ContentErrors errors;
  // The text ends after a colon, so there is no entry to name and the error names the file. Bad
  // syntax has to come back as a collected error, not as an exception.
  EXPECT_FALSE(BuildSettings::Parse("{ \"applicationIdentifier\": ", "build_settings.json", errors));
  EXPECT_TRUE(errors.Contains("build_settings.json: bad JSON")) << errors.ToString();
}

}  // namespace
