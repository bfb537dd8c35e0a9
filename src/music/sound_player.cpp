#include "music/sound_player.h"

#include <algorithm>
#include <filesystem>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_request.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

namespace {
// A song that reports no length (a broken file, a zero-length clip) still
// waits this long before the next one, so a folder of bad files cannot make
// the player load a new song every frame.
constexpr float kShortestSong = 1.f;
}  // namespace

std::string SoundPlayer::MusicFolder() { return eng::Paths::persistentDataPath() + "/User Music/"; }

void SoundPlayer::Debug(const std::string& line) const {
  if (debug) eng::Log::Info(line);
}

void SoundPlayer::Awake() {
  audioSource = gameObject()->AddComponent<eng::AudioSource>();
  audioSource->SetPlayOnAwake(false);
  audioSource->SetLoop(false);
  soundPath = MusicFolder();
  Debug("asset path: " + soundPath);
  totalFiles = DirCount(soundPath);
  if (totalFiles > 0)
    LoadAudio(songList[static_cast<size_t>(songIndex)], false);
  else if (musicPlayerRoot)
    musicPlayerRoot->SetActive(false);
  if (auto mixer = eng::Assets::Load<eng::AudioMixer>("Mixers/mainAudioMixer")) {
    auto groups = mixer->FindMatchingGroups("Music");
    if (!groups.empty()) audioSource->SetOutputAudioMixerGroup(groups.front());
  }
}

void SoundPlayer::Start() { hasUi = pauseSprite && playSprite && playImage; }

int64_t SoundPlayer::DirCount(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return 0;
  int64_t count = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    // The extension, case as written: ".mp3" counts, ".MP3" does not.
    if (it->path().extension().string().find("mp3") == std::string::npos) continue;
    songList.push_back(name);
    ++count;
    Debug("music found: " + name + "\n" + it->path().string());
  }
  return count;
}

void SoundPlayer::LoadAudio(const std::string& musicName, bool playOnLoad) {
  StartRoutine(LoadRoutine(musicName, playOnLoad, ++loadGeneration_));
}

eng::Routine SoundPlayer::LoadRoutine(std::string musicName, bool playOnLoad, uint64_t generation) {
  loading_ = true;
  // The address is for the log; the request opens the file by its path, so
  // names with spaces, '#', '%' or any letters load as they are.
  const std::string path = (std::filesystem::path(soundPath) / musicName).string();
  Debug("loading music: file://" + path);
  auto request = eng::AudioClipRequest::GetAudioClip(path, eng::AudioFileType::Mpeg);
  request->streamAudio = true;
  co_await request->SendWebRequest();
  // A newer Next / Prev press owns the player now; this song came too late.
  if (generation != loadGeneration_) co_return;
  loading_ = false;
  if (request->result() == eng::AudioClipRequest::Result::ConnectionError) {
    eng::Log::Error(request->error());
    co_return;
  }
  std::shared_ptr<eng::AudioClip> clip = request->clip();
  clip->SetName(musicName);
  audioSource->SetClip(clip);
  loadedSong_ = musicName;
  ShowSongName();
  Debug("Audio Loaded: " + clip->name());
  if (playOnLoad || playWhenLoaded_) {
    playWhenLoaded_ = false;
    PlayWithNext();
  }
}

void SoundPlayer::ShowSongName() {
  if (!songNameText) return;
  std::string shown = std::filesystem::path(loadedSong_).stem().string();
  songNameText->text = shown;
}

void SoundPlayer::PlayWithNext() {
  Debug("total songs: " + std::to_string(totalFiles));
  if (playEnum) StopRoutine(playEnum);
  playEnum = StartRoutine(PlayRoutine());
}

eng::Routine SoundPlayer::PlayRoutine() {
  Debug("song started /PLAY ENUM");
  currentClipLength = audioSource->clip() ? audioSource->clip()->length() : 0.f;
  audioSource->Play();
  isPlaying = true;
  co_await eng::WaitForSeconds{std::max(currentClipLength, kShortestSong)};
  Debug("last song finished at: " + std::to_string(currentClipLength) + " load next");
  Next();
}

void SoundPlayer::Play() {
  Debug("Play Button Pressed");
  if (isPlaying) {
    audioSource->Pause();
    isPlaying = false;
    if (hasUi) playImage->sprite = playSprite;
    return;
  }
  if (isFirstPlay) {
    // Pressed before the first song finished loading: it starts the moment
    // it is ready instead of playing silence.
    if (loading_ || !audioSource->clip())
      playWhenLoaded_ = true;
    else
      PlayWithNext();
    isFirstPlay = false;
  } else {
    audioSource->UnPause();
  }
  isPlaying = true;
  if (hasUi) playImage->sprite = pauseSprite;
}

void SoundPlayer::Next() {
  Debug("Next Button Pressed");
  if (songList.empty()) return;
  songIndex = songIndex + 1 < static_cast<int32_t>(songList.size()) ? songIndex + 1 : 0;
  LoadAudio(songList[static_cast<size_t>(songIndex)], true);
}

void SoundPlayer::Prev() {
  Debug("Prev Button Pressed");
  if (songList.empty()) return;
  songIndex = songIndex <= 0 ? static_cast<int32_t>(songList.size()) - 1 : songIndex - 1;
  LoadAudio(songList[static_cast<size_t>(songIndex)], true);
}

}  // namespace game
