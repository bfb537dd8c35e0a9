// The URL opener opens only web, store and Instagram addresses, as one
// argument each; everything else is refused with a log line.

#include "platform/app/url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace {

using eng::UrlOpener;

// Stands in for the system's opener while it lives and notes what would have been opened, so no
// test starts a browser. The handler keeps a pointer to this object, so a Recorder must not be
// copied or moved.
struct Recorder {
  std::vector<std::string> opened;
  UrlOpener::Handler previous;
  Recorder() {
    previous = UrlOpener::SetHandler([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // Puts the earlier handler back; otherwise later calls would write into a destroyed object.
  ~Recorder() { UrlOpener::SetHandler(previous); }
};

TEST(UrlOpener, OpensOnlyAllowedSchemes) {
  struct Case {
    std::string url;
    bool opened;
  };
  // The scheme is matched without regard to case. Refused are other schemes, a missing scheme or
  // host, spaces and line breaks, and excessive length: the last address has 3020 characters.
  const Case cases[] = {
      {"https://www.youtube.com/@maker", true},
      {"HTTPS://example.com/a?b=c", true},
      {"http://example.com", true},
      {"market://details?id=com.maker.game", true},
      {"instagram://user?username=maker", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"-e https://example.com", false},  // an option in disguise
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"https://", false},
      {"https:example.com", false},
      {"example.com", false},
      {"", false},
      {"https://example.com/" + std::string(3000, 'a'), false},
  };
  for (const Case& c : cases) {
    // A new recorder and log for each case, so the counts start at zero and a refusal line cannot
    // come from the case before.
    Recorder rec;
    eng::LogCapture log;
    EXPECT_EQ(UrlOpener::Open(c.url), c.opened) << c.url;
    EXPECT_EQ(rec.opened.size(), c.opened ? 1u : 0u) << c.url;
    if (c.opened) {
      // The address arrives exactly as given; even the upper-case scheme is not rewritten.
      EXPECT_EQ(rec.opened[0], c.url);
    } else {
      EXPECT_TRUE(log.ContainsText("url: refused to open")) << c.url;
    }
  }
}

TEST(UrlOpener, RefusalsLogNoControlCharacters) {
  Recorder rec;
  eng::LogCapture log;
  UrlOpener::Open("https://x.example.com/\r\n[error] forged");
  // Written as it came, the address would break the entry in two and its second half would read
  // like a separate error line.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos);
  EXPECT_EQ(log.lines()[0].text.find('\r'), std::string::npos);
}

}  // namespace
