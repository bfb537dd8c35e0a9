// Body attachments: the single-object slots' preview / confirm / revert, the
// bumper follow-up, the roof height, silencer copies and quantities, the
// accessory filters, and stored indices that no longer fit their list.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/prefs_store.h"
#include "playerdata/constants.h"
#include "support/game_fixture.h"
#include "vehicle/tractor_fixture.h"

using namespace tractor_fixture;
using game::VehicleKey;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

// Adds nothing to TractorTest and only gives these tests their own suite name. Stored values are
// written before Spawn throughout, because the spawned profile comes up with whatever is stored at
// that moment.
class AttachmentsTest : public TractorTest {};

// One row per slot. The callables hide the differently named members behind one shape, so a single
// test body can drive them all. They take the profile as an argument and read it on each call,
// which matters because the placed object and its mount change while the test runs.
struct SlotCase {
  const char* name;
  std::function<void(VehicleProfile&, int)> preview;
  std::function<void(VehicleProfile&)> confirm;
  std::function<int(VehicleProfile&)> index;
  std::function<eng::GameObject*(VehicleProfile&)> placed;
  std::function<eng::Transform*(VehicleProfile&)> mount;
  const char* suffix;
  // Index expected when nothing is stored: 1 for the mudguard rod, 0 for the other slots.
  int defaultIndex;
  const char* prefix;  // placed copies are named prefix_index
  // True where placing a copy also sets identity rotation and unit scale. False where the copy
  // keeps the template's kPartEuler and kPartScale and only its position is zeroed.
  bool resetsRotationAndScale;
  // Only the steering row turns this off: its item 0 is a real part, so previewing 0 must show
  // steering_0 instead of clearing the slot.
  bool zeroIsEmpty = true;  // item 0 places nothing
};

// The pointer to member selects one attach point of the bumper shown right now, so after a bumper
// change the same call yields the new bumper's transform. Gives null when the current bumper has
// no profile.
eng::Transform* BumperMount(VehicleProfile& p, eng::Ref<eng::Transform> game::BumperProfile::*m) {
  return p.currentBumperProfile ? ((*p.currentBumperProfile).*m).get() : nullptr;
}

