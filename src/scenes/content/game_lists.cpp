// The game's list kinds: a slot's items, the engine and horn sounds, the
// tractor list; and sound clips by recipe name.

#include "platform/audio/audio_clip.h"
#include "platform/content/content_library.h"
#include "platform/content/content_template.h"
#include "platform/core/assets.h"
#include "platform/core/paths.h"
#include "platform/render/texture.h"
#include "scenes/content/game_readers.h"
#include "vehicle/sound_modification_profile.h"
#include "vehicle/vehicle_modification_profile.h"

namespace game {

using eng::content::ContentTemplate;
using eng::content::Fields;

namespace {

// Fields every item kind shares: name, icon, isUnlocked, price.
template <class Item>
void ReadItemBasics(Fields& f, Item& item) {
  // Works on any item struct with these four fields. Problems are recorded and reading goes on, so
  // one pass can report a missing name, an unreadable icon and a negative price together.
  item.name = f.String("name");
  if (!f.Has("name")) f.Require("name");
  // An icon is optional. Its path is relative to the library's file root, and a picture that fails
  // to load leaves the icon null with an error.
  if (f.Has("icon")) {
    std::string file = f.String("icon");
    item.icon = eng::Texture::LoadPNG(eng::Paths::Join(f.library().fileRoot(), file));
    if (!item.icon) f.Error("icon", "cannot read the picture '" + file + "'");
  }
  item.isUnlocked = f.Bool("isUnlocked", false);
  item.price = f.Int("price", 0);
  if (item.price < 0) f.Error("price", "a price cannot be negative");
}

std::shared_ptr<VehicleModificationProfile> ReadItemList(Fields& f, const std::string& name) {
  auto list = std::make_shared<VehicleModificationProfile>();
  // Without a listName the list shows the name it is declared under.
  list->listName = f.String("listName", name);
  if (!f.Has("items")) f.Require("items");
  for (Fields& i : f.Objects("items", "item")) {
    // Items are addressed by position, so a broken entry is stored with default values instead of
    // being dropped. If entry 1 of 3 is broken, entry 2 stays at index 2, where the rear axle's
    // starting tyre is expected.
    VehicleModificationItem item;
    if (i.valid()) {
      ReadItemBasics(i, item);
      // May stay null: whether an item needs a template depends on the slot using the list, which
      // CheckListRole decides later.
      item.itemTemplate = i.Ref<ContentTemplate>("itemTemplate", "templates");
    }
    list->items.push_back(std::move(item));  // an invalid entry still holds its place
  }
  return list;
}

std::shared_ptr<EngineModificationProfile> ReadEngineList(Fields& f, const std::string& name) {
  auto list = std::make_shared<EngineModificationProfile>();
  list->listName = f.String("listName", name);
  if (!f.Has("items")) f.Require("items");
  for (Fields& i : f.Objects("items", "engine sound")) {
    EngineModificationItem item;
    if (i.valid()) {
      ReadItemBasics(i, item);
      for (const char* k : {"idleClip", "highClip"})
        if (!i.Has(k)) i.Require(k);
      item.idleClip = i.Ref<eng::AudioClip>("idleClip", "sounds");
      item.highClip = i.Ref<eng::AudioClip>("highClip", "sounds");
      // The struct's own initial values serve as defaults, so a key left out keeps them.
      item.idleVolume = i.Float("idleVolume", item.idleVolume);
      item.minPitch = i.Float("minPitch", item.minPitch);
      item.maxPitch = i.Float("maxPitch", item.maxPitch);
      item.minVolume = i.Float("minVolume", item.minVolume);
      item.maxVolume = i.Float("maxVolume", item.maxVolume);
      // Equal pitches pass, such as 0.8 and 0.8; a minPitch of 0, or 1.2 with a maxPitch of 1.0,
      // is an error.
      if (item.minPitch <= 0.f || item.maxPitch < item.minPitch)
        i.Error("pitches run from minPitch (above 0) up to maxPitch");
    }
    list->items.push_back(std::move(item));
  }
  return list;
}

// An empty horn list passes here and is rejected by ReadVehicleProfile once a tractor uses it.
std::shared_ptr<HornModificationProfile> ReadHornList(Fields& f, const std::string& name) {
  auto list = std::make_shared<HornModificationProfile>();
  list->listName = f.String("listName", name);
  if (!f.Has("items")) f.Require("items");
  for (Fields& i : f.Objects("items", "horn")) {
    HornModificationItem item;
    if (i.valid()) {
      ReadItemBasics(i, item);
      if (!i.Has("clip")) i.Require("clip");
      item.clip = i.Ref<eng::AudioClip>("clip", "sounds");
    }
    list->items.push_back(std::move(item));
  }
  return list;
}

// An empty array is not reported here; CheckGameContent does that for the list named "Tractors".
std::shared_ptr<VehicleListSO> ReadVehicleList(Fields& f, const std::string&) {
  auto list = std::make_shared<VehicleListSO>();
  if (!f.Has("vehicleTemplates")) f.Require("vehicleTemplates");
  for (auto& t : f.RefList<ContentTemplate>("vehicleTemplates", "templates")) list->vehicleTemplates.push_back(t);
  return list;
}

}  // namespace

// The first string of each kind is also the key used by Find, Ref, Names and FileOf and in the
// error paths, so renaming one means changing those places too.
void RegisterGameListKinds(eng::content::ContentLibrary& library) {
  library.AddKind<VehicleModificationProfile>("itemLists", "item list", ReadItemList);
  library.AddKind<EngineModificationProfile>("engineSoundLists", "engine sound list", ReadEngineList);
  library.AddKind<HornModificationProfile>("hornSoundLists", "horn list", ReadHornList);
  library.AddKind<VehicleListSO>("vehicleLists", "tractor list", ReadVehicleList);
}

}  // namespace game
