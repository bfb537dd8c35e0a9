// The colour ramp: identity by default, curves applied channel then common,
// handed to the grade; saving under User_LUTs with unsafe names refused; the
// RGBM packing; the grade switched off at low quality.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/game_object.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "playerdata/constants.h"
#include "settings/animation_curve.h"
#include "settings/auto_graphics.h"
#include "settings/post_effects_mobile.h"
#include "settings/ramp_generator.h"
#include "support/game_fixture.h"

namespace {
using game::AnimationCurve;
using game::PostEffectsMobile;
using game::RampGenerator;
namespace fs = std::filesystem;

// Both switches off: the fixture registers no game scenes and creates no run state, leaving the
// tests only the camera object they build themselves.
testing_support::FixtureOptions Empty() {
  testing_support::FixtureOptions o;
  o.gameScenes = false;
  o.runObjects = false;
  return o;
}

// Members initialise in declaration order, so the fixture's engine is up before the first
// GameObject is created. The one frame stepped at the end lets start-up code run, since tests read
// _lutTexture and textureRamp straight afterwards.
struct Camera {
  testing_support::GameFixture game{Empty()};
  eng::GameObject* go = eng::GameObject::Create("Main Camera");
  PostEffectsMobile* effect = go->AddComponent<PostEffectsMobile>();
  RampGenerator* ramp = go->AddComponent<RampGenerator>();
  Camera() { game.StepFrames(1); }
};

TEST(RampGenerator, DefaultCurvesGiveTheIdentityRampHandedToTheGrade) {
  Camera cam;
  const auto& lut = cam.ramp->_lutTexture;
  ASSERT_TRUE(lut);
  EXPECT_EQ(lut->width(), 512);
  EXPECT_EQ(lut->height(), 1);
  EXPECT_FALSE(lut->mipmaps);
  EXPECT_TRUE(lut->linear);
  // Both ends, the two texels around the middle and a few between.
  for (int i : {0, 1, 100, 255, 256, 400, 510, 511}) {
    const eng::vec4 p = lut->GetPixel(i, 0);
    // 512 texels span 0 to 1 inclusive, hence the divisor 511. The tolerance is half of one 8-bit
    // step plus a little float slack: texel 100 wants 0.1957, and the nearest stored level, 50/255
    // = 0.1961, is well within it.
    for (float c : {p.x, p.y, p.z}) EXPECT_NEAR(c, i / 511.f, 0.5f / 255.f + 1e-4f) << i;
    EXPECT_FLOAT_EQ(p.w, 1);
  }
  EXPECT_EQ(cam.effect->textureRamp, lut);
}

TEST(RampGenerator, ChannelCurveThenCommonCurve) {
  Camera cam;
  // No frame is stepped before the texture is read, so each setter has to rebuild the ramp itself.
  cam.ramp->SetRedCurve(AnimationCurve({{0, 1}, {1, 0}}));        // red inverted
  cam.ramp->SetRgbCurve(AnimationCurve({{0, 0}, {1, 0.5f}}));     // everything halved
  const eng::vec4 first = cam.ramp->_lutTexture->GetPixel(0, 0);  // t = 0
  // Red at t = 0 tells the order apart: the inverted curve gives 1, which the common curve halves
  // to 0.5. Common first would give 0, then 1.
  EXPECT_NEAR(first.x, 0.5f, 1.f / 255);
  EXPECT_NEAR(first.y, 0.f, 1.f / 255);
  const eng::vec4 last = cam.ramp->_lutTexture->GetPixel(511, 0);
  EXPECT_NEAR(last.x, 0.f, 1.f / 255);
  EXPECT_NEAR(last.z, 0.5f, 1.f / 255);
}

TEST(AnimationCurve, LinearSmoothAndBeyondTheKeys) {
  AnimationCurve linear({{0, 0}, {1, 1}});
  AnimationCurve smooth({{0, 0}, {1, 1}}, AnimationCurve::Interpolation::Smooth);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 0.25f);
  // Smooth is 3t² - 2t³ between the keys: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
  // Outside the first and last key the end values hold; the line is not extended.
  EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(linear.Evaluate(2), 1);
  AnimationCurve keyed;
  keyed.AddKey(1, 0);
  keyed.AddKey(0, 1);  // out of order: still sorted
  EXPECT_FLOAT_EQ(keyed.Evaluate(0.75f), 0.25f);
}

