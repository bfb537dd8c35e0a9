#pragma once
// A small tractor built in C++ for the profile's tests and benchmarks: every
// mount point, a few items per list, and part templates whose own local
// placement is deliberately off (raised, turned, doubled in size) so the
// placement resets show. Each placed copy is named after its list and
// index ("bumper_2"), which is what the tests look for.
//
// Header-only so the benchmarks (which do not link the test sources) can
// use it too.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_factory.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_wheel.h"
#include "playerdata/constants.h"
#include "support/game_fixture.h"
#include "vehicle/attachment_profiles.h"
#include "vehicle/silencer_attachment_mod.h"
#include "vehicle/tire_profile.h"
#include "vehicle/vehicle_modification_profile.h"
#include "vehicle/vehicle_profile.h"
#include "vehicle/wheel_spinner.h"

namespace tractor_fixture {

using game::VehicleModificationProfile;
using game::VehicleProfile;
using List = std::shared_ptr<VehicleModificationProfile>;

// The template's own placement of every part, which the resets undo.
inline const eng::vec3 kPartPosition{0.f, 0.5f, 0.25f};
inline const eng::vec3 kPartEuler{0.f, 30.f, 0.f};
inline const eng::vec3 kPartScale{2.f, 2.f, 2.f};

inline eng::GameObject* Child(eng::Transform* parent, const std::string& name, eng::vec3 pos = eng::vec3(0.f)) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(pos);
  return go;
}

using Extra = std::function<void(eng::GameObject*)>;

inline std::shared_ptr<eng::Template> Part(const std::string& name, Extra extra = {}) {
  return std::make_shared<eng::FunctionTemplate>(name, [name, extra](eng::Transform* parent) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(kPartPosition);
    go->transform()->SetLocalEulerAngles(kPartEuler);
    go->transform()->SetLocalScale(kPartScale);
    if (extra) extra(go);
    return go;
  });
}

// A list of `count` items named prefix_i; item i has no template when
// `empty(i)`.
inline List MakeList(const std::string& prefix, int count, std::function<bool(int)> empty = {},
                     std::function<Extra(int)> extra = {}) {
  auto list = std::make_shared<VehicleModificationProfile>();
  list->listName = prefix;
  for (int i = 0; i < count; ++i) {
    game::VehicleModificationItem item;
    item.name = prefix + " " + std::to_string(i);
    item.price = 100 * i;
    if (!empty || !empty(i)) item.itemTemplate = Part(prefix + "_" + std::to_string(i), extra ? extra(i) : Extra{});
    list->items.push_back(std::move(item));
  }
  return list;
}

inline void AddDecalChildren(eng::GameObject* go) {
  Child(go->transform(), "Decal");
  eng::GameObject* text = Child(go->transform(), "Text");
  text->AddComponent<eng::TextMesh>();
}

struct Content {
  List bumpers, roofs, woofers, steerings, silencers, tires, rims, spinners, leds, silencerAccessories,
      bumperAccessories, flags, chains, frontLights, rearLights, mudguards;
  game::MaterialList roofMats, rimMats, tireMats, bumperMats, wooferMats, silencerMats;
  std::shared_ptr<game::EngineModificationProfile> engines;
  std::shared_ptr<game::HornModificationProfile> horns;
};

inline std::shared_ptr<eng::AudioClip> Clip(const std::string& name) {
  return eng::AudioClip::FromSamples(name, 1, 8000, std::vector<float>(800, 0.f));
}

inline std::shared_ptr<eng::Material> MakeMaterial(const std::string& name) {
  auto m = eng::Material::Create("Standard");
  m->name = name;
  return m;
}

// A drawn part: a small box with the given shared materials.
inline void Draw(eng::GameObject* go, const game::MaterialList& materials) {
  static const auto box = eng::Meshes::Box({0.2f, 0.2f, 0.2f});
  auto* r = go->AddComponent<eng::MeshRenderer>();
  r->SetMesh(box);
  r->SetSharedMaterials(materials);
}