// The bumper row comes first, and the test puts bumper 1 back after it, so that the accessory,
// flag and chain rows further down still find attach points. Several slots share roofRoot as
// parent, so a copy is told apart by its name prefix, not by its mount. The two accessory rows
// share one confirm method, as do the two flag rows.
std::vector<SlotCase> SingleSlots() {
  using P = VehicleProfile;
  // The closing values of a row are default index, name prefix and resetsRotationAndScale;
  // zeroIsEmpty is left out except for steering. They are positional, so a new SlotCase field
  // placed before them shifts every row.
  return {
      {"bumper", [](P& p, int i) { p.PreviewBumper(i); }, [](P& p) { p.ConfirmBumper(); },
       [](P& p) { return p.bumperIndex; }, [](P& p) { return p.current_Bumper_Go.get(); },
       [](P& p) { return p.bumperRoot.get(); }, game::suffix::Bumper, 0, "bumper", false},
      {"roof", [](P& p, int i) { p.PreviewRoof(i); }, [](P& p) { p.ConfirmRoof(); }, [](P& p) { return p.roofIndex; },
       [](P& p) { return p.current_Roof_Go.get(); }, [](P& p) { return p.roofRoot.get(); }, game::suffix::Roof, 0,
       "roof", false},
      {"woofer", [](P& p, int i) { p.PreviewWoofer(i); }, [](P& p) { p.ConfirmWoofer(); },
       [](P& p) { return p.wooferIndex; }, [](P& p) { return p.current_Woofer_Go.get(); },
       [](P& p) { return p.roofRoot.get(); }, game::suffix::Woofer, 0, "woofer", false},
      {"steering", [](P& p, int i) { p.PreviewSteering(i); }, [](P& p) { p.ConfirmSteering(); },
       [](P& p) { return p.steeringIndex; }, [](P& p) { return p.current_Steering_Go.get(); },
       [](P& p) { return p.steeringRoot.get(); }, game::suffix::Steering, 0, "steering", true, false},
      {"mudguard", [](P& p, int i) { p.PreviewMudguardRod(i); }, [](P& p) { p.ConfirmMudguardRod(); },
       [](P& p) { return p.mudguardRodIndex; }, [](P& p) { return p.current_MudguardRod_Go.get(); },
       [](P& p) { return p.roofRoot.get(); }, game::suffix::MudguardRod, 1, "mudguard", false},
      {"front light", [](P& p, int i) { p.PreviewFrontIndicatorLight(i); },
       [](P& p) { p.ConfirmFrontIndicatorLight(); }, [](P& p) { return p.frontIndicatorLightIndex; },
       [](P& p) { return p.current_FrontIndicatorLight_Go.get(); }, [](P& p) { return p.roofRoot.get(); },
       game::suffix::FrontIndicatorLight, 0, "frontLight", false},
      {"rear light", [](P& p, int i) { p.PreviewRearIndicatorLight(i); }, [](P& p) { p.ConfirmRearIndicatorLight(); },
       [](P& p) { return p.rearIndicatorLightIndex; }, [](P& p) { return p.current_RearIndicatorLight_Go.get(); },
       [](P& p) { return p.roofRoot.get(); }, game::suffix::RearIndicatorLight, 0, "rearLight", false},
      {"accessory top", [](P& p, int i) { p.PreviewBumperAccessoryTop(i); }, [](P& p) { p.ConfirmBumperAccessories(); },
       [](P& p) { return p.bumperAccessories_Top_Index; },
       [](P& p) { return p.current_BumperAccessories_Top_Go.get(); },
       [](P& p) { return BumperMount(p, &game::BumperProfile::topAttachRoot); }, game::suffix::BumperAccessoryTop, 0,
       "bumperAcc", true},
      {"accessory bottom", [](P& p, int i) { p.PreviewBumperAccessoryBottom(i); },
       [](P& p) { p.ConfirmBumperAccessories(); }, [](P& p) { return p.bumperAccessories_Bottom_Index; },
       [](P& p) { return p.current_BumperAccessories_Bottom_Go.get(); },
       [](P& p) { return BumperMount(p, &game::BumperProfile::bottomAttachRoot); }, game::suffix::BumperAccessoryBottom,
       0, "bumperAcc", true},
      {"flag left", [](P& p, int i) { p.PreviewBumperFlagLeft(i); }, [](P& p) { p.ConfirmBumperFlags(); },
       [](P& p) { return p.bumperAccessories_TopLeft_Index; },
       [](P& p) { return p.current_BumperAccessories_TopLeft_Go.get(); },
       [](P& p) { return BumperMount(p, &game::BumperProfile::leftFlagRoot); }, game::suffix::BumperAccessoryTopLeft, 0,
       "flag", true},
      {"flag right", [](P& p, int i) { p.PreviewBumperFlagRight(i); }, [](P& p) { p.ConfirmBumperFlags(); },
       [](P& p) { return p.bumperAccessories_TopRight_Index; },
       [](P& p) { return p.current_BumperAccessories_TopRight_Go.get(); },
       [](P& p) { return BumperMount(p, &game::BumperProfile::rightFlagRoot); }, game::suffix::BumperAccessoryTopRight,
       0, "flag", true},
      {"chains", [](P& p, int i) { p.PreviewBumperChains(i); }, [](P& p) { p.ConfirmBumperChains(); },
       [](P& p) { return p.bumperChains_Index; }, [](P& p) { return p.bumperChains_Go.get(); },
       [](P& p) { return BumperMount(p, &game::BumperProfile::chainsRoot); }, game::suffix::BumperChains, 0, "chains",
       true},
  };
}

// Turns an empty slot into a comparable string, so a check on a missing part fails with a readable
// message instead of dereferencing null.
std::string Name(eng::GameObject* go) { return go ? go->name() : std::string("<none>"); }

}  // namespace