TEST(RampGenerator, EncodeRGBM) {
  const eng::vec4 c = RampGenerator::EncodeRGBM(0.5f, 0.25f, 0);
  // The multiplier is the largest channel moved up to a whole 8-bit step: 0.5 * 255 = 127.5
  // becomes 128. The channels are divided by that stepped value, not by 0.5, so multiplying back
  // restores the colour.
  const float m = 128.f / 255.f;
  EXPECT_FLOAT_EQ(c.w, m);
  EXPECT_FLOAT_EQ(c.x, 0.5f / m);
  EXPECT_FLOAT_EQ(c.y, 0.25f / m);
  EXPECT_FLOAT_EQ(c.z, 0);
  EXPECT_FLOAT_EQ(RampGenerator::EncodeRGBM(0, 0, 0).w, 1.f / 255.f);  // never a division by zero
}

TEST(RampGenerator, SavesUnderUserLutsAndEmptyNameIsLut) {
  Camera cam;
  cam.ramp->rampName = "";
  ASSERT_TRUE(cam.ramp->GenerateLUT());
  const fs::path folder = fs::path(eng::Paths::persistentDataPath()) / "User_LUTs";
  EXPECT_TRUE(fs::exists(folder / "lut.png"));
  cam.ramp->rampName = "Warm_Evening-2";
  ASSERT_TRUE(cam.ramp->GenerateLUT());
  // Loading the file back proves it holds the whole 512 by 1 strip, not merely that something was
  // written.
  auto saved = eng::Texture::LoadPNG((folder / "Warm_Evening-2.png").string());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->width(), 512);
  EXPECT_EQ(saved->height(), 1);
}

TEST(RampGenerator, RefusesNamesThatCouldLeaveItsFolder) {
  Camera cam;
  for (const char* name : {"../escape", "..", "a/b", "a\\b", "/etc/x", "C:x", "warm.png", "spaced name", "ü"}) {
    // Cleared for each name; otherwise the refusal logged for an earlier name would satisfy the
    // check for this one.
    cam.game.log().Clear();
    cam.ramp->rampName = name;
    EXPECT_FALSE(cam.ramp->GenerateLUT()) << name;
    EXPECT_TRUE(cam.game.log().ContainsText("GenerateLUT: refused")) << name;
  }
  const fs::path data(eng::Paths::persistentDataPath());
  // From User_LUTs, "../escape" would land here in the data folder, and "a/b" would need a folder
  // "a" inside User_LUTs.
  EXPECT_FALSE(fs::exists(data / "escape.png"));
  EXPECT_FALSE(fs::exists(data / "User_LUTs" / "a"));
}

TEST(RampGenerator, AFailedWriteIsLogged) {
  Camera cam;
  // A file where the folder should be: the folder cannot be made.
  const fs::path folder = fs::path(eng::Paths::persistentDataPath()) / "User_LUTs";
  // Any existing folder has to go first, because fopen cannot open a directory for writing.
  fs::remove_all(folder);
  {
    std::FILE* f = std::fopen(folder.string().c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
  }
  EXPECT_FALSE(cam.ramp->GenerateLUT());
  EXPECT_TRUE(cam.game.log().ContainsText("GenerateLUT: could not write"));
}

TEST(PostEffectsMobile, HandsRampAndParamsToItsMaterialAndIsOffAtLowQuality) {
  for (int quality : {0, 1, 2, 3}) {
    Camera cam;
    // Stored before AutoGraphics is added, so the level is already there whenever that component
    // reads it.
    eng::PrefsStore::SetInt(game::Constants::graphicsQualityKey, quality);
    cam.go->AddComponent<game::AutoGraphics>();
    cam.effect->exposure = 1.2f;
    cam.game.StepFrames(2);
    EXPECT_EQ(cam.effect->enabled(), quality != 0) << quality;
    if (quality == 0) continue;
    // Called by hand with null images: the test needs the material filled in, not a picture.
    cam.effect->OnRenderImage(nullptr, nullptr);
    ASSERT_NE(cam.effect->material(), nullptr);
    EXPECT_EQ(cam.effect->material()->GetTexture("_RampTex"), cam.ramp->_lutTexture);
    const eng::vec4 p = cam.effect->material()->GetVector("_Params");
    EXPECT_FLOAT_EQ(p.x, 1.2f);
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_FLOAT_EQ(p.z, 0.35f);
  }
}

}  // namespace
