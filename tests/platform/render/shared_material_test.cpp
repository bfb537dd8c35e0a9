// Materials are shared by pointer and changed in place (paint relies on
// it); a renderer's material() is its own copy from then on.

#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/render/mesh_factory.h"
#include "platform/render/mesh_renderer.h"
#include "support/game_fixture.h"

namespace {

using eng::vec4;

// Three renderers start with the same Material pointer, and the third then asks for material().
// The checks run in both directions: a change to the shared paint must reach the first two and
// miss the third, and a change to the third's copy must miss the paint.
TEST(SharedMaterial, ColourChangeReachesEveryUserButNotAPrivateCopy) {
  testing_support::GameFixture game({.gameScenes = false, .runObjects = false});
  auto paint = eng::Material::Create("Standard", {0.2f, 0.2f, 0.2f, 1});
  auto mesh = eng::Meshes::Box();
  std::vector<eng::MeshRenderer*> renderers;
  for (int i = 0; i < 3; ++i) {
    auto* r = eng::GameObject::Create("part " + std::to_string(i))->AddComponent<eng::MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(paint);
    renderers.push_back(r);
  }
  eng::MeshRenderer* own = renderers[2];
  // The call also replaces the renderer's own pointer, so sharedMaterial() returns this copy
  // further down. It has to come before the paint changes, or the copy would start out red instead
  // of grey.
  auto copy = own->material();
  ASSERT_NE(copy, paint);
  EXPECT_EQ(own->material(), copy) << "material() must hand out the same copy every time";
  EXPECT_EQ(copy->color(), vec4(0.2f, 0.2f, 0.2f, 1)) << "the copy starts as the shared material was";

  paint->SetColor("_Color", {1, 0, 0, 1});
  paint->SetFloat("_Metallic", 0.2f);
  paint->SetFloat("_Glossiness", 0.7f);
  // A whole frame runs between the change and the checks, so the values must also survive a frame
  // step.
  game.StepFrames(1);

  // Stops at 2 because renderers[2] left the shared paint when it took its copy.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(renderers[i]->sharedMaterial(), paint);
    EXPECT_EQ(renderers[i]->sharedMaterial()->GetColor("_Color"), vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(renderers[i]->sharedMaterial()->GetFloat("_Metallic"), 0.2f);
    EXPECT_FLOAT_EQ(renderers[i]->sharedMaterial()->GetFloat("_Glossiness"), 0.7f);
  }
  EXPECT_EQ(own->sharedMaterial(), copy);
  EXPECT_EQ(own->sharedMaterial()->GetColor("_Color"), vec4(0.2f, 0.2f, 0.2f, 1));
  EXPECT_FLOAT_EQ(own->sharedMaterial()->GetFloat("_Glossiness"), 0.5f) << "the shader's default, not the new paint";

  // And the other way round: painting the copy leaves the shared asset alone.
  copy->SetColor({0, 1, 0, 1});
  EXPECT_EQ(paint->color(), vec4(1, 0, 0, 1));
}

TEST(SharedMaterial, PropertiesHaveShaderDefaultsAndKeepTheirKind) {
  auto rim = eng::Material::Create("Standard");
  EXPECT_EQ(rim->GetColor("_Color"), vec4(1));
  EXPECT_FLOAT_EQ(rim->GetFloat("_Glossiness"), 0.5f);
  // "_Diffuse" is missing from a fresh Standard material, while the Water material below takes a
  // colour under that name.
  EXPECT_FALSE(rim->HasProperty("_Diffuse"));
  rim->SetColor("_Color2", {1, 1, 1, 1});
  rim->SetFloat("_Metallic2", 1);
  rim->SetFloat("_Glossiness2", 0.75f);
  EXPECT_FLOAT_EQ(rim->GetFloat("_Glossiness2"), 0.75f);
  auto water = eng::Material::Create("Water");
  water->SetColor("_Diffuse", {0, 0, 1, 1});
  EXPECT_EQ(water->GetColor("_Diffuse"), vec4(0, 0, 1, 1));
  // The capture must exist before Create runs, because the error is logged during that call.
  eng::LogCapture log;
  auto fallback = eng::Material::Create("No Such Shader");
  EXPECT_EQ(fallback->shader()->name(), "Standard");
  EXPECT_TRUE(log.Contains("No Such Shader", eng::LogLevel::Error));
}

TEST(SharedMaterial, GlobalKeywordsSwitchOnAndOff) {
  // Keywords and their version are static, so the count is compared with its value at the start
  // and not with a fixed number. The keyword must be off at this point: were it already on,
  // neither EnableKeyword call would be a change and v0 + 1 would not be reached. The final
  // DisableKeyword leaves it off for later tests.
  const uint64_t v0 = eng::Shader::globalKeywordsVersion();
  eng::Shader::EnableKeyword("_NORMAL_OFF");
  eng::Shader::EnableKeyword("_NORMAL_OFF");
  EXPECT_TRUE(eng::Shader::IsKeywordEnabled("_NORMAL_OFF"));
  EXPECT_EQ(eng::Shader::globalKeywordsVersion(), v0 + 1) << "enabling twice is one change";
  eng::Shader::DisableKeyword("_NORMAL_OFF");
  EXPECT_FALSE(eng::Shader::IsKeywordEnabled("_NORMAL_OFF"));
}

}  // namespace