// Preview shows without storing, the same index again changes nothing,
// Confirm stores what is shown, and -1 brings the stored item back.
TEST_F(AttachmentsTest, EverySingleObjectSlotPreviewsConfirmsAndReverts) {
  // The bumper-hung slots need a bumper with attach points.
  eng::PrefsStore::SetInt(K(game::suffix::Bumper), 1);
  VehicleProfile* p = Spawn();
  for (const SlotCase& s : SingleSlots()) {
    SCOPED_TRACE(s.name);
    const std::string key = K(s.suffix);
    const bool storedBumper = std::string(s.name) == "bumper";
    // Bumper 1 was stored before spawning, so that row starts at 1 although its default is 0.
    // Every other slot has no key yet and starts at its default.
    const int startIndex = storedBumper ? 1 : s.defaultIndex;
    EXPECT_EQ(s.index(*p), startIndex);

    // The fallback -7 is an index no row uses. A slot without a key reads -7 both before and after
    // the preview, so a preview that wrote anything, even 0, would show up as a difference.
    const int storedBefore = eng::PrefsStore::GetInt(key, -7);
    // Item 2 differs from both possible starting indices, 0 and 1, so this preview always has to
    // replace what is shown.
    s.preview(*p, 2);
    EXPECT_EQ(s.index(*p), 2);
    eng::GameObject* shown = s.placed(*p);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name(), std::string(s.prefix) + "_2");
    EXPECT_EQ(shown->transform()->parent(), s.mount(*p));
    EXPECT_EQ(shown->transform()->localPosition(), eng::vec3(0.f));
    if (s.resetsRotationAndScale) {
      EXPECT_EQ(shown->transform()->localScale(), eng::vec3(1.f));
      EXPECT_NEAR(eng::QuatAngle(shown->transform()->localRotation(), eng::quat(1, 0, 0, 0)), 0.f, 1e-3f);
    } else {
      EXPECT_EQ(shown->transform()->localScale(), kPartScale) << "only the position is reset";
      EXPECT_NEAR(eng::QuatAngle(shown->transform()->localRotation(), eng::EulerToQuat(kPartEuler)), 0.f, 1e-3f);
    }
    EXPECT_EQ(eng::PrefsStore::GetInt(key, -7), storedBefore) << "a preview stores nothing";

    // A Ref tests false once its object is destroyed, which the checks below rely on. The raw
    // pointer in shown could not tell a live copy from a destroyed one.
    eng::Ref<eng::GameObject> before = shown;
    s.preview(*p, 2);
    EXPECT_TRUE(before) << "previewing the shown item does not rebuild it";
    EXPECT_EQ(s.placed(*p), before.get());

    // Nothing has been confirmed yet, so -1 leads back to the starting index: 1 for bumper and
    // mudguard, 0 for the rest.
    s.preview(*p, -1);
    EXPECT_EQ(s.index(*p), startIndex);
    EXPECT_FALSE(before) << "the previewed copy is destroyed";

    s.preview(*p, 2);
    s.confirm(*p);
    EXPECT_EQ(eng::PrefsStore::GetInt(key, -7), 2);
    // Shown and stored now differ, 0 against 2. The following -1 must therefore return to 2, which
    // proves that the revert reads the confirmed value and not the starting index or the last
    // preview.
    s.preview(*p, 0);
    EXPECT_EQ(Name(s.placed(*p)), s.zeroIsEmpty ? "<none>" : std::string(s.prefix) + "_0");
    EXPECT_EQ(s.index(*p), 0);
    s.preview(*p, -1);
    EXPECT_EQ(Name(s.placed(*p)), std::string(s.prefix) + "_2");
    // Back to the starting state for the bumper-hung slots that follow.
    if (storedBumper) {
      p->PreviewBumper(1);
      p->ConfirmBumper();
    }
  }
}

