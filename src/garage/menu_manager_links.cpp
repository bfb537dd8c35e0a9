// The garage's outward links: the store's page of the maker's other games,
// this game's store page, the maker's social pages and the privacy policy,
// each opened with the platform's URL opener. The addresses come from the
// build settings.

#include "gameflow/build_settings.h"
#include "gameflow/outward_links.h"
#include "garage/menu_manager.h"
#include "platform/app/url_opener.h"

namespace game {

void MenuManager::MoreGames() { eng::UrlOpener::Open(links::MoreGames(BuildSettings::Current())); }
void MenuManager::GoToRateGame() { eng::UrlOpener::Open(links::RateGame(BuildSettings::Current())); }
void MenuManager::goToInstagram() { eng::UrlOpener::Open(links::Instagram(BuildSettings::Current())); }
void MenuManager::goToFacebook() { eng::UrlOpener::Open(links::Facebook(BuildSettings::Current())); }
void MenuManager::goToYoutube() { eng::UrlOpener::Open(links::Youtube(BuildSettings::Current())); }
void MenuManager::PrivacyPolicy() { eng::UrlOpener::Open(links::PrivacyPolicy(BuildSettings::Current())); }

}  // namespace game
