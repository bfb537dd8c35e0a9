// Paint on shared materials, the stored colour strings, the rim's second
// layer, and the decal modes and texts on the music system and bumper.

#include <gtest/gtest.h>

#include "platform/core/prefs_store.h"
#include "platform/render/material.h"
#include "platform/render/text_mesh.h"
#include "playerdata/constants.h"
#include "support/game_fixture.h"
#include "vehicle/tractor_fixture.h"

using namespace tractor_fixture;
using game::ColorProfile;
using game::VehicleKey;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

// The materials in content are shared by the spawned tractors, so these tests read paint straight
// from them instead of going through a renderer.
class PaintDecalsTest : public TractorTest {};

// Compares the four channels with a small tolerance, alpha included.
void ExpectColor(eng::vec4 got, eng::vec4 want) {
  EXPECT_NEAR(got.r, want.r, 1e-5f);
  EXPECT_NEAR(got.g, want.g, 1e-5f);
  EXPECT_NEAR(got.b, want.b, 1e-5f);
  EXPECT_NEAR(got.a, want.a, 1e-5f);
}

// Matches none of the factory colours expected below, so finding it on a material shows that a
// preview or stored paint arrived.
const eng::vec4 kRed{1, 0, 0, 1};

}  // namespace

TEST_F(PaintDecalsTest, StartShowsFactoryPaintAndTheRimSecondLayer) {
  VehicleProfile* p = Spawn();
  EXPECT_EQ(p->defaultBumperColorStr, "0.2,0.2,0.8,1,0.3,0.5");
  ExpectColor(content.bumperMats[0]->GetColor("_Color"), {0.2f, 0.2f, 0.8f, 1});
  EXPECT_FLOAT_EQ(content.bumperMats[0]->GetFloat("_Metallic"), 0.3f);
  EXPECT_FLOAT_EQ(content.bumperMats[0]->GetFloat("_Glossiness"), 0.5f);
  for (const auto& m : content.silencerMats) ExpectColor(m->GetColor("_Color"), {0.7f, 0.7f, 0.7f, 1});
  const auto& rim = content.rimMats[0];
  // The rim shader has a second set of properties. These get fixed values at start, separate from
  // the paint that the player changes through _Color.
  ExpectColor(rim->GetColor("_Color2"), {1, 1, 1, 1});
  EXPECT_FLOAT_EQ(rim->GetFloat("_Metallic2"), 1.f);
  EXPECT_FLOAT_EQ(rim->GetFloat("_Glossiness2"), 0.75f);
}

TEST_F(PaintDecalsTest, PreviewChangesOnlyThatPartAndRevertPutsTheStoredPaintBack) {
  VehicleProfile* p = Spawn();
  // Colour and finish are previewed by separate calls, so a change of one must leave the other as
  // it was.
  p->ChangeRimColor(kRed);
  ExpectColor(content.rimMats[0]->GetColor("_Color"), kRed);
  EXPECT_FLOAT_EQ(content.rimMats[0]->GetFloat("_Metallic"), 0.5f) << "the colour preview leaves the finish";
  // The tyre belongs to the same wheel but has its own material and keeps its factory colour.
  ExpectColor(content.tireMats[0]->GetColor("_Color"), {0.1f, 0.1f, 0.1f, 1});
  p->ChangeRimColorFactor(0.2f, 0.9f);
  EXPECT_FLOAT_EQ(content.rimMats[0]->GetFloat("_Metallic"), 0.2f);
  EXPECT_FLOAT_EQ(content.rimMats[0]->GetFloat("_Glossiness"), 0.9f);
  EXPECT_FALSE(eng::PrefsStore::HasKey(K(game::suffix::RimColor)));
  // Nothing is stored for the rim, so the reset goes back to the factory paint and restores
  // colour, metallic and glossiness together.
  p->ResetRimColor();
  ExpectColor(content.rimMats[0]->GetColor("_Color"), {0.9f, 0.9f, 0.2f, 1});
  EXPECT_FLOAT_EQ(content.rimMats[0]->GetFloat("_Metallic"), 0.5f);
  EXPECT_FLOAT_EQ(content.rimMats[0]->GetFloat("_Glossiness"), 0.7f);

  // Every part's preview reaches its own materials.
  p->ChangeSilencerColor(kRed);
  for (const auto& m : content.silencerMats) ExpectColor(m->GetColor("_Color"), kRed);
  p->ChangeRoofColor(kRed);
  // The arguments are metallic, then glossiness, so the check below looks for 0.1 in _Glossiness.
  p->ChangeWooferColorFactor(0.6f, 0.1f);
  ExpectColor(content.roofMats[0]->GetColor("_Color"), kRed);
  EXPECT_FLOAT_EQ(content.wooferMats[0]->GetFloat("_Glossiness"), 0.1f);
}

