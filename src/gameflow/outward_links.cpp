/*
 * Builds link texts from the settings passed in and keeps no state. Names and identifiers are
 * encoded before they join a query; whole web addresses are returned as they are, since encoding
 * would turn their ":" and "/" into %3A and %2F.
 */
#include "gameflow/outward_links.h"

#include <cctype>
#include <cstdio>

#include "gameflow/build_settings.h"

namespace game::links {

std::string PercentEncode(const std::string& text) {
  std::string out;
  // Works byte by byte, so a two-byte UTF-8 letter becomes two %XX groups.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Room for "%", two digits and the closing zero.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string MoreGames(const BuildSettings& s) { return "market://search?q=pub:" + PercentEncode(s.publisherName); }
std::string RateGame(const BuildSettings& s) { return "market://details?id=" + PercentEncode(s.applicationIdentifier); }
std::string Instagram(const BuildSettings& s) {
  return "instagram://user?username=" + PercentEncode(s.instagramUserName);
}
std::string Facebook(const BuildSettings& s) { return s.facebookPageUrl; }
std::string Youtube(const BuildSettings& s) { return s.youtubeChannelUrl; }
std::string PrivacyPolicy(const BuildSettings& s) { return s.privacyPolicyUrl; }

}  // namespace game::links