// Accessories and flags are bought in pairs of mounts: one confirm call writes both keys, even
// when the two mounts show different items.
TEST_F(AttachmentsTest, ConfirmStoresBothMountsOfAPair) {
  eng::PrefsStore::SetInt(K(game::suffix::Bumper), 1);
  VehicleProfile* p = Spawn();
  // The second argument is the filter tab: 1 touches only the top mount, 2 only the bottom one, 0
  // both. The two calls leave top at 1 and bottom at 2.
  p->PreviewBumperAccessory(1, 1);
  p->PreviewBumperAccessory(2, 2);
  p->ConfirmBumperAccessories();
  // The fallback -1 keeps a key that was never written from passing as a stored index.
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::BumperAccessoryTop), -1), 1);
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::BumperAccessoryBottom), -1), 2);
  p->PreviewBumperFlag(2, 0);
  p->ConfirmBumperFlags();
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::BumperAccessoryTopLeft), -1), 2);
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::BumperAccessoryTopRight), -1), 2);
}

TEST_F(AttachmentsTest, DispatchersFollowTheFilterTabs) {
  eng::PrefsStore::SetInt(K(game::suffix::Bumper), 1);
  VehicleProfile* p = Spawn();
  // The position of a label is the mode number passed to the dispatchers, so reordering a list
  // changes what each tab previews: entry 1 is TOP or LEFT, entry 2 is BOTTOM or RIGHT.
  EXPECT_EQ(p->BumperAccessoryFilters(), (std::vector<std::string>{"All", "TOP", "BOTTOM"}));
  EXPECT_EQ(p->BumperFlagFilters(), (std::vector<std::string>{"All", "LEFT", "RIGHT"}));
  struct Case {
    int mode;
    int top, bottom;
  } cases[] = {{0, 2, 2}, {1, 2, 0}, {2, 0, 2}, {3, 0, 0}, {-1, 0, 0}};
  // Modes 3 and -1 match no tab and must leave both mounts alone, hence 0 and 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Index -1 with mode 0 reverts both mounts to the stored item, here 0. Without it, the 2 that
    // mode 0 puts on the bottom mount would still be there in the mode 1 case, which expects 0.
    p->PreviewBumperAccessory(-1, 0);
    p->PreviewBumperFlag(-1, 0);
    p->PreviewBumperAccessory(2, c.mode);
    p->PreviewBumperFlag(2, c.mode);
    EXPECT_EQ(p->bumperAccessories_Top_Index, c.top);
    EXPECT_EQ(p->bumperAccessories_Bottom_Index, c.bottom);
    // Left follows the same modes as top, and right the same as bottom, so one pair of expected
    // values covers accessories and flags.
    EXPECT_EQ(p->bumperAccessories_TopLeft_Index, c.top);
    EXPECT_EQ(p->bumperAccessories_TopRight_Index, c.bottom);
  }
}

// A new bumper comes with the stored accessories, flags and chains, never
// with ones only previewed on the bumper it replaced.
TEST_F(AttachmentsTest, NewBumperBringsTheStoredAccessoriesNotThePreviewedOnes) {
  eng::PrefsStore::SetInt(K(game::suffix::Bumper), 1);
  eng::PrefsStore::SetInt(K(game::suffix::BumperAccessoryTop), 1);
  eng::PrefsStore::SetInt(K(game::suffix::BumperChains), 2);
  VehicleProfile* p = Spawn();
  ASSERT_EQ(Name(p->current_BumperAccessories_Top_Go.get()), "bumperAcc_1");
  ASSERT_EQ(Name(p->bumperChains_Go.get()), "chains_2");
  // Both previews differ from the stored values, top 2 against 1 and chains 0 against 2, so the
  // checks after the bumper change can tell which source was used.
  p->PreviewBumperAccessoryTop(2);
  p->PreviewBumperChains(0);
  p->PreviewBumper(2);
  EXPECT_EQ(p->bumperAccessories_Top_Index, 1);
  EXPECT_EQ(p->bumperChains_Index, 2);
  ASSERT_TRUE(p->current_BumperAccessories_Top_Go);
  EXPECT_EQ(p->current_BumperAccessories_Top_Go->name(), "bumperAcc_1");
  // The accessory has to hang on the new bumper's own attach point. One still parented to the
  // replaced bumper would carry the right name but fail here.
  EXPECT_EQ(p->current_BumperAccessories_Top_Go->transform()->parent(), p->currentBumperProfile->topAttachRoot.get());
  EXPECT_TRUE(p->current_BumperAccessories_Top_Go->transform()->IsChildOf(p->current_Bumper_Go->transform()));
  EXPECT_EQ(Name(p->bumperChains_Go.get()), "chains_2");
}

