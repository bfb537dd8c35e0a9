// The shipped content: it loads without a problem, every tractor and list
// has what the tractor profile relies on, every part can be placed on every
// tractor, copies of a template share nothing, and the driver sits on every
// tractor with his hands on the wheel and his feet on the pedals.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "driving/character_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/paths.h"
#include "platform/core/template.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_wheel.h"
#include "scenes/content/content_check_tool.h"
#include "scenes/content/game_content.h"
#include "support/game_fixture.h"
#include "vehicle/attachment_profiles.h"
#include "vehicle/silencer_attachment_mod.h"
#include "vehicle/tire_profile.h"
#include "vehicle/vehicle_profile.h"
#include "vehicle/wheel_spinner.h"

using namespace eng;
using game::GameContent;
using game::VehicleModificationProfile;
using game::VehicleProfile;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

// Loads the shipped content and holds it against what the game code needs: part lists, sounds,
// tractor set-up, the driver's reach and the report on a broken file. Most tests read one shared,
// read-only copy of the content and make live objects from its templates in a game fixture of
// their own. Checks on values look at a fresh instance, while checks on placed parts or the driver
// step some frames first. The last test damages a temporary copy, which it loads separately.
GameFixture MakeGame() { return GameFixture(FixtureOptions{.gameScenes = false, .runObjects = false}); }

// Loaded once: every test reads the same files.
const GameContent& Content() {
  // Loaded on the first call and kept until the process ends. A content path that is already set
  // is left alone.
  static std::unique_ptr<GameContent> c;
  if (!c) {
    if (Paths::contentPath().empty()) Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
    c = std::make_unique<GameContent>();
    c->Load(TRACTOR_SOURCE_CONTENT_DIR);
  }
  return *c;
}

// A missing list gives an empty vector, so the loops over it do nothing; the loading test is what
// insists on at least six tractors.
std::vector<std::shared_ptr<Template>> Tractors() {
  auto list = Content().vehicleList();
  return list ? list->vehicleTemplates : std::vector<std::shared_ptr<Template>>{};
}

// A null transform counts as not inside, so one check covers both an unset mount and one that
// points out of the tractor.
bool Inside(const Transform* t, const GameObject* root) { return t && t->IsChildOf(root->transform()); }

// What one part list has to offer. The tests look the list up by name and apply the rule to each
// of its items.
struct ListRule {
  const char* name;
  bool emptyFirst;        // item 0 places nothing
  const char* component;  // every template carries it (empty: none required)
};

const ListRule kLists[] = {
    {"Bumpers", true, "BumperProfile"},
    {"BumperAccessories", true, ""},
    {"BumperFlags", true, ""},
    {"BumperChains", true, ""},
    {"Roofs", true, "RoofProfile"},
    {"MusicSystems", true, "MusicSystemDJProfile"},
    {"SteeringWheels", false, ""},
    {"Silencers", false, "SilencerProfile"},
    {"SilencerAccessories", true, "SilencerAttachmentMod"},
    {"MudguardRods", true, ""},
    {"FrontIndicators", true, "ExtraLightAttach"},
    {"RearIndicators", true, "ExtraLightAttach"},
    {"Tyres", false, "TireProfile"},
    {"Rims", false, ""},
    {"WheelSpinners", true, "WheelSpinner"},
    {"WheelLeds", true, ""},
};

}  // namespace

TEST(ShippedContent, LoadsWithoutAProblem) {
  ASSERT_TRUE(Content().ok()) << Content().errors().ToString();
  EXPECT_GE(Tractors().size(), 6u);
  // The driver is checked here because a later test instantiates the template without testing it
  // for null.
  EXPECT_NE(Content().driverTemplate(), nullptr);
}