TEST_F(PaintDecalsTest, ConfirmStoresTheColourStringOnly) {
  VehicleProfile* p = Spawn();
  // Confirm writes the profile it is handed, not what the material shows. The tractor still has
  // its factory blue at this point, because no preview came first.
  p->ConfirmBumperColor(ColorProfile{kRed, 0.2f, 0.7f});
  EXPECT_EQ(eng::PrefsStore::GetString(K(game::suffix::BumperColor)), "1,0,0,1,0.2,0.7");
  {
    SCOPED_TRACE("a confirm does not repaint");
    ExpectColor(content.bumperMats[0]->GetColor("_Color"), {0.2f, 0.2f, 0.8f, 1});
  }
  // The reset reads the store again, so it now brings up the confirmed red with metallic 0.2 and
  // glossiness 0.7.
  p->ResetBumperColor();
  ExpectColor(content.bumperMats[0]->GetColor("_Color"), kRed);
  EXPECT_FLOAT_EQ(content.bumperMats[0]->GetFloat("_Metallic"), 0.2f);
  EXPECT_FLOAT_EQ(content.bumperMats[0]->GetFloat("_Glossiness"), 0.7f);

  // The round trip of the colour string through both overloads.
  ColorProfile back = VehicleProfile::StringToColorProfile(std::string("1,0.5,0,1,0,0.5"));
  // The overload that takes a ColorProfile works the other way round and returns the string. The
  // numbers come back in their short form, without padded decimals.
  EXPECT_EQ(VehicleProfile::StringToColorProfile(back), "1,0.5,0,1,0,0.5");
  EXPECT_FLOAT_EQ(back.color.g, 0.5f);
  // The field named roughness carries the sixth number, the one that ends up in _Glossiness.
  EXPECT_FLOAT_EQ(back.roughness, 0.5f);
}

TEST_F(PaintDecalsTest, DamagedStoredPaintShowsTheFactoryPaint) {
  // Three fields instead of six, the last of them not a number. The string is rejected as a whole:
  // had the readable part been used, red would be 1 and not the factory 0.8.
  eng::PrefsStore::SetString(K(game::suffix::RoofColor), "1,0,zero");
  Spawn();
  ExpectColor(content.roofMats[0]->GetColor("_Color"), {0.8f, 0.1f, 0.1f, 1});
}

// Tractors that share a material show whichever applied its paint last;
// the garage re-applies the shown tractor's own paint with ResetColors.
TEST_F(PaintDecalsTest, SharedMaterialFollowsTheTractorInView) {
  VehicleProfile* a = Spawn(TractorOptions{.vehicleName = "TractorA"});
  VehicleProfile* b = Spawn(TractorOptions{.vehicleName = "TractorB"});
  // Set after the spawn, and ResetColors still has to use it. Green sets this tractor's default
  // apart from the other's factory blue on the material they share.
  b->defaultBumperColor = ColorProfile{{0, 1, 0, 1}, 0.f, 0.3f};
  a->ChangeBumperColor(kRed);
  // Stores red under TractorA's own key. TractorB has nothing stored, so its reset shows its
  // default even though the material was red a moment before.
  a->ConfirmBumperColor(ColorProfile{kRed, 0.4f, 0.6f});
  b->ResetColors();
  ExpectColor(content.bumperMats[0]->GetColor("_Color"), {0, 1, 0, 1});
  EXPECT_FLOAT_EQ(content.bumperMats[0]->GetFloat("_Metallic"), 0.f);
  a->ResetColors();
  ExpectColor(content.bumperMats[0]->GetColor("_Color"), kRed);
  EXPECT_FLOAT_EQ(content.bumperMats[0]->GetFloat("_Metallic"), 0.4f);
  EXPECT_FALSE(eng::PrefsStore::HasKey(K(game::suffix::BumperColor, "TractorB")));
}

// ---- Decals -----------------------------------------------------------------

namespace {
// False when the part or the child is missing as well as when the child is switched off. It reads
// the child's own switch, so a hidden parent does not affect the answer.
bool Active(eng::GameObject* part, const char* child) {
  eng::Transform* t = part ? part->transform()->Find(child) : nullptr;
  return t && t->gameObject()->activeSelf();
}
std::string Text(eng::GameObject* part) {
  eng::Transform* t = part ? part->transform()->Find("Text") : nullptr;
  auto* mesh = t ? t->gameObject()->GetComponent<eng::TextMesh>() : nullptr;
  return mesh ? mesh->text() : "<none>";
}
}  // namespace

