// Picture files from outside the game: the PNG header is read before any
// decoding, sizes and file lengths are bounded, damaged files are refused
// with a reason, and paths are taken as they are.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/render/texture.h"
#include "platform/render/texture_request.h"
#include "support/game_fixture.h"

namespace {

using eng::TextureRequest;

// No pixel is set, since the tests that use this look at sizes and at whether the bytes load.
std::vector<uint8_t> Png(int w, int h) { return eng::Texture::Create(w, h)->EncodeToPNG(); }

// A PNG signature and image header stating `w` x `h`, and nothing after it.
std::vector<uint8_t> HeaderOnly(uint32_t w, uint32_t h) {
  // The width follows these 16 bytes and the height follows the width, so the size ends at byte
  // 24.
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // PNG stores numbers with the highest byte first, hence the shifts 24, 16, 8, 0. A width of 4097
  // becomes 0, 0, 16, 1.
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
  // Five bytes of pixel format complete the header's 13, and four zeros fill the checksum's place,
  // for 33 bytes in all.
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return b;
}

std::string Write(const testing_support::TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = dir.File(name);
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete before its path is returned. Writing to a name again replaces the old
  // contents.
  std::ofstream(std::filesystem::u8path(path), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(TextureRequest, ReadsThePngHeaderOnly) {
  int w = 0, h = 0;
  const auto png = Png(37, 11);
  ASSERT_TRUE(TextureRequest::ReadPngSize(png.data(), png.size(), w, h));
  EXPECT_EQ(w, 37);
  EXPECT_EQ(h, 11);
  // Far past the 4096 that Load allows by default: ReadPngSize reports the size as stated and
  // leaves the limit to its caller.
  const auto big = HeaderOnly(100000, 3);
  ASSERT_TRUE(TextureRequest::ReadPngSize(big.data(), big.size(), w, h));
  EXPECT_EQ(w, 100000);
  // Twenty bytes hold the width (16 to 19) but none of the height.
  EXPECT_FALSE(TextureRequest::ReadPngSize(png.data(), 20, w, h)) << "cut inside the header";
  // These 29 bytes reach past byte 24, so numbers could be read from the size's place if the
  // signature were ignored.
  const std::vector<uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0,
                                     1,    0,    1,    0,    0, 0,  0,   0,   0,   0,   0, 0, 0, 0};
  EXPECT_FALSE(TextureRequest::ReadPngSize(jpeg.data(), jpeg.size(), w, h));
  const auto zero = HeaderOnly(0, 5);
  EXPECT_FALSE(TextureRequest::ReadPngSize(zero.data(), zero.size(), w, h));
}

// Each case is written over the same pic.png and loaded with its own limits. The reason is matched
// as a part of the message, so the wording around it may change.
TEST(TextureRequest, RefusesWhatItShouldNotDecode) {
  testing_support::GameFixture game({.gameScenes = false});
  testing_support::TempDir dir;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    eng::TextureRequestLimits limits;
    const char* reason;  // empty: loads
  };
  const auto good = Png(64, 32);
  // Takes off the 12-byte end chunk and 8 bytes before it. The header stays whole, so the size is
  // accepted and the damage has to be found later.
  std::vector<uint8_t> cut(good.begin(), good.end() - 20);
  eng::TextureRequestLimits tiny;
  // Less than the encoded length of `good`, so bytes that load under the default limits are
  // refused here for their length alone.
  tiny.maxBytes = 64;
  // The two oversized cases have no pixel data at all. Getting the size message, and not the one
  // about damage, shows that the size is checked before decoding.
  const Case cases[] = {
      {"a good picture", good, {}, ""},
      {"wider than 4096", HeaderOnly(4097, 16), {}, "at most 4096 x 4096"},
      {"taller than 4096", HeaderOnly(16, 5000), {}, "at most 4096 x 4096"},
      {"longer than the file limit", good, tiny, "MB"},
      {"not a PNG", {'h', 'e', 'l', 'l', 'o'}, {}, "not a PNG"},
      {"cut short", cut, {}, "damaged or cut short"},
      {"an empty file", {}, {}, "not a PNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto tex = TextureRequest::Load(Write(dir, "pic.png", c.bytes), c.limits, error);
    if (std::string(c.reason).empty()) {
      ASSERT_TRUE(tex) << error;
      EXPECT_EQ(tex->width(), 64);
    } else {
      EXPECT_FALSE(tex);
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
      EXPECT_NE(error.find("pic.png"), std::string::npos) << "names the file";
    }
  }
  std::string error;
  EXPECT_FALSE(TextureRequest::Load(dir.File("missing.png"), {}, error));
  EXPECT_NE(error.find("missing.png"), std::string::npos);
}

TEST(TextureRequest, LoadsOffTheMainThreadByPathAsItIs) {
  testing_support::GameFixture game({.gameScenes = false});
  testing_support::TempDir dir;
  // '%20' is part of the name here, not an escape; '#' is not a fragment.
  const std::string path = Write(dir, "my decal #2 50%20.png", Png(8, 4));
  auto request = TextureRequest::GetTexture(path);
  request->SendWebRequest();
  // Waits for up to about one second (500 times 2 ms) and leaves as soon as the request is done.
  // No frame is stepped in between, so the load must finish without the game loop.
  for (int i = 0; i < 500 && !request->isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(request->isDone());
  ASSERT_TRUE(request->texture()) << request->error();
  EXPECT_EQ(request->texture()->height(), 4);
}

}  // namespace