TEST(ShippedContent, EveryListHasRealChoicesAndTheDefaultsItMust) {
  for (const ListRule& rule : kLists) {
    SCOPED_TRACE(rule.name);
    auto list = Content().ItemList(rule.name);
    ASSERT_NE(list, nullptr);
    int choices = 0;
    for (size_t i = 0; i < list->items.size(); ++i) {
      const auto& item = list->items[i];
      EXPECT_FALSE(item.name.empty()) << "item " << i;
      EXPECT_GE(item.price, 0);
      EXPECT_LT(item.price, 100000) << "a part should never cost the whole starting purse";
      // The empty choice ends here: it must have no template, and it doesn't count as a choice.
      if (i == 0 && rule.emptyFirst) {
        EXPECT_EQ(item.itemTemplate, nullptr) << "item 0 is the empty choice";
        continue;
      }
      ASSERT_NE(item.itemTemplate, nullptr) << "item " << i;
      ++choices;
      // Count and FindNode belong to the content's own template class, so the general pointer has
      // to be cast first.
      auto t = std::dynamic_pointer_cast<content::ContentTemplate>(item.itemTemplate);
      ASSERT_NE(t, nullptr);
      // An empty name means the list asks for no particular component; its first character is then
      // the terminator.
      if (*rule.component) {
        EXPECT_GT(t->Count(rule.component), 0) << t->name() << " lacks " << rule.component;
      }
    }
    // At least four choices beyond item 0, whether or not item 0 is empty.
    EXPECT_GE(choices, rule.emptyFirst ? 4 : 5);
  }
  // The defaults the profile starts every tractor on.
  EXPECT_NE(Content().ItemList("MudguardRods")->items.at(1).itemTemplate, nullptr);
  // Tyre 0 goes on the front, tyre 2 on the rear, and rim 2 on the rear of a new tractor, so these
  // places must hold a template.
  EXPECT_NE(Content().ItemList("Tyres")->items.at(0).itemTemplate, nullptr);
  EXPECT_NE(Content().ItemList("Tyres")->items.at(2).itemTemplate, nullptr);
  EXPECT_NE(Content().ItemList("Rims")->items.at(2).itemTemplate, nullptr);
  // Bumpers and music systems above item 0 carry the decal picture and text.
  for (const char* name : {"Bumpers", "MusicSystems"}) {
    // Starts at 1, since item 0 is the empty choice in both lists and has no template to look
    // into.
    for (size_t i = 1; i < Content().ItemList(name)->items.size(); ++i) {
      auto t = std::dynamic_pointer_cast<content::ContentTemplate>(Content().ItemList(name)->items[i].itemTemplate);
      EXPECT_GE(t->FindNode("Decal"), 0) << t->name();
      // Asserted rather than expected, because the next line uses the result as an index.
      ASSERT_GE(t->FindNode("Text"), 0) << t->name();
      EXPECT_TRUE(t->nodes()[t->FindNode("Text")].Has("TextMesh")) << t->name();
    }
  }
}

TEST(ShippedContent, SoundListsHaveFourEnginesAndFourHorns) {
  auto& lib = Content().library();
  auto engines = lib.Find<game::EngineModificationProfile>("engineSoundLists", "EngineSounds");
  auto horns = lib.Find<game::HornModificationProfile>("hornSoundLists", "Horns");
  ASSERT_TRUE(engines && horns);
  ASSERT_GE(engines->items.size(), 4u);
  ASSERT_GE(horns->items.size(), 4u);
  // Collects clip addresses. Two entries that share a clip leave the set smaller than the number
  // of entries: four engines and four horns must give eight.
  std::set<const void*> clips;
  for (const auto& e : engines->items) {
    // Both clips must be there, but only the high one goes into the set, so the idle clips are not
    // compared.
    ASSERT_TRUE(e.idleClip && e.highClip) << e.name;
    EXPECT_GT(e.highClip->length(), 0.f);
    clips.insert(e.highClip.get());
    EXPECT_LT(e.minPitch, e.maxPitch);
  }
  for (const auto& h : horns->items) {
    ASSERT_TRUE(h.clip) << h.name;
    clips.insert(h.clip.get());
  }
  EXPECT_EQ(clips.size(), engines->items.size() + horns->items.size()) << "every sound is its own";
}