// A bumper without attach points (or no bumper) shows no accessories; the
// indices keep their values until a bumper with attach points returns.
TEST_F(AttachmentsTest, BumperWithoutAttachPointsShowsNoAccessories) {
  eng::PrefsStore::SetInt(K(game::suffix::Bumper), 1);
  eng::PrefsStore::SetInt(K(game::suffix::BumperAccessoryTop), 2);
  eng::PrefsStore::SetInt(K(game::suffix::BumperAccessoryTopLeft), 1);
  VehicleProfile* p = Spawn();
  ASSERT_TRUE(p->current_BumperAccessories_Top_Go);
  // Bumper 3 is a real part without a BumperProfile, and 0 is no bumper at all. Both leave
  // currentBumperProfile null and must behave alike.
  for (int bumper : {3, 0}) {
    SCOPED_TRACE(bumper);
    p->PreviewBumper(bumper);
    EXPECT_FALSE(p->currentBumperProfile);
    EXPECT_FALSE(p->current_BumperAccessories_Top_Go);
    EXPECT_FALSE(p->current_BumperAccessories_TopLeft_Go);
    p->PreviewBumperAccessoryTop(1);  // nothing to hang it on: ignored
    // The ignored preview must not touch the index either. If it became 1, the index would claim
    // an item that is not shown.
    EXPECT_EQ(p->bumperAccessories_Top_Index, 2);
    EXPECT_FALSE(p->current_BumperAccessories_Top_Go);
  }
  // Bumper 2 has attach points again, so accessory 2 and flag 1 reappear without any new preview
  // call.
  p->PreviewBumper(2);
  EXPECT_EQ(Name(p->current_BumperAccessories_Top_Go.get()), "bumperAcc_2");
  EXPECT_EQ(Name(p->current_BumperAccessories_TopLeft_Go.get()), "flag_1");
}

// The height of a raisable roof depends on the woofer beneath it: 0.8 for woofer 1, 1.2 for woofer
// 2, 0 for none. It has to be right whichever of the two parts is changed last.
TEST_F(AttachmentsTest, RaisableRoofSitsOnTheMusicSystem) {
  VehicleProfile* p = Spawn();
  // Looks the roof up on each call because PreviewRoof replaces the object. Calling it before a
  // roof is placed would dereference null.
  auto roofY = [&] { return p->current_Roof_Go->transform()->localPosition().y; };
  p->PreviewWoofer(1);  // no roof yet: nothing to move
  // The woofer was placed first, so the height must also be applied when the roof arrives, not
  // only when the woofer changes.
  p->PreviewRoof(1);    // raisable
  EXPECT_FLOAT_EQ(roofY(), 0.8f);
  p->PreviewWoofer(2);
  EXPECT_FLOAT_EQ(roofY(), 1.2f);
  p->PreviewWoofer(3);  // no MusicSystemDJProfile: left where it was
  EXPECT_FLOAT_EQ(roofY(), 1.2f);
  // Removing the woofer is different from choosing one without a profile: the roof drops back to 0
  // instead of keeping 1.2.
  p->PreviewWoofer(0);
  EXPECT_FLOAT_EQ(roofY(), 0.f);

  // Woofer 2 would lift a raisable roof to 1.2, so the 0 expected for roofs 2 and 3 shows that
  // they ignore it.
  p->PreviewWoofer(2);
  p->PreviewRoof(2);  // fixed roof: position reset only
  EXPECT_FLOAT_EQ(roofY(), 0.f);
  p->PreviewRoof(3);  // no RoofProfile
  EXPECT_FLOAT_EQ(roofY(), 0.f);
}

