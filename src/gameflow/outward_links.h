#pragma once
// The addresses behind the garage's outward links and the privacy policy
// link of the first start, made from the build settings. Names that go
// into a query are percent-encoded, so a publisher name with blanks stays
// one address.

#include <string>

namespace game {

struct BuildSettings;

namespace links {

std::string MoreGames(const BuildSettings& s);  // the store's search for the publisher's apps
std::string RateGame(const BuildSettings& s);   // this app's store page
std::string Instagram(const BuildSettings& s);  // the maker's profile in the Instagram app
std::string Facebook(const BuildSettings& s);   // the maker's Facebook page
std::string Youtube(const BuildSettings& s);    // the maker's video channel
std::string PrivacyPolicy(const BuildSettings& s);

// Every character but letters, digits and "-._~" as %XX.
std::string PercentEncode(const std::string& text);

}  // namespace links
}  // namespace game