TEST(ShippedContent, TractorsHaveNamesPricesAndWhatTheProfileNeeds) {
  GameFixture game = MakeGame();
  std::set<std::string> names;
  // Below any real price, and replaced after each tractor; from the second on, each must cost more
  // than the one before it in the list.
  int previousPrice = -1;
  std::set<float> masses, speeds, rearFactors;
  auto tractors = Tractors();
  for (size_t i = 0; i < tractors.size(); ++i) {
    SCOPED_TRACE(tractors[i]->name());
    // No frame is stepped in this test, so the numbers are checked before the tractor has run.
    GameObject* t = Instantiate(*tractors[i]);
    auto* p = t->GetComponent<VehicleProfile>();
    auto* vc = t->GetComponent<VehicleController>();
    ASSERT_TRUE(p && vc);
    // insert reports false for a name already in the set. Two tractors of one name would read and
    // write the same stored keys.
    EXPECT_TRUE(names.insert(p->vehicleName).second) << "names are unique: they prefix the stored keys";
    EXPECT_EQ(p->isUnlocked, i == 0) << "only the first tractor is owned from the start";
    if (i > 0) {
      EXPECT_GT(p->vehicleCost, previousPrice);
      EXPECT_LE(p->vehicleCost, 400000);
    }
    previousPrice = p->vehicleCost;
    ASSERT_NE(t->GetComponent<Rigidbody>(), nullptr);
    masses.insert(t->GetComponent<Rigidbody>()->mass());
    speeds.insert(vc->maxspeed);
    rearFactors.insert(p->defaultWheelScaleRear);

    // The places where parts, the driver and his hands and feet go. Each must be set and lie
    // within this very instance.
    for (const Ref<Transform>* mount : {&p->bumperRoot, &p->roofRoot, &p->steeringRoot, &p->playerRoot, &p->leftHandIK,
                                        &p->rightHandIK, &p->leftLegIK, &p->rightLegIK})
      EXPECT_TRUE(Inside(mount->get(), t));
    ASSERT_GE(p->silencerRoot.size(), 1u);
    EXPECT_LE(p->silencerRoot.size(), 4u);
    for (auto& m : p->silencerRoot) EXPECT_TRUE(Inside(m.get(), t));
    EXPECT_TRUE(p->realtime_headlight);
    ASSERT_TRUE(p->engineSoundList && p->hornSoundList);
    // The default is an index into the engine list, so it has to stay below the list's size.
    EXPECT_LT(p->defaultEngineClip, static_cast<int>(p->engineSoundList->items.size()));
    // Pointers to the list fields, so that one loop can check that each has been set.
    for (const auto* list :
         {&p->bumperProfile, &p->roofProfile, &p->wooferProfile, &p->steeringProfile, &p->silencerProfile, &p->tireList,
          &p->rimList, &p->wheelSpinnerList, &p->wheelLedList, &p->silencerAccessoriesList, &p->bumperAccessoriesList,
          &p->bumperAccessoriesFlagsList, &p->bumperChainsList, &p->frontIndicatorLightList, &p->rearIndicatorLightList,
          &p->mudguardRodList})
      EXPECT_TRUE(*list);
    for (auto* group : {&p->roofMaterials, &p->wheelMaterials, &p->tireMaterials, &p->bumperMaterials,
                        &p->wooferMaterials, &p->silencerMaterials})
      EXPECT_FALSE(group->empty());
    // The three tables hold one entry for each upgrade level, so they must be equally long; two
    // levels is the least allowed.
    EXPECT_EQ(p->upgradeSpeedLvls.size(), p->upgradeHandlingLvls.size());
    EXPECT_EQ(p->upgradeSpeedLvls.size(), p->upgradeBrakingLvls.size());
    EXPECT_GE(p->upgradeSpeedLvls.size(), 2u);

    // The controller's four wheels with their models, the chassis and the pivots.
    EXPECT_EQ(t->GetComponentsInChildren<VehicleWheel>().size(), 4u);
    // The count above would also accept four wheels that the controller doesn't know; this checks
    // its own four references and their models.
    for (auto* w : {vc->FrontLeftWheelCollider.get(), vc->FrontRightWheelCollider.get(),
                    vc->RearLeftWheelCollider.get(), vc->RearRightWheelCollider.get()}) {
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(Inside(w->wheelModel.get(), t));
    }
    EXPECT_TRUE(vc->chassis);
    // The wheelie turns about ChassisOffset and takes the front wheel positions from the two
    // markers below it; all are looked up by these names.
    ASSERT_NE(t->transform()->Find("ChassisOffset"), nullptr);
    EXPECT_NE(t->transform()->Find("ChassisOffset/FL_WheelOffset"), nullptr);
    EXPECT_NE(t->transform()->Find("ChassisOffset/FR_WheelOffset"), nullptr);
    Destroy(t);
  }
  // A set drops equal values, so its size matches the number of tractors only if no two are the
  // same.
  EXPECT_EQ(speeds.size(), tractors.size()) << "each tractor has its own top speed";
  EXPECT_EQ(masses.size(), tractors.size()) << "and its own mass";
  EXPECT_GE(rearFactors.size(), 4u) << "and its own tyre sizes";
}

