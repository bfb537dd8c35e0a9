// The garage home's outward links open the addresses the build settings
// give, through the URL opener.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameflow/build_settings.h"
#include "platform/app/url_opener.h"
#include "platform/ui/selectable.h"
#include "scenes/scene_ids.h"
#include "support/game_fixture.h"

namespace {

// Presses the garage home's link buttons and compares the address handed to the URL opener with
// the one the build settings lead to. The settings are filled in before the menu scene loads, and
// a recording handler takes the opener's place, so no page really opens. Store and Instagram
// addresses are built from an identifier or name, while the others are passed on as configured.
TEST(GarageLinks, EachButtonOpensItsPage) {
  testing_support::GameFixture f;
  game::BuildSettings s = game::BuildSettings::Current();
  s.applicationIdentifier = "com.maker.tractor";
  s.publisherName = "Maker & Sons Games";
  s.instagramUserName = "maker.games";
  s.facebookPageUrl = "https://www.facebook.com/makergames";
  s.youtubeChannelUrl = "https://www.youtube.com/@makergames";
  s.privacyPolicyUrl = "https://maker.example.com/privacy";
  game::BuildSettings::SetCurrent(s);
  std::vector<std::string> opened;
  // The handler keeps a reference to the local `opened`, so the earlier handler must be put back
  // before this test returns.
  auto previous = eng::UrlOpener::SetHandler([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });

  f.LoadScene(game::kMenuScene);
  f.StepFrames(2);
  struct Case {
    const char* button;
    const char* address;
  };
  // The publisher name is percent-encoded: a space becomes %20 and & becomes %26. A bare & would
  // end the search term and start another query parameter.
  const Case cases[] = {
      {"MoreGamesLink", "market://search?q=pub:Maker%20%26%20Sons%20Games"},
      {"RateGameLink", "market://details?id=com.maker.tractor"},
      {"InstagramLink", "instagram://user?username=maker.games"},
      {"FacebookLink", "https://www.facebook.com/makergames"},
      {"YoutubeLink", "https://www.youtube.com/@makergames"},
      {"PrivacyPolicyLink", "https://maker.example.com/privacy"},
  };
  eng::GameObject* links = f.FindObject("OutwardLinks");
  ASSERT_TRUE(links);
  for (const Case& c : cases) {
    // Emptied for each button, so the size check below catches a press that opens nothing or opens
    // twice.
    opened.clear();
    eng::Transform* t = links->transform()->Find(std::string("Links/") + c.button + "/Button");
    ASSERT_TRUE(t) << c.button;
    auto* button = t->gameObject()->GetComponent<eng::ui::Button>();
    ASSERT_TRUE(button && button->isActiveAndEnabled()) << c.button;
    button->onClick.Invoke();
    ASSERT_EQ(opened.size(), 1u) << c.button;
    EXPECT_EQ(opened[0], c.address);
  }
  eng::UrlOpener::SetHandler(previous);
}

}  // namespace
