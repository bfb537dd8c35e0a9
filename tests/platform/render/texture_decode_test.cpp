// Pictures decoded in memory (item icons, any texture from bytes): the size
// comes from the header and an oversized one is refused before decoding.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace {

// A PNG signature, an image header stating `w` x `h` and an empty IDAT: the
// 108-byte kind of file that asks the decoder for gigabytes.
std::vector<uint8_t> HeaderClaiming(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  b.insert(b.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0, 0, 0, 0});
  b.resize(108, 0);
  return b;
}

TEST(TextureDecode, AnOversizedHeaderIsRefusedBeforeDecoding) {
  const auto bytes = HeaderClaiming(57825, 4112);
  eng::LogCapture log;
  EXPECT_EQ(eng::Texture::FromMemory(bytes.data(), bytes.size(), "huge.png"), nullptr);
  EXPECT_TRUE(log.Contains("huge.png: the picture claims 57825 x 4112 pixels", eng::LogLevel::Error))
      << "the header was read, not the pixels";
  eng::Texture t(4, 4);
  EXPECT_FALSE(t.LoadImage(bytes.data(), bytes.size()));
  EXPECT_EQ(t.width(), 4) << "a refused picture leaves the texture as it was";
}

// Found by the decal fuzzer: an IDAT claiming a gigabyte made the decoder
// allocate that much before reading it.
TEST(TextureDecode, AChunkClaimingMoreThanTheFileIsRefused) {
  auto bytes = HeaderClaiming(8, 4);
  bytes.resize(33 + 12);  // the signature, the header chunk, then an IDAT
  const uint8_t idat[] = {0x3f, 0xff, 0xff, 0x00, 'I', 'D', 'A', 'T', 0x78, 0x9c, 0, 0};
  std::copy(std::begin(idat), std::end(idat), bytes.begin() + 33);
  eng::LogCapture log;
  EXPECT_EQ(eng::Texture::FromMemory(bytes.data(), bytes.size(), "claims.png"), nullptr);
  EXPECT_TRUE(
      log.Contains("claims.png: a part of the PNG claims more bytes than the file holds", eng::LogLevel::Error));
}

}  // namespace