TEST(ShippedContent, TwoCopiesOfATractorShareNoObjects) {
  GameFixture game = MakeGame();
  auto tpl = Tractors().at(1);
  GameObject* a = Instantiate(*tpl);
  // Placed five units to the side, so the two copies don't start in the same spot.
  GameObject* b = Instantiate(*tpl, {5, 0, 0}, quat(1, 0, 0, 0));
  game.StepFrames(2);  // both start up and place their parts
  // Walks the hierarchy with a stack of its own instead of recursion and gathers the address of
  // each game object and component.
  auto collect = [](GameObject* root) {
    std::set<const void*> out;
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      out.insert(t->gameObject());
      for (const auto& c : t->gameObject()->components()) out.insert(c.get());
      for (Transform* child : t->children()) stack.push_back(child);
    }
    return out;
  };
  auto inA = collect(a), inB = collect(b);
  // One shared address is enough to fail. This shows separate objects, but not yet where their
  // references point.
  for (const void* o : inA) ASSERT_EQ(inB.count(o), 0u);
  // Every reference of each copy's profile and controller points into that copy.
  for (GameObject* copy : {a, b}) {
    // A reference to the other copy would pass the check above, yet changing one tractor would
    // then alter its neighbour.
    auto* p = copy->GetComponent<VehicleProfile>();
    auto* vc = copy->GetComponent<VehicleController>();
    EXPECT_TRUE(Inside(p->roofRoot.get(), copy));
    EXPECT_TRUE(Inside(p->tempTireRL.get(), copy));
    EXPECT_TRUE(Inside(p->current_Tire_RL_Go->transform(), copy));
    EXPECT_TRUE(Inside(p->realtime_headlight->transform(), copy));
    // The wheel is reached through the controller, so this covers references that the profile
    // doesn't hold.
    EXPECT_TRUE(vc->RearLeftWheelCollider->gameObject()->transform()->IsChildOf(copy->transform()));
    EXPECT_EQ(p->carController.get(), vc);
  }
}

TEST(ShippedContent, ANewTractorStartsOnTheDefaultParts) {
  GameFixture game = MakeGame();
  for (const auto& tpl : Tractors()) {
    SCOPED_TRACE(tpl->name());
    GameObject* t = Instantiate(*tpl);
    // The parts are placed while the tractor starts up, so they are looked at only after two
    // frames.
    game.StepFrames(2);
    auto* p = t->GetComponent<VehicleProfile>();
    // Front and rear tyres start on different items, 0 and 2, which the part list test requires to
    // exist.
    EXPECT_EQ(p->tireFrontIndex, 0);
    EXPECT_EQ(p->tireRearIndex, 2);
    EXPECT_EQ(p->rimRearIndex, 2);
    EXPECT_EQ(p->mudguardRodIndex, 1);
    ASSERT_TRUE(p->current_Tire_FL_Go && p->current_Tire_FR_Go && p->current_Tire_RL_Go && p->current_Tire_RR_Go);
    EXPECT_TRUE(p->current_Rim_RL_Go && p->current_Rim_FL_Go);
    EXPECT_TRUE(p->current_MudguardRod_Go);
    EXPECT_TRUE(p->current_Steering_Go) << "every tractor shows a steering wheel";
    EXPECT_FALSE(p->current_Bumper_Go) << "bumper 0 is none";
    // Checked first, since the index is used to reach into the vector on the next line.
    ASSERT_LT(p->silencerIndex, static_cast<int>(p->silencerGo.size()));
    EXPECT_TRUE(p->silencerGo[p->silencerIndex] && p->silencerGo[p->silencerIndex]->activeSelf());
    for (Transform* slot : {p->tempTireFL.get(), p->tempTireFR.get(), p->tempTireRL.get(), p->tempTireRR.get()})
      EXPECT_TRUE(slot->gameObject()->GetComponents<MeshRenderer>().empty()) << "the placeholder wheel is gone";
    Destroy(t);
    // Gives the destroyed tractor a frame to go away before the next one is made.
    game.StepFrames(1);
  }
}

