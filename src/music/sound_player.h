#pragma once
// The player's own music while driving: the mp3 files in the data folder's
// "User Music" folder, listed once when the scene starts, loaded one at a
// time off the main thread and played through the "Music" mixer group, with
// play/pause, next and previous. After a song has played for its length (in
// game time) the next one starts, round the list. Without songs the controls
// are hidden.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace eng {
class AudioSource;
namespace ui {
struct Sprite;
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace game {

class SoundPlayer final : public eng::Component {
 public:
  eng::Ref<eng::GameObject> musicPlayerRoot;  // the controls; hidden when no song is found
  std::shared_ptr<eng::ui::Sprite> playSprite, pauseSprite;
  eng::Ref<eng::ui::Image> playImage;  // the play/pause button's picture
  eng::Ref<eng::AudioSource> audioSource;
  std::string soundPath;  // data folder + "/User Music/"
  int64_t totalFiles = 0;
  std::vector<std::string> songList;  // file names, in the order the folder lists them
  int32_t songIndex = 0;
  bool debug = false;
  float currentClipLength = 0;  // seconds
  eng::RoutineHandle playEnum;
  bool isPlaying = false;
  bool isFirstPlay = true;
  bool hasUi = false;
  eng::Ref<eng::ui::Text> songNameText;  // the current song's name, when the panel shows one

  void Awake() override;
  void Start() override;

  void Play();
  void Next();
  void Prev();
  void LoadAudio(const std::string& musicName, bool playOnLoad);
  void PlayWithNext();
  int64_t DirCount(const std::string& folder);

  // The folder the player puts songs in, for the screens that tell them.
  static std::string MusicFolder();
  // The song whose load finished last (empty before the first).
  const std::string& loadedSong() const { return loadedSong_; }

 private:
  eng::Routine LoadRoutine(std::string musicName, bool playOnLoad, uint64_t generation);
  eng::Routine PlayRoutine();
  void Debug(const std::string& line) const;
  void ShowSongName();
  uint64_t loadGeneration_ = 0;  // only the latest load may replace the clip
  bool loading_ = false;
  bool playWhenLoaded_ = false;  // play pressed before the first song had loaded
  std::string loadedSong_;
};

}  // namespace game