TEST_F(PaintDecalsTest, DecalModesOnTheBumper) {
  // A bumper has to be stored before the spawn, or there would be no model to carry a decal.
  eng::PrefsStore::SetInt(K(game::suffix::Bumper), 1);
  VehicleProfile* p = Spawn();
  eng::GameObject* bumper = p->current_Bumper_Go.get();
  EXPECT_FALSE(Active(bumper, "Decal")) << "no stored decal: neither picture nor text";
  EXPECT_FALSE(Active(bumper, "Text"));

  // Mode 2 shows the text and mode 1 the picture; the two exclude each other. The lettering is set
  // by a separate call.
  p->PreviewFrontBumperDecal(2);
  p->PreviewFrontBumperDecalText("RAJA");
  EXPECT_TRUE(Active(bumper, "Text"));
  EXPECT_FALSE(Active(bumper, "Decal"));
  EXPECT_EQ(Text(bumper), "RAJA");
  // The profile keeps hold of the text object of the bumper being edited.
  EXPECT_EQ(p->decalTextTempGo.get(), bumper->transform()->Find("Text")->gameObject());
  p->PreviewFrontBumperDecal(1);
  EXPECT_FALSE(Active(bumper, "Text"));
  EXPECT_TRUE(Active(bumper, "Decal"));
  p->PreviewFrontBumperDecal(9);  // unknown mode changes nothing
  EXPECT_TRUE(Active(bumper, "Decal"));

  // Type 1 is the front bumper. With no stored decal the reset switches both children off and
  // clears the previewed lettering, so RAJA does not come back when text mode is next chosen.
  p->ResetDecal(1);  // leave without paying
  EXPECT_FALSE(Active(bumper, "Decal"));
  EXPECT_FALSE(Active(bumper, "Text"));
  EXPECT_EQ(Text(bumper), "");

  // The arguments are type, mode and text. Unlike a paint confirm, this stores the choice and also
  // shows it on the model at once.
  p->ConfirmDecal(1, 2, "JAI KISAN");
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::DecalFrontBumper)), 2);
  EXPECT_EQ(eng::PrefsStore::GetString(K(game::suffix::DecalTextFrontBumper)), "JAI KISAN");
  EXPECT_TRUE(Active(bumper, "Text"));
  EXPECT_EQ(Text(bumper), "JAI KISAN");

  // A new bumper model shows the stored decal.
  p->PreviewBumper(2);
  EXPECT_TRUE(Active(p->current_Bumper_Go.get(), "Text"));
  EXPECT_FALSE(Active(p->current_Bumper_Go.get(), "Decal"));
  EXPECT_EQ(Text(p->current_Bumper_Go.get()), "JAI KISAN");
}

TEST_F(PaintDecalsTest, DecalModesOnTheMusicSystem) {
  // A decal mode is stored but no music system is, so the profile starts with a mode and no model
  // to put it on.
  eng::PrefsStore::SetInt(K(game::suffix::DecalMusicSystem), 2);
  VehicleProfile* p = Spawn();
  ASSERT_EQ(p->wooferIndex, 0);
  // With no music system placed the type-0 operations do nothing, but the
  // stored mode is still answered.
  p->PreviewWooferDecal(1);
  p->PreviewWooferDecalText("X");
  // The answer comes from the store, so it is still 2 after the preview of mode 1. An unknown type
  // answers mode 0.
  EXPECT_EQ(p->DecalIndex(0), 2);
  EXPECT_EQ(p->DecalIndex(5), 0);
  EXPECT_EQ(p->DecalText(5), "");

  // Type 0 is the music system. Confirming works without a model; the mode waits in the store
  // until one is placed.
  p->ConfirmDecal(0, 1, "");
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::DecalMusicSystem)), 1);
  EXPECT_TRUE(eng::PrefsStore::HasKey(K(game::suffix::DecalTextMusicSystem)));
  EXPECT_EQ(p->DecalText(0), "");
  p->PreviewWoofer(1);
  // The newly placed model picks up the stored mode 1, so the picture shows and the text stays
  // off.
  EXPECT_TRUE(Active(p->current_Woofer_Go.get(), "Decal"));
  EXPECT_FALSE(Active(p->current_Woofer_Go.get(), "Text"));

  p->ConfirmDecal(7, 2, "ignored");  // unknown type: nothing stored
  EXPECT_EQ(p->DecalIndex(0), 1);
  EXPECT_EQ(p->DecalIndex(1), 0);
}

// A single part reset before the default strings exist (the profile never
// started) still shows the factory paint, not a made-up colour.
TEST_F(PaintDecalsTest, PartResetBeforeStartUsesTheFactoryPaint) {
  // Instantiated directly instead of through Spawn, so that the component exists but has not
  // started.
  eng::GameObject* go = eng::Instantiate(*MakeTractor(content));
  auto* p = go->GetComponent<VehicleProfile>();
  // Guards the premise: if the default strings were already filled in, the rest would pass without
  // testing the fallback.
  ASSERT_TRUE(p->defaultRoofColorStr.empty());
  p->ResetRoofColor();
  ExpectColor(content.roofMats[0]->GetColor("_Color"), {0.8f, 0.1f, 0.1f, 1});
  EXPECT_FLOAT_EQ(content.roofMats[0]->GetFloat("_Glossiness"), 0.6f);
}