TEST(ShippedContent, TheDriverHoldsTheWheelAndPedalsOfEveryTractor) {
  GameFixture game = MakeGame();
  auto driverTemplate = Content().driverTemplate();
  for (const auto& tpl : Tractors()) {
    SCOPED_TRACE(tpl->name());
    GameObject* t = Instantiate(*tpl);
    GameObject* d = Instantiate(*driverTemplate);
    auto* cm = d->GetComponent<game::CharacterManager>();
    auto* anim = d->GetComponent<Animator>();
    ASSERT_TRUE(cm && anim);
    auto* p = t->GetComponent<VehicleProfile>();
    // The driver gets his seat and the four targets before the first frame, so no frame runs with
    // him unattached.
    cm->followTransform = p->playerRoot;
    cm->leftHandIK = p->leftHandIK;
    cm->rightHandIK = p->rightHandIK;
    cm->leftLegIK = p->leftLegIK;
    cm->rightLegIK = p->rightLegIK;
    // Three frames let the tractor and driver start up and the limbs reach their targets before
    // anything is measured.
    game.StepFrames(3);
    struct Limb {
      HumanBodyBones bone;
      Transform* target;
    };
    // Pairs each hand and foot with its target on this tractor, so that the trace names the limb
    // that falls short.
    for (const Limb& l :
         {Limb{HumanBodyBones::LeftHand, p->leftHandIK.get()}, Limb{HumanBodyBones::RightHand, p->rightHandIK.get()},
          Limb{HumanBodyBones::LeftFoot, p->leftLegIK.get()}, Limb{HumanBodyBones::RightFoot, p->rightLegIK.get()}}) {
      SCOPED_TRACE(HumanBoneName(l.bone));
      // Within a millimetre: the target is in reach, not just pointed at.
      EXPECT_LT(glm::length(anim->GetBoneTransform(l.bone)->position() - l.target->position()), 0.001f);
    }
    // The driver's root must sit on the seat as well; otherwise the limbs could reach their
    // targets from a wrong place.
    EXPECT_LT(glm::length(d->transform()->position() - p->playerRoot->position()), 1e-4f);
    Destroy(d);
    Destroy(t);
    game.StepFrames(1);
  }
}

TEST(ShippedContent, EveryPartGoesOnEveryTractorWithoutAComplaint) {
  GameFixture game = MakeGame();
  // Used only to collect errors: problems found while placing parts go here and leave the shared
  // content as it was.
  content::ContentLibrary report;
  game::CheckContentInstances(Content(), report);
  EXPECT_TRUE(report.ok()) << report.errors().ToString();
}

namespace {
// A file that can't be opened gives an empty string, which the search for the text to replace then
// turns into a failure.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

TEST(ShippedContent, ABrokenTractorFileStopsTheCheckWithItsPlace) {
  testing_support::TempDir dir;
  // The damage is done to a copy, because the other tests read the source folder.
  std::filesystem::copy(TRACTOR_SOURCE_CONTENT_DIR, dir.path() + "/content", std::filesystem::copy_options::recursive);
  std::string file = dir.path() + "/content/tractors/kisan.json";
  std::string text = ReadFile(file);
  auto at = text.find("\"roofRoot\": \"Chassis/RoofRoot\"");
  // Stops here if the tractor file no longer holds this text, as the test would otherwise go on
  // with undamaged content.
  ASSERT_NE(at, std::string::npos);
  // One letter is dropped from the path: the JSON stays valid and only the lookup of the child
  // fails.
  text.replace(at, std::string("\"roofRoot\": \"Chassis/RoofRoot\"").size(), "\"roofRoot\": \"Chassis/RofRoot\"");
  std::ofstream(file) << text;

  // Loaded into an object of its own, since Content() would return the undamaged set it has kept.
  GameContent broken;
  broken.Load(dir.path() + "/content");
  ASSERT_FALSE(broken.ok());
  // The message has to give the file, the place within it and the path that led nowhere, so that
  // an editor can find the entry.
  EXPECT_TRUE(broken.errors().Contains(
      "tractors/kisan.json: /templates/Tractor_Kisan/components/VehicleProfile/roofRoot: no child at the path "
      "'Chassis/RofRoot' in this template"))
      << broken.errors().ToString();
  // The check loads the folder again by itself and prints to standard error, so the capture has to
  // begin before the call.
  testing::internal::CaptureStderr();
  int code = game::RunContentCheck(dir.path() + "/content");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(code, 0);
  EXPECT_NE(err.find("Chassis/RofRoot"), std::string::npos) << err;
}