TEST_F(AttachmentsTest, NoStoredKeysGiveTheDefaults) {
  VehicleProfile* p = Spawn();
  EXPECT_EQ(p->bumperIndex, 0);
  EXPECT_FALSE(p->current_Bumper_Go);
  EXPECT_EQ(p->mudguardRodIndex, 1);
  EXPECT_EQ(Name(p->current_MudguardRod_Go.get()), "mudguard_1");
  EXPECT_EQ(p->roofIndex, 0);
  EXPECT_EQ(p->wooferIndex, 0);
  EXPECT_EQ(p->steeringIndex, 0);
  EXPECT_EQ(Name(p->current_Steering_Go.get()), "steering_0");
  EXPECT_EQ(p->silencerIndex, 0);
  EXPECT_TRUE(p->silencerQtty.empty()) << "quantity 0 shows one silencer";
  // All three models exist on the first mount from the start, and the selected one is the only one
  // active. Switching models there toggles objects instead of building them.
  ASSERT_EQ(p->silencerGo.size(), 3u);
  EXPECT_TRUE(p->silencerGo[0]->activeSelf());
  EXPECT_FALSE(p->silencerGo[1]->activeSelf());
  EXPECT_FALSE(p->silencerGo[2]->activeSelf());
}

// Covers an index past the end and a negative one. Each slot falls back to its own default, so
// mudguard 40 becomes 1, not 0.
TEST_F(AttachmentsTest, StoredIndexOutsideItsListFallsBackToTheDefault) {
  eng::PrefsStore::SetInt(K(game::suffix::Bumper), 9);
  eng::PrefsStore::SetInt(K(game::suffix::MudguardRod), 40);
  eng::PrefsStore::SetInt(K(game::suffix::Silencer), -3);
  VehicleProfile* p = Spawn();
  EXPECT_EQ(p->bumperIndex, 0);
  EXPECT_EQ(p->mudguardRodIndex, 1);
  EXPECT_EQ(Name(p->current_MudguardRod_Go.get()), "mudguard_1");
  EXPECT_EQ(p->silencerIndex, 0);
  EXPECT_TRUE(p->silencerGo[0]->activeSelf());
  EXPECT_TRUE(
      game.log().Contains("TestTractor: stored index 9 under TestTractor_BUMPER is outside its list of 4 "
                          "items; showing item 0",
                          eng::LogLevel::Info));
  // An unusable stored index is reported as information only; the profile recovers, so no error
  // may be logged.
  EXPECT_EQ(game.log().Count(eng::LogLevel::Error), 0);
}

// ---- Silencers ---------------------------------------------------------------

namespace {
// Meant for the extra mounts, 1 and up, where the child count equals the copies placed. Mount 0
// permanently holds every model, so its count says nothing about the quantity. The mount must
// exist, as the index is not checked.
int MountedModels(VehicleProfile& p, int mount) { return static_cast<int>(p.silencerRoot[mount]->children().size()); }
}  // namespace

