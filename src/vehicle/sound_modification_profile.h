#pragma once
// Engine and horn sound lists. Like the part lists they are shared assets;
// the profile hands their clips to the tractor's controller.

#include <memory>
#include <string>
#include <vector>

namespace eng {
class AudioClip;
class Texture;
}  // namespace eng

namespace game {

struct EngineModificationItem {
  std::string name;
  std::shared_ptr<eng::Texture> icon;
  bool isUnlocked = false;  // authored only
  int price = 0;
  std::shared_ptr<eng::AudioClip> idleClip;  // idle loop
  std::shared_ptr<eng::AudioClip> highClip;  // running loop; also the garage's sample
  float idleVolume = 0.85f;                  // 0..1
  float minPitch = 0.75f;                    // running pitch at idle engine speed
  float maxPitch = 1.75f;                    // running pitch at top engine speed
  float minVolume = 0.05f;                   // running volume at the low end, 0..1
  float maxVolume = 0.85f;                   // running volume at the high end, 0..1
};

struct EngineModificationProfile {
  std::string listName;
  std::vector<EngineModificationItem> items;
};

struct HornModificationItem {
  std::string name;
  std::shared_ptr<eng::Texture> icon;
  bool isUnlocked = false;  // authored only
  int price = 0;
  std::shared_ptr<eng::AudioClip> clip;
};

struct HornModificationProfile {
  std::string listName;
  std::vector<HornModificationItem> items;
};

}  // namespace game
