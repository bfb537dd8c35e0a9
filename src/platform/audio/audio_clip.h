#pragma once
// A sound the game can play: either samples held in memory (synthesised
// sounds, short files) or a file that is decoded as it plays (music). Clips
// are shared assets; sources hold them by shared pointer.
//
// Samples are 32-bit floats, interleaved, -1..1. Floats cost twice the memory
// of 16-bit PCM, but every clip we hold in memory is short, synthesis and the
// tests work in floats, and OpenAL Soft takes them directly.

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioStream;

enum class AudioClipLoadType {
  DecompressOnLoad,  // all samples in memory
  Streaming,         // decoded from its file while it plays
};

class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  // A clip over samples in memory; `interleaved` holds frames × channels floats.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                std::vector<float> interleaved);
  // A clip that plays from `path`, whose decoder reported `frames` frames.
  // `head` holds the first frames already decoded, so playback can start
  // before the streaming decoder has caught up.
  static std::shared_ptr<AudioClip> Streamed(std::string name, std::string path, int channels, int frequency,
                                             int64_t frames, std::vector<float> head);

  // A clip whose samples are still being made (a sound synthesised on a
  // worker thread). It answers like the made clip; the first question that
  // needs the samples waits for them, so loading content never does.
  static std::shared_ptr<AudioClip> Pending(std::string name, std::shared_future<std::shared_ptr<AudioClip>> made);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  float length() const {
    const AudioClip& c = Settled();
    return c.frequency_ > 0 ? static_cast<float>(double(c.frames_) / c.frequency_) : 0.f;
  }
  int64_t samples() const { return Settled().frames_; }  // frames per channel, as the length in samples
  int channels() const { return Settled().channels_; }
  int frequency() const { return Settled().frequency_; }
  AudioClipLoadType loadType() const { return Settled().loadType_; }
  // In-memory samples (empty for a streamed clip).
  const std::vector<float>& data() const { return Settled().data_; }
  // Streamed clips: the file and the first decoded frames.
  const std::string& sourcePath() const { return Settled().path_; }
  const std::vector<float>& head() const { return Settled().head_; }
  int64_t headFrames() const {
    const AudioClip& c = Settled();
    return c.channels_ > 0 ? static_cast<int64_t>(c.head_.size()) / c.channels_ : 0;
  }
  // A fresh decoder positioned at the first frame: the file's own for a
  // streamed clip, a reader over the samples otherwise. Null (with `error`
  // filled) when the file can no longer be opened.
  std::unique_ptr<AudioStream> OpenStream(std::string* error = nullptr) const;

 private:
  AudioClip() = default;
  std::string name_;
  std::string path_;
  int channels_ = 1;
  int frequency_ = 44100;
  int64_t frames_ = 0;
  AudioClipLoadType loadType_ = AudioClipLoadType::DecompressOnLoad;
  std::vector<float> data_;
  std::vector<float> head_;
  // Pending clips: the clip being made, and once it is, the clip itself.
  mutable std::shared_future<std::shared_ptr<AudioClip>> pending_;
  mutable std::shared_ptr<AudioClip> made_;
  mutable std::once_flag settle_;
  const AudioClip& Settled() const;
};

}  // namespace eng