TEST_F(AttachmentsTest, SilencerCopiesSwitchModelAndQuantity) {
  VehicleProfile* p = Spawn();
  EXPECT_EQ(ChildNames(p->silencerRoot[0].get()), (std::vector<std::string>{"silencer_0", "silencer_1", "silencer_2"}));
  EXPECT_EQ(p->silencerGo[1]->transform()->localPosition(), kPartPosition) << "copies keep the template's placement";

  // Arguments are model and quantity. Quantity 3 means the active model on mount 0 plus one copy
  // on each of mounts 1 and 2, so silencerQtty holds 2 entries and mount 3 stays empty.
  p->PreviewSilencer(2, 3);
  EXPECT_FALSE(p->silencerGo[0]->activeSelf());
  EXPECT_TRUE(p->silencerGo[2]->activeSelf());
  ASSERT_EQ(p->silencerQtty.size(), 2u);
  EXPECT_EQ(ChildNames(p->silencerRoot[1].get()), std::vector<std::string>{"silencer_2"});
  EXPECT_EQ(ChildNames(p->silencerRoot[2].get()), std::vector<std::string>{"silencer_2"});
  EXPECT_EQ(MountedModels(*p, 3), 0);
  // One numbered tab per mounted silencer after ALL, so the list grows and shrinks with the
  // previewed quantity.
  EXPECT_EQ(p->SilencerAccessoryFilters(), (std::vector<std::string>{"ALL", "1", "2", "3"}));

  // Mode 0 reaches the mounted silencers only, here 0 to 2. The fourth index stays 0, and the
  // confirm below still writes it.
  p->PreviewSilencerAccessory(1, 0);
  p->ConfirmSilencer(2, 3);
  p->ConfirmSilencerAccessories();
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::SilencerAccessories) + std::to_string(k), -1), k < 3 ? 1 : 0)
        << "all four accessory keys are written, k = " << k;
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::Silencer), -1), 2);
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::SilencerQuantity), -1), 3);

  p->PreviewSilencer(1, 1);
  EXPECT_TRUE(p->silencerQtty.empty());
  EXPECT_EQ(MountedModels(*p, 1), 0);
  EXPECT_EQ(p->SilencerAccessoryFilters(), (std::vector<std::string>{"ALL", "1"}));
  // Only quantity 1 and model 1 were previewed since the confirm, so the reset brings back stored
  // model 2 and rebuilds the two extra copies.
  p->ResetSilencer();
  EXPECT_TRUE(p->silencerGo[2]->activeSelf());
  EXPECT_FALSE(p->silencerGo[1]->activeSelf());
  EXPECT_EQ(p->silencerQtty.size(), 2u);
}

// Lowering 3 -> 2 destroys both extra copies with their accessories and
// rebuilds one extra copy carrying the stored accessory of silencer 1.
TEST_F(AttachmentsTest, LoweringTheQuantityRebuildsTheExtraCopies) {
  eng::PrefsStore::SetInt(K(game::suffix::Silencer), 1);
  eng::PrefsStore::SetInt(K(game::suffix::SilencerQuantity), 3);
  eng::PrefsStore::SetInt(K(game::suffix::SilencerAccessories) + std::string("1"), 2);
  eng::PrefsStore::SetInt(K(game::suffix::SilencerAccessories) + std::string("2"), 1);
  VehicleProfile* p = Spawn();
  ASSERT_EQ(p->silencerQtty.size(), 2u);
  EXPECT_EQ(Name(p->current_SilencerAccessories_Go[1].get()), "silencerAcc_2");
  EXPECT_EQ(Name(p->current_SilencerAccessories_Go[2].get()), "silencerAcc_1");
  // Mode n above 0 addresses silencer n - 1, so mode 2 is silencer 1. Its stored accessory is 2,
  // which makes the preview distinguishable after the rebuild.
  p->PreviewSilencerAccessory(1, 2);  // preview accessory 1 on silencer 1, not bought
  // Taken before the change to observe destruction: silencerQtty is refilled, so its new entry 0
  // says nothing about the old copy.
  eng::Ref<eng::GameObject> oldCopy1 = p->silencerQtty[0], oldCopy2 = p->silencerQtty[1];
  eng::Ref<eng::GameObject> oldAcc2 = p->current_SilencerAccessories_Go[2];

  p->SilencerQtty(2);
  EXPECT_FALSE(oldCopy1);
  EXPECT_FALSE(oldCopy2);
  EXPECT_FALSE(oldAcc2);
  ASSERT_EQ(p->silencerQtty.size(), 1u);
  EXPECT_EQ(p->silencerQtty[0]->transform()->parent(), p->silencerRoot[1].get());
  EXPECT_EQ(MountedModels(*p, 2), 0);
  ASSERT_TRUE(p->current_SilencerAccessories_Go[1]);
  EXPECT_EQ(p->current_SilencerAccessories_Go[1]->name(), "silencerAcc_2") << "the stored accessory, not the preview";
  EXPECT_TRUE(p->current_SilencerAccessories_Go[1]->transform()->IsChildOf(p->silencerQtty[0]->transform()));
  // The slot of the silencer that went away must read as empty, not keep its former accessory.
  EXPECT_FALSE(p->current_SilencerAccessories_Go[2]);
}