inline Content MakeContent() {
  Content c;
  auto none0 = [](int i) { return i == 0; };
  c.roofMats = {MakeMaterial("roof")};
  c.rimMats = {MakeMaterial("rim")};
  c.tireMats = {MakeMaterial("tire")};
  c.bumperMats = {MakeMaterial("bumper")};
  c.wooferMats = {MakeMaterial("woofer")};
  c.silencerMats = {MakeMaterial("silencer"), MakeMaterial("silencerTip")};
  // Bumpers: 0 empty; 1, 2 with every mount and decal children; 3 without a BumperProfile.
  c.bumpers = MakeList("bumper", 4, none0, [](int i) -> Extra {
    return [i](eng::GameObject* go) {
      if (i == 3) return;
      auto* bp = go->AddComponent<game::BumperProfile>();
      bp->topAttachRoot = Child(go->transform(), "Top", {0, 0.4f, 0})->transform();
      bp->bottomAttachRoot = Child(go->transform(), "Bottom", {0, -0.4f, 0})->transform();
      bp->leftFlagRoot = Child(go->transform(), "FlagL", {-0.5f, 0.4f, 0})->transform();
      bp->rightFlagRoot = Child(go->transform(), "FlagR", {0.5f, 0.4f, 0})->transform();
      bp->chainsRoot = Child(go->transform(), "Chains", {0, -0.2f, 0.1f})->transform();
      AddDecalChildren(go);
    };
  });
  // Roofs: 0 empty; 1 raisable; 2 fixed; 3 without a RoofProfile.
  c.roofs = MakeList("roof", 4, none0, [](int i) -> Extra {
    return [i](eng::GameObject* go) {
      if (i == 3) return;
      go->AddComponent<game::RoofProfile>()->isHeightAdjustable = (i == 1);
    };
  });
  // Music systems: 0 empty; 1 and 2 push a raisable roof to different heights; 3 has no MusicSystemDJProfile.
  c.woofers = MakeList("woofer", 4, none0, [](int i) -> Extra {
    return [i](eng::GameObject* go) {
      AddDecalChildren(go);
      if (i == 3) return;
      go->AddComponent<game::MusicSystemDJProfile>()->roofHeightOffset = i == 1 ? 0.8f : 1.2f;
    };
  });
  c.steerings = MakeList("steering", 3);
  // Silencers: every model has a template and an accessory mount.
  c.silencers = MakeList("silencer", 3, {}, [mats = c.silencerMats](int) -> Extra {
    return [mats](eng::GameObject* go) {
      Draw(go, mats);
      go->AddComponent<game::SilencerProfile>()->attachmentRoot =
          Child(go->transform(), "Attach", {0, 0.6f, 0})->transform();
    };
  });
  c.silencerAccessories = MakeList("silencerAcc", 3, none0, [](int i) -> Extra {
    return [i](eng::GameObject* go) {
      auto* mod = go->AddComponent<game::SilencerAttachmentMod>();
      mod->movementRoot = Child(go->transform(), "Fan")->transform();
      mod->type = i == 1 ? game::SilencerAttachmentMoveType::FixedRotation
                         : game::SilencerAttachmentMoveType::ContinousRotation;
      mod->value = 90.f;
    };
  });
  // Tyres: every item has a template (0 and 2 are the axle defaults).
  c.tires = MakeList("tire", 4, {}, [mats = c.tireMats](int) -> Extra {
    return [mats](eng::GameObject* go) {
      Draw(go, mats);
      auto* tp = go->AddComponent<game::TireProfile>();
      eng::GameObject* scale = Child(go->transform(), "Scale");
      tp->scaleTrans = scale->transform();
      tp->tireTrans = Child(scale->transform(), "Turn")->transform();
      tp->defaultFrontSize = {1.f, 1.f, 0.8f};
      tp->defaultRearSize = {1.5f, 1.5f, 1.2f};
    };
  });
  c.rims = MakeList("rim", 4, {}, [mats = game::MaterialList{c.rimMats[0], c.tireMats[0]}](int) -> Extra {
    // A rim drawn with its paint and, on a second slot, the tyre's rubber.
    return [mats](eng::GameObject* go) { Draw(go, mats); };
  });
  c.spinners = MakeList("spinner", 3, none0, [](int) -> Extra {
    return [](eng::GameObject* go) { go->AddComponent<game::WheelSpinner>(); };
  });
  c.leds = MakeList("led", 3, none0);
  c.bumperAccessories = MakeList("bumperAcc", 3, none0);
  c.flags = MakeList("flag", 3, none0);
  c.chains = MakeList("chains", 3, none0);
  c.frontLights = MakeList("frontLight", 3, none0);
  c.rearLights = MakeList("rearLight", 3, none0);
  c.mudguards = MakeList("mudguard", 3, none0);
  c.engines = std::make_shared<game::EngineModificationProfile>();
  for (int i = 0; i < 4; ++i) {
    game::EngineModificationItem e;
    e.name = "engine " + std::to_string(i);
    e.highClip = Clip("engineHigh_" + std::to_string(i));
    e.idleClip = Clip("engineIdle_" + std::to_string(i));
    e.minPitch = 0.5f + 0.1f * i;
    e.maxPitch = 1.5f + 0.1f * i;
    e.minVolume = 0.1f * i;
    e.maxVolume = 0.6f + 0.1f * i;
    e.idleVolume = 0.4f + 0.1f * i;
    c.engines->items.push_back(e);
  }
  c.horns = std::make_shared<game::HornModificationProfile>();
  for (int i = 0; i < 3; ++i) {
    game::HornModificationItem h;
    h.name = "horn " + std::to_string(i);
    h.clip = Clip("horn_" + std::to_string(i));
    c.horns->items.push_back(h);
  }
  return c;
}

