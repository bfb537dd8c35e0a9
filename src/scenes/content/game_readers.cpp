// Readers for the game's own components: the tractor profile and what the
// part templates carry (bumper mounts, roof and music-system heights,
// silencer mounts and moving accessories, tyres, spinners) and the driver.

#include "scenes/content/game_readers.h"

#include <functional>
#include <map>

#include "driving/character_manager.h"
#include "driving/extra_light_attach.h"
#include "platform/content/content_library.h"
#include "platform/content/content_template.h"
#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "vehicle/attachment_profiles.h"
#include "vehicle/silencer_attachment_mod.h"
#include "vehicle/tire_profile.h"
#include "vehicle/vehicle_profile.h"
#include "vehicle/wheel_spinner.h"

namespace game {

using eng::GameObject;
using eng::content::BuildContext;
using eng::content::ComponentStep;
using eng::content::ContentTemplate;
using eng::content::Fields;
using eng::content::NodeRef;

namespace {

// Returns the struct's defaults when the paint object is not valid, and keeps the default of any
// field left out.
ColorProfile ReadColorProfile(Fields& parent, const char* key) {
  ColorProfile p;
  Fields f = parent.Object(key, std::string("paint ") + key);
  if (!f.valid()) return p;
  p.color = f.Color("color", p.color);
  p.metalic = f.Float("metalic", p.metalic);
  p.roughness = f.Float("roughness", p.roughness);
  for (const char* k : {"metalic", "roughness"})
    if (f.Has(k)) {
      // The key is known to be present, so the fallback 0 is not used. Both ends are allowed: 0
      // and 1 pass, 1.2 is an error.
      float v = f.Float(k, 0);
      if (v < 0.f || v > 1.f) f.Error(k, "a paint finish is 0..1");
    }
  return p;
}

// A table left out gets the default levels, while a table that is present but has no usable level
// is an error.
std::vector<VehicleUpgradeProfile> ReadUpgrades(Fields& parent, const char* key) {
  if (!parent.Has(key)) return DefaultUpgradeLevels();
  std::vector<VehicleUpgradeProfile> out;
  for (Fields& level : parent.Objects(key, "upgrade level")) {
    // Broken levels are dropped, unlike broken list items, so the table gets shorter. With one bad
    // level out of five it has four, and ReadVehicleProfile may then also report tables of unequal
    // length.
    if (!level.valid()) continue;
    VehicleUpgradeProfile u;
    u.value = level.Float("value", 0);
    u.upgradeCost = level.Int("upgradeCost", 0);
    if (u.upgradeCost < 0) level.Error("upgradeCost", "a price cannot be negative");
    out.push_back(u);
  }
  if (out.empty()) parent.Error(key, "an upgrade table needs at least one level");
  return out;
}

// Names already taken by tractors of this library.
struct TakenNames {
  std::map<std::string, std::string> where;  // vehicleName -> "file path"
};

// The declared name of a list (lists do not know their own).
std::string ListName(eng::content::ContentLibrary& lib, const VehicleModificationProfile* list) {
  // Compares addresses, not contents, so two lists with equal items are still told apart. It
  // relies on Find handing back the same object that the tractor's reference points to, and gives
  // an empty string when no list matches.
  for (const std::string& n : lib.Names("itemLists"))
    if (lib.Find<VehicleModificationProfile>("itemLists", n).get() == list) return n;
  return {};
}

// What the slot a list is used for requires of it. Reported at the list, once.
void CheckListRole(eng::content::ContentLibrary& lib, const std::string& role, const VehicleModificationProfile& list) {
  std::string name = ListName(lib, &list);
  std::string file = lib.FileOf("itemLists", name);
  // JSON pointer to the items, to which the checks below add an index: item 2 of a list "A"
  // becomes /itemLists/A/items/2.
  std::string base = "/itemLists/" + name + "/items";
  // Asks for an index to exist, not for a length: need(2) fails on a list of two items, whose last
  // index is 1.
  auto need = [&](size_t index, const std::string& why) {
    if (list.items.size() <= index)
      lib.AddErrorOnce(file, base, "item " + std::to_string(index) + " is missing: " + why + " (used as " + role + ")");
  };
  // Stays quiet about an index beyond the end, because need() reports that case.
  auto needTemplate = [&](size_t index, const std::string& why) {
    if (index < list.items.size() && !list.items[index].itemTemplate)
      lib.AddErrorOnce(file, base + "/" + std::to_string(index),
                       "item " + std::to_string(index) + " needs an itemTemplate: " + why + " (used as " + role + ")");
  };
  // The callback returns an empty string when the template is fine, otherwise words that continue
  // the sentence "template 'name' ...". Items without a template are skipped, so a role that
  // cannot do without one must call needTemplate as well.
  auto eachTemplate = [&](const std::function<std::string(const ContentTemplate&)>& problem) {
    for (size_t i = 0; i < list.items.size(); ++i) {
      auto t = std::dynamic_pointer_cast<ContentTemplate>(list.items[i].itemTemplate);
      if (!t) continue;
      std::string p = problem(*t);
      if (!p.empty())
        lib.AddErrorOnce(file, base + "/" + std::to_string(i) + "/itemTemplate",
                         "template '" + t->name() + "' " + p + " (used as " + role + ")");
    }
  };
  // Holds for every role, so an empty list is refused in any slot. Roles not named below, such as
  // roofProfile, get this test alone.
  need(0, "a stored choice of 0 is used directly");
  if (role == "tireList") {
    need(2, "the rear axle starts on tyre 2");
    // Both tests are needed: this one catches tyres without a template, the next one templates
    // without a TireProfile.
    for (size_t i = 0; i < list.items.size(); ++i) needTemplate(i, "rims, spinners and LED rings sit on the tyre");
    eachTemplate([](const ContentTemplate& t) { return t.Count("TireProfile") ? "" : "has no TireProfile"; });
  } else if (role == "rimList") {
    need(2, "the rear axle starts on rim 2");
  } else if (role == "mudguardRodList") {
    need(1, "a new tractor shows mudguard rods 1");
  } else if (role == "silencerProfile") {
    for (size_t i = 0; i < list.items.size(); ++i) needTemplate(i, "a tractor always shows one silencer");
    eachTemplate([](const ContentTemplate& t) { return t.Count("SilencerProfile") ? "" : "has no SilencerProfile"; });
  } else if (role == "silencerAccessoriesList") {
    // There is no needTemplate here, so an accessory item without a template is accepted; one that
    // has a template must carry the component.
    eachTemplate([](const ContentTemplate& t) {
      return t.Count("SilencerAttachmentMod") ? "" : "has no SilencerAttachmentMod";
    });
  } else if (role == "wheelSpinnerList") {
    eachTemplate([](const ContentTemplate& t) { return t.Count("WheelSpinner") ? "" : "has no WheelSpinner"; });
  } else if (role == "bumperProfile" || role == "wooferProfile") {
    // Item 0 is exempt from this rule, and later items without a template are skipped.
    for (size_t i = 1; i < list.items.size(); ++i) {
      auto t = std::dynamic_pointer_cast<ContentTemplate>(list.items[i].itemTemplate);
      if (!t) continue;
      // Node 0 is the root, so -1 marks a child that was not found.
      int decal = -1, text = -1;
      // Looks at direct children of the root; a "Decal" one level deeper does not count.
      for (int c : t->Children(0)) {
        if (t->nodes()[c].name == "Decal") decal = c;
        if (t->nodes()[c].name == "Text") text = c;
      }
      std::string path = base + "/" + std::to_string(i) + "/itemTemplate";
      // The order matters: the TextMesh test indexes the nodes with text, which is valid only once
      // -1 has been ruled out.
      if (decal < 0 || text < 0)
        lib.AddErrorOnce(
            file, path,
            "template '" + t->name() + "' needs the direct children \"Decal\" and \"Text\" (used as " + role + ")");
      else if (!t->nodes()[text].Has("TextMesh"))
        lib.AddErrorOnce(file, path,
                         "template '" + t->name() + "': its \"Text\" child needs a TextMesh (used as " + role + ")");
    }
  }
}

// Works in two stages. Reading fills one Authored record and reports its problems against the
// file; the returned step then runs for a tractor being built and copies the record into a new
// VehicleProfile. Validation belongs in the first stage, because the step has no Fields to report
// through.
ComponentStep ReadVehicleProfile(Fields& f) {
  // Everything authored, read once; each copy gets the same values and its
  // own mount points.
  struct Authored {
    std::string vehicleName;
    int vehicleCost = 50000;
    bool isUnlocked = false;
    // Node references, not transforms: the nodes of a copy exist only while it is being built, so
    // the build step resolves these through its context.
    NodeRef bumperRoot, roofRoot, steeringRoot, playerRoot, leftHandIK, rightHandIK, leftLegIK, rightLegIK, headlight;
    std::vector<NodeRef> silencerRoot;
    // The arrays are tied to their keys by position alone. An entry added or moved must change in
    // the same place in the key table below and, for lists, colours and materials, in the pointer
    // table of the build step. For example, index 5 is tireList in all three.
    ModificationList lists[16];
    std::shared_ptr<EngineModificationProfile> engines;
    std::shared_ptr<HornModificationProfile> horns;
    ColorProfile colours[6];
    MaterialList materials[6];
    std::vector<VehicleUpgradeProfile> speed, handling, braking;
    int defaultEngineClip = 0;
    float rotAngle = 0;
    // Front scale, front width, rear scale, rear width, in the order of kWheel; these values stand
    // when the file gives none.
    float wheel[4] = {0.4f, 1.f, 0.611f, 1.f};
  };
  // These strings serve twice: as JSON keys and as the role CheckListRole compares against.
  // Renaming one here without changing it there would silently drop that slot's special rules.
  static const char* const kLists[16] = {"bumperProfile",
                                         "roofProfile",
                                         "wooferProfile",
                                         "steeringProfile",
                                         "silencerProfile",
                                         "tireList",
                                         "rimList",
                                         "wheelSpinnerList",
                                         "wheelLedList",
                                         "silencerAccessoriesList",
                                         "bumperAccessoriesList",
                                         "bumperAccessoriesFlagsList",
                                         "bumperChainsList",
                                         "frontIndicatorLightList",
                                         "rearIndicatorLightList",
                                         "mudguardRodList"};
  static const char* const kColours[6] = {"defaultRoofColor",   "defaultRimColor",    "defaultTireColor",
                                          "defaultBumperColor", "defaultWooferColor", "defaultSilencerColor"};
  static const char* const kMaterials[6] = {"roofMaterials",   "wheelMaterials",  "tireMaterials",
                                            "bumperMaterials", "wooferMaterials", "silencerMaterials"};
  static const char* const kWheel[4] = {"defaultWheelScaleFront", "defaultWheelWidthFront", "defaultWheelScaleRear",
                                        "defaultWheelWidthRear"};
  // Shared with the returned step, which keeps the record alive after this function has ended.
  auto a = std::make_shared<Authored>();
  if (f.Require("vehicleName")) a->vehicleName = f.String("vehicleName");
  // A key that is present but holds an empty string satisfies Has, so it needs its own error.
  if (f.Has("vehicleName") && a->vehicleName.empty()) f.Error("vehicleName", "a tractor needs a name");
  a->vehicleCost = f.Int("vehicleCost", a->vehicleCost);
  if (a->vehicleCost < 0) f.Error("vehicleCost", "a price cannot be negative");
  a->isUnlocked = f.Bool("isUnlocked", false);
  a->bumperRoot = f.Node("bumperRoot");
  a->roofRoot = f.Node("roofRoot");
  a->steeringRoot = f.Node("steeringRoot");
  a->silencerRoot = f.NodeList("silencerRoot");
  if (a->silencerRoot.size() > 4) f.Error("silencerRoot", "a tractor has at most 4 silencer mounts");
  // A reference may come back null, so the later uses test the pointer first.
  for (int i = 0; i < 16; ++i) a->lists[i] = f.Ref<VehicleModificationProfile>(kLists[i], "itemLists");
  a->engines = f.Ref<EngineModificationProfile>("engineSoundList", "engineSoundLists");
  a->horns = f.Ref<HornModificationProfile>("hornSoundList", "hornSoundLists");
  for (int i = 0; i < 6; ++i) a->colours[i] = ReadColorProfile(f, kColours[i]);
  for (int i = 0; i < 6; ++i) a->materials[i] = f.RefList<eng::Material>(kMaterials[i], "materials");
  a->speed = ReadUpgrades(f, "upgradeSpeedLvls");
  a->handling = ReadUpgrades(f, "upgradeHandlingLvls");
  a->braking = ReadUpgrades(f, "upgradeBrakingLvls");
  // A table left out has the default number of levels, so a tractor that writes out just one table
  // must match that number or write out all three.
  if (a->speed.size() != a->handling.size() || a->speed.size() != a->braking.size())
    f.Error("the three upgrade tables must have the same number of levels (the garage counts the speed table's)");
  a->playerRoot = f.Node("playerRoot");
  a->leftHandIK = f.Node("leftHandIK");
  a->rightHandIK = f.Node("rightHandIK");
  a->leftLegIK = f.Node("leftLegIK");
  a->rightLegIK = f.Node("rightLegIK");
  a->defaultEngineClip = f.Int("defaultEngineClip", 0);
  // Valid choices run from 0 to the size minus 1: a list of 3 accepts 0 to 2. An empty engine list
  // fails here for any choice, even the default 0.
  if (a->engines && (a->defaultEngineClip < 0 || a->defaultEngineClip >= static_cast<int>(a->engines->items.size())))
    f.Error("defaultEngineClip", "there is no engine sound " + std::to_string(a->defaultEngineClip) + " in the list");
  a->rotAngle = f.Float("rotAngle", 0);
  a->headlight = f.Node("realtime_headlight");
  // What every tractor must have: the start-up sequence and the slot
  // operations use all of it without asking.
  for (const char* k :
       {"bumperRoot", "roofRoot", "steeringRoot", "silencerRoot", "playerRoot", "leftHandIK", "rightHandIK",
        "leftLegIK", "rightLegIK", "realtime_headlight", "engineSoundList", "hornSoundList"})
    if (!f.Has(k)) f.Require(k);
  // All sixteen slots must name a list. A slot that offers nothing still needs one with an item 0,
  // since CheckListRole refuses empty lists.
  for (const char* k : kLists)
    if (!f.Has(k)) f.Require(k);
  if (f.Has("silencerRoot") && a->silencerRoot.empty()) f.Error("silencerRoot", "a tractor needs a silencer mount");
  // Runs for each tractor that uses the list, so a shared list is checked again each time;
  // AddErrorOnce keeps the messages from piling up.
  for (int i = 0; i < 16; ++i)
    if (a->lists[i]) CheckListRole(f.library(), kLists[i], *a->lists[i]);
  // Horns have no default index to check against the size, so an empty list needs this test of its
  // own.
  if (a->horns && a->horns->items.empty()) f.Error("hornSoundList", "the horn list needs at least one horn");
  // Empty names were reported above; leaving them out keeps two unnamed tractors from also being
  // reported as duplicates.
  if (!a->vehicleName.empty()) {
    // Kept in the library and not in a static, so loading the same content into another library
    // does not report its names as taken.
    auto& taken = f.library().ReaderState<TakenNames>().where;
    // emplace leaves an existing entry alone, so on a clash the second tractor gets the error and
    // it->second tells where the first one was declared.
    auto [it, added] = taken.emplace(a->vehicleName, f.file() + " " + f.path());
    // The name prefixes every stored key of the tractor: two tractors with one
    // name would share their purchases and paint.
    if (!added) f.Error("vehicleName", "the name '" + a->vehicleName + "' is already used by " + it->second);
  }
  // Whether the headlight node has a Light can only be told from the template's node list, which
  // is passed to the check, so the test is queued here instead of being made now.
  if (auto* tc = f.inTemplate()) {
    NodeRef light = a->headlight;
    // Copied because the check may run after this Fields object is gone.
    std::string file = f.file(), path = f.PathOf("realtime_headlight");
    tc->AddCheck(
        [light, file, path](const std::vector<eng::content::TemplateNode>& nodes, eng::content::ContentLibrary& lib) {
          // An unset or negative index is skipped, which keeps the node lookup within range.
          if (light.index && *light.index >= 0 && !nodes[*light.index].Has("Light"))
            lib.AddError(file, path, "the node '" + nodes[*light.index].name + "' has no light");
        });
  }
  for (int i = 0; i < 4; ++i) {
    // The error does not replace the value: a factor of 0 is stored as read, and the recorded
    // problem is what stops the game from starting.
    a->wheel[i] = f.Float(kWheel[i], a->wheel[i]);
    if (a->wheel[i] <= 0.f) f.Error(kWheel[i], "a tyre factor must be above 0");
  }

  // Captures the shared record, so copying the step copies a pointer. Plain values are copied into
  // the new profile, while the item and sound lists are shared between all copies of the tractor
  // and must not be changed through one of them.
  return [a](GameObject& go, const BuildContext& ctx) {
    auto* p = go.AddComponent<VehicleProfile>();
    p->vehicleName = a->vehicleName;
    p->vehicleCost = a->vehicleCost;
    p->isUnlocked = a->isUnlocked;
    // Gives the transform inside the copy being built, so two copies of a tractor do not share
    // mounts.
    p->bumperRoot = ctx.Transform(a->bumperRoot);
    p->roofRoot = ctx.Transform(a->roofRoot);
    p->steeringRoot = ctx.Transform(a->steeringRoot);
    for (const NodeRef& r : a->silencerRoot) p->silencerRoot.push_back(ctx.Transform(r));
    // Must keep the order of kLists. A swapped pair would still compile, as the entries have one
    // type, and would put one slot's items into another.
    ModificationList* lists[16] = {&p->bumperProfile,
                                   &p->roofProfile,
                                   &p->wooferProfile,
                                   &p->steeringProfile,
                                   &p->silencerProfile,
                                   &p->tireList,
                                   &p->rimList,
                                   &p->wheelSpinnerList,
                                   &p->wheelLedList,
                                   &p->silencerAccessoriesList,
                                   &p->bumperAccessoriesList,
                                   &p->bumperAccessoriesFlagsList,
                                   &p->bumperChainsList,
                                   &p->frontIndicatorLightList,
                                   &p->rearIndicatorLightList,
                                   &p->mudguardRodList};
    for (int i = 0; i < 16; ++i) *lists[i] = a->lists[i];
    p->engineSoundList = a->engines;
    p->hornSoundList = a->horns;
    // Same order as kColours.
    ColorProfile* colours[6] = {&p->defaultRoofColor,   &p->defaultRimColor,    &p->defaultTireColor,
                                &p->defaultBumperColor, &p->defaultWooferColor, &p->defaultSilencerColor};
    for (int i = 0; i < 6; ++i) *colours[i] = a->colours[i];
    // Same order as kMaterials.
    MaterialList* materials[6] = {&p->roofMaterials,   &p->wheelMaterials,  &p->tireMaterials,
                                  &p->bumperMaterials, &p->wooferMaterials, &p->silencerMaterials};
    for (int i = 0; i < 6; ++i) *materials[i] = a->materials[i];
    p->upgradeSpeedLvls = a->speed;
    p->upgradeHandlingLvls = a->handling;
    p->upgradeBrakingLvls = a->braking;
    p->playerRoot = ctx.Transform(a->playerRoot);
    p->leftHandIK = ctx.Transform(a->leftHandIK);
    p->rightHandIK = ctx.Transform(a->rightHandIK);
    p->leftLegIK = ctx.Transform(a->leftLegIK);
    p->rightLegIK = ctx.Transform(a->rightLegIK);
    p->defaultEngineClip = a->defaultEngineClip;
    p->rotAngle = a->rotAngle;
    // Indices follow kWheel: 0 and 1 are the front scale and width, 2 and 3 the rear ones.
    p->defaultWheelScaleFront = a->wheel[0];
    p->defaultWheelWidthFront = a->wheel[1];
    p->defaultWheelScaleRear = a->wheel[2];
    p->defaultWheelWidthRear = a->wheel[3];
    // The light sits on another node whose components may not have been added yet, so the lookup
    // waits until all are in place. Doing it at once could store null.
    if (GameObject* light = ctx.Object(a->headlight))
      ctx.AfterComponents([p, light] { p->realtime_headlight = light->GetComponent<eng::Light>(); });
  };
}

// None of the five mounts is required, so a bumper may leave out those it does not offer. The
// references are captured by value because the step outlives the Fields they were read from.
ComponentStep ReadBumperProfile(Fields& f) {
  NodeRef top = f.Node("topAttachRoot"), bottom = f.Node("bottomAttachRoot"), left = f.Node("leftFlagRoot"),
          right = f.Node("rightFlagRoot"), chains = f.Node("chainsRoot");
  return [=](GameObject& go, const BuildContext& ctx) {
    auto* b = go.AddComponent<BumperProfile>();
    b->topAttachRoot = ctx.Transform(top);
    b->bottomAttachRoot = ctx.Transform(bottom);
    b->leftFlagRoot = ctx.Transform(left);
    b->rightFlagRoot = ctx.Transform(right);
    b->chainsRoot = ctx.Transform(chains);
  };
}

ComponentStep ReadRoofProfile(Fields& f) {
  bool adjustable = f.Bool("isHeightAdjustable", false);
  return [=](GameObject& go, const BuildContext&) { go.AddComponent<RoofProfile>()->isHeightAdjustable = adjustable; };
}

// A music system that gives no offset gets 0.
ComponentStep ReadMusicSystem(Fields& f) {
  float offset = f.Float("roofHeightOffset", 0);
  return
      [=](GameObject& go, const BuildContext&) { go.AddComponent<MusicSystemDJProfile>()->roofHeightOffset = offset; };
}

// CheckListRole demands this component of each template in a silencerProfile list, and the mount
// is required here, so leaving out either one is reported.
ComponentStep ReadSilencerProfile(Fields& f) {
  NodeRef mount = f.Node("attachmentRoot");
  if (!f.Has("attachmentRoot")) f.Require("attachmentRoot");
  return [=](GameObject& go, const BuildContext& ctx) {
    go.AddComponent<SilencerProfile>()->attachmentRoot = ctx.Transform(mount);
  };
}

ComponentStep ReadSilencerAttachment(Fields& f) {
  NodeRef moving = f.Node("movementRoot");
  if (!f.Has("movementRoot")) f.Require("movementRoot");
  // The names must match the file's text exactly, including the spelling "ContinousRotation";
  // changing it here would break content that uses it. Without a type the part gets FixedRotation.
  auto type = f.Enum<SilencerAttachmentMoveType>("type",
                                                 {{"FixedRotation", SilencerAttachmentMoveType::FixedRotation},
                                                  {"ContinousRotation", SilencerAttachmentMoveType::ContinousRotation}},
                                                 SilencerAttachmentMoveType::FixedRotation);
  float value = f.Float("value", 0);
  float damp = f.Float("dampSpeed", 5.f);
  return [=](GameObject& go, const BuildContext& ctx) {
    auto* m = go.AddComponent<SilencerAttachmentMod>();
    m->movementRoot = ctx.Transform(moving);
    m->type = type;
    m->value = value;
    m->dampSpeed = damp;
  };
}

// Both nodes are required, while the two sizes fall back to 1 on all three axes.
ComponentStep ReadTireProfile(Fields& f) {
  NodeRef scale = f.Node("scaleTrans"), tire = f.Node("tireTrans");
  for (const char* k : {"scaleTrans", "tireTrans"})
    if (!f.Has(k)) f.Require(k);
  eng::vec3 rear = f.Vec3("defaultRearSize", eng::vec3(1)), front = f.Vec3("defaultFrontSize", eng::vec3(1));
  return [=](GameObject& go, const BuildContext& ctx) {
    auto* t = go.AddComponent<TireProfile>();
    t->scaleTrans = ctx.Transform(scale);
    t->tireTrans = ctx.Transform(tire);
    t->defaultRearSize = rear;
    t->defaultFrontSize = front;
  };
}

ComponentStep ReadExtraLight(Fields& f) {
  using T = ExtraLightAttach::LightType;
  // The text in the file must be one of these names; without the key the light counts as a
  // HeadLight.
  T type = f.Enum<T>("lightType",
                     {{"HeadLight", T::HeadLight},
                      {"BrakeLight", T::BrakeLight},
                      {"ReverseLight", T::ReverseLight},
                      {"Indicator", T::Indicator},
                      {"ParkLight", T::ParkLight},
                      {"HighBeamHeadLight", T::HighBeamHeadLight},
                      {"External", T::External}},
                     T::HeadLight);
  float inertia = f.Float("inertia", 1.f);
  int refreshRate = f.Int("refreshRate", 30);
  float flareBrightness = f.Float("flareBrightness", 1.5f);
  if (refreshRate <= 0) f.Error("refreshRate", "the flare refresh rate must be above 0 per second");
  return [=](GameObject& go, const BuildContext&) {
    auto* l = go.AddComponent<ExtraLightAttach>();
    l->lightType = type;
    l->inertia = inertia;
    // A bad rate was reported above, but the component still gets a usable one: -5 in the file
    // gives an error and a rate of 30 here.
    l->refreshRate = refreshRate > 0 ? refreshRate : 30;
    l->flareBrightness = flareBrightness;
  };
}

}  // namespace

// The names are what templates write for their components and also what the Has and Count checks
// in CheckListRole and CheckGameContent ask for, so a rename has to reach those too.
void RegisterGameComponentReaders(eng::content::ContentLibrary& library) {
  auto& r = library.components();
  r.Add("VehicleProfile", ReadVehicleProfile);
  r.Add("BumperProfile", ReadBumperProfile);
  r.Add("RoofProfile", ReadRoofProfile);
  r.Add("MusicSystemDJProfile", ReadMusicSystem);
  r.Add("SilencerProfile", ReadSilencerProfile);
  r.Add("SilencerAttachmentMod", ReadSilencerAttachment);
  r.Add("TireProfile", ReadTireProfile);
  // Has no fields to read, but must be registered so that templates can carry it: CheckListRole
  // requires it on the templates of a wheelSpinnerList.
  r.Add("WheelSpinner", [](Fields&) -> ComponentStep {
    return [](GameObject& go, const BuildContext&) { go.AddComponent<WheelSpinner>(); };
  });
  r.Add("ExtraLightAttach", ReadExtraLight);
  // Also without fields; CheckGameContent refuses a driver template that lacks it.
  r.Add("CharacterManager", [](Fields&) -> ComponentStep {
    return [](GameObject& go, const BuildContext&) { go.AddComponent<CharacterManager>(); };
  });
}

}  // namespace game
