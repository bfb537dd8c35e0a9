// Textures (PNG round trip, bad input) and the UI overlay batch.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/render/ui_batch.h"
#include "support/game_fixture.h"

namespace {

TEST(Texture, PngRoundTripKeepsPixelsAndBottomRowFirst) {
  auto t = eng::Texture::Create(3, 2);
  // Opposite corners get different colours, so a row flip made in just one of encoding and
  // decoding would show: red would come back at (0, 1) instead of (0, 0).
  t->SetPixel(0, 0, {1, 0, 0, 1});     // bottom left
  t->SetPixel(2, 1, {0, 0, 1, 0.5f});  // top right
  auto bytes = t->EncodeToPNG();
  ASSERT_FALSE(bytes.empty());
  auto back = eng::Texture::FromMemory(bytes.data(), bytes.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->GetPixel(0, 0), eng::vec4(1, 0, 0, 1));
  EXPECT_NEAR(back->GetPixel(2, 1).b, 1.f, 1e-6f);
  // Eight bits cannot hold an alpha of 0.5 exactly: 0.5 * 255 is 127.5, stored as 128.
  EXPECT_NEAR(back->GetPixel(2, 1).a, 128 / 255.f, 1e-6f);
  // Loading into an existing texture replaces size and contents and marks it changed.
  auto other = eng::Texture::Create(8, 8);
  uint64_t v = other->version();
  ASSERT_TRUE(other->LoadImage(bytes.data(), bytes.size()));
  EXPECT_EQ(other->width(), 3);
  EXPECT_GT(other->version(), v);
}

TEST(Texture, BadBytesAndMissingFilesGiveNullAndALogLine) {
  eng::LogCapture log;
  // Begins like a PNG but ends inside the signature, so a look at the first four bytes is not
  // enough to refuse it.
  const uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_EQ(eng::Texture::FromMemory(junk, sizeof junk, "decal"), nullptr);
  EXPECT_TRUE(log.Contains("decal", eng::LogLevel::Error));
  EXPECT_EQ(eng::Texture::LoadPNG("/nonexistent/wooferTex.png"), nullptr);
  EXPECT_TRUE(log.Contains("wooferTex.png", eng::LogLevel::Error));
  auto t = eng::Texture::Create(2, 2);
  EXPECT_FALSE(t->LoadImage(junk, sizeof junk));
  EXPECT_EQ(t->width(), 2) << "a failed load leaves the texture as it was";
  t->SetPixel(5, 5, {1, 1, 1, 1});  // outside: ignored, not a crash
  EXPECT_EQ(eng::Texture::FromMemory(nullptr, 0), nullptr);
}

TEST(UIBatch, MergesRunsByTextureAndClipAndRotatesAboutThePivot) {
  testing_support::GameFixture game({.gameScenes = false, .runObjects = false});
  // The batch is static and is emptied at the end of a frame, so this step gives the absolute
  // counts below an empty list to start from.
  game.StepFrames(1);
  auto atlas = eng::Texture::Create(4, 4);
  // The first two quads share a texture and have no clip, so they become one command of 2 * 6 = 12
  // indices. The third keeps the texture but adds a clip, and the fourth has no atlas, which makes
  // three commands for four quads.
  eng::UIBatch::DrawTextureRegion(atlas, {0, 0, 10, 10}, {0, 0, 0.5f, 0.5f});
  eng::UIBatch::DrawTextureRegion(atlas, {10, 0, 10, 10}, {0.5f, 0, 1, 0.5f});
  eng::UIBatch::DrawTextureRegion(atlas, {20, 0, 10, 10}, {0, 0, 1, 1}, {1, 1, 1, 1}, eng::Rect{0, 0, 15, 15});
  eng::UIBatch::DrawRect({0, 0, 5, 5}, {1, 0, 0, 1});
  // A reference to the live list: the quad and the triangle drawn later show up in it too.
  const auto& f = eng::UIBatch::current();
  ASSERT_EQ(f.commands.size(), 3u) << "two glyphs share a draw; a clip or another texture starts a new one";
  EXPECT_EQ(f.commands[0].indexCount, 12u);
  EXPECT_EQ(eng::UIBatch::quadCount(), 4);

  eng::UIQuad q;
  q.rect = {100, 100, 20, 10};
  q.rotation = 90;
  q.pivot = {0, 0};
  eng::UIBatch::DrawQuad(q);
  // A quad adds four vertices, so size - 3 is its second. That corner lies (20, 0) from the pivot
  // at (100, 100), and a turn of 90 degrees takes it to (0, 20), hence (100, 120).
  const eng::UIVertex& second = f.vertices[f.vertices.size() - 3];  // the rect's bottom-right corner
  EXPECT_NEAR(second.position.x, 100, 1e-4f);
  EXPECT_NEAR(second.position.y, 120, 1e-4f);

  const uint16_t bad[] = {0, 1, 7};
  eng::UIVertex verts[3] = {};
  eng::UIBatch::DrawTriangles(nullptr, verts, 3, bad, 3);
  // Five quads and this triangle make 5 * 4 + 3 = 23 vertices. The triangle's own start at 20, so
  // an unclamped 7 would point to 27.
  EXPECT_LT(f.indices.back(), f.vertices.size()) << "an index past the vertices is clamped";
  game.StepFrames(1);
  EXPECT_EQ(eng::UIBatch::quadCount(), 0) << "the list is cleared at the end of the frame";
  EXPECT_GT(eng::UIBatch::lastFrameTriangleCount(), 0);
}

// The camera keeps its default rotation and looks along +z. From z = -10 the point (0, 2, 0) is
// straight ahead, so it lands in the middle of the screen with z = 10: the third coordinate is the
// distance ahead in world units.
TEST(Camera, ScreenPointsRoundTripThroughTheWorld) {
  testing_support::GameFixture game({.gameScenes = false, .runObjects = false});
  auto* obj = eng::GameObject::Create("cam");
  obj->transform()->SetPosition({0, 2, -10});
  auto* cam = obj->AddComponent<eng::Camera>();
  game.StepFrames(1);
  eng::vec3 centre = cam->WorldToScreenPoint({0, 2, 0});
  EXPECT_NEAR(centre.x, eng::Screen::width() / 2.f, 1e-2f);
  EXPECT_NEAR(centre.y, eng::Screen::height() / 2.f, 1e-2f);
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  // Up on screen is up in the world, right is right.
  EXPECT_GT(cam->WorldToScreenPoint({0, 3, 0}).y, centre.y);
  EXPECT_GT(cam->WorldToScreenPoint({1, 2, 0}).x, centre.x);
  // The 7 is a depth, not a screen coordinate. Without it a screen point would stand for a whole
  // line of world points.
  eng::vec3 p = cam->ScreenToWorldPoint({200, 150, 7});
  eng::vec3 s = cam->WorldToScreenPoint(p);
  EXPECT_NEAR(s.x, 200, 1e-2f);
  EXPECT_NEAR(s.y, 150, 1e-2f);
  EXPECT_NEAR(s.z, 7, 1e-3f);
  eng::Ray ray = cam->ScreenPointToRay({eng::Screen::width() / 2.f, eng::Screen::height() / 2.f});
  EXPECT_NEAR(ray.direction.z, 1, 1e-4f);
}

}  // namespace