TEST_F(AttachmentsTest, SilencerAccessoryModesAndPlacement) {
  eng::PrefsStore::SetInt(K(game::suffix::SilencerQuantity), 2);
  VehicleProfile* p = Spawn();
  p->PreviewSilencerAccessory(1, 2);  // silencer 1 only
  EXPECT_EQ(p->silencerAccessoriesIndex, (std::array<int, 4>{0, 1, 0, 0}));
  eng::GameObject* acc = p->current_SilencerAccessories_Go[1].get();
  ASSERT_NE(acc, nullptr);
  // Silencer accessories reset position and rotation but keep the template's scale, unlike bumper
  // accessories, which reset the scale as well.
  EXPECT_EQ(acc->transform()->localPosition(), eng::vec3(0.f));
  EXPECT_NEAR(eng::QuatAngle(acc->transform()->localRotation(), eng::quat(1, 0, 0, 0)), 0.f, 1e-3f);
  EXPECT_EQ(acc->transform()->localScale(), kPartScale) << "scale as in the template";
  // The accessory hangs on the Attach child of the silencer model, so it moves and disappears
  // together with that silencer.
  EXPECT_EQ(acc->transform()->parent()->gameObject()->name(), "Attach");

  p->PreviewSilencerAccessory(2, 0);  // every mounted silencer: 0 and 1
  EXPECT_EQ(p->silencerAccessoriesIndex, (std::array<int, 4>{2, 2, 0, 0}));
  EXPECT_TRUE(p->current_SilencerAccessories_Go[0]);
  EXPECT_TRUE(p->current_SilencerAccessories_Go[1]);
  p->PreviewSilencerAccessory(1, 7);  // unknown mode: nothing
  EXPECT_EQ(p->silencerAccessoriesIndex, (std::array<int, 4>{2, 2, 0, 0}));
  // Nothing was confirmed and no accessory key is stored, so the reset returns every index to 0
  // and removes the previewed objects.
  p->ResetSilencerAccessories();
  EXPECT_EQ(p->silencerAccessoriesIndex, (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_FALSE(p->current_SilencerAccessories_Go[0]);
}

TEST_F(AttachmentsTest, QuantityAboveTheMountsIsCapped) {
  eng::PrefsStore::SetInt(K(game::suffix::SilencerQuantity), 4);
  VehicleProfile* p = Spawn(TractorOptions{.silencerMounts = 2});
  // Quantity 4 is cut to the 2 mounts available: the model on mount 0 plus a single extra copy.
  EXPECT_EQ(p->silencerQtty.size(), 1u);
  EXPECT_TRUE(game.log().ContainsText("silencer quantity 4 exceeds its 2 mounts"));
}

TEST_F(AttachmentsTest, OwnershipAndVisibility) {
  VehicleProfile* locked = Spawn();
  EXPECT_FALSE(locked->isUnlocked);
  EXPECT_FALSE(locked->GetVehicleUnlockState());
  locked->UnlockVehicle();
  EXPECT_TRUE(locked->isUnlocked);
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::Unlocked), 0), 1);

  // The other vehicle name keeps the unlock just stored for the first tractor from applying to
  // this one.
  VehicleProfile* owned = Spawn(TractorOptions{.vehicleName = "Starter", .isUnlocked = true});
  EXPECT_TRUE(owned->isUnlocked) << "owned from the start without any stored key";
  // GetVehicleUnlockState follows the stored key, while isUnlocked also honours the option set at
  // spawn. The two legitimately differ for a vehicle owned from the start.
  EXPECT_FALSE(owned->GetVehicleUnlockState());
  // Running Init again must not let the missing key overwrite the built-in ownership.
  owned->Init();
  EXPECT_TRUE(owned->isUnlocked);

  owned->SetActive(false);
  EXPECT_FALSE(owned->gameObject()->activeSelf());
  // A repeated hide is not counted: one SetActive(true) is enough to show the vehicle again.
  owned->SetActive(false);
  owned->SetActive(true);
  EXPECT_TRUE(owned->gameObject()->activeSelf());
}