inline const char* const kWheelNames[4] = {"FL", "FR", "RL", "RR"};

struct TractorOptions {
  std::string vehicleName = "TestTractor";
  bool isUnlocked = false;
  int silencerMounts = 4;
  bool chassisOffset = true;
  int defaultEngineClip = 1;
  bool profileFirst = false;  // the profile before the controller on the root (creation order)
  float maxspeed = 40.f;      // km/h, the template's top speed
};

// The tractor template: profile fields are set while the tree is built,
// before creation runs, as content does.
inline std::shared_ptr<eng::Template> MakeTractor(const Content& c, TractorOptions o = {}) {
  return std::make_shared<eng::FunctionTemplate>(o.vehicleName, [c, o](eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create(o.vehicleName, parent);
    eng::Transform* rt = root->transform();
    // Held still: the tests look at the look, not at the driving.
    root->AddComponent<eng::Rigidbody>()->SetKinematic(true);
    VehicleProfile* p = o.profileFirst ? root->AddComponent<VehicleProfile>() : nullptr;
    auto* vc = root->AddComponent<eng::VehicleController>();
    vc->maxspeed = o.maxspeed;
    vc->runEngineAtAwake = false;
    if (!p) p = root->AddComponent<VehicleProfile>();
    p->vehicleName = o.vehicleName;
    p->isUnlocked = o.isUnlocked;
    eng::Transform* pivot = o.chassisOffset ? Child(rt, "ChassisOffset", {0, 0.6f, 1.0f})->transform() : rt;
    Child(pivot, "FL_WheelOffset", {-0.8f, -0.2f, 0.4f});
    Child(pivot, "FR_WheelOffset", {0.8f, -0.2f, 0.4f});
    eng::GameObject* chassis = Child(rt, "Chassis", {0, 0.8f, 0});
    Draw(chassis, c.bumperMats);
    vc->chassis = chassis;
    eng::GameObject* lamp = Child(rt, "Headlight", {0, 1.2f, 2.1f});
    lamp->AddComponent<eng::Light>()->type = eng::LightType::Spot;
    p->realtime_headlight = lamp->GetComponent<eng::Light>();
    p->bumperRoot = Child(rt, "BumperRoot", {0, 0.7f, 2.0f})->transform();
    p->roofRoot = Child(rt, "RoofRoot", {0, 2.0f, -0.3f})->transform();
    p->steeringRoot = Child(rt, "SteeringRoot", {0, 1.4f, 0.2f})->transform();
    for (int k = 0; k < o.silencerMounts; ++k)
      p->silencerRoot.push_back(Child(rt, "SilencerRoot" + std::to_string(k), {0.3f * k, 1.6f, 1.2f})->transform());
    eng::GameObject* wheels = Child(rt, "Wheels");
    eng::GameObject* models = Child(rt, "WheelModels");
    const eng::vec3 wheelPos[4] = {{-0.8f, 0.6f, 1.4f}, {0.8f, 0.6f, 1.4f}, {-0.9f, 0.9f, -0.8f}, {0.9f, 0.9f, -0.8f}};
    eng::Ref<eng::VehicleWheel>* colliders[4] = {&vc->FrontLeftWheelCollider, &vc->FrontRightWheelCollider,
                                                 &vc->RearLeftWheelCollider, &vc->RearRightWheelCollider};
    eng::Ref<eng::Transform>* modelSlots[4] = {&vc->FrontLeftWheelTransform, &vc->FrontRightWheelTransform,
                                               &vc->RearLeftWheelTransform, &vc->RearRightWheelTransform};
    for (int w = 0; w < 4; ++w) {
      eng::GameObject* wheelObject = Child(wheels->transform(), kWheelNames[w], wheelPos[w]);
      auto* wc = wheelObject->AddComponent<eng::WheelCollider>();
      wc->radius = w < 2 ? 0.45f : 0.75f;
      wc->suspensionDistance = 0.25f;
      wc->suspensionSpring = eng::JointSpring{90000.f, 8000.f, 0.5f};
      auto* vw = wheelObject->AddComponent<eng::VehicleWheel>();
      // The model's placeholder wheel, drawn until the profile takes the slot over.
      eng::GameObject* model =
          Child(models->transform(), std::string("WheelModel_") + kWheelNames[w], wheelPos[w] - eng::vec3(0, 0.2f, 0));
      model->transform()->SetLocalScale({0.7f, 0.7f, 0.7f});
      model->AddComponent<eng::MeshRenderer>()->SetMesh(eng::Meshes::Box({0.4f, 1, 1}));
      vw->wheelModel = model->transform();
      vw->canSteer = w < 2;
      *colliders[w] = vw;
      *modelSlots[w] = model->transform();
    }
    p->bumperProfile = c.bumpers;
    p->roofProfile = c.roofs;
    p->wooferProfile = c.woofers;
    p->steeringProfile = c.steerings;
    p->silencerProfile = c.silencers;
    p->tireList = c.tires;
    p->rimList = c.rims;
    p->wheelSpinnerList = c.spinners;
    p->wheelLedList = c.leds;
    p->silencerAccessoriesList = c.silencerAccessories;
    p->bumperAccessoriesList = c.bumperAccessories;
    p->bumperAccessoriesFlagsList = c.flags;
    p->bumperChainsList = c.chains;
    p->frontIndicatorLightList = c.frontLights;
    p->rearIndicatorLightList = c.rearLights;
    p->mudguardRodList = c.mudguards;
    p->engineSoundList = c.engines;
    p->hornSoundList = c.horns;
    p->defaultEngineClip = o.defaultEngineClip;
    p->rotAngle = -20.f;
    p->defaultRoofColor = {{0.8f, 0.1f, 0.1f, 1.f}, 0.1f, 0.6f};
    p->defaultRimColor = {{0.9f, 0.9f, 0.2f, 1.f}, 0.5f, 0.7f};
    p->defaultTireColor = {{0.1f, 0.1f, 0.1f, 1.f}, 0.f, 0.2f};
    p->defaultBumperColor = {{0.2f, 0.2f, 0.8f, 1.f}, 0.3f, 0.5f};
    p->defaultWooferColor = {{0.1f, 0.6f, 0.1f, 1.f}, 0.2f, 0.4f};
    p->defaultSilencerColor = {{0.7f, 0.7f, 0.7f, 1.f}, 0.9f, 0.9f};
    p->roofMaterials = c.roofMats;
    p->wheelMaterials = c.rimMats;
    p->tireMaterials = c.tireMats;
    p->bumperMaterials = c.bumperMats;
    p->wooferMaterials = c.wooferMats;
    p->silencerMaterials = c.silencerMats;
    return root;
  });
}

// The names of the children of `t`, in order.
inline std::vector<std::string> ChildNames(const eng::Transform* t) {
  std::vector<std::string> names;
  if (t)
    for (eng::Transform* child : t->children()) names.push_back(child->gameObject()->name());
  return names;
}

// The test base of the profile suites: a headless game, the small content
// set, and spawning a started copy of the test tractor.
class TractorTest : public ::testing::Test {
 protected:
  testing_support::GameFixture game{testing_support::FixtureOptions{.gameScenes = false, .runObjects = false}};
  Content content = MakeContent();

  // A started tractor copy (its start-up sequence has run).
  VehicleProfile* Spawn(TractorOptions o = {}) {
    eng::GameObject* go = eng::Instantiate(*MakeTractor(content, o));
    game.StepFrames(1);
    return go->GetComponent<VehicleProfile>();
  }
  static std::string K(const char* suffix, const char* name = "TestTractor") { return game::VehicleKey(name, suffix); }
};

}  // namespace tractor_fixture
